#include "model/sorting.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/state.h"
#include "prefs/state.h"

#include <utility>
#include <vector>

namespace rvz {

namespace {

// A highlighted card carries this in its units digit while the player's hand is sorted, so that
// its highlight can follow it to its new slot.
constexpr int kHiliteMark = 5;

// One side's card array and what lies beside it.
struct Side {
    CardSlots& cards;
    int& cardCount;
    int& meldedCount;
    int& handCount;
    MeldGroupTable& meldStart;
    MeldGroupTable& meldType;
    // Its gap before the first group.
    int gap;
};

Side PlayerSide() {
    GameState& g = Game();
    return {g.PlayerCards, g.PlayerCardCount, g.PlayerMeldedCount, g.PlayerHandCount, g.PlayerMeldStart,
            g.PlayerMeldType, HandGeometry().PlayerSlices};
}

Side OpponentSide() {
    GameState& g = Game();
    return {g.OpponentCards, g.OpponentCardCount, g.OpponentMeldedCount, g.OpponentHandCount, g.OpponentMeldStart,
            g.OpponentMeldType, HandGeometry().OpponentMeldGap};
}

// The place of a card in the sort, 1..64, by suit (its card number) or by value (all sevens, then
// the eights ... within a value clubs to hearts, the odd copy first).
int SortKey(int card) {
    if (Game().HandSortBySuit) return card / 10;
    const int key = (ValueOf(card) - 1) * 8 + 2 * (SuitOf(card) - 1) + 1;
    return GetCardSortValue(card) % 2 == 0 ? key + 1 : key;
}

struct Group {
    std::vector<int> cards;
    int type = 0;
};

// Rebuilds the side's array in its shape at rest and returns the number of meld groups on it.
// With keepOrder the hand keeps its order; otherwise it is sorted by the sort in force, read from
// the high end with SortHighLow. A group whose cards have all been played vanishes with its
// spacers; the types of the groups behind it move down with their groups.
int LayOut(Side s, bool keepOrder) {
    if (StockCount() <= 1) s.meldStart[1] = kNoGroup;
    const int oldCount = s.cardCount;
    const int handEnd = s.meldStart[1] == kNoGroup ? oldCount : s.meldStart[1] - 1;

    std::vector<Group> groups;
    if (s.meldStart[1] != kNoGroup) {
        int used = 0;
        while (used < MeldGroupTable::UBound && s.meldStart[used + 1] != kNoGroup) ++used;
        for (int i = 1; i <= used; ++i) {
            Group group{{}, s.meldType[i]};
            const int last = i < used ? s.meldStart[i + 1] - 1 : oldCount;
            for (int slot = s.meldStart[i]; slot <= last; ++slot) {
                if (s.cards[slot] != kEmptySlot) group.cards.push_back(s.cards[slot]);
            }
            groups.push_back(std::move(group));
        }
    }

    CardSlots buffer{};
    int next = 0;
    for (int slot = 1; slot <= handEnd; ++slot) {
        const int card = s.cards[slot];
        if (card == kEmptySlot) continue;
        buffer[keepOrder ? ++next : SortKey(card)] = card;
    }
    int count = 0;
    // A kept order is never read backwards: it would turn round at every sort.
    if (keepOrder || !Prefs().SortHighLow) {
        for (int i = 1; i <= CardSlots::UBound; ++i) {
            if (buffer[i] != 0) s.cards[++count] = buffer[i];
        }
    } else {
        for (int i = CardSlots::UBound; i >= 1; --i) {
            if (buffer[i] != 0) s.cards[++count] = buffer[i];
        }
    }

    int melded = 0;
    for (int i = 1; i <= MeldGroupTable::UBound; ++i) s.meldStart[i] = kNoGroup;
    int opened = 0;
    for (const Group& group : groups) {
        if (group.cards.empty()) continue;
        const int spacers = opened == 0 ? s.gap + (s.handCount % 2 != 0 ? 1 : 0) : 2;
        for (int k = 0; k < spacers; ++k) {
            s.cards[++count] = kEmptySlot;
            ++melded;
        }
        ++opened;
        s.meldStart[opened] = count + 1;
        s.meldType[opened] = group.type;
        for (const int card : group.cards) s.cards[++count] = card;
    }
    while (count > 0 && s.cards[count] == kEmptySlot) {
        --count;
        --melded;
    }
    s.cardCount = count;
    s.meldedCount = melded;
    s.handCount = count - melded;
    return opened;
}

void SortLastGroup(CardSlots& cards, int count, const MeldGroupTable& meldStart) {
    if (meldStart[1] == kNoGroup) return;
    int first = count;
    while (first >= 1 && cards[first] != kEmptySlot) --first;
    ++first;
    // The last group follows the last empty slot, so it holds no empty slot itself.
    if (count - first + 1 < 2) return;
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int slot = first; slot < count; ++slot) {
            const int left = cards[slot];
            const int right = cards[slot + 1];
            const int leftSuit = SuitOf(left);
            const int rightSuit = SuitOf(right);
            if (rightSuit < leftSuit || (rightSuit == leftSuit && GetCardSortValue(right) < GetCardSortValue(left))) {
                std::swap(cards[slot], cards[slot + 1]);
                exchanged = true;
            }
        }
    }
}

}  // namespace

