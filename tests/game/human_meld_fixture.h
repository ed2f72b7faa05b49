// The fixture of the tests of the player's selection, meld drop, undo and action message: a round
// of the 48-card pack in its stock phase with hearts trumps, the player to take a card and free to
// meld (the card display's drop reaching the game's, as the game tests' seams install it), and
// helpers that lay out the player's cards.
#pragma once

#include "support/game_fixture.h"

#include "display/cards/player_moves.h"
#include "model/cards.h"
#include "model/state.h"
#include "rules/search_state.h"

#include <vector>

namespace rvz::testing {

class HumanMeldGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetMeldSearch();
        GameState& g = Game();
        g.DeckSize = 48;
        g.StockPointer = 30;
        for (int i = 1; i <= g.DeckSize; ++i) g.Deck[i] = kEmptySlot;
        SetTurnedUp(Card(kHearts, kJack, 2));
        g.TrumpSuit = kHearts;
        g.PlayPhase = 1;
        g.PlayStatus = 2;
        g.WhoseTurn = kPlayerSide;
        g.PlayerMayMeld = -1;
        HandGeometry().PlayerHandLeft = 10;
        HandGeometry().PlayerHandWidth = 300;
    }

    // The player holds these cards in the hand, nothing on the table, nothing highlighted.
    static void SetHand(const std::vector<int>& cards) {
        GameState& g = Game();
        g.PlayerCards.Fill(kEmptySlot);
        g.PlayerHilites.Fill(false);
        g.HiliteCount = 0;
        int slot = 0;
        for (int card : cards) g.PlayerCards[++slot] = card;
        g.PlayerCardCount = slot;
        g.PlayerHandCount = slot;
        g.PlayerMeldedCount = 0;
        // The row ends at the last card's right edge, as the hand's layout makes it.
        HandGeometry().PlayerHandWidth = (slot - 1) * HandGeometry().PlayerCardStep + TheTableLayoutLink().cardWidth;
    }

    // The player is to play and leads the trick (no meld before it).
    static void PlayerToLead() {
        GameState& g = Game();
        g.PlayStatus = kStatusPlayerPlays;
        g.TrickLeader = kPlayerSide;
        g.PlayedCount = 0;
        g.PlayerMayMeld = 0;
    }

    // The slot holding exactly this code; 0 none.
    static int SlotOf(int card) {
        for (int slot = 1; slot <= Game().PlayerCardCount; ++slot) {
            if (Game().PlayerCards[slot] == card) return slot;
        }
        return 0;
    }

    // Highlights these cards as a click on each would (no limits, no drawing).
    static void Highlight(const std::vector<int>& cards) {
        GameState& g = Game();
        for (int card : cards) g.PlayerHilites[SlotOf(card)] = true;
        g.HiliteCount = 0;
        for (int slot = 1; slot <= g.PlayerCardCount; ++slot) g.HiliteCount += g.PlayerHilites[slot] ? 1 : 0;
    }

    // The cards of meld group i, empty slots left out.
    static std::vector<int> GroupCards(int group) {
        const GameState& g = Game();
        std::vector<int> cards;
        const int first = g.PlayerMeldStart[group];
        const int last = group < 20 && g.PlayerMeldStart[group + 1] != kNoGroup ? g.PlayerMeldStart[group + 1] - 1
                                                                                 : g.PlayerCardCount;
        for (int slot = first; slot <= last; ++slot) {
            if (g.PlayerCards[slot] != kEmptySlot) cards.push_back(g.PlayerCards[slot]);
        }
        return cards;
    }

    // The hand part's cards, empty slots left out.
    static std::vector<int> HandCards() {
        const GameState& g = Game();
        std::vector<int> cards;
        const int last = g.PlayerMeldStart[1] == kNoGroup ? g.PlayerCardCount : g.PlayerMeldStart[1] - 1;
        for (int slot = 1; slot <= last; ++slot) {
            if (g.PlayerCards[slot] != kEmptySlot) cards.push_back(g.PlayerCards[slot]);
        }
        return cards;
    }
};

}  // namespace rvz::testing
