/*
 * Estimates trick-winning chances for the side loaded as the test hand and checks a meld's points
 * against the goal. LoadTestHand must have run first, because the estimates read the other side's
 * cards and counts from the shared search state. SetProbWin calls GetProbWin for each playable
 * slot and stores the results there, while the other functions only return an answer. Errors are
 * reported here and replaced by a fallback value, so callers never see an exception.
 */
#include "rules/win_chance.h"

#include "core/error.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/state.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"

#include <algorithm>

namespace rvz {

float GetProbWin(int card) {
    try {
        const GameState& g = Game();
        const MeldSearchState& s = MeldSearch();
        const auto beats = [card](int other) { return BetterCard(other, card, 1); };

        // Unseen cards: the stock without the turned-up card, and the other side's hand.
        int stock = 0;
        int beating = 0;
        // The last deck position is left out because it holds the turned-up card; a stock pointer
        // of 0 starts at 1.
        for (int i = std::max(g.StockPointer, 1); i <= g.DeckSize - 1; ++i) {
            ++stock;
            if (beats(g.Deck[i])) ++beating;
        }
        int hand = 0;
        if (s.OtherSideHandCount >= 1) {
            hand = s.OtherSideHandCount;
            for (int i = 1; i <= s.OtherSideHandCount; ++i) {
                if (beats(s.OtherSideCards[i])) ++beating;
            }
        }
        // The loader puts melded cards after the hand cards. They lie open, so one that beats the
        // card settles the matter without an estimate.
        for (int i = s.OtherSideHandCount + 1; i <= s.OtherSideCardCount; ++i) {
            if (beats(s.OtherSideCards[i])) return 0;
        }

        // The beating cards the other hand is expected to hold when the unseen beating cards are
        // spread evenly over all unseen cards. With nothing unseen nothing can beat the card.
        const float expected =
            stock + hand > 0 ? static_cast<float>(static_cast<double>(beating) * hand / (stock + hand)) : 0.0f;
        // With 1 beating card, 12 in the hand and 24 in the stock, expected is 12/36 and q about
        // 0.67; 3 beating cards give 1.0 and the floor of 1 percent.
        float q;
        if (expected >= 1.0f) {
            q = 0.01f;
        } else if (expected == 0.0f) {
            q = 1.0f;
        } else {
            q = 1.0f - expected;
        }
        // Skill 5 cuts the chance by a quarter, 0.67 to 0.5, except for a near-certain card once
        // the stock is down to four or fewer.
        if (s.SkillInEffect == 5 && !(q >= 0.9f && StockCount() <= 4)) q *= 0.75f;
        return q * 100.0f;
    } catch (...) {
        ReportCurrentError(Where("Melding:GetProbWin", card));
    }
    return 0;
}

void SetProbWin() {
    try {
        MeldSearchState& s = MeldSearch();
        s.BestWinChance = 0;
        s.AverageWinChance = 0;
        int evaluated = 0;
        for (int slot = 1; slot <= s.TestHandCount; ++slot) {
            if (s.TestHand[slot] == kEmptySlot || s.CardHoldState[slot] == kHoldLocked) {
                s.CardWinChance[slot] = 0;
                continue;
            }
            ++evaluated;
            const int chance = CInt(GetProbWin(s.TestHand[slot]));
            s.CardWinChance[slot] = chance;
            // Holds the running sum until the division after the loop; empty and locked slots do
            // not count towards the average.
            s.AverageWinChance += chance;
            if (chance > s.BestWinChance) s.BestWinChance = chance;
        }
        if (evaluated > 0) s.AverageWinChance = CInt(static_cast<double>(s.AverageWinChance) / evaluated);
    } catch (...) {
        ReportCurrentError(Where("Melding:SetProbWin"));
    }
}

int GetHighestUnseenTrump() {
    // Declared outside the try so that an error still returns the highest trump found so far.
    int highest = 0;
    try {
        const GameState& g = Game();
        const MeldSearchState& s = MeldSearch();
        const auto consider = [&](int card) {
            if (card != kEmptySlot && IsTrump(card) && ValueOf(card) > highest) highest = ValueOf(card);
        };
        for (int i = 1; i <= s.OtherSideCardCount; ++i) consider(s.OtherSideCards[i]);
        // Only the turned-up card left: the side has seen it.
        if (g.StockPointer >= 1 && g.StockPointer < g.DeckSize) {
            // Unlike GetProbWin, this includes the turned-up card at the end of the deck.
            for (int i = g.StockPointer; i <= g.DeckSize; ++i) consider(g.Deck[i]);
        }
    } catch (...) {
        ReportCurrentError(Where("Melding:GetHighestUnseenTrump"));
    }
    return highest;
}

bool NotEnoughToWin(int meldType) {
    try {
        const GameState& g = Game();
        const int points = MeldPointScore(meldType);
        // Reaching the goal exactly is enough: 40 + 160 + 800 against 1000 answers false.
        if (g.WhoseTurn == kOpponentSide) return points + g.OpponentRoundMeldPoints + g.OpponentGameTotal < g.PointsGoal;
        if (g.WhoseTurn == kPlayerSide) return points + g.PlayerRoundMeldPoints + g.PlayerGameTotal < g.PointsGoal;
        return true;
    } catch (...) {
        ReportCurrentError(Where("Melding:NotEnoughToWin", meldType));
    }
    return false;
}

}  // namespace rvz