void SortPlayer(int mode) {
    try {
        GameState& g = Game();
        const int takenCard = g.PlayerCards[g.TakenCardSlot];
        for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
            if (!g.PlayerHilites[slot]) continue;
            g.PlayerHilites[slot] = false;
            if (g.PlayerCards[slot] != kEmptySlot) g.PlayerCards[slot] += kHiliteMark;
        }

        const int opened = LayOut(PlayerSide(), mode == 4 || g.HandUnsorted);
        if (g.PlayerMeldGroupCount != 0 && g.PlayerMeldGroupCount != opened) g.PlayerMeldGroupCount = opened;

        bool takenFound = takenCard <= 0;
        for (int slot = 1; slot <= CardSlots::UBound; ++slot) {
            int& card = g.PlayerCards[slot];
            const bool marked = slot <= g.PlayerCardCount && card != kEmptySlot && card % 10 >= kHiliteMark;
            g.PlayerHilites[slot] = marked;
            if (marked) card -= kHiliteMark;
            if (!takenFound && slot <= g.PlayerCardCount && card != kEmptySlot && card / 10 == takenCard / 10) {
                g.TakenCardSlot = slot;
                takenFound = true;
            }
        }
        if (mode == 1) g.DraggedCardSlot = 0;
        CheckPlayerHiliteCount();
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:SortPlayer", mode));
    }
}

void SortOpponent() {
    try {
        LayOut(OpponentSide(), false);
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:SortOpponent"));
    }
}

void SortLastPlayerMeld() {
    try {
        SortLastGroup(Game().PlayerCards, Game().PlayerCardCount, Game().PlayerMeldStart);
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:SortLastPlayerMeld"));
    }
}

void SortLastOppMeld() {
    try {
        SortLastGroup(Game().OpponentCards, Game().OpponentCardCount, Game().OpponentMeldStart);
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:SortLastOppMeld"));
    }
}

void SwapCards() {
    try {
        GameState& g = Game();
        std::swap(g.PlayerCards, g.OpponentCards);
        std::swap(g.PlayerCardCount, g.OpponentCardCount);
        std::swap(g.PlayerMeldedCount, g.OpponentMeldedCount);
        g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
        g.OpponentHandCount = g.OpponentCardCount - g.OpponentMeldedCount;
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:SwapCards"));
    }
}

int PlayerMeldCount() {
    try {
        const GameState& g = Game();
        int count = 0;
        while (count < MeldGroupTable::UBound) {
            const int start = g.PlayerMeldStart[count + 1];
            if (start == 0 || start == kEmptySlot || start == kNoGroup) break;
            ++count;
        }
        return count;
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:PlayerMeldCount"));
    }
    return 0;
}

}  // namespace rvz
