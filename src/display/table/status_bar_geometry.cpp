/*
 * Lays out the status bar's fields and icon buttons and prepares the strip their images are cut
 * from. SetButtonPositions writes sizes and left edges into the shared table layout, which the
 * drawing code reads, and has ColorButtons match the strip to the bar's background on the way.
 * ColorButtons works on what LoadButtons put there and does nothing while the strip is null.
 */
#include "display/table/status_bar_geometry.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/waiting.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// The three image sets stand side by side: 135 + 100 + 75 = 310 pixels wide, the tallest 297 high.
constexpr int kStripWidth = 310;
constexpr int kStripHeight = 297;

// The outer width of the main window in pixels; error 91 while there is none.
double WindowWidthPixels() {
    Form* main = Neighbours().mainWindow->MainForm();
    if (!main) Raise(err::ObjectNotSet);
    return static_cast<double>(main->Width()) / TwipsPerPixelX();
}

}  // namespace

ButtonImageSet ButtonSetInUse() {
    // Each set is 5 cells wide and 11 high, with images 2 pixels smaller than their cell: 5 * 27 =
    // 135, 11 * 27 = 297. Index 4 wins over index 3, and the smallest set is the fallback.
    const PrefsState& p = Prefs();
    if (p.CardSizeCurrent[4]) return {0, 27, 25, 135, 297};
    if (p.CardSizeCurrent[3]) return {135, 20, 18, 100, 220};
    return {235, 15, 13, 75, 165};
}

void SetButtonPositions() {
    try {
        TableLayoutState& s = TableLayout();
        // A count of zero skips the layout, and since the code below sets 3 or 4, the first
        // nonzero count must come from elsewhere.
        if (s.StatusFieldCount == 0) return;
        s.ChatButtonIndex = 6;
        const AutoModeState& a = AutoState();
        const bool autoStep = !a.TutorialMode && !a.AutoPlayMode && a.AutoSessionOn;
        s.StatusButtonCount = autoStep || LinkState().WaitingAsHost || LinkState().OnlineGame ? 6 : 5;
        s.StatusFieldCount = Prefs().DisplayMeldablePoints ? 4 : 3;
        ColorButtons();
        PictureBox& bar = StatusBar();
        s.StatusButtonSize = CheckInt16(bar.ScaleHeight() - 5);
        s.StatusStockLeft = 3;
        // Measured with three digits, so the field keeps its width as the stock shrinks.
        const QString stock = Prefs().DealIndicator ? QStringLiteral("  Stock:999") : QStringLiteral("Stock:999");
        s.StatusStockWidth = CheckInt16(bar.TextWidth(stock) + 2);
        s.StatusMessageLeft = CheckInt16(static_cast<long long>(s.StatusStockWidth) + s.StatusStockLeft + 3);
        const int pitch = CheckInt16(static_cast<long long>(s.StatusButtonSize) + 3);
        const int group = CheckInt16(static_cast<long long>(pitch) * s.StatusButtonCount);
        // Centred on the whole window, not on the bar.
        s.StatusButtonsLeft = CInt((WindowWidthPixels() - group) / 2);
        // With size 25 and 5 buttons the group is 5 * 28 = 140; a left edge of 430 gives a right
        // edge of 567.
        s.StatusButtonsRight = CheckInt16(static_cast<long long>(s.StatusButtonsLeft) + group - 3);
        s.StatusCounterWidth = CheckInt16(static_cast<long long>(bar.ScaleWidth()) - s.StatusButtonsRight - 6) /
                               s.StatusFieldCount;
        // The 3 pixel gaps can push the last field too far. With a bar 1000 wide and a right edge
        // of 567, 427 / 3 gives 142; 567 + 3 * 144 = 999 exceeds 995, so the width becomes 141.
        if (bar.ScaleWidth() - 5 <
            static_cast<long long>(s.StatusButtonsRight) + (static_cast<long long>(s.StatusCounterWidth) + 2) * s.StatusFieldCount)
            --s.StatusCounterWidth;
        s.StatusMessageWidth = CheckInt16(static_cast<long long>(s.StatusButtonsLeft) - s.StatusMessageLeft - 2);
        s.StatusTrickLeft = CheckInt16(static_cast<long long>(s.StatusCounterWidth) + s.StatusButtonsRight + 3);
        const int step = CheckInt16(static_cast<long long>(s.StatusCounterWidth) + 3);
        // With three fields StatusCounter1Left keeps its old value, so it may be used only while
        // the meld field is shown.
        if (s.StatusFieldCount == 4) {
            s.StatusCounter1Left = CheckInt16(static_cast<long long>(s.StatusTrickLeft) + step);
            s.StatusCounter2Left = CheckInt16(static_cast<long long>(s.StatusCounter1Left) + step);
        } else {
            s.StatusCounter2Left = CheckInt16(static_cast<long long>(s.StatusTrickLeft) + step);
        }
    } catch (...) {
        ReportCurrentError(Where("Layout:SetButtonPositions"));
    }
}

void LoadButtons() {
    try {
        gdi::Surface& strip = TableLayout().Buttons;
        // A reload discards earlier recolouring; the picture's own background stays until
        // ColorButtons runs.
        strip = gdi::Surface(kStripWidth, kStripHeight);
        const gdi::Surface picture = gdi::LoadPicture(folders::Join(folders::ProgramFolder(), QStringLiteral("Cards/allbutts.wmf")));
        // The picture lands at its natural size from the top-left, as a metafile would be rendered.
        gdi::BitBlt(strip, 0, 0, kStripWidth, kStripHeight, picture, 0, 0, gdi::rop::SrcCopy);
        GoDoEvents();
    } catch (...) {
        // Without the strip the buttons are drawn without images.
        TableLayout().Buttons = gdi::Surface();
        ReportCurrentError(Where("Layout:LoadButtons"));
    }
}

void ColorButtons() {
    try {
        gdi::Surface& strip = TableLayout().Buttons;
        if (strip.IsNull()) return;
        const ButtonImageSet set = ButtonSetInUse();
        // Sampled from the strip itself, so a later change of the bar's colour finds the colour
        // written last time.
        const Color old = strip.Pixel(set.offset + 2, 2);
        // This point lies below the black top edge and left of the stock field, which starts at 3.
        const Color now = StatusBar().Point(1, 1);
        // A bar without pixels has no background to take.
        if (old == now || now == gdi::kInvalidPixel) return;
        // Only the set in use: the others keep the background they had.
        const QRgb from = ToRgb(old) & 0xFFFFFFu;
        const QRgb to = ToRgb(now);
        // Writing through scanLine gives the image a new cacheKey, so round fields kept with the
        // old trump sign no longer match.
        QImage& image = strip.Image();
        for (int y = 0; y < set.height; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y)) + set.offset;
            for (int x = 0; x < set.width; ++x)
                if ((line[x] & 0xFFFFFFu) == from) line[x] = to;
        }
    } catch (...) {
        ReportCurrentError(Where("Layout:ColorButtons"));
    }
}

}  // namespace rvz
