/*
 * Runs the status bar's controls: it offers the start button, repaints the icon buttons, carries
 * out presses on the automatic mode's controls and keeps the undo button up to date. The methods
 * mostly set flags in AutoState() or TableLayout() and then call DrawButtonUp, which chooses the
 * pictures from those flags, so a flag has to change before the drawing. Once ShowStartButton has
 * set AwaitingStartClick, ShowButtons does nothing until the flag is cleared.
 */
#include "display/table/status_bar_controls.h"

#include "audio/chat_lines.h"
#include "audio/speech_output.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/flights_stock.h"
#include "display/cards/stock_display.h"
#include "display/neighbours.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_codes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_tips.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

#include <algorithm>

namespace rvz {

namespace {

// The speed is a delay in milliseconds, so a larger value is slower; from 0 to the slowest there
// are ten steps of 200.
constexpr int kSlowestMs = 2000;
constexpr int kSpeedStepMs = 200;
constexpr int kRightButton = 2;
constexpr int kPeerSide = 5;
// The message "  <--- Press button to start"; the remark at the start button; the player's side.
constexpr int kPressToStartStatus = 16;
constexpr int kStartRemark = 3;
constexpr int kPlayerLeads = 10;
// The stock's distance from the mat's edge before the dealer.
constexpr int kDealerMargin = 10;

void StoreSpeed() { IniWrite(Core().PlayerName, QStringLiteral("AutoPlaySpeed"), Prefs().AutoPlaySpeed, -1); }

// A right click goes straight to the slowest speed, any other adds one step and stops at the
// limit: 1900 becomes 2000, not 2100. The result is stored at once under the player's name.
void Slower(int mouseButton) {
    Prefs().AutoPlaySpeed = mouseButton == kRightButton ? kSlowestMs : std::min(kSlowestMs, AutoPlaySpeedInRange() + kSpeedStepMs);
    ButtonHilite(-99, 4);
    ShowButtonDesc();
    StoreSpeed();
}

// The counterpart of Slower: a right click goes to 0, any other takes off one step and stops
// there, so 100 becomes 0.
void Faster(int mouseButton) {
    Prefs().AutoPlaySpeed = mouseButton == kRightButton ? 0 : std::max(0, AutoPlaySpeedInRange() - kSpeedStepMs);
    StoreSpeed();
    ButtonHilite(-99, 5);
    ShowButtonDesc();
}

void StopAutoPlay() {
    // Cleared first because DrawButtonUp refuses the wait code while this flag is set, and the
    // caption and the switch to running without pauses would both be lost.
    AutoState().AutoButtonsShown = false;
    HidePicTip();
    DrawButtonUp(kWaitButton);
    // Puts the caption on the screen before the call that ends the mode, which would otherwise
    // start with the old picture still showing.
    StatusBar().Refresh();
    DisplayNeighbours().autoModes->EnactAutoPlay(false);
}

// The stock goes before the dealer of the round: the opponent deals when the player leads.
void StockBeforeDealer() {
    const PictureBox& mat = TableMat();
    const TableLayoutLink& table = TheTableLayoutLink();
    // Centred across the mat. With the mat's top at 100, its height 400 and a card 96 high, the
    // stock's top is 110 when the player leads and 394 when not.
    const int x = mat.Left() + (mat.Width() - table.cardWidth) / 2;
    const int y = WhoStartsRound(Game().RoundNumber) == kPlayerLeads ? mat.Top() + kDealerMargin
                                                                      : mat.Top() + mat.Height() - table.cardHeight - kDealerMargin;
    const Form* main = Neighbours().mainWindow->MainForm();
    const bool animated = !Prefs().QuickDeal && !Prefs().NoAnimation;
    if (animated && main && main->isVisible()) {
        SlideDeckBox(x, y);
        return;
    }
    // Without animations, or before the window shows, the stock is put where the slide would leave
    // it, drawn there as the slide draws it: a new deal without animations has taken the last
    // round's stock off the table or cleared its picture, and a plain move would leave the table
    // waiting without a pack.
    PictureBox& deck = DeckBox();
    deck.Move(x, y);
    ClearDeckBox();
    ShowDeckBack(kSrcCopy);
    deck.SetVisible(true);
}

}  // namespace

// Puts the table into the state between rounds: no side to move, the start button raised and the
// stock moved to the dealer's side unless a cut comes first.
void ShowStartButton(bool greet) {
    try {
        StatusStep("ShowStartButton", greet);
        const NeighbourSet& n = Neighbours();
        GameState& g = Game();
        TableLayoutState& s = TableLayout();
        n.mainWindow->StartMenusEnabled(false);
        g.WhoseTurn = 0;
        g.StockPointer = -1;
        SetMousePointer(pointercode::Normal);
        g.StatusDisplayText.clear();
        if (!TableLayout().WaitingForStart) n.gameFlow->ShowStatusDisplay(kPressToStartStatus);
        // From here on ShowButtons returns at once and DrawIconUp passes over the icon buttons,
        // apart from a waiting host's last one, so they do not paint over the start button.
        s.AwaitingStartClick = true;
        DrawButtonUp(kStartButton);
        const Form* main = n.mainWindow->MainForm();
        // The greeting is given once. If the window is hidden or the preferences are open,
        // StartGreetingDone stays false and a later call can still give it.
        if (greet && !PrefsNeighbours().prefsWindow->ConfigVisible() && main && main->isVisible() && !s.StartGreetingDone) {
            AutoMouseToStart();
            SpeakOut(0, GetRandomText(kStartRemark));
            s.StartGreetingDone = true;
        }
        if (!Prefs().NewGameDealCut) StockBeforeDealer();
    } catch (...) {
        ReportCurrentError(Where("Layout:ShowStartButton", greet));
    }
}

// 0 repaints the whole row, while 1 to 4 redraw only button which + 3, if the bar has that many: 2
// redraws button 5, and 4 needs a seventh button.
void ShowButtons(int which) {
    TableLayoutState& s = TableLayout();
    try {
        StatusStep("ShowButtons", which);
        if (TableLayout().AwaitingStartClick) return;
        PictureBox& bar = StatusBar();
        if (which == 0) {
            // Tells DrawIconUp to leave out the blank faces, since the fill below has already
            // covered the whole area.
            s.StatusButtonsRepainting = true;
            bar.FilledBox(s.StatusButtonsLeft, 1, s.StatusButtonsRight - 1, bar.ScaleHeight(), bar.BackColor());
            for (const int zone : {1, 2, 3}) DrawButtonUp(zone);
        }
        for (int n = 1; n <= 4; ++n)
            if ((which == 0 || which == n) && n + 3 <= s.StatusButtonCount) DrawButtonUp(n + 3);
        if (which == 0) DrawButtonDown(kStockCounter);
        bar.Refresh();
        s.StatusButtonsRepainting = false;
    } catch (...) {
        // The flag must be cleared after an error too, or later single buttons would be drawn
        // without their face.
        s.StatusButtonsRepainting = false;
        ReportCurrentError(Where("Layout:ShowButtons", which));
    }
}

// The meaning of a press follows the buttons as last drawn, through entry 0 of AutoStepStates.
// While the mode runs, button 2 pauses it and button 1 does nothing; while it is paused, button 1
// resumes and button 2 takes one step. Buttons 3 to 5 act alike in both states.
void ProcessAPButton(int zone, int mouseButton) {
    try {
        StatusStep("ProcessAPButton", zone, mouseButton);
        AutoModeState& a = AutoState();
        if (a.AutoStepStates[0] == kStepButtonsRunning) {
            switch (zone) {
                case 2:
                    // Set before ShowButtons, which reads it to choose the paused pictures and to
                    // write the new state into entry 0.
                    a.AutoStepPaused = true;
                    PointAtStepButton(2);
                    ShowButtons(0);
                    break;
                case 3: StopAutoPlay(); break;
                case 4: Slower(mouseButton); break;
                case 5: Faster(mouseButton); break;
                default: break;
            }
            return;
        }
        switch (zone) {
            case 1:
                Core().SkipNextWait = true;
                a.AutoStepPaused = false;
                // Resuming also drops a step that was asked for but not yet taken.
                a.AutoStepRequested = false;
                PointAtStepButton(1);
                ShowButtons(0);
                break;
            case 2:
                Core().SkipNextWait = true;
                // AutoStepPaused stays true, so this is a step within the pause and does not
                // resume the mode. AutoStepRunning gives button 2 its other picture until it is
                // cleared.
                a.AutoStepRequested = true;
                a.AutoStepRunning = true;
                ButtonHilite(-99, 3);
                break;
            case 3: StopAutoPlay(); break;
            case 4: Slower(mouseButton); break;
            case 5: Faster(mouseButton); break;
            default: break;
        }
    } catch (...) {
        ReportCurrentError(Where("Layout:ProcessAPButton", zone, mouseButton));
    }
}

void SetCanUndo(bool value) {
    try {
        StatusStep("SetCanUndo", value);
        bool& canUndo = TableLayout().CanUndo;
        // The base is saved only when undo changes from impossible to possible; repeated calls
        // with true must not replace it with a later position.
        if (value && !canUndo) DisplayNeighbours().saved->SaveUndoBase();
        canUndo = value;
        const GameState& g = Game();
        const bool peerToMove = LinkState().OnlineGame && (g.PlayStatus == kPeerSide || g.WhoseTurn == kPeerSide);
        // The flag has been updated by now; only the redraw is skipped, when the peer is to move
        // or when a tutorial or automatic mode has the buttons.
        if (peerToMove || AutoState().TutorialMode || AutoState().AutoActive) return;
        // Button 3 is redrawn because its picture depends on CanUndo.
        DrawButtonUp(3);
        StatusBar().Refresh();
    } catch (...) {
        ReportCurrentError(Where("Layout:SetCanUndo", value));
    }
}

}  // namespace rvz
