/*
 * Picks a target for the mouse pointer from the state of play and moves it there.
 * CheckMousePosition weighs the turn, the play status and the hand, then passes on to
 * AutoMouseToStart, AutoMouseToDeck or AutoMouseToPlayer, which test their own conditions and hand
 * a point in a box's pixels to MovePointerOnto. AutoMouseToPlayer takes its slot from the shared
 * LastHandSlot, so that must be set before the call. These four report an exception and swallow
 * it; the plain PointAt and MovePointer functions let it through to their caller.
 */
#include "display/animation/auto_pointer.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "display/animation/animation_watch.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "prefs/state.h"

#include <QPoint>
#include <QWidget>

namespace rvz {

namespace {

// The pointer may be moved onto the stock or the hand now.
bool MayMoveToPlay() {
    return Prefs().AutoMouse && !Neighbours().table->ModalFormOpen() && !AutoState().AutoActive;
}

// PlayStatus during the set-up of a round.
constexpr int kStatusSetUp = 1;

// The stagger correction's lift, in pixels at 96 dots per inch.
constexpr double kStaggerLift = 20;

}  // namespace

void MovePointerOnto(const QWidget& control, double x, double y) { pointer::MoveOnto(control, QPoint(CInt(x), CInt(y))); }

void MovePointerOntoOnceShown(const QWidget& control, double x, double y) {
    pointer::MoveOntoOnceShown(control, QPoint(CInt(x), CInt(y)));
}

void AutoMouseToDeck() {
    try {
        AnimationStep("AutoMouseToDeck");
        if (!MayMoveToPlay()) return;
        const PictureBox& deck = DeckBox();
        MovePointerOnto(deck, deck.Width() / 2.0, deck.Height() / 2.0);
    } catch (...) {
        ReportCurrentError(Where("Mouseact:AutoMouseToDeck"));
    }
}

void AutoMouseToPlayer() {
    try {
        AnimationStep("AutoMouseToPlayer");
        if (!MayMoveToPlay()) return;
        const GameState& g = Game();
        const CardDisplayGeometry& hand = HandGeometry();
        const PictureBox& area = PlayerArea();
        const int slot = g.LastHandSlot;
        // Slots count from 1. With PlayerHandLeft 10 and a step of 20, slot 3 gives 10 + 40 + 10 =
        // 60, and slot 0 gives 10 - 20 + 10 = 0.
        const double x = hand.PlayerHandLeft + (slot - 1) * static_cast<double>(hand.PlayerCardStep) + hand.PlayerCardStep / 2.0;
        double y = area.Height() / 2.0;
        // Slot 0 is the place before the first card, so it must be ruled out before PlayerCards is
        // indexed; an empty slot has no suit to look up a stagger for.
        if (slot > 0 && g.PlayerCards[slot] != kEmptySlot && hand.HandStaggered)
            y = CInt(y) + hand.PlayerSuitStagger[SuitOf(g.PlayerCards[slot]) - 1] - kStaggerLift / Core().PixelScaleY;
        MovePointerOnto(area, CInt(x), CInt(y));
    } catch (...) {
        ReportCurrentError(Where("Mouseact:AutoMouseToPlayer"));
    }
}

void AutoMouseToStart() {
    try {
        AnimationStep("AutoMouseToStart");
        if (Scores().SwitchingPlayers || AutoState().AutoActive) return;
        PointAtStartButton();
    } catch (...) {
        ReportCurrentError(Where("Mouseact:AutoMouseToStart"));
    }
}

void PointAtStartButton() {
    const TableLayoutState& bar = TableLayout();
    // With StatusButtonSize 24 the point lies (144 + 10) / 2 = 77 pixels right of
    // StatusButtonsLeft and 12 down.
    MovePointerOnto(StatusBar(), bar.StatusButtonsLeft + (6 * bar.StatusButtonSize + 10) / 2.0, bar.StatusButtonSize / 2.0);
}

void PointAtStepButton(int button) {
    const TableLayoutState& bar = TableLayout();
    const double size = bar.StatusButtonSize;
    // With a size of 24 the offsets are 5 + 12 = 17 for mouse::Left and 5 + 36 = 41 for any other
    // value.
    MovePointerOnto(StatusBar(), bar.StatusButtonsLeft + 5 + (button == mouse::Left ? size / 2 : 3 * size / 2), size / 2);
}

void CheckMousePosition() {
    try {
        AnimationStep("CheckMousePosition");
        if (LinkState().MoveTransmitting || LinkState().MoveReceiving) return;
        // Tested before AutoDialog, so the start button is pointed at even when that preference is
        // off.
        if (TableLayout().AwaitingStartClick) {
            AutoMouseToStart();
            return;
        }
        if (!Prefs().AutoDialog) return;
        GameState& g = Game();
        const bool setUpOrTaking = g.PlayStatus == kStatusSetUp || g.PlayStatus == kStatusPlayerTakes;
        if (g.PlayPhase == 2 || (!setUpOrTaking && g.WhoseTurn != kOpponentSide)) {
            if (g.PlayStatus == kStatusPlayerPlays) {
                // One slot before the first live card, hence 0 when that card is in slot 1.
                // LastHandSlot keeps this value even if AutoMouseToPlayer then leaves the pointer
                // alone.
                g.LastHandSlot = FirstPlayerLiveCard() - 1;
                AutoMouseToPlayer();
            }
            return;
        }
        if (g.PlayStatus == kStatusPlayerPlays) {
            AutoMouseToPlayer();
            return;
        }
        // Every part of the test is asked, the meld search included, as the player's hand stands.
        const bool handShort = g.PlayerHandCount < GetDealSize();
        const bool meldWaits = DisplayNeighbours().rules->SeekPlayerMelds() == 1 && g.PlayerMayMeld == 1;
        // A hand that is full, or held back by a meld or by PlayerMayMeld -1, falls through to the
        // second test; during the set-up that moves nothing.
        if (handShort && !meldWaits && g.PlayerMayMeld != -1)
            AutoMouseToDeck();
        else if (g.PlayStatus == kStatusPlayerTakes)
            AutoMouseToPlayer();
    } catch (...) {
        ReportCurrentError(Where("Mouseact:CheckMousePosition"));
    }
}

}  // namespace rvz
