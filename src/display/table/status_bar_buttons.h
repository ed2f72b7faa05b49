// The raised look of the status bar's buttons: an icon button with the image of its current
// meaning from the button strip of the card size in use, or the action button with its caption
// ("Deal", "Cut For Deal", "Wait!", "Cut Again", "Tutorial Mode", "Stop AutoPlay", "Please Wait",
// "Wait Your Turn"). While an automatic mode plays offline, the icon buttons are its controls
// (run, pause or step, stop, slower, faster), and AutoStepStates records what each shows.
#pragma once

#include "display/table/status_bar_codes.h"

#include <optional>

namespace rvz {

// A cell of a set of the button strip.
struct ButtonCell {
    int column;
    int row;
    bool operator==(const ButtonCell&) const = default;
};

// The image an icon button (1..6) shows now; none for a button that shows no image (the run
// button while the automatic mode runs, the sixth button in an automatic mode offline).
std::optional<ButtonCell> IconButtonImage(int button);

// Draws the item of a code raised (the codes of status_bar_draw.h); the tool tip is hidden first.
// Code 997, the wait caption while a stopped automatic mode ends, also makes it run on quietly and
// without pauses, and outside AutoPlay without animation and without dealing card by card.
void DrawButtonUp(int code);

}  // namespace rvz
