/*
 * Measures how much of the screen the desktop leaves free and derives the first window's scale
 * from it. Each width or height query first reads the work area again into TableLayout(), so a
 * changed panel counts from the next call; SetScreenRes builds on the width query.
 */
#include "display/table/usable_screen.h"

#include "core/error.h"
#include "display/table/layout_state.h"
#include "platform/basic.h"
#include "platform/screen.h"

namespace rvz {

namespace {

// The screen's whole width and height in twips.
double ScreenWidthTwips() { return static_cast<double>(screen::Width()) * TwipsPerPixelX(); }
double ScreenHeightTwips() { return static_cast<double>(screen::Height()) * TwipsPerPixelY(); }

// The part of a screen extent in pixels the work area lacks, in twips; 0 when it lacks none.
std::int32_t Lack(int screenPixels, int workPixels, int twipsPerPixel) {
    if (screenPixels <= workPixels) return 0;
    // With 1080 screen pixels, 1040 work pixels and 15 twips per pixel, 40 x 15 gives 600.
    return CLng(RoundHalfEven(screenPixels - workPixels) * twipsPerPixel);
}

}  // namespace

void SetTaskBarAdjust() {
    try {
        TableLayoutState& s = TableLayout();
        const QRect work = screen::WorkArea();
        s.TaskBarAdjustX = Lack(screen::Width(), work.width(), TwipsPerPixelX());
        s.TaskBarAdjustY = Lack(screen::Height(), work.height(), TwipsPerPixelY());
    } catch (...) {
        ReportCurrentError(Where("Layout:SetTaskBarAdjust"));
    }
}

double RealScreenWidth() {
    SetTaskBarAdjust();
    return ScreenWidthTwips() - TableLayout().TaskBarAdjustX;
}

double RealScreenHeight() {
    SetTaskBarAdjust();
    return ScreenHeightTwips() - TableLayout().TaskBarAdjustY;
}

double SetScreenRes() {
    double factor = 0;
    try {
        TableLayoutState& s = TableLayout();
        const double aspect = ScreenHeightTwips() / ScreenWidthTwips();
        s.UsableScreenWidth = CInt(RealScreenWidth() / TwipsPerPixelX());
        // Raised explicitly because a floating-point division by zero would not throw; the catch
        // reports it and the answer stays 0.
        if (s.UsableScreenWidth == 0) Raise(err::DivisionByZero);
        s.PresetScale = static_cast<float>(640.0 / s.UsableScreenWidth);
        // On a 1920 x 1080 screen with square pixels and its full width usable, 640 / 1920 x 0.75
        // / 0.5625 is about 0.444, which makes 480 of the 1080 pixels.
        factor = s.PresetScale * 0.75 / aspect;
    } catch (...) {
        ReportCurrentError(Where("Layout:SetScreenRes"));
    }
    return factor;
}

}  // namespace rvz
