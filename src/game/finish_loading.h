// The hand-over from start-up to play, and the status bar's start button.
//
// At the end of start-up the player is greeted on the program's first run (with the offer of the
// tutorial and, for the default name "Player", of a new name), told when the saved game could not
// be resumed, told once about the changed rules, and then the resumed game goes on, the first deal
// is made at once (AutoStart), or the start button waits on the status bar.
//
// The first run is told by the program-wide value "FirstRun": missing, it is the first run; it is
// stored as 0 once the welcome has been offered.
#pragma once

namespace rvz {

// Called once per run, by the step after loading.
void FinishLoading();
// The start button released (or pressed by an automatic mode with AutoStartPress): ends a new
// game's wait for it, or else deals.
void ClickButtonToStart();

}  // namespace rvz
