// The fixture of the tests of the opponent's turn, its actions and its meld groups: a round of the
// 48-card pack in its stock phase with hearts trumps (the jack of hearts turned up), the opponent
// to move, the opponent's routines played for real, and helpers that lay out either side's cards
// and the opponent's action list.
#pragma once

#include "support/game_fixture.h"

#include "game/opponent_actions.h"
#include "model/cards.h"
#include "model/sorting.h"
#include "model/state.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"

#include <initializer_list>
#include <vector>

namespace rvz::testing {

class OpponentTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetMeldSearch();
        TheOpponentDouble().opponentsTurn = nullptr;
        TheOpponentDouble().opponentTakeCard = nullptr;
        SetRound();
    }

    // The round of every test, set afresh on the game state.
    static void SetRound() {
        GameState& g = Game();
        g.DeckSize = 48;
        g.StockPointer = 31;
        // The stock: the tens and aces of clubs and diamonds, over and over (never in a test hand).
        for (int i = 1; i < g.DeckSize; ++i) g.Deck[i] = Card(kClubs + i % 2, i % 4 < 2 ? kTen : kAce, 2);
        SetTurnedUp(Card(kHearts, kJack, 2));
        g.TrumpSuit = kHearts;
        g.PlayPhase = 1;
        g.WhoseTurn = kOpponentSide;
        g.HandSortBySuit = true;
        for (int i = 1; i <= MeldGroupTable::UBound; ++i) g.OpponentMeldStart[i] = g.PlayerMeldStart[i] = kNoGroup;
    }

    // The side holds these cards in its hand, nothing on the table.
    static void SetOpponentHand(const std::vector<int>& cards) {
        GameState& g = Game();
        g.OpponentCards.Fill(kEmptySlot);
        int slot = 0;
        for (int card : cards) g.OpponentCards[++slot] = card;
        g.OpponentCardCount = g.OpponentHandCount = slot;
        g.OpponentMeldedCount = 0;
        for (int i = 1; i <= MeldGroupTable::UBound; ++i) g.OpponentMeldStart[i] = kNoGroup;
    }
    static void SetPlayerHand(const std::vector<int>& cards) {
        GameState& g = Game();
        g.PlayerCards.Fill(kEmptySlot);
        int slot = 0;
        for (int card : cards) g.PlayerCards[++slot] = card;
        g.PlayerCardCount = g.PlayerHandCount = slot;
        g.PlayerMeldedCount = 0;
    }
    // The player has led `card` from its slot 4 (the slot left empty); the opponent is to follow.
    static void PlayerLed(int card) {
        GameState& g = Game();
        g.PlayerCards[4] = kEmptySlot;
        ++g.PlayerMeldedCount;
        --g.PlayerHandCount;
        g.PlayedCards[1] = card + 2;
        g.PlayedCount = 1;
        g.TrickLeader = kPlayerSide;
        g.OpponentAction = 3;
    }
    // Lays these cards of the opponent's hand on the table as a new group of that type (at rest).
    static void OpponentGroup(const std::vector<int>& cards, int meldType) {
        GameState& g = Game();
        int group = 1;
        while (g.OpponentMeldStart[group] != kNoGroup) ++group;
        for (int card : cards) {
            for (int slot = 1; slot <= g.OpponentCardCount; ++slot) {
                if (g.OpponentCards[slot] == card) {
                    g.OpponentCards[slot] = kEmptySlot;
                    ++g.OpponentMeldedCount;
                    break;
                }
            }
        }
        g.OpponentMeldStart[group] = g.OpponentCardCount + 1;
        g.OpponentMeldType[group] = meldType;
        for (int card : cards) {
            g.OpponentCards[++g.OpponentCardCount] = card;
            g.OpponentMeldUse[card / 10] |= MeldUsedFlag(meldType);
        }
        SortOpponent();
    }

    // The opponent's hand part and its groups, empty slots left out.
    static std::vector<int> OpponentHand() {
        const GameState& g = Game();
        const int last = g.OpponentMeldStart[1] == kNoGroup ? g.OpponentCardCount : g.OpponentMeldStart[1] - 1;
        return CardsIn(1, last);
    }
    static std::vector<int> OpponentGroupCards(int group) {
        const GameState& g = Game();
        const int first = g.OpponentMeldStart[group];
        const int last = group < 20 && g.OpponentMeldStart[group + 1] != kNoGroup ? g.OpponentMeldStart[group + 1] - 1 : g.OpponentCardCount;
        return CardsIn(first, last);
    }
    static int OpponentGroupCount() {
        int count = 0;
        while (count < 20 && Game().OpponentMeldStart[count + 1] != kNoGroup) ++count;
        return count;
    }
    // The cards the opponent holds, hand and table.
    static int OpponentCardsHeld() { return static_cast<int>(CardsIn(1, Game().OpponentCardCount).size()); }

    // A record of the action list.
    static ActionRecord Action(int type, std::initializer_list<int> cards, int points = 0) {
        ActionRecord record{};
        record[kRecType] = type;
        int i = 0;
        for (int card : cards) RecordCard(record, ++i) = card;
        record[kRecCardCount] = i;
        record[kRecPoints] = points;
        return record;
    }
    // A computer's plan: its start entry, then these melds; held as the turn holds it.
    static void HoldPlan(std::initializer_list<ActionRecord> melds) {
        MeldSearchState& s = MeldSearch();
        s.Scenario[1] = Action(kPlanStart, {});
        s.ScenarioCount = 1;
        for (const ActionRecord& meld : melds) s.Scenario[++s.ScenarioCount] = meld;
        HoldOpponentScenario();
    }

private:
    static std::vector<int> CardsIn(int first, int last) {
        const GameState& g = Game();
        std::vector<int> cards;
        for (int slot = first; slot <= last; ++slot) {
            if (g.OpponentCards[slot] != kEmptySlot) cards.push_back(g.OpponentCards[slot]);
        }
        return cards;
    }
};

}  // namespace rvz::testing
