// Seam: the card display as the game flow uses it (the drawing of the hands, the stock and the
// trump card, the deal's end, the knock, the drop of a meld on the table, and the hand geometry),
// until the card display is built. The geometry is plain fields, the drawing is recorded, and the
// player's answer to the knock comes from a hook a test sets. The drop's checks and the laying of
// the cards into their meld group are the game flow's (game/meld_drop.h), which it hands to the
// seam as a hook, since the card display lies below the rules the drop asks. The game flow
// reaches the one instance through HandDisplay().
#pragma once

#include "core/seam_record.h"
#include "display/table/table_seam.h"
#include "model/sorting.h"
#include "model/state.h"
#include "platform/basic.h"
#include "prefs/state.h"

#include <QStringList>

#include <functional>

namespace rvz {

// The plain-copy raster operation of the card blitter.
inline constexpr int kSrcCopy = 0xCC0020;

class HandDisplaySeam {
public:
    // The player's row: left edge and width within PlayerArea, the step between slots, and the
    // steps one whole card spans (the gap before the first meld group).
    int playerHandLeft = 0;
    int playerHandWidth = 0;
    int playerCardStep = 17;
    int playerSlices = 4;
    // The same for the opponent's row within OpponentArea.
    int opponentHandLeft = 0;
    int opponentHandWidth = 0;
    int opponentCardPitch = 17;
    int opponentMeldGap = 4;
    // Vertical offset of the player's cards of each suit when the hand is staggered.
    VbArray<int, 1, 4> playerSuitStagger{};
    // The display states the preferences set: the opponent's cards face up, the player's hand
    // sorted, the melds coloured, the hand staggered, sorted by suit, kept in the player's order.
    bool opponentFaceUp = false;
    bool playerSortActive = false;
    bool meldsColored = false, handStaggered = false, handSortBySuit = false, handUnsorted = false;
    // The player's answer to the knock (no hook: the player declines).
    std::function<bool()> knockAnswer;
    // The whole pack is spread on the table for "Doctor Player &Hand".
    bool doctorHandActive = false;
    // The end-of-round window serves as the pause of the review of the last tricks.
    bool reviewingTricks = false;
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
    // Draws the player's hand (mode 1, or 4 leaving out the meld being laid); with show the area
    // is made visible.
    void ShowPlayer(bool show, int mode) {
        calls << SeamCall("ShowPlayer", show, mode);
        if (show) TableDisplay().playerArea.visible = true;
    }
    // Draws the opponent's row, which makes its area visible.
    void ShowOpponent(int mode) {
        calls << SeamCall("ShowOpponent", mode);
        TableDisplay().opponentArea.visible = true;
    }
    // Fits the opponent's row into its area.
    void AdjustOpponentDisplay(int mode) { calls << SeamCall("AdjustOpponentDisplay", mode); }
    // The slot of the opponent's last hand card: back from the slot before the first meld group
    // (the last slot in use without groups) over empty slots; 0 when the hand is empty.
    static int LastOpponentLive() {
        const GameState& g = Game();
        int slot = g.OpponentMeldStart[1] == kNoGroup ? g.OpponentCardCount : g.OpponentMeldStart[1] - 1;
        while (slot > 0 && g.OpponentCards[slot] == kEmptySlot) --slot;
        return slot;
    }
    // The opponent takes the next stock card: it goes in front of the first meld group (at the end
    // without groups), the stock pointer moves on, the turned-up card goes onto the stock when it
    // is the stock's last, and the hand is sorted and drawn. The flight is recorded.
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
        ShowOpponent(1);
    }
    // Draws the card at a place of the trick area (1 the opponent's, 2 the player's), highlighted
    // while DiscardHilites of that place is set.
    void PutImageDiscard(int position, int card) {
        calls << SeamCall("PutImageDiscard", position, card, Game().DiscardHilites[position]);
    }
    // Redraws the player's row from a slot on, or in full; repaints the player's area.
    void UpdatePlayer(int slot, bool full) { calls << SeamCall("UpdatePlayer", slot, full); }
    void PlayerRefresh() { calls << SeamCall("PlayerRefresh"); }
    // Fits the player's row into its area (mode 1 also clears below the cards), centred or not.
    void AdjustPlayerDisplay(int mode, bool centred) { calls << SeamCall("AdjustPlayerDisplay", mode, centred); }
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
    void ClearPlayer(bool blank) { calls << SeamCall("ClearPlayer", blank); }
    void ClearOpponent() { calls << SeamCall("ClearOpponent"); }
    void ShowDeckBack(int rasterOp) { calls << SeamCall("ShowDeckBack", rasterOp); }
    void ShowDeckNone() { calls << SeamCall("ShowDeckNone"); }
    // Fits the drawn width of the player's row to its cards (stock phase: empty slots at its end
    // take no room).
    void AdjustPlayerWidth() { calls << SeamCall("AdjustPlayerWidth"); }
    // The turned-up card flies onto the stock as its last card.
    void UpcardToStock() { calls << SeamCall("UpcardToStock"); }
    // Draws the last played card at its place in the trick area (1 the opponent's, 2 the
    // player's); draws a won trick on a pile (1 the opponent's, 2 the player's) as the count-th
    // trick of the phase.
    void AddToDiscardDisplay(int position) { calls << SeamCall("AddToDiscardDisplay", position); }
    void PutImageTrick(int pile, int count, bool flag) { calls << SeamCall("PutImageTrick", pile, count, flag); }
    // Clears a rectangle of one of the main window's boxes to a colour.
    void BoxClear(const QString& box, int x, int y, int width, int height, int color) {
        calls << SeamCall("BoxClear", box, x, y, width, height, color);
    }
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
    // The x of the card in a slot of the player's row, and the x just right of the row's last
    // card, from the row as it stands.
    int PlayerSlotX(int slot) const { return playerHandLeft + (slot - 1) * playerCardStep; }
    int PlayerRowRight() const { return PlayerSlotX(Game().PlayerCardCount) + TableDisplay().cardWidth; }
    // Clears all the player's highlight flags and HiliteCount.
    void ClearPlayerHilites() {
        Game().PlayerHilites.Fill(false);
        Game().HiliteCount = 0;
    }
    // The card step and the slices that fit that many cards into the side's area.
    void SetHorizontalOffset(int side, int cards, int& step, int& slices) {
        calls << SeamCall("SetHorizontalOffset", side, cards);
        slices = Prefs().DoubleSpread ? 2 : 4;
        step = TableDisplay().cardWidth / slices;
    }
    void SetPlayerStagger(int percent) { calls << SeamCall("SetPlayerStagger", percent); }
    // Copies a part of the card images into a picture box.
    void CrdBlt(const QString& box, int x, int y, int width, int height, int sourceX, int sourceY, int rasterOp) {
        calls << SeamCall("CrdBlt", box, x, y, width, height, sourceX, sourceY, rasterOp);
    }
    // Copies a part of one picture box into another.
    void BitBlt(const QString& box, int x, int y, int width, int height, const QString& source, int sourceX,
                int sourceY, int rasterOp) {
        calls << SeamCall("BitBlt", box, x, y, width, height, source, sourceX, sourceY, rasterOp);
    }
};

// The instance the game flow uses.
inline HandDisplaySeam& HandDisplay() {
    static HandDisplaySeam seam;
    return seam;
}

}  // namespace rvz
