// The marriage and royal marriage, the double marriage and double royal marriage.
#include "core/error.h"
#include "core/values.h"
#include "model/cards.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/draw_chance.h"
#include "rules/meld_table.h"
#include "rules/play_helpers.h"
#include "rules/recogniser_frame.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"
#include "rules/win_chance.h"

#include <array>

namespace rvz {

namespace {

using frame::Pick;

// trumpOrPlain 1 takes the suit only as trumps, 2 only as a plain suit.
bool SuitRefused(int suit, int trumpOrPlain) {
    const int trumps = Game().TrumpSuit;
    // Any trumpOrPlain other than 1 or 2 refuses no suit; the callers then tell royal from plain
    // by comparing the suit with the trumps themselves.
    return (trumpOrPlain == 1 && suit != trumps) || (trumpOrPlain == 2 && suit == trumps);
}

// The king or the queen of the suit.
bool CourtCard(frame::Face card, int suit) { return card.Is(suit, kQueen) || card.Is(suit, kKing); }

// One card of a marriage with the earlier melds it already serves.
struct MarriageCard {
    // The first slot is the copy in use, the second the spare; 0 means there is none.
    Pick pick;
    bool inSequence = false;  // already in a flush or sequence
    bool inGrand = false;     // already in a grand binokel
};

}  // namespace

// Picks a queen and a king, takes off what an earlier meld already scored, and may swap in spare
// copies before it records the meld or weighs it. Only a complete marriage with points left
// returns true; a kept prospect does not.
bool FoundMarriage(int suit, int trumpOrPlain, int mode) {
    bool made = false;
    try {
        MeldSearchState& s = MeldSearch();
        if (s.ScenarioFull || SuitRefused(suit, trumpOrPlain)) return false;
        const PrefsState& p = Prefs();
        const bool royal = suit == Game().TrumpSuit;
        const int type = royal ? kRoyalMarriage : kMarriage;
        int points = MeldPointScore(type);

        // A roundhouse held out for takes precedence, unless the royal marriage and a flush after
        // it win the game.
        if (mode != kProspectPass && !s.AnalysisOnly && s.RoundhouseProspect && NotEnoughToWin(type)) {
            // The cheap tests come first, so the royal scan runs only for trumps with a usable
            // flush. When all hold, the marriage is flagged and the search goes on despite the
            // roundhouse.
            if (royal && s.FlushUsable != 0 && FoundRoyalScan() && FlushMarriageEnough() && StockCount() >= 3) {
                s.MarriageHeldForFlush = true;
            } else if (s.RoundhouseCardsMissing > 0 && StockCount() > 2 * s.RoundhouseCardsMissing) {
                // The marriage is given up only while the stock holds more than twice the missing
                // cards: with 2 missing, 5 cards in stock end the search here and 4 let it
                // continue.
                return false;
            }
        }

        const int handEnd = TestHandEnd();
        // Without LiberalReMelding the single and double flush classes join the conflicts as well.
        const int conflict = p.LiberalReMelding
                                 ? kClassMarriage | kClassDoubleMarriage | kClassRoundhouse
                                 : kClassMarriage | kClassDoubleMarriage | kClassRoundhouse | kClassFlush |
                                       kClassDoubleFlush;
        // Grand binokel marks matter only in the suit of the pinned queen; in other suits inGrand
        // stays false.
        const bool grandSuit = suit == PinQueenSuit();

        // Roles: queen, king, then their second copies. The scan meets the table's copies first.
        std::array<int, 4> roles{};
        bool hand = false;
        MarriageCard queen;
        MarriageCard king;
        frame::ChooseSlots(
            roles, kClassMarriage, conflict, [&](frame::Face card) { return CourtCard(card, suit); },
            [&](int role, frame::Face card) { return card.Is(suit, role % 2 == 0 ? kQueen : kKing); },
            [&](int role, int slot) {
                // Hand requirement and marks are taken from the first copies alone. The second
                // copies are only collected as spares, and their membership is looked up if a swap
                // is considered.
                if (role < 2) {
                    MarriageCard& c = role == 0 ? queen : king;
                    hand = hand || frame::MeetsHand(slot, handEnd, true);
                    c.inSequence = AlreadyMelded(slot, kClassFlush);
                    c.inGrand = grandSuit && AlreadyMelded(slot, kClassGrandBinokel);
                }
                // Never reports completion, because the spare copies are wanted even after a queen
                // and a king are found.
                return false;
            });
        queen.pick = {roles[0], roles[2]};
        king.pick = {roles[1], roles[3]};

        // A marriage laid over the king and queen of one earlier flush or grand binokel scores
        // only the difference.
        int sequenceDeduction = 0;
        int grandDeduction = 0;
        if (p.ScoreDifferences) {
            // Both cards must share the same kind of earlier meld: a queen in a sequence with a
            // king in a grand binokel costs nothing. The sequence is tested first, so at most one
            // deduction is set, and it equals the full value of the marriage.
            if (queen.inSequence && king.inSequence) {
                sequenceDeduction = points;
            } else if (queen.inGrand && king.inGrand) {
                grandDeduction = points;
            }
        }

        // Other copies: one from the hand part when the table's copy is not, or one that reduces
        // the points less. The king's steps see what the queen's left.
        if (queen.pick.first && king.pick.first && !s.BlockerTest && !hand) {
            // On the queen's turn a cleared mark is cleared on both cards; on the king's turn only
            // the king's own marks change.
            const auto reconsider = [&](MarriageCard& c, MarriageCard& other, bool queensTurn) {
                Pick& pick = c.pick;
                // Without a spare there is nothing to swap.
                if (!pick.second) return;
                const auto clear = [&](bool MarriageCard::*mark) {
                    c.*mark = false;
                    if (queensTurn) other.*mark = false;
                };
                const auto meetsHand = [&] { hand = hand || WithinHand(pick.second, handEnd) || p.NoHandReq; };
                // A spare from the hand part replaces a copy outside it. This meets the hand
                // requirement and drops both deductions, so the marriage scores in full.
                if (!hand && !WithinHand(pick.first, handEnd) && WithinHand(pick.second, handEnd)) {
                    pick.first = pick.second;
                    clear(&MarriageCard::inSequence);
                    clear(&MarriageCard::inGrand);
                    sequenceDeduction = grandDeduction = 0;
                    hand = true;
                }
                // After the swap above both slots are equal, which keeps this step and the next
                // from running again on the same card. Here the spare is taken to escape the
                // deduction, even if it does not lie in the hand part.
                if (pick.first != pick.second && sequenceDeduction > 0 && c.inSequence &&
                    !AlreadyMelded(pick.second, kClassFlush)) {
                    pick.first = pick.second;
                    clear(&MarriageCard::inSequence);
                    sequenceDeduction = 0;
                    meetsHand();
                    // The grand binokel mark goes too, but only if the new copy is free of that
                    // meld.
                    if (!AlreadyMelded(pick.second, kClassGrandBinokel)) {
                        clear(&MarriageCard::inGrand);
                        grandDeduction = 0;
                    }
                }
                // The mirror of the step before, for a deduction that came from the grand binokel.
                if (pick.first != pick.second && grandDeduction > 0 && c.inGrand &&
                    !AlreadyMelded(pick.second, kClassGrandBinokel)) {
                    pick.first = pick.second;
                    clear(&MarriageCard::inGrand);
                    grandDeduction = 0;
                    meetsHand();
                    if (!AlreadyMelded(pick.second, kClassFlush)) {
                        clear(&MarriageCard::inSequence);
                        sequenceDeduction = 0;
                    }
                }
            };
            // The order matters because the deductions and the hand flag are shared: once a queen
            // swap has removed the deduction, the king keeps its first copy unless the hand
            // requirement is still open and its spare can meet it.
            reconsider(queen, king, true);
            reconsider(king, queen, false);
        }
        // A deduction still standing equals the full points, so the result is then 0 and the meld
        // is withdrawn further down.
        points = LargerOf(points - sequenceDeduction - grandDeduction, 0);

        const std::array chosen{queen.pick.first, king.pick.first};
        const int present = frame::Present(chosen);
        made = present == 2 && hand && frame::ModeAllows(mode, chosen);
        if (made) {
            frame::Record(type, kClassMarriage, points, chosen);
        } else if (present >= 1 && frame::WeighsProspects(mode) && frame::StockAllows(2 - present)) {
            const int queenChance = ProbabilityCardInStock(kQueen, suit);
            const int kingChance = ProbabilityCardInStock(kKing, suit);
            float chance;
            // At least one card is present here, so a missing king means the queen is held, and
            // the reverse. With both held but no meld made, the chance of drawing another copy of
            // either counts.
            if (!king.pick.first) {
                chance = static_cast<float>(kingChance);
            } else if (!queen.pick.first) {
                chance = static_cast<float>(queenChance);
            } else {
                chance = frame::AnyCopyChance(std::array{kingChance, queenChance});
            }
            // A chance equal to the threshold is not kept. The king goes first here, while chosen
            // starts with the queen.
            if (chance > s.ProspectThreshold) frame::Keep(std::array{king.pick.first, queen.pick.first}, points, chance);
        }
        frame::MarkChecked(kClassMarriage, chosen);
        // Everything the deductions took: no meld, though its cards stay locked.
        if (made && points == 0) {
            // Takes back the meld recorded above, so it may run only when one was made.
            frame::Withdraw();
            made = false;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundMarriage", suit, trumpOrPlain, mode));
        made = false;
    }
    return made;
}

// Needs both queens and both kings of the suit. Unlike FoundMarriage it tries no other copies, and
// it also returns true for a prospect kept in the kProspectPass mode.
bool FoundDoubleMarriage(int suit, int trumpOrPlain, int mode) {
    bool result = false;
    try {
        MeldSearchState& s = MeldSearch();
        const PrefsState& p = Prefs();
        if (s.ScenarioFull || !p.DoubleMarriage || SuitRefused(suit, trumpOrPlain)) return false;
        const bool royal = suit == Game().TrumpSuit;
        const int type = royal ? kDoubleRoyalMarriage : kDoubleMarriage;
        int points = MeldPointScore(type);
        const int handEnd = TestHandEnd();
        const int conflict = p.LiberalReMelding ? kClassDoubleMarriage
                                                : kClassMarriage | kClassDoubleMarriage | kClassFlush |
                                                      kClassDoubleFlush | kClassRoundhouse;

        // Roles: first queen, first king, second queen, second king.
        std::array<int, 4> roles{};
        bool hand = false;
        int kingsInSequences = 0;
        int queensInSequences = 0;
        int kingsInMarriages = 0;
        int queensInMarriages = 0;
        frame::ChooseSlots(
            roles, kClassDoubleMarriage, conflict, [&](frame::Face card) { return CourtCard(card, suit); },
            [&](int role, frame::Face card) { return card.Is(suit, role % 2 == 0 ? kQueen : kKing); },
            [&](int role, int slot) {
                const bool isKing = role % 2 == 1;
                // A card in both a sequence and a marriage counts under the sequence alone, so it
                // is not deducted twice.
                if (AlreadyMelded(slot, kClassFlush)) {
                    ++(isKing ? kingsInSequences : queensInSequences);
                } else if (AlreadyMelded(slot, kClassMarriage)) {
                    ++(isKing ? kingsInMarriages : queensInMarriages);
                }
                hand = hand || WithinHand(slot, handEnd) || p.NoHandReq;
                return frame::Present(roles) == 4 && hand;
            });

        if (p.ScoreDifferences) {
            // A fixed amount for each single marriage, not read through MeldPointScore as the
            // points are.
            const int single = royal ? 40 : 20;
            const auto deduct = [&](int kings, int queens) {
                // Two kings and one queen take off one single marriage, two of each bring the
                // points to 0, and kings without a queen change nothing.
                if (kings > 0 && queens > 0) points = kings == 2 && queens == 2 ? 0 : points - single;
            };
            // The two calls add up: for trumps, one pair in a sequence and another in a marriage
            // cost 40 twice. Two pairs in sequences leave no card for the second call to count.
            deduct(kingsInSequences, queensInSequences);
            deduct(kingsInMarriages, queensInMarriages);
        }

        // Weighing order and record order.
        const std::array weighed{roles[1], roles[0], roles[3], roles[2]};
        const int present = frame::Present(roles);
        const bool made = present == 4 && hand && frame::ModeAllows(mode, roles);
        bool prospect = false;
        if (made) {
            // Both kings are recorded before both queens, whereas the weighing alternates them.
            frame::Record(type, kClassDoubleMarriage, points, std::array{roles[1], roles[3], roles[0], roles[2]});
        } else if (present >= 2 && frame::WeighsProspects(mode) && frame::StockAllows(4 - present)) {
            // Two or three cards lead here, and so can all four when none meets the hand
            // requirement.
            const int kingChance = ProbabilityCardInStock(kKing, suit);
            const int queenChance = ProbabilityCardInStock(kQueen, suit);
            const bool kept = frame::WeighProspect(weighed, points, std::array{kingChance, queenChance, kingChance, queenChance},
                                                   std::array{queenChance, kingChance, kingChance, queenChance});
            prospect = kept && mode == kProspectPass;
        }
        frame::MarkChecked(kClassDoubleMarriage, roles);
        if (made && points == 0) {
            // The result stays false, so the caller sees no meld, although the cards have been
            // marked as checked.
            frame::Withdraw();
        } else {
            result = made || prospect;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundDoubleMarriage", suit, trumpOrPlain, mode));
        result = false;
    }
    return result;
}

}  // namespace rvz
