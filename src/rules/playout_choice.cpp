#include "rules/playout_choice.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/lookahead.h"
#include "rules/play_helpers.h"
#include "rules/search_state.h"

#include <algorithm>
#include <functional>

namespace rvz {

namespace {

inline constexpr int kNone = kEmptySlot;

int Trumps() { return Game().TrumpSuit; }


int CardAt(int slot) { return MeldSearch().TestHand[slot]; }

// The occupied test-hand slots that pass `test`, in slot order.
template <class Test>
void ForEachCard(Test test) {
    const MeldSearchState& s = MeldSearch();
    for (int slot = 1; slot <= s.TestHandCount; ++slot) {
        if (s.TestHand[slot] != kEmptySlot) test(slot, s.TestHand[slot]);
    }
}

// The lowest card among those that pass `test`: from skill 2 the first of the lowest value, below
// that simply the first one. kNone when no card passes.
int LowestCard(const std::function<bool(int)>& test) {
    const bool plainFirst = MeldSearch().SkillInEffect < 2;
    int chosen = kNone;
    ForEachCard([&](int slot, int card) {
        if (!test(card)) return;
        if (chosen == kNone || (!plainFirst && ValueOf(card) < ValueOf(CardAt(chosen)))) chosen = slot;
    });
    return chosen;
}

// The card of the highest value among those that pass `test` (the first among equals).
int HighestCard(const std::function<bool(int, int)>& test) {
    int chosen = kNone;
    ForEachCard([&](int slot, int card) {
        if (test(slot, card) && (chosen == kNone || ValueOf(card) > ValueOf(CardAt(chosen)))) chosen = slot;
    });
    return chosen;
}

// The first occupied slot.
int FirstCard() {
    int chosen = kNone;
    ForEachCard([&](int slot, int) {
        if (chosen == kNone) chosen = slot;
    });
    return chosen;
}

// Counts a card of the other side (or the led card, which has no position) into the profiles.
void CountOtherCard(int card, int pos) {
    MeldSearchState& s = MeldSearch();
    const int suit = SuitOf(card);
    const int value = ValueOf(card);
    ++s.OtherSideSuitCount[suit];
    if (value > s.OtherHighValue[suit]) {
        s.OtherHighValue[suit] = value;
        if (pos > 0) s.OtherHighPos[suit] = pos;
    }
    if (pos > 0 && (value < s.OtherLowValue[suit] || s.OtherLowValue[suit] == 0)) {
        s.OtherLowValue[suit] = value;
        s.OtherLowPos[suit] = pos;
    }
    if (value >= s.SuitHighValue[suit]) ++s.OtherTopCount[suit];
}

// Leading at skills 2 and 3: the highest card whatever its suit; a card after the first is a
// lead to win.
int LeadHighest() {
    MeldSearchState& s = MeldSearch();
    const int first = FirstCard();
    int chosen = first;
    ForEachCard([&](int slot, int card) {
        if (BetterCard(card, CardAt(chosen), 3)) chosen = slot;
    });
    if (chosen != first) s.PlayIntent = kIntentLeadToWin;
    return chosen;
}

// Following by the general rules: take the trick with the cheapest card of the led suit (the
// highest when the suit runs), else throw the lowest of the suit, else trump low, else at the top
// skill throw a card of a suit the other side cannot lead back.
int GeneralFollow() {
    MeldSearchState& s = MeldSearch();
    const GameState& g = Game();
    const int led = g.PlayedCards[g.PlayedCount];
    const int ledSuit = SuitOf(led);
    const int skill = s.SkillInEffect;

    const auto ofLedSuit = [ledSuit](int card) { return SuitOf(card) == ledSuit; };
    const int winner = LowestCard([&](int card) { return ofLedSuit(card) && ValueOf(card) > ValueOf(led); });
    if (winner != kNone) {
        s.PlayIntent = kIntentTake;
        return skill >= 4 && s.SuitRunnable[ledSuit] ? s.SuitHighSlot[ledSuit] : winner;
    }
    if (const int lowest = LowestCard(ofLedSuit); lowest != kNone) {
        s.PlayIntent = kIntentGiveAway;
        return lowest;
    }
    if (ledSuit != Trumps()) {
        if (int trump = LowestCard(IsTrump); trump != kNone) {
            s.PlayIntent = kIntentTake;
            // Holding only trumps, with both copies of the next value up, one of those goes.
            int total = 0;
            for (int suit = 1; suit <= 4; ++suit) total += s.SuitCardCount[suit];
            if (skill >= 3 && s.SuitCardCount[Trumps()] == total) {
                const int next = ValueOf(CardAt(trump)) + 1;
                int count = 0;
                int later = kNone;
                ForEachCard([&](int slot, int card) {
                    if (ValueOf(card) == next) {
                        ++count;
                        later = slot;
                    }
                });
                if (count == 2) trump = later;
            }
            return trump;
        }
    }
    if (skill == 5 && s.SuitCardCount[Trumps()] < s.OtherSideSuitCount[Trumps()]) {
        int chosen = kNone;
        ForEachCard([&](int slot, int card) {
            if (IsTrump(card) || s.OtherSideSuitCount[SuitOf(card)] != 0 || WouldBlank(card)) return;
            if (chosen == kNone || ValueOf(card) < ValueOf(CardAt(chosen))) chosen = slot;
        });
        if (chosen != kNone) return chosen;
    }
    return kNone;
}

// The card when no rule chose one: the first card that leaves no top card alone, then from skill
// 2 any later plain card of lower value.
int FallbackCard() {
    MeldSearchState& s = MeldSearch();
    int chosen = kNone;
    ForEachCard([&](int slot, int card) {
        if (WouldBlank(card)) return;
        if (chosen == kNone) {
            chosen = slot;
        } else if (s.SkillInEffect >= 2 && !IsTrump(card) && ValueOf(card) < ValueOf(CardAt(chosen))) {
            chosen = slot;
        }
    });
    s.PlayIntent = kIntentGiveAway;
    return chosen;
}

// The lead rules of skills 4 and 5, in order; each answers a slot or kNone.
int BestLeadRules() {
    MeldSearchState& s = MeldSearch();
    const int t = Trumps();
    const auto own = [&s](int suit) { return s.SuitCardCount[suit]; };
    const auto other = [&s](int suit) { return s.OtherSideSuitCount[suit]; };
    const auto lead = [&s](int slot, int intent) {
        s.PlayIntent = intent;
        return slot;
    };

    // 1. A single card as high as the other side's best of the suit.
    for (int suit = 1; suit <= 4; ++suit) {
        if (own(suit) == 1 && s.SuitHighValue[suit] == s.OtherHighValue[suit] && other(suit) > 0) {
            return lead(s.SuitHighSlot[suit], kIntentTake);
        }
    }
    // 2. Enough top trumps to draw the other side's.
    if (other(t) > 0 && own(t) > 0 && s.SuitWinnerCount[t] >= other(t)) return lead(s.SuitHighSlot[t], kIntentTake);
    // 3. A plain suit the side can run, or whose every card wins.
    for (int suit = 1; suit <= 4; ++suit) {
        if (suit == t || own(suit) == 0 || other(suit) == 0) continue;
        if (s.SuitWinnerCount[suit] >= other(suit) || s.SuitWinnerCount[suit] == own(suit)) {
            return lead(s.SuitHighSlot[suit], kIntentTake);
        }
    }
    // 4. A winner of a plain suit in which the other side holds one card.
    {
        int chosen = kNone;
        for (int suit = 1; suit <= 4; ++suit) {
            if (suit == t || other(suit) != 1 || own(suit) < 2) continue;
            ForEachCard([&](int slot, int card) {
                if (SuitOf(card) != suit || ValueOf(card) <= s.OtherHighValue[suit]) return;
                if (chosen == kNone || ValueOf(card) > ValueOf(CardAt(chosen))) chosen = slot;
            });
        }
        if (chosen != kNone) return lead(chosen, kIntentTake);
    }
    // 5. A long hand against trumps: get rid of a singleton.
    {
        int held = 0;
        for (int suit = 1; suit <= 4; ++suit) held += s.TestSuitCount[suit];
        if (other(t) > 0 && held > 8) {
            for (int suit = 1; suit <= 4; ++suit) {
                if (suit != t && s.TestSuitCount[suit] == 1) {
                    const int slot = HighestCard([suit](int, int card) { return SuitOf(card) == suit; });
                    if (slot != kNone) return lead(slot, kIntentGiveAway);
                }
            }
        }
    }
    // 6, 7. A winner that collects most points with the other side's lowest card of the suit.
    const auto mostPoints = [&](bool trumpsOnly) {
        int chosen = kNone;
        int best = 0;
        for (int suit = 1; suit <= 4; ++suit) {
            if ((suit == t) != trumpsOnly || s.SuitWinnerCount[suit] < 2 || other(suit) < 2) continue;
            const int theirLowest = ScoreValueOf(s.OtherSideCards[s.OtherLowPos[suit]]);
            ForEachCard([&](int slot, int card) {
                if (SuitOf(card) != suit || ValueOf(card) < s.OtherHighValue[suit]) return;
                const int points = ScoreValueOf(card) + theirLowest;
                if (chosen == kNone || points > best) {
                    chosen = slot;
                    best = points;
                }
            });
        }
        return chosen;
    };
    if (const int slot = mostPoints(false); slot != kNone) return lead(slot, kIntentTake);
    if (const int slot = mostPoints(true); slot != kNone) return lead(slot, kIntentTake);
    // 8 - 10. The other side has no trumps left.
    if (other(t) == 0) {
        for (int suit = 1; suit <= 4; ++suit) {
            if (suit != t && own(suit) > 0 && other(suit) == 0) return lead(s.SuitHighSlot[suit], kIntentTake);
        }
        for (int suit = 1; suit <= 4; ++suit) {
            if (suit != t && own(suit) > 0 && other(suit) == 1 && s.SuitWinnerCount[suit] > 0) {
                return lead(s.SuitHighSlot[suit], kIntentTake);
            }
        }
        if (own(t) > 0) return lead(s.SuitLowSlot[t], kIntentTake);
    }
    // 11. The other side's one trump is its best: draw it with a low trump.
    if (other(t) == 1 && s.OtherTopCount[t] == 1 && own(t) > 1) return lead(s.SuitLowSlot[t], kIntentGiveAway);
    // 12. More trumps than the other side, whose top trump is out of reach: lead a trump that
    // still beats its second best.
    if (s.OtherTopCount[t] == 1 && other(t) > 1 && own(t) > other(t)) {
        int secondValue = 0;
        for (int pos = 1; pos <= s.OtherSideCardCount; ++pos) {
            const int card = s.OtherSideCards[pos];
            if (pos != s.OtherHighPos[t] && card != kEmptySlot && IsTrump(card) && ValueOf(card) > secondValue) {
                secondValue = ValueOf(card);
            }
        }
        if (secondValue > 0) {
            int chosen = kNone;
            ForEachCard([&](int slot, int card) {
                if (slot == s.SuitHighSlot[t] || !IsTrump(card) || ValueOf(card) < secondValue) return;
                if (chosen == kNone || ValueOf(card) < ValueOf(CardAt(chosen))) chosen = slot;
            });
            if (chosen != kNone) return lead(chosen, kIntentGiveAway);
        }
    }
    // 13. The lead comes back whatever the other side leads: throw the lowest low card.
    if (Phase2ComeBackCovered()) {
        int suitChosen = 0;
        for (int suit = 1; suit <= 4; ++suit) {
            if (suit == t || own(suit) == 0 || s.SuitLowValue[suit] >= kTen) continue;
            if (suitChosen == 0 || s.SuitLowValue[suit] < s.SuitLowValue[suitChosen]) suitChosen = suit;
        }
        if (suitChosen != 0) return lead(s.SuitLowSlot[suitChosen], kIntentGiveAway);
    }
    // 14. A low card of a suit the other side cannot follow, which it must trump.
    if (other(t) > 0) {
        for (int suit = 1; suit <= 4; ++suit) {
            if (suit != t && other(suit) == 0 && own(suit) > 0 && s.SuitLowValue[suit] < kTen) {
                return lead(s.SuitLowSlot[suit], kIntentGiveAway);
            }
        }
    }
    // 15. The other side holds more trumps: the lowest card of a suit it cannot follow.
    if (other(t) > own(t)) {
        int suitChosen = 0;
        for (int suit = 1; suit <= 4; ++suit) {
            if (suit == t || other(suit) != 0 || own(suit) == 0) continue;
            if (suitChosen == 0 || s.SuitLowValue[suit] < s.SuitLowValue[suitChosen]) suitChosen = suit;
        }
        if (suitChosen != 0) return lead(s.SuitLowSlot[suitChosen], kIntentGiveAway);
    }
    // 16. Under one sure winner, the third card of a long suit that only the other side's top
    // cards beat.
    for (int suit = 1; suit <= 4; ++suit) {
        if (s.SuitWinnerCount[suit] != 1 || own(suit) < 3 || other(suit) < 3) continue;
        const int second =
            HighestCard([&](int slot, int card) { return SuitOf(card) == suit && slot != s.SuitHighSlot[suit]; });
        const int third = HighestCard([&](int slot, int card) {
            return SuitOf(card) == suit && slot != s.SuitHighSlot[suit] && slot != second;
        });
        if (second == kNone || third == kNone) continue;
        bool beaten = false;
        for (int pos = 1; pos <= s.OtherSideCardCount; ++pos) {
            const int card = s.OtherSideCards[pos];
            if (card == kEmptySlot || SuitOf(card) != suit || ValueOf(card) == s.OtherHighValue[suit]) continue;
            if (ValueOf(card) > ValueOf(CardAt(second)) || ValueOf(card) > ValueOf(CardAt(third))) beaten = true;
        }
        if (!beaten) return third;
    }
    // 17. A doubleton headed by a ten or ace against the other side's single top card.
    for (int suit = 1; suit <= 4; ++suit) {
        if (other(suit) >= 2 && own(suit) == 2 && s.OtherTopCount[suit] == 1 && s.SuitWinnerCount[suit] == 1 &&
            s.SuitHighValue[suit] >= kTen) {
            return lead(s.SuitHighSlot[suit], kIntentTake);
        }
    }
    return kNone;
}

}  // namespace

void Phase2SetHandProfiles(bool leading) {
    try {
        MeldSearchState& s = MeldSearch();
        const GameState& g = Game();
        for (int suit = 1; suit <= 4; ++suit) {
            for (SuitValues* v : {&s.SuitCardCount, &s.SuitHighValue, &s.SuitHighSlot, &s.SuitLowValue, &s.SuitLowSlot,
                                  &s.OtherSideSuitCount, &s.OtherHighValue, &s.OtherHighPos, &s.OtherLowValue,
                                  &s.OtherLowPos, &s.OtherTopCount, &s.SuitWinnerCount, &s.SuitOverTop}) {
                (*v)[suit] = 0;
            }
            s.SuitRunnable[suit] = false;
        }
        ForEachCard(AddToSuitProfile);
        for (int pos = 1; pos <= s.OtherSideCardCount; ++pos) {
            if (s.OtherSideCards[pos] != kEmptySlot) CountOtherCard(s.OtherSideCards[pos], pos);
        }
        // Cards still in the stock might be the other side's (none in the play-out).
        for (int pos = std::max(g.StockPointer, 1); pos <= g.DeckSize; ++pos) CountOtherCard(g.Deck[pos], pos);
        if (!leading) CountOtherCard(g.PlayedCards[g.PlayedCount], 0);
        ForEachCard([&](int, int card) {
            const int suit = SuitOf(card);
            const int value = ValueOf(card);
            // Equal cards go to the leader.
            if (leading ? value >= s.OtherHighValue[suit] : value > s.OtherHighValue[suit]) ++s.SuitWinnerCount[suit];
            if (value > s.OtherHighValue[suit]) s.SuitOverTop[suit] = s.SuitWinnerCount[suit] + 1;
        });
        for (int suit = 1; suit <= 4; ++suit) {
            s.SuitRunnable[suit] = s.SuitWinnerCount[suit] > s.OtherSideSuitCount[suit] && s.OtherSideSuitCount[suit] > 0;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase2SetHandProfiles", leading));
    }
}

int Phase2SelectPlayCard() {
    int card = 0;
    try {
        MeldSearchState& s = MeldSearch();
        const GameState& g = Game();
        const int skill = s.SkillInEffect;
        const int inPlay = g.OpponentHandCount + g.PlayerHandCount;
        if ((inPlay == 3 || inPlay == 4) && skill >= 4) {
            card = Phase2ForcePenultimateTurn();
            s.PlayIntent = kIntentLeadToWin;
            return card;
        }
        s.PlayIntent = kIntentGiveAway;
        int slot = kNone;
        if (g.PlayedCount % 2 == 0) {
            s.PlayIntent = kIntentTake;
            switch (skill) {
                case 4:
                case 5:
                    Phase2SetHandProfiles(true);
                    slot = Phase2BestLead();
                    break;
                case 0:
                    s.PlayIntent = kIntentLeadToWin;
                    slot = RandomCard();
                    break;
                case 1: slot = FirstCard(); break;
                default: slot = LeadHighest(); break;
            }
        } else {
            Phase2SetHandProfiles(false);
            if (skill == 5) slot = Phase2BestFollow();
            if (slot == kNone) slot = GeneralFollow();
        }
        if (slot == kNone || slot == 0) slot = FallbackCard();
        if (slot != kNone) card = s.TestHand[slot];
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase2SelectPlayCard"));
    }
    return card;
}

int Phase2BestFollow() {
    try {
        const MeldSearchState& s = MeldSearch();
        const GameState& g = Game();
        const int led = g.PlayedCards[g.PlayedCount];
        const int ledSuit = SuitOf(led);
        if (s.SuitCardCount[ledSuit] > 0) {
            if (s.SuitHighValue[ledSuit] > ValueOf(led) && s.SuitWinnerCount[ledSuit] >= s.OtherSideSuitCount[ledSuit]) {
                return s.SuitHighSlot[ledSuit];
            }
            int chosen = kNone;
            ForEachCard([&](int slot, int card) {
                if (SuitOf(card) != ledSuit || ValueOf(card) <= ValueOf(led)) return;
                if (chosen == kNone || ValueOf(card) < ValueOf(CardAt(chosen))) chosen = slot;
            });
            return chosen != kNone ? chosen : s.SuitLowSlot[ledSuit];
        }
        const PrefsState& p = Prefs();
        if (ledSuit != Trumps() && s.SuitCardCount[Trumps()] > 0 && p.MustOverPlay && !p.NeedNotTrump) {
            return s.SuitLowSlot[Trumps()];
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase2BestFollow"));
    }
    return kNone;
}

int Phase2BestLead() {
    try {
        return BestLeadRules();
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase2BestLead"));
    }
    return kNone;
}

bool Phase2ComeBackCovered() {
    try {
        const MeldSearchState& s = MeldSearch();
        const int t = Trumps();
        for (int suit = 1; suit <= 4; ++suit) {
            const bool covered = s.OtherSideSuitCount[suit] == 0 || s.SuitOverTop[suit] != 0 ||
                                 (suit != t && s.SuitCardCount[suit] == 0 && s.SuitCardCount[t] > 0);
            if (!covered) return false;
        }
        return true;
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase2ComeBackCovered"));
    }
    return false;
}

bool WouldBlank(int card) {
    try {
        const MeldSearchState& s = MeldSearch();
        if (s.SkillInEffect < 4) return false;
        const int suit = SuitOf(card);
        return s.SuitCardCount[suit] == 2 && s.OtherSideSuitCount[suit] >= 1 &&
               s.OtherHighValue[suit] == s.SuitHighValue[suit] && s.SuitWinnerCount[suit] == 1 &&
               ValueOf(card) != s.SuitHighValue[suit];
    } catch (...) {
        ReportCurrentError(Where("Melding:WouldBlank", card));
    }
    return false;
}

}  // namespace rvz
