/*
 * Looks up cards and keeps the counts and meld group tables right when a card leaves or enters a
 * hand. Slots are numbered from 1, and a played or removed card leaves kEmptySlot behind instead
 * of closing the gap, so searches must step over holes. The state all lives in Game(), except in
 * DropEmptyMeldGroups, which works on the tables it is given.
 */
#include "model/hands.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/state.h"

#include <algorithm>

namespace rvz {

int FirstPlayerLiveCard() {
    const GameState& g = Game();
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerCards[slot] != kEmptySlot) return slot;
    }
    return g.PlayerCardCount + 1;
}

// Dividing by 10 drops the last digit, so 123 finds a slot holding 124, where PlayerSequence would
// not.
int PlayerSeq(int card) {
    const GameState& g = Game();
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerCards[slot] / 10 == card / 10) return slot;
    }
    return 0;
}

int PlayerSequence(int card) {
    const GameState& g = Game();
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerCards[slot] == card) return slot;
    }
    return kEmptySlot;
}

int MinPlayerStagger() {
    const GameState& g = Game();
    // 1000 marks that no card was seen and comes back as 0.
    int smallest = 1000;
    for (int i = 1; i <= g.MeldBuildCount; ++i) smallest = std::min(smallest, HandGeometry().PlayerSuitStagger[SuitOf(g.MeldBuild[i]) - 1]);
    return smallest == 1000 ? 0 : smallest;
}

// The slot must still hold a card, since each call counts one more hole.
void RemovePlayer(int slot) {
    GameState& g = Game();
    g.PlayerCards[slot] = kEmptySlot;
    ++g.PlayerMeldedCount;
    g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
}

void InsertPlayerCard(int slot, int card) {
    GameState& g = Game();
    // Runs from the top down so no card is overwritten before it is copied: with 5 slots and slot
    // 3, 4 goes to 5, then 3 to 4.
    for (int i = g.PlayerCardCount - 1; i >= slot; --i) g.PlayerCards[i + 1] = g.PlayerCards[i];
    for (int group = 1; group <= MeldGroupTable::UBound; ++group) {
        if (g.PlayerMeldStart[group] != kNoGroup && g.PlayerMeldStart[group] >= slot) ++g.PlayerMeldStart[group];
    }
    g.PlayerCards[slot] = card;
}

// With starts 5 and 8 and slots 5 to 7 empty, the first entry becomes 8 and is then tested itself.
// Each drop pulls the end marker nearer, so the loop ends.
void DropEmptyMeldGroups(const CardSlots& cards, int count, MeldGroupTable& starts, MeldGroupTable& types) {
    constexpr int kEntries = MeldGroupTable::UBound;
    int group = 1;
    while (group <= kEntries && starts[group] != kNoGroup) {
        const int next = group < kEntries ? starts[group + 1] : kNoGroup;
        const int last = next == kNoGroup ? count : next - 1;
        bool held = false;
        for (int slot = starts[group]; slot <= last && !held; ++slot) held = cards[slot] != kEmptySlot;
        if (held) {
            ++group;
            continue;
        }
        // The same entry is looked at again.
        for (int i = group; i < kEntries; ++i) {
            starts[i] = starts[i + 1];
            types[i] = types[i + 1];
        }
        starts[kEntries] = kNoGroup;
    }
}

bool OppCardIsMelded(int slot) {
    try {
        const int first = Game().OpponentMeldStart[1];
        return first != kNoGroup && slot >= first;
    } catch (...) {
        ReportCurrentError(Where("Oppnent:OppCardIsMelded", slot));
    }
    return false;
}

void CheckPlayerHiliteCount() {
    GameState& g = Game();
    g.HiliteCount = 0;
    for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
        if (g.PlayerHilites[slot]) ++g.HiliteCount;
    }
}

}  // namespace rvz
