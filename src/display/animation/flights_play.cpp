/*
 * Puts the shared float card over cards of the table and runs the flights and hand movements of
 * play. The FloatCardTo functions size the float card, give it its picture and leave it in place
 * for the caller to fly with MoveFloatCard, while RemoveTricks and ReturnFloatCardToPlayer carry
 * out their flights themselves. SlideStagger redraws the hand in place. The animated steps work by
 * changing live state (trick counts, pile offset, stagger) and calling the ordinary drawing
 * functions, so values borrowed for a step have to be put back afterwards. Exceptions are reported
 * with the call's arguments and go no further.
 */
#include "display/animation/flights_play.h"

#include "core/error.h"
#include "display/animation/animation_state.h"
#include "display/animation/animation_watch.h"
#include "display/animation/float_card.h"
#include "display/animation/float_corners.h"
#include "display/animation/gesture.h"
#include "display/animation/hand_slide.h"
#include "display/animation/stepped.h"
#include "display/cards/card_areas.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/stock_display.h"
#include "display/cards/trick_display.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_geometry.h"
#include "display/table/table_link.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/state.h"
#include "platform/basic.h"
#include "prefs/state.h"

#include <cmath>

namespace rvz {

namespace {

using gdi::rop::SrcCopy;

int Whole(double v) { return CInt(v); }

// The float card made a card's size at (x, y), the colours under its corners read there first.
void PlaceOneCard(int x, int y) {
    const TableLayoutLink& t = TheTableLayoutLink();
    GetFloatCorners(x, y, t.cardWidth, t.cardHeight);
    SizeFloatCard(x, y, t.cardWidth, t.cardHeight);
}

}  // namespace

void FloatCardToOpponent(int card, int slot, bool unused, bool faceUp) {
    try {
        AnimationStep("FloatCardToOpponent", card, slot, unused, faceUp);
        if (Prefs().NoAnimation) return;
        const GameState& g = Game();
        const CardDisplayGeometry& hand = HandGeometry();
        const PictureBox& area = OpponentArea();
        // Slots count from 1. With the area at 100, a pitch of 20 and OpponentHandLeft 12, slot 3
        // starts at 100 + 40 = 140 during the cut and at 152 otherwise.
        double x = area.Left() + (slot - 1) * static_cast<double>(hand.OpponentCardPitch);
        if (g.CuttingForDeal == 0) x += hand.OpponentHandLeft;
        PlaceOneCard(Whole(x), area.Top());
        ShowFloatCard(faceUp || g.OpponentFaceUp || g.CuttingForDeal != 0 ? card : kEmptySlot);
        FloatCard().Refresh();
        SetFlipInfo(1, 1, card);
    } catch (...) {
        ReportCurrentError(Where("Animate:FloatCardToOpponent", card, slot, unused, faceUp));
    }
}

void FloatCardToPlayer(int card, double x, bool unused) {
    try {
        AnimationStep("FloatCardToPlayer", card, x, unused);
        if (FloatSuppressed()) return;
        const GameState& g = Game();
        const CardDisplayGeometry& hand = HandGeometry();
        const TableLayoutLink& t = TheTableLayoutLink();
        const PrefsState& p = Prefs();
        const PictureBox& area = PlayerArea();
        const int step = hand.PlayerCardStep;
        if (g.MeldBuildCount <= 1 && !p.NoSuperSlide) {
            // Turns the pixel place back into a slot: with PlayerHandLeft 10 and a step of 20, x =
            // 50 gives 40 / 20 + 1 = 3. A step below 1 cannot be divided by, so there each pixel
            // counts as a slot.
            const int slot = step < 1 ? Whole(x - hand.PlayerHandLeft + 1) : Whole((x - hand.PlayerHandLeft) / step + 1);
            SuperSlideInit(x, slot, slot, true);
        }
        // kEmptySlot stands for the whole meld here: three cards at a step of 20 and a card width
        // of 71 need 2 * 20 + 71 = 111 pixels. The 1LL widens the sum so that it cannot wrap
        // before CheckInt16 sees it.
        const int width = card == kEmptySlot ? CheckInt16((g.MeldBuildCount - 1LL) * step + t.cardWidth) : t.cardWidth;
        // x changes its meaning with CuttingForDeal. With the area at 100 and a step of 20, x = 3
        // during the cut is a slot and gives 140; outside it x = 50 is an offset and gives 150.
        const double left = g.CuttingForDeal != 0 ? area.Left() + (x - 1) * step : area.Left() + x;
        const int fx = Whole(left), fy = area.Top();
        GetFloatCorners(fx, fy, width, t.cardHeight);
        SizeFloatCard(fx, fy, width, t.cardHeight);
        PictureBox& fc = FloatCard();
        // While the hand slide is active the float card is drawn by slot number and the function
        // ends here, so neither the stagger nor the plain card picture below is applied.
        if (AnimState().SuperSlideActive) {
            ShowPlayerFloatCard(card, step < 1 ? 1 : Whole((x - hand.PlayerHandLeft) / step + 1));
            fc.Refresh();
            return;
        }
        // A meld has no single suit, so it takes the least stagger; a single card takes the entry
        // of its suit, which SuitOf numbers from 1 and the array from 0.
        if (hand.HandStaggered)
            fc.SetTop(area.Top() + (card == kEmptySlot ? MinPlayerStagger() : hand.PlayerSuitStagger[SuitOf(card) - 1]));
        if (card == kEmptySlot)
            ShowFloatMeld(step);
        else
            ShowFloatCard(card);
    } catch (...) {
        ReportCurrentError(Where("Animate:FloatCardToPlayer", card, x, unused));
    }
}

void FloatCardToTrick(int side) {
    try {
        AnimationStep("FloatCardToTrick", side);
        if (FloatSuppressed()) return;
        const TableLayoutLink& t = TheTableLayoutLink();
        PictureBox& area = DiscardArea();
        const int x = area.Left() + area.Width() - t.cardWidth;
        // Both cards of the trick lie at the right edge, the player's at the bottom and the
        // opponent's at the top. For an area 150 high and a card of 96, the copy below starts at
        // source row 54 for the player and 0 for the opponent.
        const int y = side == kPlayerSide ? area.Top() + area.Height() - t.cardHeight : area.Top();
        PlaceOneCard(x, y);
        PictureBox& fc = FloatCard();
        AnimState().FloatBacking = gdi::Surface();
        gdi::BitBlt(fc.Dc(), 0, 0, t.cardWidth, t.cardHeight, area.Dc(), area.Width() - t.cardWidth, y - area.Top(), SrcCopy);
        fc.Refresh();
        fc.SetVisible(true);
    } catch (...) {
        ReportCurrentError(Where("Animate:FloatCardToTrick", side));
    }
}

void RemoveTricks() {
    GameState& g = Game();
    AnimationState& a = AnimState();
    TableLayoutState& layout = TableLayout();
    // Read outside the try block so that the last line can restore it after an exception too.
    const int smallOffset = layout.TrickOffsetSmall;
    try {
        AnimationStep("RemoveTricks");
        // Leaving here skips the restoring at the end, which is not needed as nothing has been
        // changed yet.
        if (g.OpponentTricks + g.PlayerTricks == 0) return;
        const TableLayoutLink& t = TheTableLayoutLink();
        const PrefsState& p = Prefs();
        PictureBox& area = DiscardArea();
        if (!p.NoAnimation) {
            a.TrickPilesMoving = true;
            const int n = NormalFightTime() / 2;
            if (g.PlayerTricks > 0) {
                // The player's pile closes up onto the opponent's.
                const int d = layout.TrickOffsetLarge - layout.TrickOffsetSmall;
                SteppedAnimation(n, [&](int i) {
                    // The gap w shrinks from d to 0. With d = 12 and n = 10, step 5 leaves 6 and
                    // step 9 gives 1.2, floored to 1 and taken as 0, which makes this the last
                    // step.
                    int w = static_cast<int>(std::floor(d - static_cast<double>(d) * i / n));
                    if (w <= 1) w = 0;
                    layout.TrickOffsetSmall = layout.TrickOffsetLarge - w;
                    ShowTricks(kTrickPiles);
                    area.Refresh();
                    return w == 0;
                });
            }
            // Both piles shrink into one, counted as the opponent's.
            const int total = g.OpponentTricks + g.PlayerTricks;
            // The total must be taken before this line. These are the game's own counts, not
            // copies: the loop below leaves OpponentTricks at 1, whereas without animation it does
            // not run.
            g.PlayerTricks = 0;
            SteppedAnimation(n, [&](int i) {
                // With 6 tricks and n = 10, step 5 draws 3 and step 6 gives 2.4, floored to 2 and
                // drawn as 1, which ends the loop; the pile never vanishes altogether.
                int w = static_cast<int>(std::floor(total - static_cast<double>(total) * i / n));
                if (w <= 2) w = 1;
                g.OpponentTricks = w;
                ShowTricks(kTrickPiles);
                area.Refresh();
                return w == 1;
            });
            const int x = area.Left() + 18;
            // With the area's top at 200, its height 150 and a card height of 96, this is 200 + 75
            // - 80 = 195.
            const int y = Whole(area.Top() + area.Height() / 2.0 - t.cardHeight * 5.0 / 6.0);
            PlaceOneCard(x, y);
            ShowFloatCard(kEmptySlot);
            a.TrickPilesMoving = false;
        }
        // The closing up has raised this offset to TrickOffsetLarge, so it is put back before the
        // trick area is cleared.
        layout.TrickOffsetSmall = smallOffset;
        ClearDiscard(true);
        // The stock at its home beside the table.
        const PictureBox& mat = TableMat();
        PictureBox& deck = DeckBox();
        // The sum is rounded first and then halved as a whole number, so 140 and 141 both give 70.
        // The box moves before the flight because its new place is the flight's target.
        deck.Move(Whole(mat.Left() - t.cardWidth + ToolBarLeftOffset() + 1.0) / 2, mat.Top() + 2);
        if (!p.NoAnimation) MoveFloatCard(kFlightPlay, false, deck.Left(), deck.Top());
        ShowDeckBack(kBackOnly);
        g.StockPointer = CheckInt16(g.DeckSize + 1LL);
        // Comes after the back is drawn, so that the stock is already complete when the float card
        // over it disappears.
        HideFloatCard();
    } catch (...) {
        ReportCurrentError(Where("Animate:RemoveTricks"));
    }
    // Whichever way it ends, the led card shows again and the player's pile keeps its height.
    a.TrickPilesMoving = false;
    layout.TrickOffsetSmall = smallOffset;
}

void ReturnFloatCardToPlayer(bool keepSlot) {
    try {
        AnimationStep("ReturnFloatCardToPlayer", keepSlot);
        PictureBox& fc = FloatCard();
        if (!fc.Visible()) return;
        const GameState& g = Game();
        const CardDisplayGeometry& hand = HandGeometry();
        AnimationState& a = AnimState();
        const PictureBox& area = PlayerArea();
        const int step = hand.PlayerCardStep;
        // Left edge of place k, counted from 0: with the area at 100, PlayerHandLeft 10 and a step
        // of 20, H(2) is 150.
        const auto H = [&](int k) { return CheckInt16(static_cast<long long>(area.Left()) + hand.PlayerHandLeft + static_cast<long long>(k) * step); };
        int stagger = 0;
        if (!Prefs().NoSuperSlide && hand.HandStaggered && g.DraggedCardSlot >= 1)
            stagger = hand.PlayerSuitStagger[SuitOf(g.PlayerCards[g.DraggedCardSlot]) - 1];
        const int Y = area.Top() + stagger;
        const auto fly = [&](int x) { MoveFloatCard(kFlightPlay, false, x, Y); };
        const int o = CardMousedSeq();
        // The place the float card is nearest to, counted from 0: 45 pixels into the hand at a
        // step of 20 gives 2. It turns negative when the card lies well left of the hand.
        const int m = step > 0 ? Whole(static_cast<double>(fc.Left() - area.Left() - hand.PlayerHandLeft) / step) : 0;
        if (a.SuperSlideActive) {
            if (!keepSlot) {
                a.SuperSlideSlot = g.DraggedCardSlot;
            } else if (a.SuperSlideSlot > m) {
                if (a.SuperSlideSlot >= 0) a.SuperSlideSlot = m;
                // Reached when the float card was about one step left of the first card, so that m
                // was -1 and has just become the insertion slot. Flying goes first to a place
                // worked out from the slices, then the slot jumps to the dragged card.
                if (a.SuperSlideSlot == -1) {
                    fly(o == 1 ? H(0) : H(o + hand.PlayerSlices - 2));
                    a.SuperSlideSlot = g.DraggedCardSlot;
                } else {
                    fly(H(o - 1));
                }
            }
        }
        // The card lies to the right of its own place. If the insertion slot is strictly between o
        // and o + PlayerSlices, it first overshoots to the left; only then is the slot set to o.
        if (m > o) {
            if (o < a.SuperSlideSlot && a.SuperSlideSlot < o + hand.PlayerSlices) fly(H(o - hand.PlayerSlices));
            a.SuperSlideSlot = o;
        }
        // Whatever happened above, the flight ends here; o counts from 1 and H from 0, hence o -
        // 1.
        fly(H(o - 1));
    } catch (...) {
        ReportCurrentError(Where("Animate:ReturnFloatCardToPlayer", keepSlot));
    }
}

void SlideStagger(int target) {
    try {
        AnimationStep("SlideStagger", target);
        PrefsState& p = Prefs();
        const bool corners = p.TrueCorners;
        // Off during the steps and restored before the final drawing, which therefore follows the
        // player's own setting.
        p.TrueCorners = false;
        const int n = NormalFightTime() / 2;
        SteppedAnimation(n, [&](int i) {
            // With n = 20, step 5 gives 75: a target of 0 draws a stagger of 75, any other target
            // draws 25. Values of 1 or less become 0, so the last step lands on the end value
            // exactly.
            int percent = static_cast<int>(std::floor(100 - static_cast<double>(i) / n * 100));
            if (percent <= 1) percent = 0;
            SetPlayerStagger(target == 0 ? percent : 100 - percent);
            ClearPlayer(false);
            ShowPlayer(false, 4);
            return percent == 0;
        });
        p.TrueCorners = corners;
        SetPlayerStagger(target);
        ClearPlayer(false);
        ShowPlayer(false, 4);
    } catch (...) {
        ReportCurrentError(Where("Animate:SlideStagger", target));
    }
}

}  // namespace rvz
