/*
 * Draws the raised state of the status bar's items. DrawButtonUp is the way in: it decides whether
 * drawing is allowed now, hides the tip and sends the code either to DrawIconUp, which takes its
 * picture from IconButtonImage, or to DrawActionUp, which writes a caption across the whole button
 * area. Drawing also changes state that other code reads: AutoStepStates records the icon buttons,
 * StartButtonDrawn tells whether "Deal" is up, and the wait caption switches the automatic mode to
 * run without pauses.
 */
#include "display/table/status_bar_buttons.h"

#include "core/error.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/status_bar_labels.h"
#include "display/table/status_bar_tips.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/state.h"
#include "platform/basic.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// Grounds of the action button: cyan invites a cut, green offers the deal, red stands behind the
// wait captions and "Stop AutoPlay".
constexpr Color kLightCyan = RGB(0, 255, 255);
constexpr Color kLightGreen = RGB(0, 255, 0);
constexpr Color kLightRed = RGB(255, 0, 0);

// The host-waiting timer's tag that shows the first of the blinking images.
constexpr int kHostTagFirst = 1;

// An automatic mode plays the human's hand offline: the icon buttons are its controls.
bool OfflineAutoMode() { return AutoState().AutoActive && !LinkState().OnlineGame; }

// Cells are given as column, then row. Button 1 has a picture only while the mode is paused,
// because it is the control that resumes it.
std::optional<ButtonCell> AutoModeImage(int button) {
    const AutoModeState& a = AutoState();
    const bool paused = a.AutoStepPaused;
    switch (button) {
        case 1: return paused ? std::optional<ButtonCell>({3, 5}) : std::nullopt;
        // Three states: running without a pause, paused with a step under way, and paused with
        // none.
        case 2: return !paused ? ButtonCell{1, 5} : a.AutoStepRunning ? ButtonCell{4, 3} : ButtonCell{4, 4};
        case 3: return ButtonCell{2, 5};
        case 4: return ButtonCell{0, 5};
        case 5: return ButtonCell{4, 5};
        default: return std::nullopt;
    }
}

std::optional<ButtonCell> OrdinaryImage(int button) {
    const GameState& g = Game();
    switch (button) {
        case 1: return ButtonCell{2, 0};
        case 2: return ButtonCell{1, 0};
        // The order of the tests sets the priority: highlighted cards or a possible undo win over
        // a stored turn file, and that wins over turns being saved.
        case 3:
            if (g.HiliteCount != 0 || TableLayout().CanUndo) return ButtonCell{0, 0};
            if (AutoState().LastTurnFileNumber > 0) return ButtonCell{0, 10};
            if (DisplayNeighbours().saved->SavingTurns()) return ButtonCell{1, 10};
            return ButtonCell{3, 0};
        case 4: return HandGeometry().HandStaggered ? ButtonCell{0, 1} : ButtonCell{1, 1};
        // The column tells the sort order and the row whether the hand is out of order: sorted by
        // suit and in order gives column 0, row 2; not by suit and unsorted gives column 1, row 4.
        case 5: return ButtonCell{g.HandSortBySuit ? 0 : 1, g.HandUnsorted ? 4 : 2};
        default:
            // The chat button's index is a run-time value and cannot be a case label. It is
            // compared only after 1 to 5 have been ruled out.
            if (button != TableLayout().ChatButtonIndex) return std::nullopt;
            if (LinkState().OnlineGame) return ButtonCell{3, 4};
            if (LinkState().WaitingAsHost) return LinkState().HostWaitingTimerTag == kHostTagFirst ? ButtonCell{4, 2} : ButtonCell{4, 1};
            return ButtonCell{0, 0};
    }
}

void DrawIconUp(int code) {
    TableLayoutState& s = TableLayout();
    AutoModeState& a = AutoState();
    const bool awaiting = TableLayout().AwaitingStartClick;
    // While the start button waits only a waiting host's sixth button is drawn; while an automatic
    // mode runs without pauses no icon button is.
    if (((code != s.StatusButtonCount || !LinkState().WaitingAsHost) && awaiting) || a.AutoNoPause) return;

    // -1 marks the button as raised, and a button without a picture is set back to 0 below. Entry
    // 0 describes the whole row; ProcessAPButton reads it to tell a running mode from a paused
    // one.
    a.AutoStepStates[code] = -1;
    a.AutoStepStates[0] = !OfflineAutoMode() ? kStepButtonsNone : a.AutoStepPaused ? kStepButtonsPaused : kStepButtonsRunning;
    // A waiting host's button blinks from the first image on.
    if (code == s.ChatButtonIndex && !OfflineAutoMode() && !LinkState().OnlineGame && LinkState().WaitingAsHost &&
        !LinkState().HostWaitingTimerEnabled) {
        DisplayNeighbours().online->StartHostWaitingTimer();
    }
    // Asked for after the timer has been started, because a waiting host's picture depends on the
    // timer's tag.
    const std::optional<ButtonCell> image = IconButtonImage(code);
    if (!image) a.AutoStepStates[code] = 0;

    PictureBox& bar = StatusBar();
    const int size = s.StatusButtonSize;
    // Buttons stand 2 pixels apart: with the left edge at 100 and a size of 24, button 3 starts at
    // 100 + 2 * 26 = 152. The sum is made in long long so that it cannot overflow before the range
    // check.
    const int x = CheckInt16(static_cast<long long>(s.StatusButtonsLeft) + static_cast<long long>(code - 1) * (size + 2));
    const ButtonImageSet set = ButtonSetInUse();
    // The picture gets the button's size less 4 and is centred in it: a size of 28 leaves 24, so a
    // side of 20 has an inset of 2. A larger picture is cut to 24 with no inset.
    const int side = std::min(set.side, size - 4);
    const int inset = (size - 4 - side) / 2;

    // The blank button face is left out when there is no picture, when ShowButtons has just filled
    // the whole area, when a single step is under way, and for a waiting host's last button beside
    // the start button. The picture itself is still copied below.
    if (a.AutoStepStates[code] != 0 && !s.StatusButtonsRepainting && !(code == 2 && a.AutoStepPaused && a.AutoStepRunning) &&
        !(code == s.StatusButtonCount && LinkState().WaitingAsHost && awaiting))
        ShowPressLabel(kLabelIconUp, x, x + size, 2, size, bar.BackColor(), kLabelFilled, QString());
    // Online or while hosting, the last button leaves the flag alone, so a host's blinking button
    // does not cancel a "Deal" button on show.
    if ((!LinkState().WaitingAsHost && !LinkState().OnlineGame) || code < s.StatusButtonCount) s.StartButtonDrawn = false;
    if (image)
        gdi::BitBlt(bar.Dc(), x + 2 + inset, 4 + inset, side + 1, side, s.Buttons, set.offset + image->column * set.cell + 1,
                    image->row * set.cell + 1, gdi::rop::SrcCopy);
}

