// The dix, the rovavuzi and four of a kind.
#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/draw_chance.h"
#include "rules/meld_table.h"
#include "rules/recogniser_frame.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules/win_chance.h"

#include <array>

namespace rvz {

using frame::Pick;

// Looks through the hand part for the first usable trump dix and records it when `mode` is
// kAnyMeld or names its slot. Where the turn-up is a higher card, the exchange is carried out on
// the test hand too. The result is true only if a dix was recorded; with mode 4 and the first
// usable dix in slot 2, nothing is recorded.
bool FoundDix(int mode) {
    bool made = false;
    try {
        MeldSearchState& s = MeldSearch();
        if (s.ScenarioFull || s.DixSearchBlocked != 0) return false;
        const int dixValue = DixValue();
        // With the other dix turned up, a dix is looked for only at the end of the stock, unless
        // dixes must be melded anyway.
        if (ValueOf(s.TestTurnUpCard) == dixValue && StockCount() > 2 && !Prefs().DixMeld) return false;

        // Stays 0 when the hand part is empty, so the loop below does not run.
        int last = 0;
        for (int slot = TestHandEnd(); slot >= 1; --slot) {
            if (s.TestHand[slot] != kEmptySlot) {
                last = slot;
                break;
            }
        }
        for (int slot = 1; slot <= last; ++slot) {
            const int card = s.TestHand[slot];
            if (!CanCheck(slot, kDix) || card == kEmptySlot) continue;
            if (!IsTrump(card) || ValueOf(card) != dixValue) continue;
            // A dix scores once: one that was melded before (back in the hand part once the meld
            // area dissolved) is no meld any more, as the meld check says.
            if (AlreadyMelded(slot, kClassDix)) continue;
            // The first dix the search may use is the candidate, recorded or not.
            if (mode == kAnyMeld || mode == slot) {
                // An exchange needs a turn-up above the dix and none made so far, for which
                // DixExchangeTaken must still be 0. Otherwise the dix is recorded as a plain one
                // for the same points.
                const bool exchange = ValueOf(s.TestTurnUpCard) > dixValue && s.DixExchangeTaken == 0;
                frame::Record(exchange ? kExchangedDix : kDix, kClassDix, MeldPointScore(kDix), std::array{slot});
                // The exclusive-or flips the bit, so doing this twice for one slot would undo the
                // mark. The mark belongs to the slot and stays there when the exchange below puts
                // another card in it.
                s.CardCheckedMask[slot] ^= kClassDix;
                if (exchange) {
                    // The turn-up must be saved before the dix replaces it. Setting
                    // DixExchangeTaken to the card taken also bars a second exchange while it
                    // remains set.
                    const int taken = s.TestTurnUpCard;
                    s.TestTurnUpCard = card;
                    s.ExchangedDix = card;
                    s.TestHand[slot] = taken;
                    s.DixExchangeTaken = taken;
                }
                made = true;
            }
            break;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundDix", mode));
        made = false;
    }
    return made;
}

// Picks a queen and a jack with their possible second copies, makes sure one of the pair meets the
// hand requirement, then records the meld or weighs it as a prospect. A kept prospect still
// returns false; only a recorded meld returns true.
bool FoundRovavuzi(int mode) {
    bool made = false;
    try {
        MeldSearchState& s = MeldSearch();
        if (s.ScenarioFull) return false;
        constexpr int kConflict = kClassRovavuzi | kClassDoubleRovavuzi | kClassGrandBinokel;
        const int handEnd = TestHandEnd();
        const int jackSuit = PinJackSuit();
        const int queenSuit = PinQueenSuit();

        // Roles: queen, jack, then their second copies.
        std::array<int, 4> roles{};
        bool hand = false;
        frame::ChooseSlots(
            roles, kClassRovavuzi, kConflict,
            [&](frame::Face card) { return card.Is(queenSuit, kQueen) || card.Is(jackSuit, kJack); },
            [&](int role, frame::Face card) {
                // Even roles are queens and odd roles jacks, so role 3 is the second jack.
                return role % 2 == 0 ? card.value == kQueen && card.suit == queenSuit
                                     : card.value == kJack && card.suit == jackSuit;
            },
            [&](int role, int slot) {
                // Only the first copies count here, because they are the ones to be recorded; a
                // second copy counts only once it has been swapped in below.
                if (role < 2) hand = hand || frame::MeetsHand(slot, handEnd, true);
                return false;
            });
        Pick queen{roles[0], roles[2]};
        Pick jack{roles[1], roles[3]};

        // With both cards present but neither meeting the hand requirement, a second copy may take
        // the place of one. The jack is tried first, and if that succeeds the queen stays as it
        // is.
        if (jack.first && queen.first && !hand && !s.BlockerTest) {
            hand = frame::TrySecondCopy(jack, handEnd) || frame::TrySecondCopy(queen, handEnd);
        }
        const int points = MeldPointScore(kRovavuzi);
        // Must be built after the swap above, or it would hold the replaced slot.
        const std::array chosen{jack.first, queen.first};
        made = jack.first && queen.first && hand && frame::ModeAllows(mode, chosen);
        if (made) {
            frame::Record(kRovavuzi, kClassRovavuzi, points, chosen);
        } else if (frame::Present(chosen) >= 1 && frame::WeighsProspects(mode) &&
                   frame::StockAllows(2 - frame::Present(chosen))) {
            const int jackChance = ProbabilityCardInStock(kJack, jackSuit);
            const int queenChance = ProbabilityCardInStock(kQueen, queenSuit);
            float chance;
            // With one card missing, only the chance of drawing that card matters.
            if (!queen.first) {
                chance = static_cast<float>(queenChance);
            } else if (!jack.first) {
                chance = static_cast<float>(jackChance);
            } else {
                // Both cards are present, yet the hand requirement or the mode prevented the meld,
                // so a fresh copy of either card counts towards the chance.
                chance = frame::AnyCopyChance(std::array{queenChance, jackChance});
            }
            // A chance equal to the threshold is not enough.
            if (chance > s.ProspectThreshold) frame::Keep(chosen, points, chance);
        }
        // The chosen slots are marked whether the meld was recorded, kept as a prospect or
        // neither.
        frame::MarkChecked(kClassRovavuzi, chosen);
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundRovavuzi", mode));
        made = false;
    }
    return made;
}

// Tries four cards of one value, in different suits unless the game type lifts that rule. It
// follows the same course as FoundRovavuzi: choose slots, see to the hand requirement, then record
// or weigh a prospect. A value other than ace, king, queen or jack leaves `type` at 0.
bool FoundSet(int value, int mode) {
    bool made = false;
    try {
        MeldSearchState& s = MeldSearch();
        if (s.ScenarioFull) return false;
        int type = 0;
        switch (value) {
            case kAce: type = kFourAces; break;
            case kKing: type = kFourKings; break;
            case kQueen: type = kFourQueens; break;
            case kJack: type = kFourJacks; break;
            default: break;
        }
        // A side holding out for a roundhouse keeps its queens and kings, unless the four wins.
        if (s.RoundhouseProspect && (value == kQueen || value == kKing) && NotEnoughToWin(type) && !s.AnalysisOnly &&
            mode != kProspectPass) {
            // Leaves before slots are chosen or marked, so this refusal does not use up the cards
            // for the class.
            return false;
        }
        constexpr int kConflict = kClassFourOfAKind | kClassRoundhouse;
        const bool anySuits = Prefs().GameType == 1;
        const int handEnd = TestHandEnd();

        // Roles: the first card of clubs, diamonds, spades, hearts, then the second of each (in
        // bezique any four cards of the value fill them in turn).
        std::array<int, 8> roles{};
        bool hand = false;
        frame::ChooseSlots(
            roles, kClassFourOfAKind, kConflict, [&](frame::Face card) { return card.value == value; },
            [&](int role, frame::Face card) {
                // The suit repeats after four roles: roles 2 and 6 both give suit 3, as its first
                // and second card.
                const int suit = role % 4 + 1;
                if (card.value != value || (card.suit != suit && !anySuits)) return false;
                // A second copy is accepted only once the matching first role is filled, so this
                // relies on `roles` being filled while the choice runs.
                return role < 4 || roles[role - 4] != 0;
            },
            [&](int role, int slot) {
                if (role < 4) hand = hand || frame::MeetsHand(slot, handEnd, true);
                return false;
            });
        std::array<Pick, 4> picks{};
        // Pairs role i with role i + 4, so each pick holds the two candidates for the same place
        // in the meld.
        for (int i = 0; i < 4; ++i) picks[i] = {roles[i], roles[i + 4]};

        std::array<int, 4> chosen{};
        const auto collect = [&] {
            for (int i = 0; i < 4; ++i) chosen[i] = picks[i].first;
        };
        collect();
        if (frame::Present(chosen) == 4 && !hand && !s.BlockerTest) {
            // One card that meets the hand requirement is enough, so the search stops at the first
            // successful swap and leaves the other picks alone.
            for (Pick& pick : picks) {
                if (frame::TrySecondCopy(pick, handEnd)) {
                    hand = true;
                    break;
                }
            }
            // Reads the picks again, since a swap changes a pick but not the copy in `chosen`; the
            // meld would otherwise be recorded with the old slot.
            collect();
        }
        const int points = MeldPointScore(type);
        const int present = frame::Present(chosen);
        made = present == 4 && hand && frame::ModeAllows(mode, chosen);
        if (made) {
            frame::Record(type, kClassFourOfAKind, points, chosen);
            // A value without a four of a kind scores nothing: no meld.
            if (points == 0) {
                // Takes back the record just made. This branch has already been entered, so such a
                // value is not weighed as a prospect either.
                frame::Withdraw();
                made = false;
            }
        } else if (present >= 2 && frame::WeighsProspects(mode) && frame::StockAllows(4 - present)) {
            std::array<int, 4> chances{};
            // Suits run from 1 and the array from 0, so the chance for suit 3 goes to element 2,
            // in line with the order of `chosen`.
            for (int suit = 1; suit <= 4; ++suit) chances[suit - 1] = ProbabilityCardInStock(value, suit);
            frame::WeighProspect(chosen, points, chances, chances);
        }
        frame::MarkChecked(kClassFourOfAKind, chosen);
    } catch (...) {
        ReportCurrentError(Where("Melding:FoundSet", value, mode));
        made = false;
    }
    return made;
}

}  // namespace rvz
