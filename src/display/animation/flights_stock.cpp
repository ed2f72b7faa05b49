/*
 * Runs the flights that start or end at the stock: packets fanned out for the deal, the stock
 * sliding to a new place, the cards of a round going back, and the dix changing places with the
 * trump card. The common pattern is to copy a box's picture into the shared float card, hide the
 * box, fly, draw what lies at the target and only then hide the float card. ReturnCardsToStock
 * chains such flights with those of flights_play.h, group by group. The functions share the stock
 * box, StockPointer and the TrueCorners preference, and exceptions end in a report.
 */
#include "display/animation/flights_stock.h"

#include "audio/sound_effects.h"
#include "core/error.h"
#include "core/pointer.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/animation_watch.h"
#include "display/animation/flights_play.h"
#include "display/animation/float_card.h"
#include "display/animation/float_corners.h"
#include "display/animation/stepped.h"
#include "display/cards/card_areas.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/stock_display.h"
#include "display/cards/table_cards.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_tips.h"
#include "display/table/table_geometry.h"
#include "display/table/table_link.h"
#include "model/hand_geometry.h"
#include "model/parameters.h"
#include "model/sorting.h"
#include "model/state.h"
#include "platform/basic.h"
#include "prefs/state.h"

#include <cmath>

namespace rvz {

namespace {

using gdi::rop::SrcCopy;

constexpr int kWaitPointer = 97;

int Whole(double v) { return CInt(v); }

// A third of the normal flight time, the pause between the fans of a packet.
int ThirdOfAFlight() { return Whole(NormalFightTime() / 3.0); }

void CardSound() { PlaySoundEffect(Prefs().SoundCardPlace, false, false); }

// The float card's corners painted for the fan at its place, when rounded corners are drawn.
void FanCorners() {
    const PrefsState& p = Prefs();
    if (p.TrueCorners && !p.NoAnimation) SetFloatCorners(true);
}

// The float card, picStatusBar, the toolbar and the tip brought to the front in that order.
void RestoreStacking() {
    // Each ZOrder(0) lays its box over those raised before it, so the tip ends up highest and the
    // float card lowest of the three. Boxes that do not exist are passed over.
    const TableBoxSet& boxes = TableBoxes();
    for (PictureBox* box : {boxes.picFloatCard, boxes.picStatusBar}) {
        if (box) box->ZOrder(0);
    }
    if (boxes.picTip) boxes.picTip->ZOrder(0);
    AnimState().FloatCardSentBack = 0;
}

// The float card a card's size at (x, y) carrying a box's picture, shown; the box hidden.
void LiftBoxPicture(PictureBox& box) {
    const TableLayoutLink& t = TheTableLayoutLink();
    PictureBox& fc = FloatCard();
    SizeFloatCard(box.Left(), box.Top(), t.cardWidth, t.cardHeight);
    // FloatBacking is reset to a default surface here, as in the other places where a picture is
    // copied straight into the float card.
    AnimState().FloatBacking = gdi::Surface();
    gdi::BitBlt(fc.Dc(), 0, 0, t.cardWidth, t.cardHeight, box.Dc(), 0, 0, SrcCopy);
    fc.Refresh();
    fc.SetVisible(true);
    // Hidden last, when the float card already shows the same picture at the same place, so no gap
    // opens on the table.
    box.SetVisible(false);
}

// A hand collapses onto its first card: its step shrinks from s0 to 1 over T \ 15 steps, the hand
// drawn again at each; a hand of one card keeps its step.
void CollapseHand(int& step, bool player) {
    // The step is a reference to the live hand geometry, which is changed before each redraw, so
    // the starting value has to be kept apart.
    const int s0 = step;
    const int n = NormalFightTime() / 15;
    SteppedAnimation(n, [&](int i) {
        // With s0 = 20 and n = 20, step 10 draws the hand at 10; step 19 gives 1, taken as 0, and
        // is the last.
        int s = static_cast<int>(std::floor(s0 - static_cast<double>(s0) * i / n));
        if (s <= 1) s = 0;
        step = s;
        if (player) {
            ClearPlayer(false);
            ShowPlayer(false, 4);
        } else {
            ClearOpponent();
            ShowOpponent(0);
        }
        // The final picture has all cards on one spot. Afterwards the step is left at 1 rather
        // than 0, since code that turns a place into a slot divides by it.
        if (s == 0) {
            step = 1;
            return true;
        }
        return false;
    });
}

}  // namespace

void FloatCardToDeal() {
    try {
        AnimationStep("FloatCardToDeal");
        const TableLayoutLink& t = TheTableLayoutLink();
        const int step = HandGeometry().PlayerCardStep;
        PictureBox& fc = FloatCard();
        PictureBox& deck = DeckBox();
        const int x = deck.Left(), y = deck.Top();
        const auto fan = [&](int cards) {
            // Three cards at a step of 20 and a card width of 71 make a fan of 2 * 20 + 71 = 111
            // pixels.
            const int width = CheckInt16((cards - 1LL) * step + t.cardWidth);
            SizeFloatCard(x, y, width, t.cardHeight);
            GetFloatCorners(x, y, width, t.cardHeight);
            ShowFloatDeal(cards);
            FanCorners();
            fc.Refresh();
            fc.SetVisible(true);
            WaitAMoment(ThirdOfAFlight());
        };
        // The stock takes over the fan's picture before the next one grows out of it.
        const auto stockTakesFan = [&] {
            deck.SetVisible(false);
            // Widened before the copy, as a box one card wide has no room for the fan.
            deck.SetWidth(fc.Width());
            gdi::BitBlt(deck.Dc(), 0, 0, fc.Width(), fc.Height(), fc.Dc(), 0, 0, SrcCopy);
            deck.SetVisible(true);
            fc.SetVisible(false);
        };
        fan(2);
        stockTakesFan();
        fan(3);
        // A deal of 16 cards goes out in packets of four, so one more card is fanned out; for
        // other sizes the fan stops at three.
        if (GetDealSize() == 16) {
            stockTakesFan();
            fan(4);
        }
        // The stock box shrinks back to one card, while the last fan stays visible in the float
        // card for the caller to fly.
        deck.SetWidth(t.cardWidth);
        ClearDeckBox();
        ShowDeckBack(kSrcCopy);
    } catch (...) {
        ReportCurrentError(Where("Animate:FloatCardToDeal"));
    }
}

void FloatCardToDeck(bool faceUp, bool singleCard) {
    try {
        AnimationStep("FloatCardToDeck", faceUp, singleCard);
        const GameState& g = Game();
        const TableLayoutLink& t = TheTableLayoutLink();
        const PrefsState& p = Prefs();
        const PictureBox& deck = DeckBox();
        // PlayStatus 1 asks for a packet three cards wide unless singleCard forbids it: at a step
        // of 20 and a card width of 71, 111 pixels instead of 71.
        const int width = !singleCard && g.PlayStatus == 1 ? CheckInt16(2LL * HandGeometry().PlayerCardStep + t.cardWidth) : t.cardWidth;
        const int x = deck.Left(), y = deck.Top();
        GetFloatCorners(x, y, width, t.cardHeight);
        AnimationState& mouse = AnimState();
        mouse.MouseDownRejected = true;
        SizeFloatCard(x, y, width, t.cardHeight);
        mouse.MouseDownRejected = false;
        if (g.PlayStatus == 1) {
            // Three cards wide over the stock, one back at its left; the rest shows the table's
            // colour rather than whatever the float card held before.
            BoxClear(FloatCard().Dc(), 0, 0, width, t.cardHeight, p.MatColor);
            ShowFloatDeal(1);
            WaitAMoment(ThirdOfAFlight());
        } else {
            ShowFloatCard(faceUp ? g.Deck[g.StockPointer] : kEmptySlot);
            // Shows what remains once the card at StockPointer has left. With a DeckSize of 48,
            // pointer 48 leaves nothing; pointer 47 leaves only card 48, the trump, which is drawn
            // in the stock box.
            if (g.StockPointer == g.DeckSize) {
                ShowDeckNone();
                TableCards().DeckFaceUp = true;
            } else if (g.StockPointer == g.DeckSize - 1) {
                ClearDeckBox();
                ShowTrump(g.Deck[g.DeckSize], true);
            }
        }
        if (p.NoAnimation && p.TrueCorners) SetFloatCorners(true);
        FloatCard().Refresh();
    } catch (...) {
        ReportCurrentError(Where("Animate:FloatCardToDeck", faceUp, singleCard));
    }
}

void SlideDeckBox(double x, double y) {
    try {
        AnimationStep("SlideDeckBox", x, y);
        if (FloatSuppressed()) return;
        PictureBox& deck = DeckBox();
        // A box already at its target needs no flight, and without this test it would be hidden
        // and redrawn for nothing.
        if (deck.Left() == x && deck.Top() == y) return;
        ShowDeckBack(kBackOnly);
        if (!deck.Visible()) deck.SetVisible(true);
        // The second argument keeps the float card one card wide even during the set-up of a
        // round, when it would otherwise become as wide as a packet.
        FloatCardToDeck(false, true);
        deck.SetVisible(false);
        MoveFloatCard(kFlightDeal, false, x, y);
        // The box moves and is redrawn while hidden, and shows again before the float card goes,
        // so the stock is in view the whole time.
        deck.Move(Whole(x), Whole(y));
        ClearDeckBox();
        ShowDeckBack(kSrcCopy);
        deck.SetVisible(true);
        HideFloatCard();
    } catch (...) {
        ReportCurrentError(Where("Animate:SlideDeckBox", x, y));
    }
}

void ReturnCardsToStock() {
    try {
        AnimationStep("ReturnCardsToStock");
        AnimationState& a = AnimState();
        // Works once: the flag is cleared as it is used. The whole function is skipped, so
        // StockPointer, PlayPhase and the hands stay as they are too.
        if (a.SkipReturnAnimation) {
            a.SkipReturnAnimation = false;
            return;
        }
        GameState& g = Game();
        const TableLayoutLink& t = TheTableLayoutLink();
        PrefsState& p = Prefs();
        CardDisplayGeometry& hand = HandGeometry();
        PictureBox& deck = DeckBox();
        SetMousePointer(kWaitPointer);
        const bool corners = p.TrueCorners;

        // A single face-up card on the stock turns over in place.
        if (g.StockPointer == g.DeckSize && g.PlayPhase == 1 && deck.Visible() && !Upcard().Visible()) {
            LiftBoxPicture(deck);
            // Must come before the flight, as it names what the turn-over will show: kEmptySlot, a
            // back. The flight's target is the box's own place, so the card only turns.
            SetFlipInfo(1, 1, kEmptySlot);
            MoveFloatCard(kFlightTurn, true, deck.Left(), deck.Top());
            g.StockPointer = CheckInt16(g.DeckSize - 1LL);
            ShowDeckBack(kBackOnly);
            deck.SetVisible(true);
            HideFloatCard();
        } else {
            g.StockPointer = CheckInt16(g.DeckSize - 1LL);
        }
        g.PenultimateExposed = false;
        g.PlayPhase = 2;

        // The player's hand.
        PictureBox& playerArea = PlayerArea();
        if (g.PlayerHandCount > 0 && playerArea.Visible()) {
            // Kept because the stagger is taken out below for the collapse; the setting returns
            // once the hand has flown.
            const bool staggered = hand.HandStaggered;
            if (g.PlayerCardCount > 1) {
                SortPlayer(1);
                ShowPlayer(true, 1);
            }
            // PlayerCardCount counts slots, empty ones included. Trailing empty slots are dropped
            // until it points at the last real card, which the float card takes over below: with 8
            // slots of which 7 and 8 are empty, it ends at 6.
            if (g.PlayerHandCount > 1) {
                while (g.PlayerCardCount > 0 && g.PlayerCards[g.PlayerCardCount] == kEmptySlot) --g.PlayerCardCount;
                if (hand.HandStaggered) {
                    SlideStagger(0);
                    hand.HandStaggered = false;
                }
                p.TrueCorners = false;
                CollapseHand(hand.PlayerCardStep, true);
            }
            // Outside the block above, since it does no harm when the hand held one card and the
            // preference was not touched.
            p.TrueCorners = corners;
            // In the middle of a deal the hand is passed as kEmptySlot and flies without a
            // turn-over; otherwise the last card is passed and turns to its back on the way.
            FloatCardToPlayer(g.DealingNow ? kEmptySlot : g.PlayerCards[g.PlayerCardCount], hand.PlayerHandLeft, false);
            SetFlipInfo(1, 1, kEmptySlot);
            playerArea.SetVisible(false);
            g.PlayerCardCount = 0;
            MoveFloatCard(kFlightPlay, !g.DealingNow, deck.Left(), deck.Top());
            ShowDeckBack(kBackOnly);
            HideFloatCard();
            // Waits for earlier sounds to finish so that the card's own sound does not run into
            // them.
            WaitForSilence();
            CardSound();
            hand.HandStaggered = staggered;
        }

        // The opponent's led card of a half-played trick.
        PictureBox& discard = DiscardArea();
        // An odd PlayedCount means that one card of the current trick is on the table (after 7
        // cards, three tricks and one card), and with the player to move it is the opponent's.
        if (g.PlayedCount % 2 == 1 && g.WhoseTurn == kPlayerSide && discard.Visible()) {
            FloatCardToTrick(kOpponentSide);
            SetFlipInfo(1, 1, kEmptySlot);
            // Wipes just the top right card of the trick area, the one FloatCardToTrick has
            // copied; done before that, the float card would carry an empty patch.
            BoxClear(discard.Dc(), discard.Width() - t.cardWidth, 0, t.cardWidth, t.cardHeight, p.MatColor);
            discard.Refresh();
            MoveFloatCard(kFlightPlay, true, deck.Left(), deck.Top());
            CardSound();
        }

        // The trick piles.
        if (g.OpponentTricks + g.PlayerTricks != 0) {
            // This also moves the stock box to its home and sets StockPointer past the last card.
            // The flights below therefore read the box's place anew, and the opponent's part sets
            // StockPointer again.
            RemoveTricks();
            CardSound();
        }

        // The opponent's hand.
        PictureBox& opponentArea = OpponentArea();
        if (g.OpponentHandCount > 0 && opponentArea.Visible()) {
            if (g.OpponentCardCount > 1) {
                SortOpponent();
                ShowOpponent(1);
            }
            // The same trimming as for the player's hand: the count must end on a real card,
            // because the float card takes its picture from that slot.
            if (g.OpponentHandCount > 1) {
                while (g.OpponentCardCount > 0 && g.OpponentCards[g.OpponentCardCount] == kEmptySlot) --g.OpponentCardCount;
                p.TrueCorners = false;
                CollapseHand(hand.OpponentCardPitch, false);
            }
            p.TrueCorners = corners;
            const bool melded = g.OpponentMeldStart[1] != kNoGroup;
            FloatCardToOpponent(g.OpponentCards[g.OpponentCardCount], 1, false, melded);
            opponentArea.SetVisible(false);
            // Has to follow FloatCardToOpponent, which sets the flip to the card itself; in the
            // other order the turn-over would show the face instead of a back.
            SetFlipInfo(1, 1, kEmptySlot);
            // Turns over only if the hand was lying face up, through a meld or OpponentFaceUp; a
            // card that already shows its back flies as it is.
            MoveFloatCard(kFlightPlay, melded || g.OpponentFaceUp, deck.Left(), deck.Top());
            g.StockPointer = g.DeckSize;
            ShowDeckBack(kBackOnly);
            WaitForSilence();
            HideFloatCard();
            CardSound();
        }

        // The turned-up card is pulled out from under the stock and laid face down on it.
        PictureBox& upcard = Upcard();
        if (upcard.Visible()) {
            // With the stock in front, the lifted card comes out from underneath it on the first
            // flight. RestoreStacking then puts the float card on top, so the second flight lays
            // it onto the stock.
            deck.ZOrder(0);
            LiftBoxPicture(upcard);
            MoveFloatCard(kFlightPlay, false, deck.Left(), ToolBarTopOffset() + 1);
            ShowDeckBack(kBackOnly);
            RestoreStacking();
            SetFlipInfo(1, 1, kEmptySlot);
            MoveFloatCard(kFlightCollect, true, deck.Left(), deck.Top());
            HideFloatCard();
            CardSound();
        }
    } catch (...) {
        ReportCurrentError(Where("Animate:ReturnCardsToStock"));
    }
}

void SwitchDix(int card) {
    try {
        AnimationStep("SwitchDix", card);
        // Nothing happens without animation, so the trump card is not redrawn here in that case.
        if (Prefs().NoAnimation) return;
        const TableLayoutLink& t = TheTableLayoutLink();
        const GameState& g = Game();
        PictureBox& fc = FloatCard();
        PictureBox& upcard = Upcard();
        PictureBox& temp = TableBox(&TableBoxSet::picfloattemp);
        const PictureBox& mat = TableMat();
        const int ux = upcard.Left(), uy = upcard.Top();
        const int parkX = mat.Left() + 1, parkY = ToolBarTopOffset();
        DeckBox().ZOrder(0);
        // The dix waits in the turn-over buffer while the old trump card flies to the parking place.
        temp.SetBorderStyle(0);
        // The dix must already be in the float card when this function is called: its place and
        // picture are taken over here, which frees the float card for the trump.
        temp.Move(fc.Left(), fc.Top(), fc.Width(), fc.Height());
        gdi::BitBlt(temp.Dc(), 0, 0, t.cardWidth, t.cardHeight, FloatCardImage(), 0, 0, SrcCopy);
        temp.Refresh();
        temp.SetVisible(true);
        HideFloatCard();
        LiftBoxPicture(upcard);
        // LiftBoxPicture has hidden the box, so it can jump to the parking place unseen while its
        // picture flies there in the float card.
        upcard.Move(parkX, parkY);
        CardSound();
        MoveFloatCard(kFlightLift, false, parkX, parkY);
        ClearUpcard();
        // The old trump is drawn into the parked box, so that the float card can be hidden and
        // used again for the dix.
        ShowTrump(g.Deck[g.DeckSize], true);
        upcard.SetVisible(true);
        HideFloatCard();
        // The dix flies to the turned-up card's place.
        SizeFloatCard(temp.Left(), temp.Top(), t.cardWidth, t.cardHeight);
        AnimState().FloatBacking = gdi::Surface();
        gdi::BitBlt(fc.Dc(), 0, 0, t.cardWidth, t.cardHeight, temp.Dc(), 0, 0, SrcCopy);
        fc.Refresh();
        fc.SetVisible(true);
        // Hidden only now that the float card shows the dix at the same spot.
        temp.SetVisible(false);
        HidePicTip();
        MoveFloatCard(kFlightLift, false, ux, uy);
        temp.Move(ux, uy);
        gdi::BitBlt(temp.Dc(), 0, 0, t.cardWidth, t.cardHeight, FloatCardImage(), 0, 0, SrcCopy);
        HideFloatCard();
        // The old trump card waits at the parking place in the float card; the dix shows as trump.
        SizeFloatCard(parkX, parkY, t.cardWidth, t.cardHeight);
        AnimState().FloatBacking = gdi::Surface();
        // Copies the old trump while its box is still parked; after this the box is free to go
        // home and show the dix.
        gdi::BitBlt(fc.Dc(), 0, 0, t.cardWidth, t.cardHeight, upcard.Dc(), 0, 0, SrcCopy);
        fc.Refresh();
        // Stays visible when the function ends, carrying the old trump at the parking place, from
        // where the caller's next flight can start.
        fc.SetVisible(true);
        upcard.SetVisible(false);
        upcard.Move(ux, uy);
        // The new trump comes from the argument, since Deck still has the old one in its last
        // place; the deck itself is only read in this function.
        ShowTrump(card, true);
        HidePicTip();
        RestoreStacking();
    } catch (...) {
        ReportCurrentError(Where("Animate:SwitchDix", card));
    }
}

}  // namespace rvz
