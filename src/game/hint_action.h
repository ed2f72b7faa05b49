// The hint as the player asks for it (the menu, the status bar's hint button, the spoken "Hint")
// and as the automatic modes use it to play the human's hand, and the analysis of the human's
// hand. The advice comes from the rules (rules/hint.h); "Do It" carries its plan out with the
// mouse procedures a player would use, so the game's own checks, messages and animation apply
// unchanged.
#pragma once

namespace rvz {

// Mode 1 (kHintAdvice) shows the advice for the human's move and, on "Do It", carries it out;
// during automatic play nothing is shown and the advice is carried out at once. Mode 4
// (kHintAnalysis) shows the analysis of the hand. Runs on the human's turn.
void DoHint(int mode);
// Carries out the kept plan: the play of the card (then, once the trick is won, the melds), or
// the melds alone, or during automatic play the take. Stops when the round changes under it or
// an automatic mode is stopped.
void DoPlayerScenario();
// The menu's "Analyze Hand": the hand analysis with melded cards counted as hand cards.
void ClickmenuAnalyzePlayer();

}  // namespace rvz
