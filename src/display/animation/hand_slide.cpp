/*
 * Composes and shows the player's hand while a card slides through it. SuperSlidePrepare turns the
 * float card's position into an insertion slot and draws background, hand cards and float card
 * into PlayerSuperSlideArea; SuperSlideApply copies that to PlayerArea, then cuts, moves or
 * restacks the float card. The two hand over through AnimState(): SuperSlidePending says whether
 * an image waits, SuperSlideFloatHeight and SuperSlideFloatInside how much of the float card stays
 * outside the band, and SuperSlideLastX what was shown last.
 */
#include "display/animation/hand_slide.h"

#include "core/error.h"
#include "display/animation/animation_state.h"
#include "display/animation/animation_watch.h"
#include "display/animation/float_card.h"
#include "display/animation/float_corners.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_drawing.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "prefs/state.h"

#include <cstdlib>

namespace rvz {

namespace {

using gdi::rop::NotSrcCopy;
using gdi::rop::SrcCopy;

int Round(double v) { return static_cast<int>(RoundHalfEven(v)); }

// The twelve corner pixels of a card at (x, y), in the order the slide keeps their colours.
struct Pixel {
    int x;
    int y;
};
std::array<Pixel, 12> SlideCornerPixels(int x, int y) {
    const int w = TheTableLayoutLink().cardWidth, h = TheTableLayoutLink().cardHeight;
    // SuperSlideGetCorners and SuperSlideApplyCorners both index this list, so its order ties the
    // kept colours to their pixels. Each corner has three, such as (0, 0), (1, 0) and (0, 1) for a
    // card at the origin.
    return {{{x, y},
             {x + 1, y},
             {x, y + 1},
             {x + w - 1, y},
             {x + w - 2, y},
             {x + w - 1, y + 1},
             {x, y + h - 1},
             {x, y + h - 2},
             {x + 1, y + h - 1},
             {x + w - 1, y + h - 1},
             {x + w - 2, y + h - 1},
             {x + w - 1, y + h - 2}}};
}

// The slot under x (a position relative to the hand's left edge): a card step of 0 counts as 1.
int SlotUnder(int rel, int step) { return rel / (step == 0 ? 1 : step) + 1; }

// The float card drawn into the composed band at (xF, yF) of the window when it reaches into or
// below the band; answers whether it was drawn in. `atStart`: the point before any hand card.
bool DrawFloatIn(gdi::Surface& band, int xF, int yF, bool atStart) {
    AnimationState& a = AnimState();
    const TableLayoutLink& t = TheTableLayoutLink();
    const PictureBox& pa = PlayerArea();
    if (yF + t.cardHeight > pa.Top()) {
        const int yRel = yF - pa.Top();
        // yRel is the float card's top measured from the band's. With the band at 400, a card of
        // 96 rows at 340 gives -60: the box keeps its upper 60 rows and the band shows the other
        // 36. At 410 the box keeps no height and counts as inside.
        if (yRel <= 0) {
            a.SuperSlideFloatHeight = -yRel;
            a.SuperSlideFloatInside = 0;
        } else {
            a.SuperSlideFloatHeight = 0;
            a.SuperSlideFloatInside = 1;
        }
        const int xRel = xF - pa.Left();
        // The colours must be read before the copy covers them. Both corner routines work on
        // PlayerSuperSlideArea, so band has to be that surface.
        SuperSlideGetCorners(xRel, yRel);
        gdi::BitBlt(band, xRel, yRel, t.cardWidth, t.cardHeight, FloatCardImage(), 0, 0, SrcCopy);
        SuperSlideApplyCorners(xRel, yRel);
        return true;
    }
    // Wholly above the band the float card keeps its full height, and the false answer lets the
    // caller ask again after a later card.
    a.SuperSlideFloatHeight = t.cardHeight;
    a.SuperSlideFloatInside = 0;
    if (atStart) a.SuperSlideReentry = true;
    return false;
}

}  // namespace

void SuperSlideInit(double startX, double cardSlot, double slot, bool flag) {
    try {
        AnimationStep("SuperSlideInit", startX, cardSlot, slot, flag);
        const PrefsState& p = Prefs();
        const int status = Game().PlayStatus;
        // A refusal leaves the former state untouched, so a caller cannot take SuperSlideActive
        // for granted afterwards.
        if (p.NoSuperSlide || p.NoAnimation || status == kStatusOpponentMoves || status == 1) return;
        AnimationState& a = AnimState();
        a.SuperSlideLastX = CInt(startX);
        a.SuperSlideActive = true;
        a.SuperSlidePending = kNoSlideImage;
        a.SuperSlideCardIndex = CInt(cardSlot);
        a.SuperSlideSlot = CInt(slot);
        a.SuperSlideReentry = false;
        a.SuperSlideLeftHand = false;
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlideInit", startX, cardSlot, slot, flag));
    }
}

void SuperSlidePrepare(int marker, double x, double y) {
    try {
        AnimationStep("SuperSlidePrepare", marker, x, y);
        AnimationState& a = AnimState();
        const GameState& g = Game();
        const PrefsState& p = Prefs();
        const TableLayoutLink& t = TheTableLayoutLink();
        const CardDisplayGeometry& hand = HandGeometry();
        const PictureBox& fc = FloatCard();
        const PictureBox& pa = PlayerArea();

        // A packet is never composed: the float card keeps its own height and place.
        if (fc.Width() > t.cardWidth || fc.Height() > t.cardHeight) {
            // With nothing pending, SuperSlideApply skips the band but can still move the packet
            // to this place.
            a.SuperSlidePending = kNoSlideImage;
            a.SuperSlideFloatHeight = fc.Height();
            a.SuperSlideFloatInside = 0;
            a.SuperSlideFloatX = CInt(x);
            a.SuperSlideFloatY = CInt(y);
            return;
        }

        const bool present = x == kNoSlideImage && y == kNoSlideImage;
        const int xF = present ? fc.Left() : CInt(x);
        const int yF = present ? fc.Top() : CInt(y);
        const bool clear = SuperSlideFloatIsClear();
        a.SuperSlideX = CheckInt16(static_cast<long long>(xF) - pa.Left());
        const float rel = static_cast<float>(xF - pa.Left() - hand.PlayerHandLeft);
        a.SuperSlideDirection = a.SuperSlideX < a.SuperSlideLastX ? -1 : 1;

        int lo = 1, hi = 1;
        if (hand.PlayerCardStep != 0) {
            const float right = static_cast<float>(t.cardWidth) + rel - 1;
            // lo and hi are the slots under the card's left and right edges. With a step of 20, a
            // card 71 wide and rel 45, right is 115, so lo is 3 and hi is 6. Integer division cuts
            // toward zero, so a negative offset takes one more off: rel -5 gives slot 0, before
            // the first card.
            lo = CInt(rel) / hand.PlayerCardStep + 1;
            hi = CInt(right) / hand.PlayerCardStep + 1;
            if (rel < 0) --lo;
            if (right < 0) --hi;
        }

        const int count = g.PlayerCardCount;
        const int slices = hand.PlayerSlices;
        if (!a.FloatMoving) {
            if (!clear) {
                // When the card comes back into the band, the old slot says nothing about the new
                // position, so it is taken afresh from an edge.
                if (a.SuperSlideReentry) {
                    a.SuperSlideSlot = p.TrueSlide && a.SuperSlideDirection == 1 ? hi : lo;
                    a.SuperSlideReentry = false;
                }
                int& slot = a.SuperSlideSlot;
                if (a.SuperSlideDirection == 1) {
                    if (p.TrueSlide) {
                        // With TrueSlide the slot trails the card by at most PlayerSlices: 4
                        // slices, slot 2 and lo 7 give slot 3. Without it the slot follows lo, and
                        // moving right never lowers it.
                        if (slot + slices < lo) slot = lo - slices;
                    } else if (slot < lo) {
                        slot = lo;
                    }
                } else if (p.TrueSlide) {
                    // The mirror case: 4 slices, slot 9 and lo 3 give slot 7. Without TrueSlide
                    // the slot can only fall while the card moves left.
                    if (lo < slot - slices) slot = lo + slices;
                } else if (lo <= slot) {
                    slot = lo;
                }
                // The slot steps down over empty places to a held card, or to 0 if there is none.
                // A slot past the last card is not looked up but cut to count below.
                if (slot <= count) {
                    while (slot >= 1 && g.PlayerCards[slot] == kEmptySlot) --slot;
                }
            } else {
                a.SuperSlideReentry = true;
                a.SuperSlideLeftHand = true;
            }
        }
        if (a.SuperSlideSlot < -1) a.SuperSlideSlot = -1;
        if (a.SuperSlideSlot > count) a.SuperSlideSlot = count;

        // The band: the background, then the hand's cards left to right with the float card drawn
        // in after the card whose run reaches the insertion slot.
        gdi::Surface& band = a.PlayerSuperSlideArea;
        TableBoxes().PlayerSuperSlideArea = &band;
        band.ResizeDiscarding(pa.Width(), t.cardHeight);
        SuperSlideClearTemp(band);
        bool drawnIn = false;
        if (a.SuperSlideSlot < 1) drawnIn = DrawFloatIn(band, xF, yF, true);
        const int lastAlive = SuperSlideLastPlayerAlive();
        const int mode = g.DealingNow ? 1 : static_cast<int>(SrcCopy);
        for (int i = 1; i <= count; ++i) {
            if (g.PlayerCards[i] != kEmptySlot && i != a.SuperSlideCardIndex) {
                // span counts the empty slots, and the sliding card's own, right of card i. With
                // card 3, a step of 20 and slots 4 and 5 empty, span is 2, the card is drawn 60
                // wide and i moves on to 5.
                int span = 0;
                while (span < slices && i + span + 1 <= count &&
                       (g.PlayerCards[i + span + 1] == kEmptySlot || i + span + 1 == a.SuperSlideCardIndex)) {
                    ++span;
                }
                // No hand card covers the last one, so it gets a longer run, which
                // SuperSlidePutImage then cuts to size.
                if (i == lastAlive && !p.TrueCorners) span = slices;
                SuperSlidePutImage(band, i, (span + 1) * hand.PlayerCardStep, mode);
                i += span;
            }
            // i now stands at the end of the run, so an insertion slot inside a gap is still met:
            // slot 4 in that example draws the float card right after card 3.
            if (i >= a.SuperSlideSlot && !drawnIn) drawnIn = DrawFloatIn(band, xF, yF, false);
        }
        if (!drawnIn) DrawFloatIn(band, xF, yF, false);

        // Set last, so a composition that breaks off on an error does not mark a new image as
        // waiting.
        a.SuperSlidePending = marker;
        a.SuperSlideFloatX = xF;
        a.SuperSlideFloatY = yF;
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlidePrepare", marker, x, y));
    }
}

void SuperSlidePutImage(gdi::Surface& picture, int slot, int width, int mode) {
    try {
        const GameState& g = Game();
        const PrefsState& p = Prefs();
        const TableLayoutLink& t = TheTableLayoutLink();
        const CardDisplayGeometry& hand = HandGeometry();
        const AnimationState& a = AnimState();
        const int card = g.PlayerCards[slot];
        if (mode != 2 && card == kEmptySlot) return;
        SetImageCoords(card);
        int y = 0;
        // Backs are not staggered, nor is the sliding card's own slot while the float card shows.
        if (mode != 1 && hand.HandStaggered && card != kEmptySlot &&
            (slot != a.SuperSlideCardIndex || !FloatCard().Visible())) {
            y = hand.PlayerSuitStagger[SuitOf(card) - 1];
        }
        int lastLive = 0;
        for (int k = g.PlayerCardCount; k >= 1; --k) {
            if (g.PlayerCards[k] != kEmptySlot) {
                lastLive = k;
                break;
            }
        }
        int w = width;
        // The last card runs to the hand's right edge: in a hand 471 wide with a step of 20, slot
        // 21 gets 471 - 400 = 71.
        if (slot >= lastLive) w = hand.PlayerHandWidth - (slot - 1) * hand.PlayerCardStep;
        // Full width is needed here because CrdBlt rounds the corners only for a copy exactly one
        // card wide. Otherwise the width is cut to the card's, so a run of 100 becomes 71.
        if (mode != 2 && (p.TrueCorners || hand.HandStaggered)) {
            w = t.cardWidth;
        } else if (mode == 2) {
            w = 0;
        } else {
            w = std::min(w, t.cardWidth);
        }
        const int x = hand.PlayerHandLeft + (slot - 1) * hand.PlayerCardStep;
        if (w == 0) return;
        const CardDisplayState& s = CardDisplay();
        // CrdBlt turns NotSrcCopy into the highlight colour when one is set; otherwise the face is
        // inverted.
        if (g.PlayerHilites[slot] && !AutoState().AutoActive) {
            CrdBlt(picture, x, y, w, t.cardHeight, s.ImageSourceX, s.ImageSourceY, NotSrcCopy);
        } else if (card != kEmptySlot) {
            if (mode == 1) {
                CrdBlt(picture, x, y, w, t.cardHeight, BackSourceX(), BackSourceY(), SrcCopy);
            } else {
                CrdBlt(picture, x, y, w, t.cardHeight, s.ImageSourceX, s.ImageSourceY, SrcCopy);
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlidePutImage", QStringLiteral("picture"), slot, width, mode));
    }
}

void SuperSlideApply(int mode, bool moveCard) {
    try {
        AnimationStep("SuperSlideApply", mode, moveCard);
        AnimationState& a = AnimState();
        if (a.SuperSlidePending != kNoSlideImage) {
            PictureBox& pa = PlayerArea();
            const int height = TheTableLayoutLink().cardHeight;
            int x0 = 0, w = pa.Width();
            // The strip must cover both the old and the new position, or the card's former image
            // would stay on the screen. From 100 to 112 with a cardSize of 73 it starts at 100 and
            // is 85 wide.
            if (mode == 4) {
                x0 = std::min(a.SuperSlideLastX, a.SuperSlideX);
                w = std::abs(a.SuperSlideX - a.SuperSlideLastX) + TheTableLayoutLink().cardSize;
            }
            gdi::BitBlt(pa.Dc(), x0, 0, w, height, a.PlayerSuperSlideArea, x0, 0, SrcCopy);
            pa.Refresh();
            // The next strip and the next direction are measured from what is now on the screen.
            a.SuperSlideLastX = a.SuperSlideX;
        }
        if (moveCard) SizeFloatCard(a.SuperSlideFloatX, a.SuperSlideFloatY, FloatCard().Width(), a.SuperSlideFloatHeight);
        // A card whose top meets the band's exactly has height 0 without counting as inside, so
        // the height is tested too.
        SuperSlideXorderSet(a.SuperSlideFloatInside != 0 || a.SuperSlideFloatHeight == 0 ? 1 : 0);
        if (moveCard) SetFloatCorners(false);
        a.SuperSlidePending = kNoSlideImage;
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlideApply", mode, moveCard));
    }
}

void SuperSlideXorderSet(int order) {
    try {
        AnimationState& a = AnimState();
        // FloatCardSentBack remembers the stacking, so a repeated request changes nothing.
        if (order == 0 && a.FloatCardSentBack == 1) {
            // In front of the table, behind the status bar, the toolbar and the tip.
            const TableBoxSet& boxes = TableBoxes();
            FloatCard().ZOrder(0);
            // Raised after the float card, so that they end up over it.
            for (PictureBox* box : {boxes.picStatusBar, boxes.picTip}) {
                if (box) box->ZOrder(0);
            }
            a.FloatCardSentBack = 0;
        } else if (order != 0 && a.FloatCardSentBack == 0) {
            FloatCard().ZOrder(1);
            a.FloatCardSentBack = 1;
        }
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlideXorderSet", order));
    }
}

void SuperSlideCheckPop() {
    try {
        AnimationStep("SuperSlideCheckPop");
        AnimationState& a = AnimState();
        if (!a.SuperSlideActive || a.FloatMoving) return;
        const PictureBox& fc = FloatCard();
        PictureBox& pa = PlayerArea();
        const CardDisplayGeometry& hand = HandGeometry();
        const int slot = SlotUnder(fc.Left() - pa.Left() - hand.PlayerHandLeft, hand.PlayerCardStep);
        if (Prefs().TrueSlide || slot < a.SuperSlideSlot) {
            // SuperSlidePrepare starts from this slot and may still step down from it to a held
            // card.
            a.SuperSlideSlot = slot;
            SuperSlidePrepare(Game().DraggedCardSlot, fc.Left(), fc.Top());
            SuperSlideApply(4, false);
            pa.Refresh();
        }
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlideCheckPop"));
    }
}

void SuperSlideEnd() {
    try {
        AnimationState& a = AnimState();
        if (!a.SuperSlideActive) return;
        // Cleared before the redraw, so whatever the redraw calls already finds no slide running,
        // and a second call returns above.
        a.SuperSlideActive = false;
        ClearPlayer(false);
        ShowPlayer(true, 1);
        SuperSlideXorderSet(0);
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlideEnd"));
    }
}

void SuperSlideClearTemp(gdi::Surface& picture) {
    try {
        if (Prefs().TableEffect) {
            DrawBackground(picture, 0, 0, picture.Width(), picture.Height(), TableLayout().picBackground);
        } else {
            picture.Fill(static_cast<Color>(Prefs().MainTableColor));
        }
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlideClearTemp", QStringLiteral("picture")));
    }
}

void SuperSlideGetCorners(double x, double y) {
    try {
        if (!Prefs().TrueCorners) return;
        AnimationState& a = AnimState();
        const std::array<Pixel, 12> pixels = SlideCornerPixels(Round(x), Round(y));
        for (int k = 1; k <= 12; ++k) a.SlideCornerColors[k] = a.PlayerSuperSlideArea.Pixel(pixels[k - 1].x, pixels[k - 1].y);
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlideGetCorners", x, y));
    }
}

void SuperSlideApplyCorners(double x, double y) {
    try {
        if (!Prefs().TrueCorners) return;
        AnimationState& a = AnimState();
        const std::array<Pixel, 12> pixels = SlideCornerPixels(Round(x), Round(y));
        for (int k = 1; k <= 12; ++k) {
            // A card reaching above the band has its upper corner pixels outside it; a colour kept
            // as kInvalidPixel is not painted back.
            if (a.SlideCornerColors[k] != gdi::kInvalidPixel)
                a.PlayerSuperSlideArea.SetPixel(pixels[k - 1].x, pixels[k - 1].y, a.SlideCornerColors[k]);
        }
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlideApplyCorners", x, y));
    }
}

bool SuperSlideFloatIsClear() {
    try {
        const int top = FloatCard().Top(), bandTop = PlayerArea().Top(), h = TheTableLayoutLink().cardHeight;
        // With the band at 400 and a height of 96, a top of 304 is clear and 305 is not; below,
        // 496 still counts as touching and 497 is clear.
        return top + h <= bandTop || top > bandTop + h;
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlideFloatIsClear"));
    }
    return false;
}

int SuperSlideLastPlayerAlive() {
    try {
        const GameState& g = Game();
        for (int k = g.PlayerCardCount; k >= 1; --k) {
            // The sliding card is passed over because SuperSlidePrepare does not draw it in its
            // slot.
            if (g.PlayerCards[k] != kEmptySlot && k != AnimState().SuperSlideCardIndex) return k;
        }
    } catch (...) {
        ReportCurrentError(Where("Superslide:SuperSlideLastPlayerAlive"));
    }
    return 0;
}

void ExtricatePlayerSlideCard() {
    try {
        AnimationState& a = AnimState();
        const GameState& g = Game();
        const CardDisplayGeometry& hand = HandGeometry();
        const int select = g.PlayerSelect;
        // With 4 slices and select 6, the slot must be at most 8 and not 6 itself.
        if (!(a.SuperSlideSlot + 1 < hand.PlayerSlices + select && select >= 1 && select != a.SuperSlideSlot)) return;
        const int card = g.PlayerCards[select];
        const int s = !Prefs().NoSuperSlide && hand.HandStaggered && card != kEmptySlot
                          ? hand.PlayerSuitStagger[SuitOf(card) - 1]
                          : 0;
        const PictureBox& fc = FloatCard();
        const PictureBox& pa = PlayerArea();
        SuperSlidePrepare(select, fc.Left(), fc.Top() + s);
        // Bounds the flight's target after SuperSlidePrepare may have moved the slot: select 9, 4
        // slices and slot 2 give slot 5, so x ends one step right of the hand's left edge.
        if (a.SuperSlideSlot < select - hand.PlayerSlices) a.SuperSlideSlot = select - hand.PlayerSlices;
        SuperSlideApply(1, false);
        const double x = hand.PlayerHandLeft + pa.Left() + (a.SuperSlideSlot - hand.PlayerSlices) * hand.PlayerCardStep;
        // Half the way down: tops of 200 and 400 with a stagger of 10 give 200 + 210 / 2 = 305.
        const double y = fc.Top() + CInt(pa.Top() - fc.Top() + s) / 2;
        MoveFloatCard(kFlightPlay, false, x, y);
        a.SuperSlideSlot = select;
    } catch (...) {
        ReportCurrentError(Where("Mouseact:ExtricatePlayerSlideCard"));
    }
}

}  // namespace rvz
