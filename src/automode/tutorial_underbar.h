// The tutorial's underbar: the band the tutorial adds to the main window below the status bar, with
// the narration panel Label1(0), the notes panel Label1(1), the buttons Command1(0) "Help",
// Command1(1) "Stop" and Command1(2) "Next >>", and the line Line1 between the panels. The main
// window makes it (hidden) and registers it; the tutorial lays it out, shows it and writes in it;
// the main window answers its buttons (ui/window_events.h).
#pragma once

#include "platform/color.h"
#include "platform/controls.h"

namespace rvz {

// The desktop's colour of tool tips, which the underbar's band takes.
inline constexpr Color kToolTipBack = 0x80000018u;

struct TutorialUnderbar {
    explicit TutorialUnderbar(Container& window);

    ControlArray<Label> Label1;
    ControlArray<CommandButton> Command1;
    Line Line1;
};

// The underbar of the program's main window; nullptr while there is none (the narration then stays
// in the tutorial's box).
TutorialUnderbar*& TheTutorialUnderbar();

// Shows a text in one of the underbar's panels whole: in the status bar's font size, or, where the
// panel is too low for all its lines at that size, at the largest smaller size at which they fit
// (no smaller than the smallest legible size).
void ShowInPanel(Label& panel, const QString& text);

}  // namespace rvz
