// Bookkeeping of the plan of melds across one decision: its points, the hint's kept copy (put back
// once the hint's card choice has run) and the plan its "Do It" carries out, and the planned melds
// the card choice gives up.
#pragma once

namespace rvz {

// The points of the planned melds (records 2..ScenarioCount).
int PointsInScen();
// Keeps the plan in HeldPlayerScenario (its count in record 0's card-count field).
void HoldPlayerScenario();
// Makes the kept plan the one to carry out (FinalScenario) and sets ScenarioCount to its count.
void SetFinalScenario();
// Puts the kept plan back into Scenario and sets ScenarioCount to its count.
void RecoverPlayerScenario();
// Records the first planned meld as given up, as skip number ScenarioSkipCount (raised first by
// the caller).
void UpdateSkipScenario();
// Marks the cards of the first n melds given up as already tried for their meld class.
void SetScenarioSkips(int n);

}  // namespace rvz
