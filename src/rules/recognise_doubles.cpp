// The double rovavuzi and eight of a kind: both copies of every card of the smaller meld. The
// first copy found of each card is the one used.
#include "core/error.h"
#include "core/values.h"
#include "model/cards.h"
#include "prefs/state.h"
#include "rules/draw_chance.h"
#include "rules/meld_table.h"
#include "rules/recogniser_frame.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"

#include <array>

namespace rvz {

// Tests the hand for two melds built from doubled cards, and either records them or weighs them as
// prospects. Both recognisers take the same path: the preferences may refuse the meld,
// frame::ChooseSlots fills an array of roles with slots while a callback counts the cards that
// already serve a smaller meld, and those counts reduce the points. A complete meld goes to
// frame::Record, a partial one may go to frame::WeighProspect, and frame::MarkChecked follows
// either way. An exception is reported and becomes a false result.
bool FoundDoubleRovavuzi(int mode) {
    bool result = false;
    try {
        MeldSearchState& s = MeldSearch();
        const PrefsState& p = Prefs();
        if (s.ScenarioFull || !p.DoubleRovavuzi) return false;
        const int handEnd = TestHandEnd();
        const int jackSuit = PinJackSuit();
        const int queenSuit = PinQueenSuit();

        // Roles: first queen, first jack, second queen, second jack.
        std::array<int, 4> roles{};
        bool hand = false;
        int queensUsed = 0;
        int jacksUsed = 0;
        frame::ChooseSlots(
            roles, kClassDoubleRovavuzi, kClassDoubleRovavuzi,
            [&](frame::Face card) { return card.Is(queenSuit, kQueen) || card.Is(jackSuit, kJack); },
            [&](int role, frame::Face card) {
                return role % 2 == 0 ? card.value == kQueen && card.suit == queenSuit
                                     : card.value == kJack && card.suit == jackSuit;
            },
            [&](int role, int slot) {
                // Even roles are queens and odd ones jacks, so the parity picks the counter. A
                // card in both classes still counts once.
                if (AlreadyMelded(slot, kClassRovavuzi | kClassGrandBinokel)) ++(role % 2 == 0 ? queensUsed : jacksUsed);
                hand = hand || WithinHand(slot, handEnd) || p.NoHandReq;
                return frame::Present(roles) == 4 && hand;
            });

        int points = MeldPointScore(kDoubleRovavuzi);
        // Each rovavuzi already melded from these cards is taken off.
        if (p.ScoreDifferences && queensUsed > 0 && jacksUsed > 0) {
            // Only full pairs are taken off: two queens but one jack already used give
            // SmallerOf(2, 1) = 1 deduction, two of each give two.
            points -= MeldPointScore(kRovavuzi) * SmallerOf(queensUsed, jacksUsed);
        }

        // Jack, queen, jack, queen, to line up with the chances handed to WeighProspect; roles
        // itself starts with the queen.
        const std::array weighed{roles[1], roles[0], roles[3], roles[2]};
        const int present = frame::Present(roles);
        const bool made = present == 4 && hand && frame::ModeAllows(mode, roles);
        bool prospect = false;
        if (made) {
            frame::Record(kDoubleRovavuzi, kClassDoubleRovavuzi, points, std::array{roles[1], roles[3], roles[0], roles[2]});
        } else if (present >= 2 && frame::WeighsProspects(mode) && frame::StockAllows(4 - present)) {
            // Four present cards also pass the count test above, when the hand requirement is what
            // kept the meld from being made.
            const int jackChance = ProbabilityCardInStock(kJack, jackSuit);
            const int queenChance = ProbabilityCardInStock(kQueen, queenSuit);
            const bool kept = frame::WeighProspect(weighed, points, std::array{jackChance, queenChance, jackChance, queenChance},
                                                   std::array{queenChance, jackChance, jackChance, queenChance});
            // A kept prospect makes the result true in the kProspectPass mode only; in other modes
            // just a complete meld does.
            prospect = kept && mode == kProspectPass;
        }
        frame::MarkChecked(kClassDoubleRovavuzi, roles);
        result = made || prospect;
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundDoubleRovavuzi", mode));
        result = false;
    }
    return result;
}

// Returns true for a complete meld only; a prospect weighed here never shows in the result, unlike
// in FoundDoubleRovavuzi.
bool FoundDoubleSet(int value, int mode) {
    bool made = false;
    try {
        MeldSearchState& s = MeldSearch();
        const PrefsState& p = Prefs();
        if (s.ScenarioFull || !p.DoubleSet) return false;
        // The eight of a kind of the value and the four of a kind it may promote.
        int type = 0;
        switch (value) {
            case kAce: type = kEightAces; break;
            case kKing: type = kEightKings; break;
            case kQueen: type = kEightQueens; break;
            case kJack: type = kEightJacks; break;
            // A ten, like any other value not listed, leaves here before slots are chosen or
            // marked.
            default: return false;
        }
        // The distance between the two jack types is applied to all four values, so the eight and
        // four of a kind constants must keep the same order and spacing.
        const int fourType = type - (kEightJacks - kFourJacks);
        const int handEnd = TestHandEnd();
        const int conflict = p.LiberalReMelding ? kClassEightOfAKind
                                                : kClassFourOfAKind | kClassEightOfAKind | kClassRoundhouse;

        // Roles: the first card of clubs, diamonds, spades, hearts, then the second of each; this
        // is also the weighing order.
        std::array<int, 8> roles{};
        std::array<int, 4> usedInFours{};
        bool hand = false;
        frame::ChooseSlots(
            roles, kClassEightOfAKind, conflict, [&](frame::Face card) { return card.value == value; },
            [&](int role, frame::Face card) { return card.value == value && card.suit == role % 4 + 1; },
            [&](int role, int slot) {
                // Roles 1 and 5 are both diamonds, so the remainder adds both copies of a suit
                // into one counter.
                if (AlreadyMelded(slot, kClassFourOfAKind)) ++usedInFours[role % 4];
                hand = hand || frame::MeetsHand(slot, handEnd, true);
                return frame::Present(roles) == 8 && hand;
            });

        int points = MeldPointScore(type);
        // A four of a kind completed among these cards is taken off; two of them, twice.
        if (p.ScoreDifferences) {
            int used = 0;
            bool everySuit = true;
            for (int n : usedInFours) {
                used += n;
                everySuit = everySuit && n > 0;
            }
            // Counts of 2, 1, 1, 1 cover every suit and cost one four of a kind; 2, 2, 2, 2 add up
            // to 8 and cost two; 2, 2, 2, 0 cost nothing, since one suit is missing.
            if (everySuit) points -= MeldPointScore(fourType);
            if (everySuit && used == 8) points -= MeldPointScore(fourType);
        }

        const int present = frame::Present(roles);
        made = present == 8 && hand && frame::ModeAllows(mode, roles);
        if (made) {
            // The record pairs the copies suit by suit and puts hearts (roles 3 and 7) before
            // spades (2 and 6), unlike the role order.
            frame::Record(type, kClassEightOfAKind, points,
                          std::array{roles[0], roles[4], roles[1], roles[5], roles[3], roles[7], roles[2], roles[6]});
        } else if (present >= 2 && frame::WeighsProspects(mode) && frame::StockAllows(8 - present)) {
            std::array<int, 8> chances{};
            for (int role = 0; role < 8; ++role) chances[role] = ProbabilityCardInStock(value, role % 4 + 1);
            std::array<int, 8> squared{};
            for (int suit = 0; suit < 4; ++suit) squared[2 * suit] = squared[2 * suit + 1] = chances[suit];
            frame::WeighProspect(roles, points, chances, squared);
        }
        frame::MarkChecked(kClassEightOfAKind, roles);
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundDoubleSet", value, mode));
        // The flag may already be true when a later step throws, so it has to be reset here.
        made = false;
    }
    return made;
}

}  // namespace rvz
