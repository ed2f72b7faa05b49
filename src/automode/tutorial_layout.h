// The tutorial's overview of the rules and the place of its narration. Before the first deal the
// player sees a short overview in the tutorial's box; going on, the main window grows by a band
// below the status bar, the underbar, with the narration panel on the left, the notes panel on the
// right and the buttons "Help", "Stop" and "Next >>". Where the screen has no room for it, even at
// the smaller window presets, the narration uses the tutorial's box instead.
#pragma once

namespace rvz {

// The overview, once per run of the tutorial ("Stop" stops the tutorial), then the layout.
void ShowBriefOverview();
// Chooses where the narration shows (AutoState().TutorialNarration: 1 the window as it was, 2
// after a switch to a smaller preset, 0 left in the box), grows and centres the window and lays
// the underbar out.
void TryTutorialUnderbar();
// Shows or hides the underbar's panels, buttons and line.
void ShowUnderbarArea(bool show);

}  // namespace rvz
