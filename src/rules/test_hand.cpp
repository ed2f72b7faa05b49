#include "rules/test_hand.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hands.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/play_helpers.h"
#include "rules/search_state.h"

#include <algorithm>
#include <utility>

namespace rvz {

namespace {

// One side's arrays in the game state, as the loader reads them.
struct SideArrays {
    const CardSlots& cards;
    int cardCount;
    MeldGroupTable& meldStart;
    const MeldGroupTable& meldType;
    const CardSlots& meldUse;
    int mayMeld;
    int roundScore;
    int gameTotal;
};

SideArrays PlayerSide(GameState& g) {
    return {g.PlayerCards,   g.PlayerCardCount, g.PlayerMeldStart,  g.PlayerMeldType,
            g.PlayerMeldUse, g.PlayerMayMeld,   g.PlayerRoundScore, g.PlayerGameTotal};
}

SideArrays OpponentSide(GameState& g) {
    return {g.OpponentCards,   g.OpponentCardCount, g.OpponentMeldStart,  g.OpponentMeldType,
            g.OpponentMeldUse, g.OpponentMayMeld,   g.OpponentRoundScore, g.OpponentGameTotal};
}

// The side's tables are copied whole into the test hand's.
static_assert(SlotValues::Size == CardSlots::Size && decltype(MeldSearchState::TestMeldStart)::Size == MeldGroupTable::Size);

// Loads side `a` as the analysed side and `b` as the other side.
void LoadTestHand(const SideArrays& a, const SideArrays& b) {
    GameState& g = Game();
    MeldSearchState& s = MeldSearch();

    if (a.meldStart[1] == 0) a.meldStart[1] = kNoGroup;
    std::copy(a.meldUse.begin() + 1, a.meldUse.end(), s.TestMeldUse.begin() + 1);
    for (int suit = 1; suit <= 4; ++suit) {
        s.TestSuitCount[suit] = 0;
        s.OtherSideSuitCount[suit] = 0;
    }
    s.TestHandCount = a.cardCount;
    // The cards slot for slot; a count beyond the tables raises once the slots are full, as the
    // subscript of the first slot past them would.
    std::copy_n(a.cards.begin() + 1, std::clamp(a.cardCount, 0, CardSlots::UBound), s.TestHand.begin() + 1);
    if (a.cardCount > CardSlots::UBound) Raise(err::SubscriptOutOfRange);
    const auto hand = s.TestHand.begin();

    // The dixes of the hand part go to its end, so the dix recogniser meets them last: each one
    // trades places with the last occupied hand slot, which then moves down.
    const int handEnd = a.meldStart[1] == kNoGroup ? a.cardCount : a.meldStart[1] - 1;
    int last = handEnd;
    while (last > 0 && s.TestHand[last] == kEmptySlot) --last;
    if (s.TestHandCount >= 2 && last >= 3) {
        for (int j = 1; j <= handEnd; ++j) {
            if (IsTrumpDix(s.TestHand[j])) {
                std::swap(s.TestHand[j], s.TestHand[last]);
                --last;
                while (last > 0 && s.TestHand[last] == kEmptySlot) --last;
            }
            if (j + 1 >= last) break;
        }
    }

    for (int slot = 1; slot <= s.TestHandCount; ++slot) {
        if (hand[slot] != kEmptySlot) ++s.TestSuitCount[SuitOf(hand[slot])];
    }
    std::copy(a.meldStart.begin() + 1, a.meldStart.end(), s.TestMeldStart.begin() + 1);
    std::copy(a.meldType.begin() + 1, a.meldType.end(), s.TestMeldType.begin() + 1);

    s.OtherSideCardCount = 0;
    int firstMelded = 0;
    for (int slot = 1; slot <= b.cardCount; ++slot) {
        const int card = b.cards[slot];
        if (card == kEmptySlot) continue;
        s.OtherSideCards[++s.OtherSideCardCount] = card;
        ++s.OtherSideSuitCount[SuitOf(card)];
        if (slot == b.meldStart[1]) firstMelded = s.OtherSideCardCount;
    }
    s.OtherSideHandCount = firstMelded > 0 ? firstMelded - 1 : s.OtherSideCardCount;

    Phase1SetSuitProfiles();
    s.TestMayMeld = a.mayMeld;
    s.ScenarioCount = 1;
    s.Scenario[1][kRecType] = 999;
    s.Scenario[1][kRecPoints] = 0;
    s.ScenarioHasDix = false;
    s.ScenarioFull = false;
    s.TestTurnUpCard = g.Deck[g.DeckSize];
    CountUnmeldedDixes();
    s.ProspectThreshold = s.SkillInEffect < 4 ? 37 : CInt((25 - StockCount()) * 1.5);
    s.NearGameEnd = b.roundScore + b.gameTotal + 50 >= g.PointsGoal;
}

}  // namespace

void SetTestOpponent() {
    try {
        GameState& g = Game();
        LoadTestHand(OpponentSide(g), PlayerSide(g));
    } catch (...) {
        ReportCurrentError(Where("Melding:SetTestOpponent"));
    }
}

void SetTestPlayer() {
    try {
        GameState& g = Game();
        LoadTestHand(PlayerSide(g), OpponentSide(g));
    } catch (...) {
        ReportCurrentError(Where("Melding:SetTestPlayer"));
    }
}

void Phase1SetSuitProfiles() {
    try {
        MeldSearchState& s = MeldSearch();
        for (int suit = 1; suit <= 4; ++suit) {
            s.SuitHighValue[suit] = 0;
            s.SuitHighSlot[suit] = 0;
            s.SuitLowValue[suit] = 0;
            s.SuitLowSlot[suit] = 0;
            s.SuitCardCount[suit] = 0;
        }
        // A count past the table raises once the slots within it are profiled, as the subscript would.
        const int count = std::min(s.TestHandCount, SlotValues::UBound);
        const auto hand = s.TestHand.begin();
        for (int slot = 1; slot <= count; ++slot) {
            if (hand[slot] != kEmptySlot) AddToSuitProfile(slot, hand[slot]);
        }
        if (s.TestHandCount > SlotValues::UBound) Raise(err::SubscriptOutOfRange);
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase1SetSuitProfiles"));
    }
}

bool WithinHandOutside(int slot, int handEnd) {
    try {
        // The subscript raises: the slot is outside the test hand's tables.
        static_cast<void>(MeldSearch().TestHand[slot]);
    } catch (...) {
        ReportCurrentError(Where("Melding:WithinHand", slot, handEnd));
    }
    return false;
}

int GetTestSeq(int card) {
    try {
        const MeldSearchState& s = MeldSearch();
        for (int slot = 1; slot <= s.TestHandCount; ++slot) {
            if (s.TestHand[slot] == card) return slot;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:GetTestSeq", card));
    }
    return 0;
}

void SortMeldTest() {
    try {
        GameState& g = Game();
        const int count = g.MeldBuildCount;
        if (count <= 1) return;
        const auto after = [](int a, int b) {
            return ValueOf(a) > ValueOf(b) || (ValueOf(a) == ValueOf(b) && SuitOf(a) > SuitOf(b));
        };
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (int i = 1; i < count; ++i) {
                if (after(g.MeldBuild[i], g.MeldBuild[i + 1])) {
                    std::swap(g.MeldBuild[i], g.MeldBuild[i + 1]);
                    exchanged = true;
                }
            }
        }
        // Jack, queen, king, ten, ace is laid out ten, jack, queen, king, ace.
        if (count == 5) {
            const int ten = g.MeldBuild[4];
            for (int i = 4; i > 1; --i) g.MeldBuild[i] = g.MeldBuild[i - 1];
            g.MeldBuild[1] = ten;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:SortMeldTest"));
    }
}

}  // namespace rvz
