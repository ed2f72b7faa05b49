/*
 * Carries out the steps that the recognisers string together after choosing their slots: checking
 * the hand condition and mode, weighing a meld that is not made, and entering one that is. All of
 * it works on the shared state from MeldSearch, where Record and Keep alter hold states and keep
 * values that later searches build on. Withdraw is meant to follow Record directly, as it simply
 * drops the last entry.
 */
#include "rules/recogniser_frame.h"

#include "model/state.h"
#include "prefs/state.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"

namespace rvz::frame {

bool MeetsHand(int slot, int handEnd, bool blockerClause) {
    const MeldSearchState& s = MeldSearch();
    const bool fromHand = WithinHand(slot, handEnd) || Prefs().NoHandReq;
    return fromHand && !(blockerClause && s.BlockerTest && s.CardMeldClassMask[slot] != 0);
}

bool TrySecondCopy(Pick& pick, int handEnd) {
    // A first copy already from the hand part stays, so a swap always gains a hand card.
    if (pick.second == 0 || WithinHand(pick.first, handEnd) || !WithinHand(pick.second, handEnd)) return false;
    pick.first = pick.second;
    return true;
}

bool ModeAllows(int mode, std::span<const int> slots) {
    if (mode == kAnyMeld) return true;
    for (int slot : slots) {
        if (slot == mode) return true;
    }
    return false;
}

bool WeighsProspects(int mode) { return mode == kProspectPass || MeldSearch().AnalysisOnly; }

bool StockAllows(int missing) {
    const GameState& g = Game();
    // With 64 cards and the pointer at 50, (64 - 50 - 5) / 2.0 = 4.5 allows four missing cards but
    // not five. Dividing by 2.0 also matters below zero: -0.5 refuses even 0 missing cards.
    return (g.DeckSize - g.StockPointer - 5) / 2.0 >= missing;
}

float Chained(float chance, int cardChance) { return static_cast<float>(cardChance) * chance / 100.0f; }

float MissingChance(std::span<const int> slots, std::span<const int> chances) {
    float chance = 100.0f;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Missing cards with chances of 50 and 20 give 100 x 0.5 x 0.2 = 10 percent; present cards
        // leave the figure alone.
        if (slots[i] == 0) chance = Chained(chance, chances[i]);
    }
    return chance;
}

float AnyCopyChance(std::span<const int> chances) {
    float none = 1.0f;
    // Chances of 50 and 20 leave 0.5 x 0.8 = 0.4 for no copy at all, hence 60 percent.
    for (int c : chances) none *= 1.0f - static_cast<float>(c) / 100.0f;
    return (1.0f - none) * 100.0f;
}

void Keep(std::span<const int> slots, int points, float chance) {
    MeldSearchState& s = MeldSearch();
    for (int slot : slots) {
        if (slot == 0) continue;
        // A card locked by a recorded meld keeps its lock, yet still gains the keep value below.
        if (s.CardHoldState[slot] != kHoldLocked) s.CardHoldState[slot] = kHoldKept;
        s.CardKeepValue[slot] = CInt(static_cast<float>(s.CardKeepValue[slot]) + static_cast<float>(points) * chance / 100.0f);
    }
}

bool WeighProspect(std::span<const int> slots, int points, std::span<const int> chances,
                   std::span<const int> copyChances) {
    if (Present(slots) == static_cast<int>(slots.size())) {
        Keep(slots, points, AnyCopyChance(copyChances));
        return false;
    }
    const float chance = MissingChance(slots, chances);
    const bool kept = chance > MeldSearch().ProspectThreshold;
    if (kept) Keep(slots, points, chance);
    return kept;
}

void Record(int meldType, int classBit, int points, std::span<const int> slotsInOrder) {
    MeldSearchState& s = MeldSearch();
    if (s.ScenarioCount >= kMaxActionRecords) {
        // A plan holds 24 melds after its start entry. A hand that would yield more stops the
        // search here instead of writing past the list.
        s.ScenarioFull = true;
        Raise(err::SubscriptOutOfRange, QStringLiteral("The meld plan is full."));
    }
    ActionRecord& r = s.Scenario[s.ScenarioCount + 1];
    int n = 0;
    for (int slot : slotsInOrder) {
        // The flip adds the class only while the bit is clear, which the recognisers ensure by
        // having their own class in the conflict mask.
        s.CardMeldClassMask[slot] ^= classBit;
        s.CardHoldState[slot] = kHoldLocked;
        s.CardKeepValue[slot] += points;
        RecordCard(r, ++n) = s.TestHand[slot];
    }
    ++s.ScenarioCount;
    r[kRecType] = meldType;
    r[kRecCardCount] = n;
    r[kRecPoints] = points;
}

// Only the count goes back; locks and class bits set by Record remain, and the next Record reuses
// the entry.
void Withdraw() { --MeldSearch().ScenarioCount; }

}  // namespace rvz::frame
