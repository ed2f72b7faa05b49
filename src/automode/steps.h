// What the automatic modes' start and play loop use: the opening box of AutoStep and the tutorial,
// AutoStep's pause before a move and the end of a step, and the rule, dealing and scoring options
// of the standard game the tutorial plays under.
#pragma once

namespace rvz {

// The opening box of the tutorial (with a note when preferences will be set aside) or of AutoStep;
// answers the button pressed.
int ShowAutoStepStart();
// AutoStep's pause before a move: until a step or a run is asked for or the mode stops; at once
// after a pass in which the player had no card to play.
void WaitForStepStart();
// The end of one step while the paused set of buttons shows: the buttons drawn again for the next.
void StepEnd();
// How many of the 32 rule, dealing and scoring options are not off.
int CheckSetOptions();
// Switches the rule, dealing and scoring options off in memory (nothing is stored) for the
// standard game; the game played stays.
void ClearOptions();

}  // namespace rvz
