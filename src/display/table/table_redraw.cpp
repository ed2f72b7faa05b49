/*
 * Repaints the status bar or the whole table from the game's state, and blanks the table's areas
 * on request. A full repaint starts with the window and mat, goes on to the deck, hands and
 * tricks, then calls the status bar's redraw, and ends with the score sheet and rules panel. A
 * hand that no longer fits its band has the table laid out again before any painting. While
 * DisplayFrozen is set the redraws and the refit return at once, but clearing still runs.
 */
#include "display/table/table_redraw.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "display/animation/float_card.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/stock_display.h"
#include "display/cards/trick_display.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_codes.h"
#include "display/table/status_bar_controls.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_geometry.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "platform/forms.h"
#include "prefs/state.h"

namespace rvz {

namespace {

constexpr Color kTopEdge = RGB(0, 0, 0);

}  // namespace

void RedrawStatusBar(bool clearFirst) {
    TableLayoutState& s = TableLayout();
    if (s.DisplayFrozen) return;
    try {
        StatusStep("RedrawStatusBar", clearFirst);
        // Raised before the first item is drawn, so that the items do not each refresh the bar; it
        // is lowered again just before the single Refresh below.
        s.StatusRefreshDeferred = true;
        if (clearFirst) ClearStatusBar();
        ClearCounters();
        const GameState& g = Game();
        const AutoModeState& a = AutoState();
        const bool cutting = g.CuttingForDeal != 0;
        // During the cut a waiting click belongs to the cut button, so the start button is kept
        // for the other case; the cut takes the second branch and gets its fields as well.
        if (!cutting && s.AwaitingStartClick) {
            ClearStatusBar();
            ShowStartButton(true);
            if (LinkState().WaitingAsHost) DrawButtonUp(s.ChatButtonIndex);
        } else {
            // A tutorial running as an auto session gets the stop button in place of the usual
            // set.
            if (a.TutorialMode && a.AutoSessionOn)
                DrawButtonUp(kStopButton);
            else
                ShowButtons(0);
            // An error text takes the message field's place: one of the two is drawn, not both.
            DrawButtonDown(s.StatusErrorText.isEmpty() ? kMessageField : kErrorField);
            if (!g.NoRoundInPlay) DrawButtonDown(kMeldCounter);
            for (const int field : {kStockCounter, kRoundCounter, kGoalCounter, kTrickCounter}) DrawButtonDown(field);
            if (cutting && s.AwaitingStartClick)
                DrawButtonUp(kCutButton);
            else if (!LinkState().OnlineGame && a.AutoPlayMode && a.AutoActive)
                DrawButtonUp(kStopButton);
        }
        if (Prefs().StatusScores) Neighbours().gameFlow->CheckScoremasts();
        s.StatusRefreshDeferred = false;
        PictureBox& bar = StatusBar();
        // Drawn after the items, so that none of them covers the bar's top edge.
        bar.FilledBox(0, 0, bar.ScaleWidth(), 0, kTopEdge);
        bar.Refresh();
        bar.SetVisible(true);
    } catch (...) {
        // Left on, the deferred refresh would keep every single item from showing.
        s.StatusRefreshDeferred = false;
        ReportCurrentError(Where("Layout:RedrawStatusBar", clearFirst));
    }
}

void ClearDisplay(int mode) {
    try {
        StatusStep("ClearDisplay", mode);
        const bool everything = mode == 1;
        if (everything) StatusBar().SetVisible(false);
        // Hidden before they are cleared, so that the player does not see them blanked one by one.
        for (PictureBox* box : {&Banner(0), &Banner(1), &Scoresheet(), &RulesPanel(), &OpponentArea(), &PlayerArea(),
                                &DiscardArea(), &DeckBox(), &Upcard()})
            box->SetVisible(false);
        if (everything) {
            ClearMain();
            TableMat().SetVisible(false);
            ClearStatusBar();
        }
        ClearScoresheet();
        ClearOpponent();
        ClearPlayer(true);
        ClearDiscard(true);
        ClearDeckBox();
        ClearUpcard();
    } catch (...) {
        ReportCurrentError(Where("Layout:ClearDisplay", mode));
    }
}

namespace {

// The player's band is as tall as the hand needs (the cut's card boxes are the cut's own).
bool HandFitsBand() { return Game().CuttingForDeal != 0 || PlayerArea().Height() == PlayerBandHeight(); }

}  // namespace

void FitTableToHand() {
    // During the cut HandFitsBand answers true, so the boxes are not laid out anew under it.
    if (TableLayout().DisplayFrozen || HandFitsBand()) return;
    try {
        AdjustTableLayout();
        RedrawDisplay();
    } catch (...) {
        ReportCurrentError(Where("Layout:FitTableToHand"));
    }
}

void RedrawDisplay() {
    if (TableLayout().DisplayFrozen) return;
    try {
        StatusStep("RedrawDisplay");
        const NeighbourSet& n = Neighbours();
        const GameState& g = Game();
        const TableLayoutLink& table = TheTableLayoutLink();
        // Without the main window there is nothing to repaint into (a game played without one).
        Form* main = n.mainWindow->MainForm();
        if (!main) return;
        // Must come before the painting: a layout done later would change the boxes under what was
        // already drawn in them.
        if (!HandFitsBand()) AdjustTableLayout();
        HideFloatCard();
        ClearScoresheet();
        n.gameFlow->CheckScoremasts();
        CheckMainEffect(4, -1, -1);
        main->Refresh();
        CheckTableEffect(4);
        TableMat().SetVisible(true);
        ClearDeckBox();
        // The trump card is the deck's last, at index DeckSize, and is shown until StockPointer
        // reaches it: with a DeckSize of 32, a pointer of 20 shows it and 32 does not.
        if (g.StockPointer != g.DeckSize && g.PlayPhase == 1 && !g.NoRoundInPlay) ShowTrump(g.Deck[g.DeckSize], true);
        ShowDeck();
        DrawButtonDown(kStockCounter);
        DisplayGameCounter();
        if (!g.NoRoundInPlay) {
            DiscardArea().Refresh();
            AdjustOpponentDisplay(1);
            ShowOpponent(1);
            AdjustPlayerDisplay(1, true);
            ShowPlayer(true, 1);
            CheckTableEffect(1);
            DiscardArea().Refresh();
            ShowTricks(4);
        }
        // This also makes the bar visible again after ClearDisplay(1) has hidden it.
        RedrawStatusBar(false);
        n.gameFlow->RedrawScoresheet();
        Scoresheet().SetVisible(true);
        n.gameFlow->ShowRules();
        if (!main->isVisible()) {
            if (g.NoRoundInPlay) main->Show();
            // In even-numbered games the card at StockPointer is copied into the opponent's area
            // during the cut. SetImageCoords has to run first, since the blit reads its source
            // position from ImageSourceX and ImageSourceY.
            if (g.GameNumber % 2 == 0 && g.CuttingForDeal != 0) {
                PictureBox& opponent = OpponentArea();
                SetImageCoords(g.Deck[g.StockPointer]);
                CrdBlt(opponent.Dc(), 0, 0, table.cardWidth, table.cardHeight, CardDisplay().ImageSourceX,
                       CardDisplay().ImageSourceY, gdi::rop::SrcCopy);
                opponent.SetVisible(true);
            }
        }
        // Raised after the panels are shown, so that none of them covers the bar; the tip follows
        // so that it lies above the bar.
        StatusBar().ZOrder(0);
        StatusTip().ZOrder(0);
        if (TableLayout().AwaitingStartClick) ShowDeckBack(kSrcCopy);
    } catch (...) {
        ReportCurrentError(Where("Layout:RedrawDisplay"));
    }
}

}  // namespace rvz
