/*
 * Deals a round: DealCards clears the per-round fields of the shared game state, moves cards from
 * the pack to both hands packet by packet, and ends by taking the trump from the turned-up card.
 * LayOutRows sets the geometry of both rows first, since ShowPacket aims its flights by it. Each
 * packet's cards and counts are in the game state before ShowPacket draws it. The dealing loop
 * only reads the pack; StockPointer marks how far it has been dealt.
 */
#include "audio/sound_effects.h"
#include "display/animation/flights_stock.h"
#include "display/animation/float_card.h"
#include "game/deal.h"
#include "core/waiting.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/stock_display.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/neighbours.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/sorting.h"
#include "model/state.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// Both rows laid out for a hand of n cards: the opponent's row takes the player's step and gap.
void LayOutRows(int n) {
    CardDisplayGeometry& cards = HandGeometry();
    const TableLayoutLink& table = TheTableLayoutLink();
    SetHorizontalOffset(kPlayerSide, n, cards.PlayerCardStep, cards.PlayerSlices);
    cards.OpponentCardPitch = cards.PlayerCardStep;
    cards.OpponentMeldGap = cards.PlayerSlices;
    // Every card but the last shows only by its step: 12 cards at a step of 20 with a card width
    // of 70 take 11 * 20 + 70 = 290.
    cards.PlayerHandWidth = (n - 1) * cards.PlayerCardStep + table.cardWidth;
    cards.PlayerHandLeft = CInt((PlayerArea().Width() - cards.PlayerHandWidth) / 2.0);
    cards.OpponentHandWidth = (n - 1) * cards.OpponentCardPitch + table.cardWidth;
    cards.OpponentHandLeft = CInt((OpponentArea().Width() - cards.OpponentHandWidth) / 2.0);
}

// A packet of backs flies from the stock to the receiving row, which is then drawn.
void ShowPacket(int side, int n) {
    const GameState& g = Game();
    const CardDisplayGeometry& cards = HandGeometry();
    const PrefsState& p = Prefs();
    const bool player = side == kPlayerSide;
    DrawButtonDown(15);
    if (!p.NoAnimation) {
        const PictureBox& area = player ? PlayerArea() : OpponentArea();
        const int left = player ? cards.PlayerHandLeft : cards.OpponentHandLeft;
        const int step = player ? cards.PlayerCardStep : cards.OpponentCardPitch;
        const int count = player ? g.PlayerCardCount : g.OpponentCardCount;
        FloatCardToDeal();
        // The count already includes this packet, so its share is taken off again: for 12 cards
        // the second packet finds a count of 6, and 6 - 12 / 4.0 = 3 steps lead to the fourth
        // card's place.
        MoveFloatCard(kFlightDeal, false, area.Left() + left + (count - n / 4.0) * step, area.Top());
    }
    if (player) {
        ShowPlayer(true, 1);
    } else {
        ShowOpponent(1);
    }
    // Hidden only after the row is drawn, so that the packet does not vanish before its cards
    // appear.
    if (!p.NoAnimation) HideFloatCard();
    if (!p.QuietDeal) PlaySoundEffect(p.SoundCardPlace, false, false);
}

}  // namespace

// Needs the pack in Deck, StockPointer at the first card to deal, and RoundNumber and both game
// totals already set for this round.
void DealCards() {
    GameState& g = Game();
    GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
    const PrefsState& p = Prefs();
    const int n = GetDealSize();

    g.TutorialRemeldNoted = false;
    ClearPlayerHilites();
    for (int i = 1; i <= CardSlots::UBound; ++i) {
        g.PlayerMeldUse[i] = 0;
        g.OpponentMeldUse[i] = 0;
    }
    g.PlayerCardCount = 0;
    g.OpponentCardCount = 0;
    g.OpponentFaceUp = p.ShowOpponent && !LinkState().OnlineGame;
    g.PlayerMeldedCount = 0;
    g.OpponentMeldedCount = 0;
    g.PlayerMayMeld = 0;
    g.OpponentMayMeld = 0;
    g.PlayerMeldGroupCount = 0;
    for (int i = 1; i <= MeldGroupTable::UBound; ++i) {
        g.PlayerMeldStart[i] = kNoGroup;
        g.OpponentMeldStart[i] = kNoGroup;
    }

    // Laid out for the full hand, not the cards dealt so far, so the rows keep their place while
    // they fill.
    LayOutRows(n);

    g.GameDecided = false;
    g.TurnCounter = 1;
    AutoState().TurnFileNumber = -99;
    AutoState().LastTurnFileNumber = -99;
    g.PointsGoal = GetPointsGoal(g.PlayerGameTotal, g.OpponentGameTotal);
    DrawButtonDown(14);

    if (!p.QuickDeal) ShowDeckBack(kSrcCopy);
    PlayerArea().SetVisible(true);
    g.DealingNow = true;

    // The dealer is the side that does not lead the round; which cards a side receives does not
    // depend on it, only which packet is shown first.
    const int leader = WhoStartsRound(g.RoundNumber);
    autoModes.AddScenarioTrack(leader == kPlayerSide ? kOpponentSide : kPlayerSide, 106);

    // Packets of 3 for 8 and 12 cards (8 as 3, 2, 3), of 4 for 16.
    const int step = n == 8 || n == 12 ? 3 : 4;
    // m is the first slot the packet fills, counted from 1: 8 cards start packets at 1, 4 and 6,
    // and 12 cards at 1, 4, 7 and 10.
    for (int m = 1; m <= n;) {
        const int k = n == 8 && m == 4 ? 2 : step;
        // Checked before any card of the packet is taken, so a stopped deal leaves whole packets
        // and matching counts. A quick deal is not stopped here.
        if (!p.QuickDeal && AutoSessionFinishing()) return;
        const int top = g.StockPointer;
        for (int j = 0; j < k; ++j) {
            g.PlayerCards[m + j] = g.Deck[top + j];
            g.OpponentCards[m + j] = g.Deck[top + k + j];
        }
        // Both sides' packets are used up: from top 1 with k 3 the player has cards 1 to 3, the
        // opponent 4 to 6, and the next packet starts at 7.
        g.StockPointer = top + 2 * k;
        g.PlayerCardCount += k;
        g.OpponentCardCount += k;
        g.PlayerHandCount = g.PlayerCardCount;
        g.OpponentHandCount = g.OpponentCardCount;
        if (!p.QuickDeal) {
            const int first = leader == kPlayerSide ? kPlayerSide : kOpponentSide;
            ShowPacket(first, n);
            ShowPacket(first == kPlayerSide ? kOpponentSide : kPlayerSide, n);
        }
        if (AutoState().AutoActive) GoDoEvents();
        m += k;
    }
    g.DealingNow = false;

    // The turned-up card is the pack's last, at index DeckSize, and StockPointer does not move for
    // it.
    g.TrumpSuit = SuitOf(g.Deck[g.DeckSize]);
    g.TurnUpCard = g.Deck[g.DeckSize];
    autoModes.AddScenarioTrack(g.TurnUpCard, 107);
    DisplayGameCounter();

    // Both copies of an online game build the same pack: the host's hand is the guest's opponent.
    if (LinkState().OnlineGame && LinkState().OnlineRole == kRoleGuest) SwapCards();
}

QString DixDealtText() { return Prefs().GameType == 1 ? QStringLiteral("Seven dealt") : QStringLiteral("Dix dealt"); }

}  // namespace rvz
