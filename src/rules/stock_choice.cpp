// The stock-phase card choice: the early decisions, the analysis of the hand and the reason for
// the play, and the passes that the second half (stock_candidates.cpp) may ask for.
#include "rules/stock_choice.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/parameters.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/lead_routines.h"
#include "rules/meld_planning.h"
#include "rules/meld_table.h"
#include "rules/play_helpers.h"
#include "rules/search_state.h"
#include "rules/stock_choice_context.h"
#include "rules/win_chance.h"

namespace rvz {

namespace {


// With dixes scoring when played, a dix in hand is played at once when its 10 points reach the
// goal; 0 when there is none or the goal is further away.
int DixForTheGoal() {
    const MeldSearchState& s = MeldSearch();
    if (Prefs().DixMeld || Game().PointsGoal - AnalysedSideScore() > 10) return 0;
    for (int slot = 1; slot <= s.TestHandCount; ++slot) {
        if (IsTrumpDix(s.TestHand[slot])) return s.TestHand[slot];
    }
    return 0;
}

// Winning this trick wins the game: a dix that takes it, else the ace of trumps, else any card
// that takes it. 0 when none of these applies. The best meld's search may have exchanged the dix
// in the test hand; the turned-up card it took in is not the side's to play.
int WinTheGame(const StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    const int n = s.TestHandCount;
    const bool follows = SideFollows();
    const int turnUp = Game().Deck[Game().DeckSize];
    const auto playable = [&](int slot) {
        const int card = s.TestHand[slot];
        return card != kEmptySlot && card != turnUp && !c.bestMeldMark[slot];
    };
    for (int k = 1; k <= s.DixCount && k <= 2; ++k) {
        const int slot = s.DixPositions[k];
        if (slot < 1) break;
        const int card = s.TestHand[slot];
        if (IsTrumpDix(card) && playable(slot) && follows && BetterCard(card, LedCard(), 1)) {
            s.PlayIntent = kIntentTake;
            return card;
        }
    }
    int trumpAce = 0;
    for (int k = 1; k <= n; ++k) {
        const int slot = c.ScanSlot(k);
        const int card = s.TestHand[slot];
        if (playable(slot) && ValueOf(card) == kAce && IsTrump(card)) trumpAce = card;
    }
    const bool ledTrumpAce = follows && ValueOf(LedCard()) == kAce && IsTrump(LedCard());
    if (trumpAce != 0 && !ledTrumpAce) {
        s.PlayIntent = follows ? kIntentTake : kIntentLeadToWin;
        return trumpAce;
    }
    if (follows) {
        for (int k = 1; k <= n; ++k) {
            const int slot = c.ScanSlot(k);
            const int card = s.TestHand[slot];
            if (playable(slot) && BetterCard(card, LedCard(), 1)) {
                s.PlayIntent = kIntentTake;
                return card;
            }
        }
    }
    return 0;
}

// The top skill's keep values: the trick points at stake, more for trumps and the trump ace; kept
// cards of little value are freed near the goal, valuable ones locked beside a single meld; and
// at least two cards are left free to play.
void WeighKeepValues(const StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    const GameState& g = Game();
    const int n = s.TestHandCount;
    for (int k = 1; k <= n; ++k) {
        const int slot = c.ScanSlot(k);
        const int card = s.TestHand[slot];
        if (card == kEmptySlot || (s.CardHoldState[slot] != kHoldKept && s.CardHoldState[slot] != kHoldFree)) continue;
        int gain = 2 * ScoreValueOf(card);
        if (IsTrump(card)) gain += ValueOf(card) == kAce ? 18 : 10;
        s.CardKeepValue[slot] += gain;
    }

    int freeCount = 0;
    const int turnUp = g.Deck[g.DeckSize];
    for (int k = 1; k <= n; ++k) {
        const int slot = c.ScanSlot(k);
        const int card = s.TestHand[slot];
        if (s.CardHoldState[slot] == kHoldKept && s.CardKeepValue[slot] <= 25 && (s.BothNearGoal || s.GoalInReach)) {
            s.CardHoldState[slot] = kHoldFree;
        } else if (s.CardHoldState[slot] == kHoldKept && c.meldableCount < 2 &&
                   HowManyDiscardables(kHoldFree) + HowManyDiscardables(kHoldKept) > 5 && c.bestMeldPoints > 0 &&
                   s.CardKeepValue[slot] > 0.7 * c.bestMeldPoints &&
                   !(SuitOf(card) == SuitOf(turnUp) && ValueOf(card) == ValueOf(turnUp))) {
            s.CardHoldState[slot] = kHoldLocked;
        }
        if (s.CardHoldState[slot] == kHoldFree) ++freeCount;
    }

    for (int round = 1; round <= n && freeCount < 2; ++round) {
        int lowest = 0;
        for (int slot = 1; slot <= n; ++slot) {
            if (s.CardHoldState[slot] == kHoldKept && s.CardKeepValue[slot] < 20 &&
                (lowest == 0 || s.CardKeepValue[slot] < s.CardKeepValue[lowest])) {
                lowest = slot;
            }
        }
        if (lowest == 0) continue;
        s.CardHoldState[lowest] = kHoldFree;
        s.CardKeepValue[lowest] = 0;
        ++freeCount;
    }
}

}  // namespace

int StockChoice::ScanSlot(int k) const { return mode == 1 ? k : MeldSearch().TestHandCount + 1 - k; }

int MoverScore() {
    const GameState& g = Game();
    if (g.WhoseTurn == kOpponentSide) return g.OpponentGameTotal + g.OpponentRoundScore;
    return g.PlayerGameTotal + g.PlayerRoundScore;
}

bool SideFollows() { return Game().PlayedCount % 2 == 1; }

int LedCard() { return Game().PlayedCards[Game().PlayedCount]; }

int AnalyseHand(StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    const GameState& g = Game();
    const int skill = s.SkillInEffect;
    const int stock = StockCount();

    c.plannedDix = false;
    s.DixExchangeApplied = false;
    ResetTestMeldCheck();
    ResetTestNoRecheck();
    const int n = s.TestHandCount;

    c.bestMeld = SeekBestMeld(kAnyMeld);
    c.bestMeldPoints = MeldPointScore(c.bestMeld);
    for (int slot = 0; slot <= 70; ++slot) c.bestMeldMark[slot] = slot >= 1 && slot <= n && s.CardHoldState[slot] == kHoldLocked;
    if (DicesAreFree() && s.DixCount > 0) {
        for (int slot = 1; slot <= n; ++slot) {
            if (s.DixExchangeTaken != 0 && s.TestHand[slot] == s.DixExchangeTaken) c.bestMeldMark[slot] = true;
        }
        const bool dixIsTheMeld = c.bestMeld == kDix || c.bestMeld == kExchangedDix;
        c.bestMeldPoints += 10 * (dixIsTheMeld ? s.DixCount - 1 : s.DixCount);
    }
    if (stock == 2 && skill >= 3) {
        for (int k = 1; k <= n; ++k) {
            const int slot = c.ScanSlot(k);
            if (s.CardHoldState[slot] == kHoldKept) s.CardHoldState[slot] = kHoldFree;
        }
    }
    if (MoverScore() + c.bestMeldPoints >= g.PointsGoal) {
        if (const int card = WinTheGame(c); card != 0) return card;
    }

    if (stock > 2 || skill < 5) {
        ReInitMeldSearch();
        c.meldableCount = SeekAllTestMeldables();
        CombineDupPartials();
        // From here no card is free: the cards of the best meld are locked, the others kept.
        for (int slot = 1; slot <= n; ++slot) {
            if (c.bestMeldMark[slot]) {
                s.CardHoldState[slot] = kHoldLocked;
            } else if (s.CardHoldState[slot] == kHoldFree) {
                s.CardHoldState[slot] = kHoldKept;
            }
        }
        SetLeadStrategy(c.meldableCount);
    } else {
        // At the top skill with the stock nearly gone the full analysis is not worth it.
        c.meldableCount = c.bestMeld != 0 ? 1 : 0;
    }

    // The test exchange of the dix is undone and the dix locked. A search that starts afresh
    // forgets an exchange a search before it left in the test hand, so the turned-up card (which
    // the side cannot hold while the stock lasts) is taken back as well: it must never be played.
    const int turnUp = g.Deck[g.DeckSize];
    for (int k = 1; k <= n; ++k) {
        const int slot = c.ScanSlot(k);
        const int card = s.TestHand[slot];
        if ((s.DixExchangeTaken != 0 && card == s.DixExchangeTaken) || (s.ExchangedDix != 0 && card == turnUp)) {
            s.TestHand[slot] = s.ExchangedDix;
            s.CardHoldState[slot] = kHoldLocked;
        }
    }

    if (skill == 5) WeighKeepValues(c);
    return 0;
}

void ChooseIntent(StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    const GameState& g = Game();
    CombineDupPartials();
    c.freeCandidate = c.heldCandidate = c.meldCandidate = kNoCandidate;
    s.PlayIntent = 0;

    const bool lastTrickOfStock = StockCount() == 2;
    const int loneAce = LoneAce();
    const auto isSide = [](int side) { return side == kPlayerSide || side == kOpponentSide; };
    if (!isSide(g.WhoseTurn) || !isSide(g.TrickLeader)) return;
    if (g.WhoseTurn != g.TrickLeader) {
        if (c.bestMeldPoints > 0 || s.BothNearGoal ||
            (lastTrickOfStock && loneAce > 0 && !c.bestMeldMark[s.SuitHighSlot[loneAce]])) {
            s.PlayIntent = kIntentTake;
        }
    } else if (s.SkillInEffect < 5) {
        if (c.bestMeldPoints > 0) s.PlayIntent = kIntentLeadToWin;
    } else if ((lastTrickOfStock && loneAce > 0) || c.bestMeldPoints > s.LeadToWinThreshold ||
               (c.bestMeldPoints > 0 && s.GoalInReach) || s.BothNearGoal || s.NearGameEnd) {
        s.PlayIntent = kIntentLeadToWin;
    }
}

void WeighLeadChances(StockChoice& c) {
    MeldSearchState& s = MeldSearch();
    SetProbWin();
    c.minimumChance = s.AverageWinChance < 15 ? 80 : s.AverageWinChance > 30 ? 40 : 50;
    c.middleChance = CInt((c.minimumChance + s.BestWinChance) / 2.0);
    if (StockCount() <= 3) return;
    if (MoverScore() + c.bestMeldPoints >= Game().PointsGoal) {
        c.gameWinningMeld = true;
        return;
    }
    if (s.NearGameEnd) return;
    if (s.BestWinChance < c.minimumChance) {
        s.PlayIntent = kIntentGiveAway;
    } else if (c.bestMeldPoints >= s.PointsToGoal && !Prefs().NoKnock) {
        c.chanceThreshold = s.BestWinChance;
    } else if (s.GoalInReach || s.BothNearGoal) {
        c.chanceThreshold = c.middleChance;
    } else if (c.bestMeldPoints >= s.LeadToWinThreshold) {
        c.chanceThreshold = c.minimumChance;
    } else {
        s.PlayIntent = kIntentGiveAway;
    }
}

int Phase1SelectPlayCard(int mode) {
    StockChoice c;
    c.mode = mode;
    try {
        MeldSearchState& s = MeldSearch();
        if (s.SkillInEffect == 0) {
            c.chosen = s.TestHand[RandomCard()];
            s.PlayIntent = kIntentGiveAway;
            return c.chosen;
        }
        if (const int dix = DixForTheGoal(); dix != 0) {
            c.chosen = dix;
            s.PlayIntent = kIntentDixForGoal;
            return c.chosen;
        }
        s.ScenarioSkipCount = 0;
        s.SkippedMeldType = -1;
        for (;;) {
            if (const int card = AnalyseHand(c); card != 0) {
                c.chosen = card;
                return c.chosen;
            }
            ChooseIntent(c);
            if (s.PlayIntent == kIntentTake) SeekTakingCard(c);
            if (s.SkillInEffect == 5 && s.PlayIntent == kIntentLeadToWin) WeighLeadChances(c);
            if (s.PlayIntent == kIntentLeadToWin) SeekLeadingCard(c);
            ConsiderPlannedDix(c);
            SeekCardToLose(c);
            LastTricksOfTheStock(c);
            ChooseCard(c);
            if (GiveUpPlannedMeld(c)) continue;
            FinalTouches(c);
            return c.chosen;
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:Phase1SelectPlayCard", mode));
    }
    return c.chosen;
}

}  // namespace rvz
