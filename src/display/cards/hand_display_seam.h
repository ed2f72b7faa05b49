// Seam: what of the card display the game flow uses and is not built yet (the stock, the trump
// card and the tricks, the deal's end, the opponent's draw, the knock, the drop of a meld on the
// table, the player's card moves), until the card display is complete. The hands' geometry and
// drawing are built (display/cards/hand_layout.h, hand_drawing.h); what is left here is recorded,
// and the player's answer to the knock comes from a hook a test sets. The drop's checks and the
// laying of the cards into their meld group are the game flow's (game/meld_drop.h), which it hands
// to the seam as a hook, since the card display lies below the rules the drop asks. The game flow
// reaches the one instance through HandDisplay().
#pragma once

#include "core/seam_record.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/table/table_seam.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"

#include <QStringList>

#include <functional>

namespace rvz {

// The plain-copy raster operation of the card blitter.
inline constexpr int kSrcCopy = 0xCC0020;

class HandDisplaySeam {
public:
    // The player's answer to the knock (no hook: the player declines).
    std::function<bool()> knockAnswer;
    // The whole pack is spread on the table for "Doctor Player &Hand".
    bool doctorHandActive = false;
    // The end-of-round window serves as the pause of the review of the last tricks.
    bool reviewingTricks = false;
    // One-shot: the next return of the cards to the stock is not animated.
    bool skipReturnAnimation = false;
    // What the drop of the highlighted cards does to the game (no hook: nothing is laid).
    std::function<bool(int slot, bool toPartial)> meldDrop;
    QStringList calls;

    // Before a deal: the start button unless play starts by itself; then the stock pointer is 0
    // and the highlights are cleared.
    void InitializeGame() {
        calls << SeamCall("InitializeGame");
        Game().StockPointer = 0;
        ClearPlayerHilites();
    }
    // The end of the deal on the table: the stock back in its place, the trump turned up.
    void ConcludeDeal() { calls << SeamCall("ConcludeDeal"); }
    // Offers the player the knock; yes when the player knocked (the round has then ended).
    bool DoPlayerKnock() {
        calls << SeamCall("DoPlayerKnock");
        return knockAnswer ? knockAnswer() : false;
    }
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
    // Lays the highlighted cards on the table at a slot (0 right of the hand), into the player's
    // incomplete meld when toPartial; yes when they were laid.
    bool ShiftPlayerCards(int slot, bool toPartial) {
        calls << SeamCall("ShiftPlayerCards", slot, toPartial);
        return meldDrop ? meldDrop(slot, toPartial) : false;
    }
    // Shows the turned-up card taken in exchange for the dix in the dix's hand slot.
    void MoveExchangeToHand() { calls << SeamCall("MoveExchangeToHand"); }
    void ShowDeckBack(int rasterOp) { calls << SeamCall("ShowDeckBack", rasterOp); }
    void ShowDeckNone() { calls << SeamCall("ShowDeckNone"); }
    // The turned-up card flies onto the stock as its last card.
    void UpcardToStock() { calls << SeamCall("UpcardToStock"); }
    // Draws the last played card at its place in the trick area (1 the opponent's, 2 the
    // player's); draws a won trick on a pile (1 the opponent's, 2 the player's) as the count-th
    // trick of the phase.
    void AddToDiscardDisplay(int position) { calls << SeamCall("AddToDiscardDisplay", position); }
    void PutImageTrick(int pile, int count, bool flag) { calls << SeamCall("PutImageTrick", pile, count, flag); }
    // Drops every meld group of the player none of whose slots holds a card: the later groups
    // move down one entry with their starts and types.
    void DefragPlayerMelds() {
        calls << SeamCall("DefragPlayerMelds");
        GameState& g = Game();
        int group = 1;
        while (group <= MeldGroupTable::UBound && g.PlayerMeldStart[group] != kNoGroup) {
            const int next = group < MeldGroupTable::UBound ? g.PlayerMeldStart[group + 1] : kNoGroup;
            const int last = next == kNoGroup ? g.PlayerCardCount : next - 1;
            bool held = false;
            for (int slot = g.PlayerMeldStart[group]; slot <= last && !held; ++slot) held = g.PlayerCards[slot] != kEmptySlot;
            if (held) {
                ++group;
                continue;
            }
            for (int i = group; i < MeldGroupTable::UBound; ++i) {
                g.PlayerMeldStart[i] = g.PlayerMeldStart[i + 1];
                g.PlayerMeldType[i] = g.PlayerMeldType[i + 1];
            }
            g.PlayerMeldStart[MeldGroupTable::UBound] = kNoGroup;
        }
    }
    // Dissolves the player's groups when no card is left before the first group or none from it
    // to the end (the hand is then laid out again in its own order), and fits the row again.
    void CheckPlayerLayout() {
        calls << SeamCall("CheckPlayerLayout");
        GameState& g = Game();
        const int first = g.PlayerMeldStart[1];
        if (first == kNoGroup) return;
        bool inHand = false;
        bool onTable = false;
        for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
            if (g.PlayerCards[slot] == kEmptySlot) continue;
            (slot < first ? inHand : onTable) = true;
        }
        if (inHand && onTable) return;
        g.PlayerMeldStart[1] = kNoGroup;
        SortPlayer(4);
        AdjustPlayerDisplay(1, false);
    }
};

// The instance the game flow uses.
inline HandDisplaySeam& HandDisplay() {
    static HandDisplaySeam seam;
    return seam;
}

}  // namespace rvz
