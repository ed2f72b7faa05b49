// The player's game as the table and the score sheet show it, in one line: the games won, the game
// and round, the score sheet's rounds and totals, and while a round is in play both hands, the
// cards played, the stock and the trump card. Two copies of the game (or one before its end and
// after its next start) hold the same game when they write the same line. The cards of a hand are
// listed in order of their codes, its empty slots left out: only which cards it holds counts, not
// how they are sorted or where its gaps are.
#pragma once

#include "model/score_records.h"
#include "model/state.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace rvz::testing {

inline QString PlayersGameText() {
    const GameState& g = Game();
    const ScoreState& s = Scores();
    const auto cards = [](const CardSlots& slots, int count) {
        std::vector<int> held;
        for (int slot = 1; slot <= count; ++slot)
            if (slots[slot] != kEmptySlot) held.push_back(slots[slot]);
        std::sort(held.begin(), held.end());
        QStringList list;
        for (const int card : held) list << QString::number(card);
        return list.join(u',');
    };
    QStringList sheet;
    for (int r = 1; r <= s.RoundCount; ++r)
        sheet << QStringLiteral("%1/%2").arg(s.RoundHistory(r, kRoundPlayerScore)).arg(s.RoundHistory(r, kRoundOpponentScore));
    QString text = QStringLiteral("won %1/%2 game %3 round %4 sheet [%5] totals %6/%7")
                       .arg(s.PlayerGamesWon)
                       .arg(s.OpponentGamesWon)
                       .arg(g.GameNumber)
                       .arg(g.RoundNumber)
                       .arg(sheet.join(u' '))
                       .arg(g.PlayerGameTotal)
                       .arg(g.OpponentGameTotal);
    if (g.NoRoundInPlay) return text + QStringLiteral(" no round in play");
    return text + QStringLiteral(" player %1 opponent %2 played %3 stock %4/%5 trump %6 scores %7/%8")
                      .arg(cards(g.PlayerCards, g.PlayerCardCount), cards(g.OpponentCards, g.OpponentCardCount),
                           cards(g.PlayedCards, g.PlayedCount))
                      .arg(g.StockPointer)
                      .arg(g.DeckSize)
                      .arg(g.TurnUpCard)
                      .arg(g.PlayerRoundScore)
                      .arg(g.OpponentRoundScore);
}

}  // namespace rvz::testing
