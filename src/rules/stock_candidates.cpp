// The second half of the stock-phase card choice: the card that serves the reason for the play,
// drawn from three tiers (free, kept and locked cards), the rules of the last tricks before the
// stock runs out, and giving up planned melds late in the stock phase.
#include "core/error.h"
#include "model/action_record.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/state.h"
#include "rules/lead_routines.h"
#include "rules/meld_table.h"
#include "rules/scenario.h"
#include "rules/search_state.h"
#include "rules/stock_choice_context.h"
#include "rules/win_chance.h"

#include <algorithm>

namespace rvz {

namespace {

enum class Tier { None, Free, Held, Meld };

Tier TierOf(int holdState) {
    switch (holdState) {
        case kHoldFree: return Tier::Free;
        case kHoldKept: return Tier::Held;
        case kHoldLocked: return Tier::Meld;
        default: return Tier::None;
    }
}

int& CandidateOf(StockChoice& c, Tier tier) {
    switch (tier) {
        case Tier::Free: return c.freeCandidate;
        case Tier::Held: return c.heldCandidate;
        default: return c.meldCandidate;
    }
}


int CardAt(int slot) { return MeldSearch().TestHand[slot]; }

// An ace is not spent on a trick that carries little: the exception to the cheaper-card rules.
bool AceHeldBack(int card, const StockChoice& c, int limit) {
    return ValueOf(card) == kAce && !MeldSearch().GoalInReach && c.bestMeldPoints <= limit;
}

// Taking a led trick: does contender x replace the tier's candidate cand.
bool TakesMoreCheaply(const StockChoice& c, Tier tier, int cand, int x) {
    const MeldSearchState& s = MeldSearch();
    const int cc = CardAt(cand);
    const int xc = CardAt(x);
    switch (s.SkillInEffect) {
        case 2: return BetterCard(cc, xc, 1);
        case 3:
        case 4: return BetterCard(cc, xc, 1) && (tier == Tier::Meld || !AceHeldBack(xc, c, 20));
        case 5: return s.CardKeepValue[x] < s.CardKeepValue[cand] && !AceHeldBack(xc, c, s.AceTakeThreshold);
        default: return false;
    }
}

// Skills 2 to 4 lead the higher card, but at 3 and 4 not an ace for a small meld.
bool LeadsHigher(const StockChoice& c, int cand, int x) {
    const int skill = MeldSearch().SkillInEffect;
    if (skill < 2) return false;
    const int xc = CardAt(x);
    if (ValueOf(xc) <= ValueOf(CardAt(cand))) return false;
    return skill == 2 || !AceHeldBack(xc, c, 20);
}

// Losing the trick: does contender x cost less than the tier's candidate cand.
bool CostsLess(Tier tier, int cand, int x) {
    const MeldSearchState& s = MeldSearch();
    const int skill = s.SkillInEffect;
    if (skill < 2) return false;
    const int cv = ValueOf(CardAt(cand));
    const int xv = ValueOf(CardAt(x));
    if (skill == 5 && tier == Tier::Free) return 3 * xv + s.CardKeepValue[x] < 3 * cv + s.CardKeepValue[cand];
    if (skill == 5 && tier == Tier::Held) return s.CardKeepValue[x] < s.CardKeepValue[cand];
    return xv < cv;
}

// A card of value to a later trick: a trump from the jack up, or a ten or an ace.
bool HighCard(int card) { return (IsTrump(card) && ValueOf(card) >= kJack) || ValueOf(card) >= kTen; }

// The first planned meld leaves the plan.
void RemoveFirstPlannedMeld(const StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    const int last = std::min(c.meldableCount + 1, kMaxActionRecords);
    for (int r = 3; r <= last; ++r) s.Scenario[r - 1] = s.Scenario[r];
    --s.ScenarioCount;
}

}  // namespace

void SeekTakingCard(StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    const int n = s.TestHandCount;
    const int stock = StockCount();
    const int led = LedCard();
    for (int k = 1; k <= n; ++k) {
        const int slot = c.ScanSlot(k);
        const int card = CardAt(slot);
        if (card == kEmptySlot || c.bestMeldMark[slot] || !BetterCard(card, led, 1)) continue;
        const Tier tier = TierOf(s.CardHoldState[slot]);
        if (tier == Tier::None || (tier == Tier::Meld && stock > 4)) continue;
        int& cand = CandidateOf(c, tier);
        if (cand == kNoCandidate || TakesMoreCheaply(c, tier, cand, slot)) cand = slot;
    }

    // Early in the stock the top skill keeps its high kept cards rather than take a small meld's
    // trick with them.
    if (s.SkillInEffect == 5 && (!SideFollows() || c.bestMeldPoints <= 20) && stock >= 12 &&
        c.freeCandidate == kNoCandidate && s.PlayIntent == kIntentTake && !s.DixExchangeApplied) {
        if (c.heldCandidate != kNoCandidate && HighCard(CardAt(c.heldCandidate))) {
            c.heldCandidate = kNoCandidate;
            s.PlayIntent = kIntentGiveAway;
        }
        if (c.heldCandidate == kNoCandidate && c.meldCandidate != kNoCandidate && HighCard(CardAt(c.meldCandidate))) {
            c.meldCandidate = kNoCandidate;
            s.PlayIntent = kIntentGiveAway;
        }
    }
}

void SeekLeadingCard(StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    const int n = s.TestHandCount;
    const int skill = s.SkillInEffect;
    if (s.NearGameEnd || c.gameWinningMeld) {
        for (int slot = 1; slot <= n; ++slot) {
            if (s.CardHoldState[slot] == kHoldKept) s.CardHoldState[slot] = kHoldFree;
        }
    }
    const auto chance = [&s](int slot) { return s.CardWinChance[slot]; };
    for (int k = 1; k <= n; ++k) {
        const int slot = c.ScanSlot(k);
        const int card = CardAt(slot);
        if (card == kEmptySlot || c.bestMeldMark[slot]) continue;
        const Tier tier = TierOf(s.CardHoldState[slot]);
        if (tier != Tier::Free && tier != Tier::Held) continue;
        const bool qualifies = chance(slot) >= c.chanceThreshold && SensibleLead(card, c.bestMeldPoints);
        int& cand = CandidateOf(c, tier);
        if (cand == kNoCandidate) {
            const bool accepted = tier == Tier::Free ? skill < 5 || qualifies : skill < 5 || chance(slot) >= c.chanceThreshold;
            if (accepted) cand = slot;
            continue;
        }
        if (skill != 5) {
            if (LeadsHigher(c, cand, slot)) cand = slot;
            continue;
        }
        if (!qualifies) continue;
        // A lower card of the same suit wins as surely when the higher one is not sure either.
        if (BetterCard(CardAt(cand), card, 4) && chance(cand) < 100) {
            cand = slot;
        } else if (tier == Tier::Free && StockCount() <= 3 &&
                   ((chance(cand) < 100 && chance(slot) == 100) ||
                    (ValueOf(card) < ValueOf(CardAt(cand)) && chance(cand) == 100 && chance(slot) == 100))) {
            cand = slot;
        }
    }
}

void ConsiderPlannedDix(StockChoice& c) {
    const MeldSearchState& s = MeldSearch();
    if (c.freeCandidate != kNoCandidate || c.heldCandidate != kNoCandidate || s.SkillInEffect < 3 ||
        s.PlayIntent != kIntentTake || c.meldableCount <= 2) {
        return;
    }
    const ActionRecord& first = s.Scenario[2];
    c.plannedDix = SideFollows() && first[kRecType] == kDix && BetterCard(RecordCard(first, 1), LedCard(), 1);
}

void SeekCardToLose(StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    if (c.plannedDix) return;
    if (c.freeCandidate != kNoCandidate || c.heldCandidate != kNoCandidate || c.meldCandidate != kNoCandidate) return;
    s.PlayIntent = kIntentGiveAway;
    const int skill = s.SkillInEffect;
    if (skill == 5 && StockCount() > 2) {
        if (const int slot = GetDuplicatePlay(); slot != kEmptySlot) {
            c.freeCandidate = slot;
            return;
        }
    }
    const GameState& g = Game();
    const int turnUp = g.Deck[g.DeckSize];
    for (int k = 1; k <= s.TestHandCount; ++k) {
        const int slot = c.ScanSlot(k);
        const int card = CardAt(slot);
        if (card == kEmptySlot) continue;
        if (skill == 5) {
            // Aces are worth keeping, and so is the guard of an ace.
            if (ValueOf(card) == kAce && s.CardHoldState[slot] == kHoldFree) {
                s.CardKeepValue[slot] += 24;
                s.CardHoldState[slot] = kHoldKept;
            }
            if (WouldExposeAce(slot)) s.CardKeepValue[slot] += 10;
        }
        if (c.bestMeldMark[slot]) continue;
        const Tier tier = TierOf(s.CardHoldState[slot]);
        if (tier == Tier::None || (tier == Tier::Meld && card == turnUp)) continue;
        int& cand = CandidateOf(c, tier);
        if (cand == kNoCandidate || CostsLess(tier, cand, slot)) cand = slot;
    }
}

void LastTricksOfTheStock(StockChoice& c) {
    const MeldSearchState& s = MeldSearch();
    const int stock = StockCount();
    const int skill = s.SkillInEffect;
    const int n = s.TestHandCount;
    // The last trick before the stock runs out decides who takes the turned-up card: lead the
    // lowest trump that nothing unseen beats.
    if (stock == 2 && skill >= 3 && c.bestMeldPoints >= 40 && s.PlayIntent == kIntentLeadToWin) {
        const int unseen = GetHighestUnseenTrump();
        int lowest = 0;
        for (int k = 1; k <= n; ++k) {
            const int slot = c.ScanSlot(k);
            const int card = CardAt(slot);
            if (card == kEmptySlot || c.bestMeldMark[slot] || !IsTrump(card) || ValueOf(card) < unseen) continue;
            if (lowest == 0 || ValueOf(card) <= ValueOf(CardAt(lowest))) lowest = slot;
        }
        if (lowest != 0) c.freeCandidate = lowest;
    }
    // Before the play-out, where suit must be followed, a lone low card of a plain suit goes.
    if (stock <= 3 && skill >= 3 && s.PlayIntent == kIntentGiveAway) {
        for (int suit = 1; suit <= 4; ++suit) {
            if (suit == Game().TrumpSuit || s.TestSuitCount[suit] != 1) continue;
            for (int slot = 1; slot <= n; ++slot) {
                const int card = CardAt(slot);
                if (card != kEmptySlot && SuitOf(card) == suit && ValueOf(card) < kTen && !c.bestMeldMark[slot]) {
                    c.freeCandidate = slot;
                    break;
                }
            }
        }
    }
}

void ChooseCard(StockChoice& c) {
    const MeldSearchState& s = MeldSearch();
    int slot = c.freeCandidate;
    if (slot == kNoCandidate) slot = c.heldCandidate;
    if (slot == kNoCandidate) slot = c.meldCandidate;
    if (slot == kNoCandidate) {
        slot = 0;
        for (int i = 1; i <= s.TestHandCount; ++i) {
            if (s.TestHand[i] != kEmptySlot && (slot == 0 || s.CardKeepValue[i] < s.CardKeepValue[slot])) slot = i;
        }
    }
    c.chosen = s.TestHand[slot];
}

bool GiveUpPlannedMeld(StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    const int stock = StockCount();
    const ActionRecord& first = s.Scenario[2];
    if (stock <= 4 && s.SkillInEffect >= 4 && s.PlayIntent == kIntentGiveAway && c.pass != 2) {
        const bool planRepeats =
            s.ScenarioSkipCount > 0 && RecordCard(s.SkipScenario[s.ScenarioSkipCount], 1) == RecordCard(first, 1);
        if (c.meldableCount <= 0 || planRepeats) {
            if (stock > 2 && c.pass == 1) {
                // One last look with every meld back in the plan.
                s.ScenarioSkipCount = 0;
                c.pass = 2;
                return true;
            }
            return false;
        }
        if (s.ScenarioSkipCount == 0 && first[kRecType] != kExchangedDix) {
            const int dix = RecordCard(first, 1);
            if (first[kRecType] == kDix && SideFollows() && BetterCard(dix, LedCard(), 1) && c.meldableCount > 1) {
                c.chosen = dix;
                s.DixSearchBlocked = dix;
                RemoveFirstPlannedMeld(c);
                return false;
            }
            s.SkippedMeldType = first[kRecType];
        }
        // The list of melds given up is full: the card stands.
        if (s.ScenarioSkipCount >= kMaxActionRecords) return false;
        ++s.ScenarioSkipCount;
        UpdateSkipScenario();
        c.pass = 1;
        return true;
    }
    if (c.plannedDix) {
        c.chosen = RecordCard(first, 1);
        RemoveFirstPlannedMeld(c);
        s.DixSearchBlocked = -1;
    }
    return false;
}

void FinalTouches(StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    if (s.PlayIntent == kIntentGiveAway && SideFollows() && BetterCard(c.chosen, LedCard(), 1)) {
        s.PlayIntent = kIntentTake;
    }
    if (StockCount() != 2) return;
    const bool uncertainLead = s.PlayIntent == kIntentLeadToWin && c.freeCandidate != kNoCandidate &&
                               s.CardWinChance[c.freeCandidate] < 100;
    if (s.PlayIntent == kIntentGiveAway || uncertainLead) {
        const int suit = LoneAce();
        if (suit > 0 && !c.bestMeldMark[s.SuitHighSlot[suit]]) c.chosen = s.TestHand[s.SuitHighSlot[suit]];
    }
}

}  // namespace rvz
