// Seam: what of the card display the game flow uses and is not built yet (the stock, the trump
// card and the tricks, the deal's end, the opponent's draw), until the card display is complete.
// The hands' geometry and drawing and the player's card moves are built (display/cards/
// hand_layout.h, hand_drawing.h, player_moves.h, dix_exchange.h, player_knock.h); what is left
// here is recorded. The game flow reaches the one instance through HandDisplay().
#pragma once

#include "core/seam_record.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/table_seam.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"

#include <QStringList>

namespace rvz {

// The plain-copy raster operation of the card blitter.
inline constexpr int kSrcCopy = 0xCC0020;

class HandDisplaySeam {
public:
    // The whole pack is spread on the table for "Doctor Player &Hand".
    bool doctorHandActive = false;
    // The end-of-round window serves as the pause of the review of the last tricks.
    bool reviewingTricks = false;
    // One-shot: the next return of the cards to the stock is not animated.
    bool skipReturnAnimation = false;
    QStringList calls;

    // The review of the tricks played so far: 1 shows them all (for as long as the button is held,
    // trickReview meanwhile), 2 restores the trick area, 0 from the menu.
    bool trickReview = false;
    // The stock's top card lies face up (a right press on the stock turns it back).
    bool deckFaceUp = false;
    void ClickmenuReviewTricks(int mode) {
        calls << SeamCall("ClickmenuReviewTricks", mode);
        trickReview = mode == 1;
    }

    // Before a deal: the start button unless play starts by itself; then the stock pointer is 0
    // and the highlights are cleared.
    void InitializeGame() {
        calls << SeamCall("InitializeGame");
        Game().StockPointer = 0;
        ClearPlayerHilites();
    }
    // The end of the deal on the table: the stock back in its place, the trump turned up.
    void ConcludeDeal() { calls << SeamCall("ConcludeDeal"); }
    // The opponent takes the next stock card: it goes in front of the first meld group (at the end
    // without groups), the stock pointer moves on, the turned-up card goes onto the stock when it
    // is the stock's last, and the hand is sorted, fitted and drawn. The flight is recorded.
    void DeckToOpponent() {
        calls << SeamCall("DeckToOpponent");
        GameState& g = Game();
        const int card = g.Deck[g.StockPointer];
        const int slot = g.OpponentMeldStart[1] == kNoGroup ? g.OpponentCardCount + 1 : g.OpponentMeldStart[1];
        for (int i = g.OpponentCardCount; i >= slot; --i) g.OpponentCards[i + 1] = g.OpponentCards[i];
        for (int group = 1; group <= MeldGroupTable::UBound; ++group) {
            if (g.OpponentMeldStart[group] != kNoGroup && g.OpponentMeldStart[group] >= slot) ++g.OpponentMeldStart[group];
        }
        g.OpponentCards[slot] = card;
        ++g.OpponentCardCount;
        g.OpponentHandCount = g.OpponentCardCount - g.OpponentMeldedCount;
        ++g.StockPointer;
        if (g.StockPointer == g.DeckSize) UpcardToStock();
        SortOpponent();
        AdjustOpponentDisplay(4);
        ShowOpponent(1);
    }
    // Draws the card at a place of the trick area (1 the opponent's, 2 the player's), highlighted
    // while DiscardHilites of that place is set.
    void PutImageDiscard(int position, int card) {
        calls << SeamCall("PutImageDiscard", position, card, Game().DiscardHilites[position]);
    }
    // The turned-up card, the trick area and the tricks won.
    void ShowTrump(int card, bool flag) { calls << SeamCall("ShowTrump", card, flag); }
    void ShowDiscard() { calls << SeamCall("ShowDiscard"); }
    void ShowTricks(int mode) { calls << SeamCall("ShowTricks", mode); }
    // The stock as a pile of backs, or its box cleared when no stock is left.
    void ShowDeck() { calls << SeamCall("ShowDeck"); }
    void ShowDeckBack(int rasterOp) { calls << SeamCall("ShowDeckBack", rasterOp); }
    void ShowDeckNone() { calls << SeamCall("ShowDeckNone"); }
    // The turned-up card flies onto the stock as its last card.
    void UpcardToStock() { calls << SeamCall("UpcardToStock"); }
    // Draws the last played card at its place in the trick area (1 the opponent's, 2 the
    // player's); draws a won trick on a pile (1 the opponent's, 2 the player's) as the count-th
    // trick of the phase.
    void AddToDiscardDisplay(int position) { calls << SeamCall("AddToDiscardDisplay", position); }
    void PutImageTrick(int pile, int count, bool flag) { calls << SeamCall("PutImageTrick", pile, count, flag); }
};

// The instance the game flow uses.
inline HandDisplaySeam& HandDisplay() {
    static HandDisplaySeam seam;
    return seam;
}

}  // namespace rvz
