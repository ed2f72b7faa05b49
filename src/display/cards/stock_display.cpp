/*
 * Paints the stock box and the trump box from the game state, chiefly from PlayPhase and from
 * StockPointer measured against DeckSize. ShowDeck goes through ShowDeckBack, which settles on a
 * back, a face or an empty box and hands the face to ShowDeckFace; ShowTrump clears its box and
 * leaves the drawing to PutImageTrump. A face is copied from the coordinates in CardDisplay(), so
 * SetImageCoords has to run for that card just before the copy.
 */
#include "display/cards/stock_display.h"

#include "core/drawing.h"
#include "core/error.h"
#include "display/animation/float_card.h"
#include "display/cards/blitter.h"
#include "display/cards/card_state.h"
#include "display/cards/table_cards.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "model/state.h"
#include "platform/color.h"
#include "platform/gdi.h"

namespace rvz {

namespace {

// More than the trump card is left in the stock of a round in play: its box carries a white pixel
// at (0, 0).
bool MarkedStock() {
    const GameState& g = Game();
    // Also holds past the end: with DeckSize 48, a StockPointer of 49 passes the first test, so
    // ShowDeckBack asks about the empty stock before it asks this.
    return g.StockPointer != g.DeckSize && g.PlayPhase == 1 && !g.NoRoundInPlay;
}

void MarkStock() { DeckBox().PSet(0, 0, kWhite); }

}  // namespace

void ShowDeck() {
    try {
        if (Game().NoRoundInPlay) {
            ShowDeckBack(kSrcCopy);
            return;
        }
        ShowDeckBack(kPlainBack);
        // Also on a box ShowDeckBack has just cleared because the stock ran out.
        if (MarkedStock()) MarkStock();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowDeck"));
    }
}

void ShowDeckBack(int rasterOp) {
    try {
        const GameState& g = Game();
        TableLayoutLink& table = TheTableLayoutLink();
        const std::uint32_t rop = rasterOp == kPlainBack || rasterOp == kBackOnly ? gdi::rop::SrcCopy : static_cast<std::uint32_t>(rasterOp);
        // kBackOnly skips this block, so a hidden mat stays hidden; the stock box itself is still
        // made visible below.
        if (rasterOp != kBackOnly) {
            if (PictureBox& mat = TableMat(); !mat.Visible()) {
                mat.SetVisible(true);
                Effect3D(mat, true, false);
                table.SetScoresheetVisible(true);
            }
        }
        PictureBox& deck = DeckBox();
        // With DeckSize 48 in phase 1, StockPointer 47 gives the back and 48 the face; 47 with
        // PenultimateExposed set meets neither branch and the box keeps its picture. The
        // highlighted copy is tested first, so it draws the back even at 48.
        if (rasterOp == kNotSrcCopy || g.PlayPhase == 2 || (g.StockPointer < g.DeckSize && !g.PenultimateExposed)) {
            CrdBlt(deck.Dc(), 0, 0, table.cardWidth, table.cardHeight, BackSourceX(), BackSourceY(), rop);
        } else if (g.PlayPhase == 1 && g.StockPointer == g.DeckSize) {
            ShowDeckFace(kSrcCopy);
        }
        // Comes after the copy, so a highlighted back drawn in phase 1 with the stock gone is
        // wiped again.
        if (g.StockPointer > g.DeckSize && g.PlayPhase == 1) {
            ClearDeckBox();
        } else if (MarkedStock()) {
            MarkStock();
        }
        if (!deck.Visible()) deck.SetVisible(true);
        deck.Refresh();
        TableCards().DeckFaceUp = false;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowDeckBack", rasterOp));
    }
}

void ShowDeckFace(int rasterOp) {
    try {
        const GameState& g = Game();
        const TableLayoutLink& table = TheTableLayoutLink();
        // StockPointer must be a valid index into Deck here; ShowDeckBack calls only when it
        // equals DeckSize.
        SetImageCoords(g.Deck[g.StockPointer]);
        PictureBox& deck = DeckBox();
        const CardDisplayState& s = CardDisplay();
        CrdBlt(deck.Dc(), 0, 0, table.cardWidth, table.cardHeight, s.ImageSourceX, s.ImageSourceY,
               rasterOp == kSrcCopy ? gdi::rop::SrcCopy : gdi::rop::NotSrcCopy);
        if (!deck.Visible()) deck.SetVisible(true);
        deck.Refresh();
        TableCards().DeckFaceUp = true;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowDeckFace", rasterOp));
    }
}

void ShowDeckNone() {
    try {
        ClearDeckBox();
        ClearUpcard();
        PictureBox& deck = DeckBox();
        deck.SetVisible(false);
        deck.Refresh();
        Upcard().SetVisible(false);
        TableCards().DeckFaceUp = false;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowDeckNone"));
    }
}

void ShowTrump(int card, bool show) {
    try {
        if (TableLayout().AwaitingStartClick) return;
        // Outside phase 1 PutImageTrump copies no face, so this clearing is what leaves the box
        // empty.
        ClearUpcard();
        PutImageTrump(card);
        // A false `show` doesn't hide the box; it only leaves its visibility as it was.
        if (PictureBox& upcard = Upcard(); show && !upcard.Visible()) upcard.SetVisible(true);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowTrump", card, show));
    }
}

void PutImageTrump(int card) {
    try {
        const TableLayoutLink& table = TheTableLayoutLink();
        PictureBox& upcard = Upcard();
        SetImageCoords(card);
        if (Game().PlayPhase == 1) {
            const CardDisplayState& s = CardDisplay();
            CrdBlt(upcard.Dc(), 0, 0, table.cardWidth, table.cardHeight, s.ImageSourceX, s.ImageSourceY, gdi::rop::SrcCopy);
        }
        upcard.Refresh();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:PutImageTrump", card));
    }
}

void UpcardToStock() {
    try {
        const TableLayoutLink& table = TheTableLayoutLink();
        PictureBox& upcard = Upcard();
        PictureBox& floatCard = FloatCard();
        PictureBox& deck = DeckBox();
        HideFloatCard();
        floatCard.Move(upcard.Left(), upcard.Top(), table.cardWidth, table.cardHeight);
        // The picture is taken from the trump box itself, so this must precede anything that
        // clears that box.
        gdi::BitBlt(floatCard.Dc(), 0, 0, table.cardWidth, table.cardHeight, upcard.Dc(), 0, 0, gdi::rop::SrcCopy);
        floatCard.Refresh();
        floatCard.SetVisible(true);
        upcard.SetVisible(false);
        MoveFloatCard(kFlightPlay, false, deck.Left(), deck.Top());
        ClearDeckBox();
        // Only the trump card is left: the stock shows it face up.
        ShowDeckBack(kSrcCopy);
        // Matters only while StockPointer is below DeckSize: ShowDeckBack draws the back there
        // again once the flag is off.
        Game().PenultimateExposed = false;
        // Hidden last, when the stock box beneath already shows its new picture.
        HideFloatCard();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:UpcardToStock"));
    }
}

}  // namespace rvz
