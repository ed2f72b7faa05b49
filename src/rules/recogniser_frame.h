// The steps every meld recogniser shares (the recognisers themselves are in recognisers.h):
//
//   scan      the test hand from its last slot down (melded cards first, then the hand from its
//             end), passing over empty slots, cards already tried for the meld's class and cards
//             already in a meld of a class the meld may not reuse (its conflict mask); the first
//             suitable copy of a needed card becomes its first slot, another one its second;
//   hand      a meld must take a card from the hand part (unless NoHandReq); while the blocker
//             trial runs only a card in no meld counts;
//   copies    when every card is there but none from the hand, a second copy in the hand may
//             replace a first copy on the table;
//   result    made when every card is there, the hand condition holds and the mode allows it;
//   prospect  a meld not made is weighed, in the prospect pass or an analysis, when enough stock
//             remains: the chance of drawing what is missing (or a further copy of what is
//             there) credits the present cards' keep values;
//   record    a meld made locks its cards, credits them its points and is appended to the plan;
//   marking   the chosen cards are marked as tried for the class, made or not.
//
// Slot lists are the chosen slots in the order a step names them; 0 stands for a card not found.
#pragma once

#include "model/cards.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"

#include <span>

namespace rvz::frame {

// A card of the test hand as the roles of a meld ask for it, decoded once per slot scanned.
struct Face {
    int suit = 0;
    int value = 0;
    bool Is(int suitWanted, int valueWanted) const { return suit == suitWanted && value == valueWanted; }
};

// The first and the second copy of a needed card; 0 none.
struct Pick {
    int first = 0;
    int second = 0;
};

// The slot may be looked at for a meld of this class and its conflict mask.
inline bool Considered(int slot, int classBit, int conflictMask) {
    return MeldSearch().CardMeldClassMask[slot] != kEmptyMask && !AlreadyChecked(slot, classBit) &&
           !AlreadyMelded(slot, conflictMask);
}
// The hand condition a chosen copy meets: a card from the hand part (or any card with NoHandReq)
// and, with `blockerClause` while the blocker trial runs, a card in no meld at all.
bool MeetsHand(int slot, int handEnd, bool blockerClause);
// Scans the test hand for the roles of a meld (0..roles.size() - 1, in the order the meld tries
// them): a considered card takes the first free role that `matches(role, face)` accepts, and
// `taken(role, slot)` answers whether the scan may stop there. `wanted(face)` is true of every
// card some role accepts (the meld's suit or values): the roles are tried only for those.
template <class Wanted, class Match, class Taken>
void ChooseSlots(std::span<int> roles, int classBit, int conflictMask, Wanted wanted, Match matches, Taken taken);
// A second copy from the hand part replaces a first copy that is not from it: true when it did.
bool TrySecondCopy(Pick& pick, int handEnd);
// The meld may be made in this mode: any meld, or one of its chosen slots is the slot asked for.
bool ModeAllows(int mode, std::span<const int> slots);
// A meld not made is weighed in the prospect pass, or in any mode during an analysis.
bool WeighsProspects(int mode);
// Enough stock remains to draw the missing cards: (DeckSize - StockPointer - 5) / 2 >= missing.
bool StockAllows(int missing);
// A chance in percent times the chance of one more card, in single precision.
float Chained(float chance, int cardChance);
// The chance in percent that every missing card (slot 0) arrives, multiplied in the order given.
float MissingChance(std::span<const int> slots, std::span<const int> chances);
// The chance in percent that a further copy of at least one of the cards arrives.
float AnyCopyChance(std::span<const int> chances);
// Keeps the present cards for a prospective meld, in the order given: held (unless locked) and
// credited points x chance / 100.
void Keep(std::span<const int> slots, int points, float chance);
// Weighs a meld not made. With every card there they are kept for the chance that a further copy
// of one arrives (`copyChances`); otherwise the present ones are kept when the chance that every
// missing card arrives (`chances`, one per slot) beats the prospect threshold, and only then is
// the answer true.
bool WeighProspect(std::span<const int> slots, int points, std::span<const int> chances,
                   std::span<const int> copyChances);
// Records a meld made: locks and credits its cards, adds its class to them and appends the
// record with the cards in the order given. A full plan stops the search with an error instead.
void Record(int meldType, int classBit, int points, std::span<const int> slotsInOrder);
// Takes back the meld just recorded (a meld worth nothing after its deductions).
void Withdraw();
// Marks the chosen slots as tried for the class (slot 0 for a card not found). Inline, as the
// two below: every recogniser calls them for each meld it tries.
inline void MarkChecked(int classBit, std::span<const int> slots) {
    MeldSearchState& s = MeldSearch();
    for (int slot : slots) s.CardCheckedMask[slot] ^= classBit;
}
// The number of slots chosen.
inline int Present(std::span<const int> slots) {
    int n = 0;
    for (int slot : slots) {
        if (slot != 0) ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------

inline int TestCardAt(int slot) { return MeldSearch().TestHand[slot]; }
inline int TestCardCount() { return MeldSearch().TestHandCount; }

template <class Wanted, class Match, class Taken>
void ChooseSlots(std::span<int> roles, int classBit, int conflictMask, Wanted wanted, Match matches, Taken taken) {
    for (int& r : roles) r = 0;
    for (int slot = TestCardCount(); slot >= 1; --slot) {
        if (!Considered(slot, classBit, conflictMask)) continue;
        const int card = TestCardAt(slot);
        const Face face{SuitOf(card), ValueOf(card)};
        if (!wanted(face)) continue;
        for (std::size_t role = 0; role < roles.size(); ++role) {
            if (roles[role] == 0 && matches(static_cast<int>(role), face)) {
                roles[role] = slot;
                if (taken(static_cast<int>(role), slot)) return;
                break;
            }
        }
    }
}

}  // namespace rvz::frame