void DrawActionUp(int code) {
    TableLayoutState& s = TableLayout();
    AutoModeState& a = AutoState();
    const int left = s.StatusButtonsLeft;
    // With six buttons this is the right edge of the last one: for a size of 24, 6 * 24 + 10 is
    // 154, and so is 5 * 26 + 24.
    const int right =
        CheckInt16(static_cast<long long>(left) + static_cast<long long>(s.StatusButtonSize) * s.StatusButtonCount + 10);
    const auto label = [&](Color ground, const QString& text) {
        ShowPressLabel(kLabelActionUp, left, right, 2, s.StatusButtonSize, ground, kLabelFilled, text);
    };
    const int cutting = Game().CuttingForDeal;
    // A start button asked for during the cut shows the cut's caption instead. With no cut under
    // way the cut code writes nothing but still clears StartButtonDrawn.
    if (code == kCutButton || (code == kStartButton && cutting != 0)) {
        switch (cutting) {
            case 1: label(kLightCyan, QStringLiteral("Cut For Deal")); break;
            case 2: label(kLightRed, QStringLiteral("Wait!")); break;
            case 3: label(kLightCyan, QStringLiteral("Cut Again")); break;
            default: break;
        }
        s.StartButtonDrawn = false;
    } else if (code == kStartButton) {
        s.StartButtonDrawn = true;
        PictureBox& bar = StatusBar();
        // Bold is meant for this one caption and is switched off straight after, as the bar's font
        // is shared with its other texts.
        bar.SetFontBold(true);
        label(kLightGreen, QStringLiteral("Deal"));
        bar.SetFontBold(false);
        bar.SetEnabled(true);
    } else if (code == kStopButton && a.TutorialMode && a.AutoSessionOn) {
        // In tutorial mode with no automatic session on, the stop code matches no branch, so
        // nothing is drawn and the flag stays as it was.
        s.StartButtonDrawn = false;
        label(kBarYellow, QStringLiteral("Tutorial Mode"));
    } else if (code == kWaitButton || (code == kStopButton && !a.TutorialMode)) {
        QString text = QStringLiteral("Stop AutoPlay");
        if (code == kWaitButton) {
            // Asking for the wait caption has lasting effects: once AutoNoPause is set, DrawIconUp
            // returns at once, and the preferences changed below are not put back here.
            a.AutoDisplayQuiet = true;
            a.AutoNoPause = true;
            if (a.AutoPlayMode) {
                text = QStringLiteral("Please Wait");
            } else {
                text = QStringLiteral("Wait Your Turn");
                PrefsState& p = Prefs();
                p.QuickDisplay = true;
                p.NoAnimation = true;
                p.QuickDeal = true;
            }
        }
        s.StartButtonDrawn = false;
        label(kLightRed, text);
    }
}

}  // namespace

std::optional<ButtonCell> IconButtonImage(int button) {
    return OfflineAutoMode() ? AutoModeImage(button) : OrdinaryImage(button);
}

void DrawButtonUp(int code) {
    StatusStep("DrawButtonUp", code);
    try {
        const TableLayoutState& s = TableLayout();
        const AutoModeState& a = AutoState();
        // While the automatic buttons are shown or the display is frozen, drawing is held back,
        // except for button 3 and the stop button in an active automatic mode.
        if ((a.AutoButtonsShown || s.DisplayFrozen) && !(a.AutoActive && (code == 3 || code == kStopButton))) return;
        HidePicTip();
        StatusBar().SetFontBold(false);
        const GameState& g = Game();
        const bool peersMove =
            LinkState().OnlineGame && (g.WhoseTurn == kOpponentSide || g.PlayStatus == kStatusOpponentMoves);
        // On the peer's turn online only the last icon button is drawn. With six buttons, code 3
        // then goes to DrawActionUp, which has no branch for it and draws nothing, while code 6 is
        // still drawn.
        if (code >= 1 && (code == s.StatusButtonCount || (code <= s.StatusButtonCount && !peersMove)))
            DrawIconUp(code);
        else
            DrawActionUp(code);
    } catch (...) {
        ReportCurrentError(Where("Layout:DrawButtonUp", code));
    }
}

}  // namespace rvz
