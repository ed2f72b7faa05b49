// The roundhouse (the king and queen of every suit) and the grand binokel (the king and queen of
// the rovavuzi queen's suit with the rovavuzi jack). Laid over melds already on the table they
// score only the difference, and where they can choose between copies they prefer the copies
// that reduce the points less.
#include "core/error.h"
#include "model/cards.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/draw_chance.h"
#include "rules/meld_table.h"
#include "rules/recogniser_frame.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules/test_hand.h"

#include <array>
#include <numeric>

namespace rvz {

namespace {

using frame::Pick;

// The roundhouse's cards in their fixed order: the queens of clubs, diamonds, spades and hearts,
// then the kings.
constexpr int RoundhouseValue(int i) { return i < 4 ? kQueen : kKing; }
// i % 4 + 1 runs through suits 1 to 4 twice, so positions i and i + 4 are the queen and king of
// one suit: 6 gives suit 3 and a king, 2 the queen beside it. The marriage marks below are paired
// by that distance of 4.
constexpr int RoundhouseSuit(int i) { return i % 4 + 1; }

}  // namespace

// Picks up to two copies of each of the eight cards in one scan, works out what earlier melds take
// off the score, swaps copies if all eight lie outside the hand part, and then records the meld or
// weighs it as a prospect. A true answer means a recorded meld or, in the prospect pass, a
// roundhouse worth waiting for; only the latter leaves RoundhouseCardsMissing below 8.
bool FoundRoundhouse(int mode) {
    bool result = false;
    try {
        MeldSearchState& s = MeldSearch();
        const PrefsState& p = Prefs();
        if (s.ScenarioFull || !p.Roundhouse) return false;
        const int handEnd = TestHandEnd();
        // Without liberal remelding a card already in a marriage or a four of a kind is never
        // chosen, so the deductions below stay zero; they matter only when such cards may be used
        // again.
        const int conflict = p.LiberalReMelding
                                 ? kClassRoundhouse
                                 : kClassRoundhouse | kClassMarriage | kClassDoubleMarriage | kClassFourOfAKind;

        // Roles: the first copy of each card in the fixed order, then the second copies.
        std::array<int, 16> roles{};
        // Indexed like the roles, queens at 0 to 3 and kings at 4 to 7, and describes the copy
        // currently chosen, so a swap has to update it.
        std::array<bool, 8> married{};
        int inFour[2] = {0, 0};  // queens, kings already in a four of a kind
        bool hand = false;
        frame::ChooseSlots(
            roles, kClassRoundhouse, conflict,
            [&](frame::Face card) { return card.value == kQueen || card.value == kKing; },
            [&](int role, frame::Face card) { return card.Is(RoundhouseSuit(role % 8), RoundhouseValue(role % 8)); },
            [&](int role, int slot) {
                // Only first copies count here, since second copies are mere alternatives until a
                // swap. The answer is false throughout, so the scan runs to slot 1 and can still
                // find them.
                if (role < 8) {
                    married[role] = AlreadyMelded(slot, kClassMarriage);
                    if (AlreadyMelded(slot, kClassFourOfAKind)) ++inFour[role / 4];
                    hand = hand || WithinHand(slot, handEnd) || p.NoHandReq;
                }
                return false;
            });
        std::array<Pick, 8> picks{};
        for (int i = 0; i < 8; ++i) picks[i] = {roles[i], roles[i + 8]};

        // Deductions for the marriages and the fours of a kind these cards already scored.
        const int trumps = Game().TrumpSuit;
        std::array<int, 4> marriageDeduction{};
        int fourDeduction[2] = {0, 0};
        const int fourPoints[2] = {MeldPointScore(kFourQueens), MeldPointScore(kFourKings)};
        if (p.ScoreDifferences) {
            for (int suit = 1; suit <= 4; ++suit) {
                // The marriage is deducted only if both its cards are among those chosen;
                // replacing either one frees the whole amount.
                if (married[suit - 1] && married[suit + 3]) {
                    marriageDeduction[suit - 1] = MeldPointScore(suit == trumps ? kRoyalMarriage : kMarriage);
                }
            }
            // A four of a kind is deducted only when all four chosen cards of the rank carry its
            // mark: with three marked queens and one fresh one nothing comes off.
            for (int rank = 0; rank < 2; ++rank) fourDeduction[rank] = inFour[rank] > 3 ? fourPoints[rank] : 0;
        }

        std::array<int, 8> chosen{};
        const auto collect = [&] {
            for (int i = 0; i < 8; ++i) chosen[i] = picks[i].first;
        };
        collect();
        // With NoHandReq the first card found already sets hand, so this swapping runs only where
        // a hand card is required and none was chosen.
        if (frame::Present(chosen) == 8 && !hand) {
            for (int i = 0; i < 8; ++i) {
                Pick& pick = picks[i];
                if (!pick.second) continue;
                const int suit = RoundhouseSuit(i);
                const int rank = i / 4;
                // Both marks go together, because a marriage with one card replaced no longer
                // counts against this meld.
                const auto unmarry = [&] {
                    married[suit - 1] = married[suit + 3] = false;
                    marriageDeduction[suit - 1] = 0;
                };
                // The count falls by one for each card replaced; from 4 to 3 the deduction for
                // that rank disappears, and further replacements change nothing.
                const auto leaveFour = [&] {
                    if (--inFour[rank] <= 3) fourDeduction[rank] = 0;
                };
                const auto take = [&] {
                    hand = hand || WithinHand(pick.second, handEnd) || p.NoHandReq;
                    pick.first = pick.second;
                };
                // These marks are read before a swap, as pick.first is overwritten by it and the
                // old copy's melds could no longer be told.
                const bool firstInFour = AlreadyMelded(pick.first, kClassFourOfAKind);
                const bool secondInFour = AlreadyMelded(pick.second, kClassFourOfAKind);
                const bool secondMarried = AlreadyMelded(pick.second, kClassMarriage);
                // A copy from the hand part.
                if (!hand && !WithinHand(pick.first, handEnd) && WithinHand(pick.second, handEnd)) {
                    // The hand copy is taken whatever it does to the deductions, for without a
                    // hand card there is no meld. The old copy's marks are then dropped, and hand
                    // being set keeps later cards from being swapped for this reason.
                    if (married[i]) unmarry();
                    if (firstInFour) leaveFour();
                    pick.first = pick.second;
                    hand = true;
                    continue;
                }
                if (pick.first == pick.second) continue;
                // A copy outside the marriage scored before.
                const int marriageTotal = std::accumulate(marriageDeduction.begin(), marriageDeduction.end(), 0);
                if (marriageTotal > 0 && married[i] && !secondMarried) {
                    unmarry();
                    // Leaving the marriage may also break up the four of a kind, but only if the
                    // new copy is not itself in one.
                    if (firstInFour && !secondInFour) leaveFour();
                    take();
                    continue;
                }
                // A copy outside the four of a kind scored before.
                if (fourDeduction[rank] > 0 && inFour[rank] > 0 && firstInFour && !secondInFour) {
                    leaveFour();
                    if (married[i] && !secondMarried) unmarry();
                    take();
                }
            }
            // The swaps changed picks only; without this refresh the old slots would be recorded
            // and locked.
            collect();
        }
        // For example, if the roundhouse scored 240, a marriage 20 and four queens 60, a layout
        // reusing two marriages and the queens would net 240 - 40 - 60 = 140.
        const int net = MeldPointScore(kRoundhouse) -
                        std::accumulate(marriageDeduction.begin(), marriageDeduction.end(), 0) - fourDeduction[0] -
                        fourDeduction[1];

        const int present = frame::Present(chosen);
        const bool made = present == 8 && hand && frame::ModeAllows(mode, chosen);
        bool worthHolding = false;
        if (made) {
            frame::Record(kRoundhouse, kClassRoundhouse, net, chosen);
        } else if (present >= 2 && !s.StatusMeldSearch && frame::WeighsProspects(mode) &&
                   frame::StockAllows(8 - present)) {
            std::array<int, 8> chances{};
            // The chances follow the order of chosen, because WeighProspect matches them to the
            // slots by index.
            for (int i = 0; i < 8; ++i) chances[i] = ProbabilityCardInStock(RoundhouseValue(i), RoundhouseSuit(i));
            const bool kept = frame::WeighProspect(chosen, net, chances, chances);
            // Holding out needs at least four of the eight cards and a chance above the threshold.
            // In an analysis outside the prospect pass the keep values are still credited, but the
            // answer stays false.
            worthHolding = kept && mode == kProspectPass && present > 3;
        }
        // The scan passed over slots already tried for this class, so the flip in MarkChecked sets
        // the bit, and the next call looks at other copies.
        frame::MarkChecked(kClassRoundhouse, chosen);
        s.RoundhouseCardsMissing = 8;
        // A meld whose deductions eat up its whole score is taken back out of the plan, and result
        // keeps its false.
        if (made && net == 0) {
            frame::Withdraw();
        } else if (worthHolding) {
            s.RoundhouseCardsMissing = 8 - present;
            result = true;
        } else {
            result = made;
        }
    } catch (...) {
        // A full plan raised by Record ends here too. ScenarioFull is set by then, so later calls
        // return at their first test.
        ReportCurrentError(Where("Melding:FoundRoundhouse", mode));
        result = false;
    }
    return result;
}

// Works like the roundhouse on three cards, but its queen can belong to two earlier melds at once,
// a marriage with the king and a rovavuzi with the jack. Each swap therefore has to settle both
// deductions. Prospects are only credited to the keep values; the answer is true solely for a meld
// that stays in the plan.
bool FoundGrandBinokel(int mode) {
    bool made = false;
    try {
        MeldSearchState& s = MeldSearch();
        const PrefsState& p = Prefs();
        if (s.ScenarioFull || !p.GrandBinokel) return false;
        const int handEnd = TestHandEnd();
        const int queenSuit = PinQueenSuit();
        const int jackSuit = PinJackSuit();
        // Marriage cards may be reused under either rule, so a marriage deduction can arise even
        // without liberal remelding, while one for the rovavuzi needs it.
        const int conflict =
            p.LiberalReMelding ? kClassGrandBinokel : kClassGrandBinokel | kClassRovavuzi | kClassDoubleRovavuzi;

        // Roles: the first king, queen and jack, then the second jack, queen and king.
        constexpr std::array<int, 6> kRoleCard{0, 1, 2, 2, 1, 0};  // 0 king, 1 queen, 2 jack
        std::array<int, 6> roles{};
        bool hand = false;
        frame::ChooseSlots(
            roles, kClassGrandBinokel, conflict,
            [&](frame::Face card) {
                return card.Is(queenSuit, kKing) || card.Is(queenSuit, kQueen) || card.Is(jackSuit, kJack);
            },
            [&](int role, frame::Face card) {
                switch (kRoleCard[role]) {
                    case 0: return card.Is(queenSuit, kKing);
                    case 1: return card.Is(queenSuit, kQueen);
                    default: return card.Is(jackSuit, kJack);
                }
            },
            [&](int role, int slot) {
                // During the blocker trial a first copy that is already in some meld does not
                // satisfy the hand condition, even if it lies in the hand part.
                if (role < 3) hand = hand || frame::MeetsHand(slot, handEnd, true);
                return false;
            });
        // The second copies stand in mirrored order, so the two roles of one card add up to 5.
        Pick king{roles[0], roles[5]};
        Pick queen{roles[1], roles[4]};
        Pick jack{roles[2], roles[3]};
        bool kingMarried = king.first && AlreadyMelded(king.first, kClassMarriage);
        bool queenMarried = queen.first && AlreadyMelded(queen.first, kClassMarriage);
        bool queenInRovavuzi = queen.first && AlreadyMelded(queen.first, kClassRovavuzi);
        bool jackInRovavuzi = jack.first && AlreadyMelded(jack.first, kClassRovavuzi);

        // Deductions for the rovavuzi and the marriage these cards already scored.
        const int rovavuziPoints = MeldPointScore(kRovavuzi);
        const int marriagePoints = MeldPointScore(queenSuit == Game().TrumpSuit ? kRoyalMarriage : kMarriage);
        int rovavuziDeduction = 0;
        int marriageDeduction = 0;
        if (p.ScoreDifferences) {
            if (jackInRovavuzi && queenInRovavuzi) rovavuziDeduction = rovavuziPoints;
            if (queenMarried && kingMarried) marriageDeduction = marriagePoints;
        }

        // Other copies, jack, queen, king: one from the hand part when no card is, or one that
        // reduces the points less.
        if (king.first && queen.first && jack.first && !s.BlockerTest) {
            const auto handCopy = [&](Pick& pick) {
                if (hand || !frame::TrySecondCopy(pick, handEnd)) return false;
                hand = true;
                return true;
            };
            const auto take = [&](Pick& pick) {
                pick.first = pick.second;
                hand = hand || WithinHand(pick.first, handEnd) || p.NoHandReq;
            };
            // After a hand swap first and second are the same slot, which the inequality catches,
            // so no card is swapped twice.
            const auto betterCopy = [&](const Pick& pick, int deduction, bool mark, int classBit) {
                return pick.second && pick.second != pick.first && deduction > 0 && mark &&
                       !AlreadyMelded(pick.second, classBit);
            };
            if (jack.second) {
                if (handCopy(jack)) {
                    // Without its jack the earlier rovavuzi no longer counts. Since the jack goes
                    // first, the queen need not be swapped for that deduction afterwards.
                    jackInRovavuzi = queenInRovavuzi = false;
                    rovavuziDeduction = 0;
                }
                if (betterCopy(jack, rovavuziDeduction, jackInRovavuzi, kClassRovavuzi)) {
                    take(jack);
                    jackInRovavuzi = queenInRovavuzi = false;
                    rovavuziDeduction = 0;
                }
            }
            if (queen.second) {
                if (handCopy(queen)) {
                    // The queen links both earlier melds, so replacing her clears both deductions
                    // at once.
                    queenMarried = kingMarried = queenInRovavuzi = false;
                    rovavuziDeduction = marriageDeduction = 0;
                }
                if (betterCopy(queen, marriageDeduction, queenMarried, kClassMarriage)) {
                    take(queen);
                    queenMarried = kingMarried = false;
                    marriageDeduction = 0;
                    // The new queen avoids the marriage but may lie in a rovavuzi herself; only if
                    // she does not is that deduction dropped as well.
                    if (!AlreadyMelded(queen.first, kClassRovavuzi)) {
                        queenInRovavuzi = false;
                        rovavuziDeduction = 0;
                    }
                }
                if (betterCopy(queen, rovavuziDeduction, queenInRovavuzi, kClassRovavuzi)) {
                    take(queen);
                    rovavuziDeduction = 0;
                    if (!AlreadyMelded(queen.first, kClassMarriage)) {
                        queenMarried = kingMarried = false;
                        marriageDeduction = 0;
                    }
                }
            }
            if (king.second) {
                if (handCopy(king)) {
                    kingMarried = false;
                    marriageDeduction = 0;
                }
                if (betterCopy(king, marriageDeduction, kingMarried, kClassMarriage)) {
                    take(king);
                    marriageDeduction = 0;
                }
            }
        }
        // If the meld scored 80, a rovavuzi 40 and a marriage 20, reusing both would net 80 - 40 -
        // 20 = 20.
        const int net = MeldPointScore(kGrandBinokel) - rovavuziDeduction - marriageDeduction;

        const std::array chosen{king.first, queen.first, jack.first};
        const int present = frame::Present(chosen);
        made = present == 3 && hand && frame::ModeAllows(mode, chosen);
        if (made) {
            // The record takes king, jack, queen, an order of its own that differs from chosen.
            frame::Record(kGrandBinokel, kClassGrandBinokel, net, std::array{king.first, jack.first, queen.first});
        } else if (present >= 1 && frame::WeighsProspects(mode) && frame::StockAllows(3 - present)) {
            // Slots and chances are both listed jack, queen, king; changing one order alone would
            // apply a chance to the wrong card.
            const std::array weighed{jack.first, queen.first, king.first};
            const std::array chances{ProbabilityCardInStock(kJack, jackSuit), ProbabilityCardInStock(kQueen, queenSuit),
                                     ProbabilityCardInStock(kKing, queenSuit)};
            frame::WeighProspect(weighed, net, chances, chances);
        }
        frame::MarkChecked(kClassGrandBinokel, chosen);
        if (made && net == 0) {
            frame::Withdraw();
            made = false;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundGrandBinokel", mode));
        made = false;
    }
    return made;
}

}  // namespace rvz
