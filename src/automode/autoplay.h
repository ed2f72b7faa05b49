// The automatic play modes, in which the system plays the human player's hand while the computer
// plays its own as usual:
//
// - the tutorial puts the game in progress aside, plays a fresh game under the standard options,
//   narrates it and at the end brings the player's preferences back as they were in force when it
//   began (also those applied and never saved), and his game with them;
// - AutoStep takes over the game in progress and plays it one step at a time under the status
//   bar's step controls; at the end the player keeps the game as played ("As Is") or returns to it
//   as it was ("As Was");
// - AutoPlay plays whole games at a skill level chosen in the player window, under that level's
//   name, and at the end gives the player's name, scoreboard and game back.
//
// The caller chooses the mode (AutoPlayMode, TutorialMode) and calls EnactAutoPlay(true), which
// starts the mode, plays it and finishes it before it returns; the game flow deals round after
// round meanwhile. A stop control calls EnactAutoPlay(false) while the first call waits: it only
// asks the mode to end, and the running call then finishes.
#pragma once

namespace rvz {

// The pause between steps of the tutorial.
inline constexpr int kTutorialPace = 800;

// True starts, plays and finishes the mode AutoPlayMode and TutorialMode choose (neither:
// AutoStep); false asks the running mode to stop.
void EnactAutoPlay(bool start);
// The end of the program while AutoStep or the tutorial plays: the player's options (the
// tutorial's standard ones, the display options and the pace a mode plays with, given back), game
// and scoreboard as they were before the mode, as "As Was" brings them back, and the mode's flags
// cleared, so that the end keeps them as it keeps any game and preferences of the player's. Nothing while no such mode plays (an
// AutoPlay game is not the player's: the player's own was kept when it began).
void PlayersGameBack();
// While AutoPlay plays under a skill level's name, the player's own name comes back (the end of
// the program writes nothing under the skill level's name), and at the end of the program during
// it his display options and pace in place of AutoPlay's.
void RestorePlayerName();

}  // namespace rvz
