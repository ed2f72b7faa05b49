// The fixture of the saved-game tests: the game tests' fixture with the player Anna, the
// scoreboard folder made, and helpers that deal a round, play the player's turns by the hint's
// advice (the opponent playing for real), and read and write the stored files line by line.
#pragma once

#include "support/game_fixture.h"

#include "game/hint_action.h"
#include "game/round_setup.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "platform/folders.h"
#include "rules/hint.h"
#include "rules/search_state.h"
#include "saved/backups.h"
#include "saved/state.h"
#include "saved/turn_files.h"

#include <QDir>
#include <QFile>

namespace rvz::testing {

class SavedGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetMeldSearch();
        Core().PlayerName = QStringLiteral("Anna");
        QDir().mkpath(Core().ScoreboardFolder);
        Core().DiagFilePath = folders::Join(Core().WorkFolder, QStringLiteral("pindiag.txt"));
    }

    // Round `round` of game `game` dealt from a pack whose turned-up card is not the dix (so no
    // score entry is made at the deal), led by the given side; the opponent plays for real.
    static void DealRound(int game, int round, int leader) {
        TheOpponentDouble().opponentsTurn = nullptr;
        TheOpponentDouble().opponentTakeCard = nullptr;
        GameState& g = Game();
        g.GameNumber = game;
        g.RoundNumber = round;
        double seed = 777;
        while (ValueOf(PackOfSeed(seed, round).back()) == kNine) ++seed;
        g.GameSeed = seed;
        // The game's leader leads its odd rounds; round 1 is led by the leader of the game's number
        // (the player in games 1, 3 ...).
        g.GameLeader = round % 2 == 1 ? leader : (leader == kPlayerSide ? kOpponentSide : kPlayerSide);
        NewDeal();
    }

    // The player's moves made as the hint advises them (its box answered "Do It"), the opponent
    // answering, until `moves` moves are made or the player is not to move.
    static void PlayMoves(int moves) {
        for (int i = 0; i < moves && PlayersMove(); ++i) DoHint(kHintAdvice);
    }
    static bool PlayersMove() {
        const GameState& g = Game();
        return !g.NoRoundInPlay && g.WhoseTurn == kPlayerSide &&
               (g.PlayStatus == kStatusPlayerTakes || g.PlayStatus == kStatusPlayerPlays);
    }

    // Cards played up to `played` in all, taken from the head of the stock: each card of the pack
    // still lies in one place, as the reader of the stored games asks.
    static void PlayFromTheStock(int played) {
        GameState& g = Game();
        while (g.PlayedCount < played) g.PlayedCards[++g.PlayedCount] = g.Deck[g.StockPointer++] / 10 * 10 + kPlayedByPlayer;
    }
    // The player's cards from slot `kept` + 1 on played (the hand left with `kept` cards).
    static void PlayFromTheHand(int kept) {
        GameState& g = Game();
        while (g.PlayerCardCount > kept) g.PlayedCards[++g.PlayedCount] = g.PlayerCards[g.PlayerCardCount--] / 10 * 10 + kPlayedByPlayer;
    }

    static QStringList Lines(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    static void WriteLines(const QString& path, const QStringList& lines) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    static QString SavedGamePath() { return folders::Join(Core().ScoreboardFolder, QStringLiteral("anna.psk")); }
    static QString AutoStepCopyPath() { return folders::Join(Core().WorkFolder, QStringLiteral("anna.psktmp")); }

    // The game as the record sees it (the AutoStep copy written now).
    static QStringList RecordNow() {
        WriteBackup(kAutoStepCopy);
        return Lines(AutoStepCopyPath());
    }
};

}  // namespace rvz::testing
