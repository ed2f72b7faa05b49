#include "input/deck_mouse.h"

#include "core/error.h"
#include "core/pointer.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/flights_stock.h"
#include "display/animation/float_card.h"
#include "display/animation/float_corners.h"
#include "display/animation/gesture.h"
#include "display/animation/hand_slide.h"
#include "display/cards/table_cards.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "game/take_card.h"
#include "input/hand_mouse.h"
#include "input/hand_select.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// The float card's flight style that turns the card over where it lies.
constexpr int kTurnOverInPlace = 2;
// The hand slide's marks for a card that is not in the hand yet.
constexpr int kNotInHand = -998;
// The hit test's mode for a drop from the stock.
constexpr int kStockDrop = 4;
// PlayStatus during the set-up of a round.
constexpr int kStatusSetUp = 1;

bool& MouseDownRejected() { return AnimState().MouseDownRejected; }

// The point (x, y) of the stock box lies within the band of a box, given in the window's pixels
// (edges included): the drop tests compare in the stock's own pixels.
bool Within(double x, double y, double left, double top, double width, double height) {
    return left <= x && x <= left + width && top <= y && y <= top + height;
}

}  // namespace

void DeckMouseDown(int button, int shift, int x, int y) {
    bool turning = false;
    try {
        GameState& g = Game();
        AnimationState& a = AnimState();
        const PrefsState& p = Prefs();
        if (TableCards().DoctorHandActive || TableLayout().AwaitingStartClick) return;
        a.DragLeftStock = false;
        if (g.HiliteCount != 0) {
            ErrorMessage(11);
            return;
        }
        if (g.PlayerMeldGroupCount != 0) {
            ErrorMessage(4);
            return;
        }
        g.PlayerSelect = 0;
        a.LastMouseX = x;
        if (g.PlayStatus == kStatusPlayerTakes) {
            if (g.StockPointer <= g.DeckSize) {
                ClearMustWait();
                if (g.StockPointer == g.DeckSize || p.NoAnimation || p.NoFlip) {
                    // Only the turned-up trump is left, or nothing turns over: the face at once.
                    FloatCardToDeck(true, true);
                } else {
                    FloatCardToDeck(false, true);
                    PictureBox& deck = DeckBox();
                    if (g.StockPointer == g.DeckSize - 1) deck.SetVisible(false);
                    // A release that comes while the card turns over is held back by the window.
                    turning = true;
                    MouseDownRejected() = true;
                    SetFlipInfo(1, 1, g.Deck[g.StockPointer]);
                    MoveFloatCard(kTurnOverInPlace, true, deck.Left(), deck.Top());
                    MouseDownRejected() = false;
                    turning = false;
                }
                a.DragPointerX = x;
                a.DragPointerY = y;
                if (!p.NoSuperSlide) SuperSlideInit(HandGeometry().PlayerHandLeft, kNotInHand, kNotInHand, false);
            }
            ErrorMessage(0);
        } else if (g.PlayPhase == 1) {
            ErrorMessage(2);
        }
    } catch (...) {
        if (turning) MouseDownRejected() = false;
        ReportCurrentError(Where("Mouseact:DeckMouseDown", button, shift, x, y));
    }
}

void DeckMouseMove(int button, int shift, int x, int y) {
    AnimationState& a = AnimState();
    bool stepping = false;
    try {
        const GameState& g = Game();
        const PrefsState& p = Prefs();
        if (TableCards().DoctorHandActive || !TableLayout().StatusErrorText.isEmpty() || TableLayout().AwaitingStartClick ||
            button != mouse::Left || a.CardDragging)
            return;
        a.CardDragging = true;
        stepping = true;
        FollowPointer(x, y, !p.NoSuperSlide);
        if (g.PlayStatus == kStatusPlayerTakes) {
            const PictureBox& area = PlayerArea();
            const PictureBox& deck = DeckBox();
            if (Within(x, y, area.Left() - deck.Left(), area.Top() - deck.Top(), area.Width(), area.Height())) {
                a.DragLeftStock = true;
                SetMousePointer(pointercode::CardDrop);
            } else if (0 < x && x < deck.Width() && 0 < y && y < deck.Height() && !a.DragLeftStock) {
                SetMousePointer(pointercode::Normal);
            } else {
                // Once the pointer has left the stock, coming back over it keeps "cannot drop".
                a.DragLeftStock = true;
                SetMousePointer(pointercode::CardNoDrop);
            }
        }
        a.CardDragging = false;
    } catch (...) {
        // A step cut short must not refuse every later one.
        if (stepping) a.CardDragging = false;
        ReportCurrentError(Where("Mouseact:DeckMouseMove", button, shift, x, y));
    }
}

void DeckMouseUp(int button, int shift, int x, int y) {
    try {
        GameState& g = Game();
        TableCardsState& cards = TableCards();
        if (!TableLayout().StatusErrorText.isEmpty()) return;
        SetMousePointer(pointercode::Normal);
        if (!cards.DeckFaceUp) return;
        const CardDisplayGeometry& hand = HandGeometry();
        const PictureBox& area = PlayerArea();
        const PictureBox& deck = DeckBox();
        // A drop counts on the drawn hand only, not on the rest of its area.
        const bool onHand = button == mouse::Left && g.PlayStatus == kStatusPlayerTakes &&
                            Within(x, y, hand.PlayerHandLeft + area.Left() - deck.Left(), area.Top() - deck.Top(),
                                   hand.PlayerHandWidth, area.Height());
        Core().MustWait = true;
        if (onHand) {
            const PictureBox& card = FloatCard();
            const double dropX = card.Visible() ? card.Left() - area.Left() : deck.Left() + x - area.Left();
            const double dropY = card.Visible() ? card.Top() - area.Top() : deck.Top() + y - area.Top();
            GetPlayerSelect(kStockDrop, button, dropX, dropY);
            MouseOnDeck(button, AnimState().LastMouseX, 0);
        } else {
            g.PlayerSelect = 0;
            MouseOnDeck(button, x, y);
        }
        if (!AutoState().AutoActive) ClearMustWait();
        cards.DeckFaceUp = false;
    } catch (...) {
        ReportCurrentError(Where("Mouseact:DeckMouseUp", button, shift, x, y));
    }
}

void MouseOnDeck(double button, double x, double y) {
    try {
        GameState& g = Game();
        AnimationState& a = AnimState();
        if (TableCards().DoctorHandActive) return;
        ErrorMessage(0);
        a.LastMouseX = CInt(x);
        a.LastMouseY = CInt(y);
        a.LastMouseButton = CInt(button);
        if (g.NoRoundInPlay) {
            if (g.WhoseTurn == kOpponentSide) {
                ErrorMessage(1);
                AutoMouseToDeck();
            }
            return;
        }
        if (g.PlayStatus == kStatusPlayerPlays) {
            ErrorMessage(2);
        } else if (g.HiliteCount != 0) {
            ErrorMessage(11);
        } else {
            if (!g.TakenCardHilite) g.TakenCardSlot = 0;
            if (g.StockPointer <= g.DeckSize) {
                SetMousePointer(pointercode::Wait);
                DeckToPlayer();
                const PrefsState& p = Prefs();
                g.TakenCardHilite = g.PlayStatus != kStatusSetUp && !p.NoTakeHilite && !AutoState().AutoSessionOn;
                SetMousePointer(pointercode::Normal);
            } else {
                ErrorMessage(3);
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Mouseact:MouseOnDeck", button, x, y));
    }
}

}  // namespace rvz
