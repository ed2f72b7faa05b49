/*
 * Keeps track of which icon button is hovered and shows a tip with the action its click would
 * take. ButtonHilite records the zone in TableLayout().StatusHoverZone, draws the button raised
 * and then either arms the tip timer or calls ShowButtonDesc directly. ShowButtonDesc takes its
 * words from ButtonDescText, which reads the same zone, and sizes the box to fit them.
 * ClearButtonHilite undoes all this and resets the zone last, because it still needs it to find
 * the frame.
 */
#include "display/table/status_bar_tips.h"

#include "core/error.h"
#include "core/pointer.h"
#include "core/state.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/state.h"
#include "platform/events.h"
#include "platform/picturebox.h"
#include "prefs/state.h"

#include <algorithm>

namespace rvz {

namespace {

constexpr Color kTipYellow = RGB(255, 255, 192);
constexpr int kTipDelayMs = 400;
constexpr int kSlowestMs = 2000;
constexpr int kSpeedStepMs = 200;
constexpr int kStopZone = 3;

// The speed in percent a pause gives: 0 ms is 100 %, 2000 ms 0 %.
int SpeedPercent(int pause) { return (kSlowestMs - pause) / 20; }

// The faster button's text: the speed its click gives.
QString FasterText() {
    // A pause of 500 ms becomes 300 and reads 85%; at 100 ms the step stops at 0 and reads 100%.
    const int pause = AutoPlaySpeedInRange();
    if (pause <= 0) return QStringLiteral(" Speed is 100% (fastest) ");
    return QStringLiteral(" Increase Speed To %1%").arg(SpeedPercent(std::max(0, pause - kSpeedStepMs)));
}

// The slower button's text: the speed its click gives.
QString SlowerText() {
    // A pause of 500 ms becomes 700 and reads 65%; at 1900 ms the step stops at 2000 and reads 0%.
    const int pause = AutoPlaySpeedInRange();
    if (pause >= kSlowestMs) return QStringLiteral(" Speed is 0% (slowest) ");
    return QStringLiteral(" Decrease Speed To %1%").arg(SpeedPercent(std::min(kSlowestMs, pause + kSpeedStepMs)));
}

QString OrdinaryTip(int zone) {
    const GameState& g = Game();
    switch (zone) {
        case 1: return QStringLiteral(" What can I do? ");
        case 2: return QStringLiteral(" Give me a hint! ");
        case 3: {
            const bool canUndo = TableLayout().CanUndo;
            const int lastTurn = AutoState().LastTurnFileNumber;
            // The order matters: highlighted cards win over any undo, and an undo within the turn
            // wins over going back to a saved trick.
            if (g.HiliteCount > 0) return QStringLiteral(" Deselect cards ");
            if (canUndo && AutoState().UndoDepth > 1) return QStringLiteral(" Undo: Last Action (L) / This Turn (R) ");
            if (canUndo) return QStringLiteral(" Undo this turn ");
            if (DisplayNeighbours().saved->SavingTurns() && lastTurn > 0) return QStringLiteral(" Undo Trick %1").arg(lastTurn);
            return QStringLiteral(" Nothing to undo ");
        }
        // Here and for the sort button the text names the state a click leads to, not the present
        // one.
        case 4: return HandGeometry().HandStaggered ? QStringLiteral(" Align my cards ") : QStringLiteral(" Stagger my cards ");
        case 5:
            if (g.HandUnsorted) return QStringLiteral(" Unlock sort (right-click) ");
            return g.HandSortBySuit ? QStringLiteral(" Sort by value ") : QStringLiteral(" Sort by suit ");
        default:
            // The chat button's zone is a run-time value, so it cannot be a case label.
            if (zone != TableLayout().ChatButtonIndex) return {};
            if (LinkState().OnlineGame) return QStringLiteral(" Open Chat Window ");
            if (LinkState().WaitingAsHost) return QStringLiteral(" Stop waiting as host");
            return {};
    }
}

QString AutoStepTip(int zone, bool running) {
    switch (zone) {
        // The empty text means no tip, as ShowButtonDesc returns on it.
        case 1: return running ? QString() : QStringLiteral(" AutoStep - Run ");
        case 2: return running ? QStringLiteral(" AutoStep - Pause ") : QStringLiteral(" AutoStep - Step ");
        case 3: return QStringLiteral(" AutoStep - Stop ");
        case 4: return SlowerText();
        case 5: return FasterText();
        default: return {};
    }
}

}  // namespace

// Keeps SpeedPercent within 0 to 100: a stored -50 counts as 0 ms, a stored 5000 as 2000 ms.
int AutoPlaySpeedInRange() { return std::clamp(Prefs().AutoPlaySpeed, 0, kSlowestMs); }

QString ButtonDescText() {
    const int zone = TableLayout().StatusHoverZone;
    const int shown = AutoState().AutoStepStates[0];
    if (shown == kStepButtonsNone) return OrdinaryTip(zone);
    // Any state other than none and running gets the texts of the stopped buttons.
    return AutoStepTip(zone, shown == kStepButtonsRunning);
}

void ShowButtonDesc() {
    try {
        StatusStep("ShowButtonDesc");
        const AutoModeState& a = AutoState();
        const TableLayoutState& s = TableLayout();
        // A wait blocks the tip unless AutoActive is set without AutoPlayMode.
        if (Core().MustWait && !(a.AutoActive && !a.AutoPlayMode)) return;
        if (a.AutoButtonsShown && a.AutoActive && s.StatusHoverZone != kStopZone) return;
        if (a.AutoNoPause) return;
        const QString text = ButtonDescText();
        if (text.isEmpty()) return;

        PictureBox& tip = StatusTip();
        const PictureBox& sheet = Scoresheet();
        const PictureBox& bar = StatusBar();
        // The font has to be set before the text is measured, or the box would be sized for the
        // previous one.
        tip.SetFontName(sheet.FontName());
        tip.SetFontSize(sheet.FontSize());
        tip.SetFontBold(false);
        const int height = tip.TextHeight(text) + 4;
        const int width = tip.TextWidth(text) + 4;
        tip.SetBorderStyle(1);
        // Resized where it stands, so that the ground and text are painted at the final size
        // before the box moves to its button. After HidePicTip that place is out of sight at x
        // -300.
        tip.Move(tip.Left(), tip.Top(), width, height);
        tip.FilledBox(0, 0, width, height, kTipYellow);
        tip.Refresh();
        tip.SetCurrentX(0);
        tip.SetCurrentY(0);
        tip.Print(text);
        // With the buttons starting at 200, the bar at 0, a button size of 30 and a tip 104 wide,
        // zone 3 gives 200 + 32 x 2 - 52 = 212, which puts the tip's middle at the button's left
        // edge, 264.
        const int left = s.StatusButtonsLeft + bar.Left() + (s.StatusButtonSize + 2) * (s.StatusHoverZone - 1) - width / 2;
        tip.Move(left, bar.Top() - height - 1, width, height);
        tip.SetVisible(true);
    } catch (...) {
        ReportCurrentError(Where("Layout:ShowButtonDesc"));
    }
}

void HidePicTip() {
    try {
        StatusStep("HidePicTip");
        PictureBox& tip = StatusTip();
        tip.SetLeft(-300);
        tip.SetVisible(false);
    } catch (...) {
        ReportCurrentError(Where("Layout:HidePicTip"));
    }
}

void ButtonHilite(int delay, int zone) {
    try {
        StatusStep("ButtonHilite", delay, zone);
        TableLayoutState& s = TableLayout();
        // Set before drawing, because ShowPressLabel gives raised labels their frame only on a
        // live bar, and a hovered zone makes it live.
        s.StatusHoverZone = zone;
        DrawButtonUp(zone);
        StatusBar().Refresh();
        if (delay > 0) {
            // The timer may not be registered, in which case the button is raised but no tip is
            // scheduled.
            if (s.TipTimer) {
                s.TipTimer->SetInterval(kTipDelayMs);
                s.TipTimer->SetEnabled(true);
            }
            return;
        }
        // Stops a timer armed for an earlier hover, which could otherwise still fire for this one.
        if (s.TipTimer) s.TipTimer->SetEnabled(false);
        if (delay == 0 && s.StatusHoverZone != 0 && !Prefs().NoTips) ShowButtonDesc();
    } catch (...) {
        ReportCurrentError(Where("Layout:ButtonHilite", delay, zone));
    }
}

void ClearButtonHilite() {
    try {
        StatusStep("ClearButtonHilite");
        ResetMousePointer();
        const AutoModeState& a = AutoState();
        // Returning here leaves the hovered zone, the tip and its timer as they are.
        if (a.AutoActive && a.AutoPlayMode && !LinkState().OnlineGame) {
            CoreState& core = Core();
            core.MouseInhibited = true;
            SetMousePointer(pointercode::Wait);
            core.MouseInhibited = false;
            return;
        }
        TableLayoutState& s = TableLayout();
        // Without a zone from 1 to the button count there is no frame to erase, and the position
        // worked out below would miss the buttons.
        if (s.StatusHoverZone < 1 || s.StatusHoverZone > s.StatusButtonCount || a.AutoNoPause || TableLayout().AwaitingStartClick)
            return;
        // Stopped before the tip is hidden, so that a pending timer cannot bring it back.
        if (s.TipTimer) s.TipTimer->SetEnabled(false);
        HidePicTip();
        // The same pitch as in ShowButtonDesc, but in the bar's own pixels, hence without the
        // bar's left.
        const int x = s.StatusButtonsLeft + (s.StatusHoverZone - 1) * (s.StatusButtonSize + 2);
        // A button still drawn pressed is first put back to its raised look; this needs the zone,
        // and the erasing below then removes the frame.
        if (s.StatusPressedZone == s.StatusHoverZone) DrawButtonUp(s.StatusHoverZone);
        PictureBox& bar = StatusBar();
        // Only the outline is painted over, so the button's image stays. The rows 3 and size + 1
        // are those ShowPressLabel uses for a top of 2 and a bottom of the button size, as it adds
        // one to both.
        bar.Box(x, 3, x + s.StatusButtonSize, s.StatusButtonSize + 1, bar.BackColor());
        s.StatusHoverZone = 0;
    } catch (...) {
        ReportCurrentError(Where("Layout:ClearButtonHilite"));
    }
}

}  // namespace rvz
