// The status bar's tool tip: the pale-yellow box picTip that says what the hovered icon button
// does.
#pragma once

namespace rvz {

// Takes the tip away: moved out of sight (x -300) and hidden.
void HidePicTip();

}  // namespace rvz
