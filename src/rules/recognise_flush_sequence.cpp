// The flush (ace, ten, king, queen and jack of trumps) and the sequence (the same of a plain
// suit), their doubles, and the scan for a free king and queen of trumps.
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

#include <algorithm>
#include <array>

namespace rvz {

namespace {

using frame::Pick;

// The five values in the order of the record and of the weighing.
constexpr std::array<int, 5> kValues{kTen, kJack, kQueen, kKing, kAce};
constexpr int kTenRole = 0;
constexpr int kQueenRole = 2;
constexpr int kKingRole = 3;

// One of the five cards of the suit's flush or sequence (every value from the jack up).
bool RunCard(frame::Face card, int suit) { return card.suit == suit && card.value >= kJack; }
static_assert(kJack < kQueen && kQueen < kKing && kKing < kTen && kTen < kAce);

bool SuitRefused(int suit, int trumpOrPlain) {
    const int trumps = Game().TrumpSuit;
    return (trumpOrPlain == 1 && suit != trumps) || (trumpOrPlain == 2 && suit == trumps);
}

std::array<int, 5> ValueChances(int suit) {
    std::array<int, 5> chances{};
    for (int i = 0; i < 5; ++i) chances[i] = ProbabilityCardInStock(kValues[i], suit);
    return chances;
}

}  // namespace

bool FoundFlushSeq(int suit, int trumpOrPlain, int mode) {
    bool made = false;
    try {
        MeldSearchState& s = MeldSearch();
        const PrefsState& p = Prefs();
        if (s.ScenarioFull || SuitRefused(suit, trumpOrPlain)) return false;
        const bool trumps = suit == Game().TrumpSuit;
        const int type = trumps ? kFlush : kSequence;
        if (!trumps && !p.CommonSequence) return false;
        const int handEnd = TestHandEnd();

        // Roles: the first copy of ten, jack, queen, king, ace, then the second copies.
        std::array<int, 10> roles{};
        bool hand = false;
        std::array<bool, 5> married{};
        frame::ChooseSlots(
            roles, kClassFlush, kClassFlush | kClassDoubleFlush, [&](frame::Face card) { return RunCard(card, suit); },
            [&](int role, frame::Face card) { return card.Is(suit, kValues[role % 5]); },
            [&](int role, int slot) {
                if (role < 5) {
                    hand = hand || frame::MeetsHand(slot, handEnd, false);
                    married[role] = AlreadyMelded(slot, kClassMarriage);
                }
                return false;
            });
        std::array<Pick, 5> picks{};
        for (int i = 0; i < 5; ++i) picks[i] = {roles[i], roles[i + 5]};

        int points = MeldPointScore(type);
        // Over the king and queen of a marriage already melded the flush scores the difference.
        int deduction = 0;
        if (p.ScoreDifferences && married[kQueenRole] && married[kKingRole]) {
            deduction = MeldPointScore(trumps ? kRoyalMarriage : kMarriage);
        }

        std::array<int, 5> chosen{};
        const auto collect = [&] {
            for (int i = 0; i < 5; ++i) chosen[i] = picks[i].first;
        };
        collect();
        // Other copies, jack, queen, king, ten, ace: one from the hand part when no card is, and
        // for the queen or else the king one that is not married.
        if (frame::Present(chosen) == 5 && !s.BlockerTest) {
            for (int role : {1, kQueenRole, kKingRole, kTenRole, 4}) {
                Pick& pick = picks[role];
                if (!pick.second) continue;
                const bool courtCard = role == kQueenRole || role == kKingRole;
                if (!hand && frame::TrySecondCopy(pick, handEnd)) {
                    hand = true;
                    if (courtCard) {
                        married[kQueenRole] = married[kKingRole] = false;
                        deduction = 0;
                    }
                }
                if (courtCard && deduction > 0 && married[role] && pick.first != pick.second &&
                    !AlreadyMelded(pick.second, kClassMarriage)) {
                    pick.first = pick.second;
                    deduction = 0;
                    hand = hand || WithinHand(pick.second, handEnd) || p.NoHandReq;
                }
            }
            collect();
        }
        points -= deduction;

        const int present = frame::Present(chosen);
        made = present == 5 && hand && frame::ModeAllows(mode, chosen);
        const GameState& g = Game();
        const bool stockAllows =
            frame::StockAllows(5 - present) || (g.DeckSize - g.StockPointer > 2 && present == 4);
        if (made) {
            frame::Record(type, kClassFlush, points, chosen);
        } else if (present >= 2 && frame::WeighsProspects(mode) && stockAllows) {
            const std::array<int, 5> chances = ValueChances(suit);
            frame::WeighProspect(chosen, points, chances, chances);
        }
        frame::MarkChecked(kClassFlush, chosen);
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundFlushSeq", suit, trumpOrPlain, mode));
        made = false;
    }
    return made;
}

bool FoundDoubleSequence(int suit, int trumpOrPlain, int mode) {
    bool made = false;
    try {
        MeldSearchState& s = MeldSearch();
        const PrefsState& p = Prefs();
        if (s.ScenarioFull || SuitRefused(suit, trumpOrPlain)) return false;
        const bool trumps = suit == Game().TrumpSuit;
        const int type = trumps ? kDoubleFlush : kDoubleSequence;
        if (!p.DoubleSequence || (!trumps && !p.CommonSequence)) return false;
        const int handEnd = TestHandEnd();
        const int conflict = p.LiberalReMelding ? kClassDoubleFlush : kClassFlush | kClassDoubleFlush;

        // Roles: the first copy of ten, jack, queen, king, ace, then the second copies; this is
        // also the weighing order.
        std::array<int, 10> roles{};
        std::array<int, 5> inSingles{};
        int queensMarried = 0;
        int kingsMarried = 0;
        bool hand = false;
        frame::ChooseSlots(
            roles, kClassDoubleFlush, conflict, [&](frame::Face card) { return RunCard(card, suit); },
            [&](int role, frame::Face card) { return card.Is(suit, kValues[role % 5]); },
            [&](int role, int slot) {
                const int v = role % 5;
                if (AlreadyMelded(slot, kClassFlush)) ++inSingles[v];
                if (AlreadyMelded(slot, kClassMarriage)) {
                    if (v == kQueenRole) ++queensMarried;
                    if (v == kKingRole) ++kingsMarried;
                }
                hand = hand || WithinHand(slot, handEnd) || p.NoHandReq;
                return frame::Present(roles) == 10 && hand;
            });

        int points = MeldPointScore(type);
        if (p.ScoreDifferences) {
            // One marriage deduction for each marriage completed among these cards.
            const int marriage = MeldPointScore(trumps ? kRoyalMarriage : kMarriage);
            if (queensMarried >= 1 && kingsMarried >= 1) points -= marriage;
            if (queensMarried == 2 && kingsMarried == 2) points -= marriage;
            // And one single meld for each flush or sequence completed among them: the points
            // planned are those that laying the meld scores.
            const int singles = *std::min_element(inSingles.begin(), inSingles.end());
            points -= singles * MeldPointScore(trumps ? kFlush : kSequence);
        }

        const int present = frame::Present(roles);
        made = present == 10 && hand && frame::ModeAllows(mode, roles);
        if (made) {
            frame::Record(type, kClassDoubleFlush, points,
                          std::array{roles[0], roles[5], roles[1], roles[6], roles[2], roles[7], roles[3], roles[8],
                                     roles[4], roles[9]});
        } else if (present >= 2 && frame::WeighsProspects(mode) && frame::StockAllows(10 - present)) {
            const std::array<int, 5> values = ValueChances(suit);
            std::array<int, 10> chances{};
            for (int role = 0; role < 10; ++role) chances[role] = values[role % 5];
            std::array<int, 10> squared{};
            for (int v = 0; v < 5; ++v) squared[2 * v] = squared[2 * v + 1] = values[v];
            frame::WeighProspect(roles, points, chances, squared);
        }
        frame::MarkChecked(kClassDoubleFlush, roles);
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundDoubleSequence", suit, trumpOrPlain, mode));
        made = false;
    }
    return made;
}

bool FoundRoyalScan() {
    try {
        const MeldSearchState& s = MeldSearch();
        const int trumps = Game().TrumpSuit;
        const int handEnd = TestHandEnd();
        constexpr int kTaken = kClassFlush | kClassMarriage | kClassRoundhouse;
        int queen = 0;
        int king = 0;
        bool hand = false;
        // The first king or queen of trumps in the hand part (below), looked up once: the hand
        // does not change during the scan. -1 not looked up yet, 0 none.
        int firstCourt = -1;
        bool firstCourtIsQueen = false;
        for (int slot = s.TestHandCount; slot >= 1; --slot) {
            const int card = s.TestHand[slot];
            if (s.CardMeldClassMask[slot] != kEmptyMask && !AlreadyChecked(slot, kClassMarriage) &&
                SuitOf(card) == trumps && !AlreadyMelded(slot, kTaken)) {
                bool chosen = false;
                if (ValueOf(card) == kQueen && queen == 0) {
                    queen = slot;
                    chosen = true;
                } else if (ValueOf(card) == kKing && king == 0) {
                    king = slot;
                    chosen = true;
                }
                if (chosen) hand = hand || WithinHand(slot, handEnd) || Prefs().NoHandReq;
            }
            if (queen && king) return hand;
            // Not both yet: the first king or queen of trumps in the hand part serves, whatever
            // melds it belongs to.
            if (firstCourt < 0) {
                firstCourt = 0;
                for (int h = 1; h <= handEnd; ++h) {
                    const int inHand = s.TestHand[h];
                    if (SuitOf(inHand) != trumps) continue;
                    const int value = ValueOf(inHand);
                    if (value == kQueen || value == kKing) {
                        firstCourt = h;
                        firstCourtIsQueen = value == kQueen;
                        break;
                    }
                }
            }
            if (firstCourt > 0) {
                (firstCourtIsQueen ? queen : king) = firstCourt;
                hand = true;
            }
        }
        return queen && king && hand;
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundRoyalScan"));
    }
    return false;
}

}  // namespace rvz
