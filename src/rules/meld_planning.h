// The meld planning: which melds the analysed side makes now, in what order. It runs down the
// meld scan list (scan_order.h), one recogniser per entry, and leaves its plan in Scenario. Around
// the scan it handles the dix: a dix that may be scored beside another meld is planned first; at
// the top skill the exchange of the dix is weighed against a small meld; near the goal the dix is
// forced into the plan; and a planned dix the side does not need to win is given up.
//
// Before SeekScenarioMelds, SeekBestMeld and SeekAllTestMeldables the caller sets SkillInEffect
// and prepares the analysed side with ResetTestMeldCheck and ResetTestNoRecheck.
#pragma once

namespace rvz {

// Request 1: one meld, besides a free dix found first; 4: every meld; 1000 + slot: one meld with
// the test-hand card at that slot. Returns the number of melds planned (0 at skill 0).
int SeekScenarioMelds(int meldRequest);
// The first meld found in scan order (4 when it is the dix with an exchange), 0 none. Callers clear
// DixExchangeApplied first.
int SeekBestMeld(int searchMode);
// The best meld the human could make now, at the top skill, with its own loading and resets.
int SeekPlayerMelds(int searchMode);
// Every meld the analysed side can make now, then the weighing of those it may still complete;
// the number of melds plus the prospects reported.
int SeekAllTestMeldables();
// One pass over the whole scan list in a search mode.
int SeekMeldablesPass(int searchMode);
// Runs entry i of the scan list through its recogniser.
bool DoMeldSeek(int entry);

}  // namespace rvz
