// The fixture of the saved-game tests: the game tests' fixture with the player Anna, the
// scoreboard folder made, and helpers that deal a round, play the player's turns by the hint's
// advice (the opponent playing for real), and read and write the stored files line by line and a
// record's values by name.
#pragma once

#include "support/game_fixture.h"

#include "game/hint_action.h"
#include "game/neighbours.h"
#include "game/round_setup.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/game_seed.h"
#include "platform/folders.h"
#include "rules/hint.h"
#include "rules/search_state.h"
#include "saved/backups.h"
#include "saved/state.h"
#include "saved/turn_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace rvz::testing {

// A record's values by name, to read or change a record line by line.
inline std::string Indexed(const std::string& name, int i) { return name + "[" + std::to_string(i) + "]"; }

// Where each value of a record lies (line numbers from 0), found by walking the record in the
// order it is written: "GameLeader", "PlayerCards[1]", "Entry[2].Side" ... The game leader's
// second copy is "GameLeader2".
inline std::map<std::string, int> RecordLayout(const QStringList& lines, bool turnFile) {
    std::map<std::string, int> at;
    int next = 0;
    const auto value = [&](const std::string& name) {
        at[name] = next;
        return lines.value(next++).toInt();
    };
    const auto run = [&](const std::string& name, int count) {
        for (int i = 1; i <= count; ++i) value(Indexed(name, i));
    };
    for (const char* name : {"Version", "GameNumber", "GameLeader", "RoundNumber", "TurnValue", "TurnFileNumber", "LastTurnFileNumber"})
        value(name);
    if (turnFile) value("OpponentFaceUp");
    for (const std::string side : {"Opponent", "Player"}) {
        value(side + "RoundScore");
        value(side + "RoundsWon");
        value(side + "GameTotal");
        run(side + "Cards", value(side + "CardCount"));
        value(side + "MeldedCount");
        if (side == "Opponent") run("MeldBuild", value("MeldBuildCount"));
    }
    value("StockPointer");
    run("Deck", value("DeckSize"));
    const int playerTricks = value("PlayerTricks");
    const int opponentTricks = value("OpponentTricks");
    run("TrickWinners", playerTricks + opponentTricks);
    run("PlayedCards", value("PlayedCount"));
    for (const char* name : {"PlayStatus", "PlayPhase", "GameLeader2", "TrickLeader", "WhoseTurn", "TrumpSuit", "TurnUpCard"}) value(name);
    for (int i = 1; i <= MeldGroupTable::UBound; ++i) {
        for (const char* name : {"PlayerMeldStart", "PlayerMeldType", "OpponentMeldStart", "OpponentMeldType"}) value(Indexed(name, i));
    }
    const int entries = value("ScoreEntryCount");
    for (int i = 1; i <= entries; ++i) {
        for (const char* field : {"Side", "Text", "Points", "CardA", "CardB", "MeldType", "MeldDetail"})
            value(Indexed("Entry", i) + "." + field);
    }
    for (int v = 1; v <= CardSlots::UBound; ++v) {
        value(Indexed("PlayerMeldUse", v));
        value(Indexed("OpponentMeldUse", v));
    }
    for (const char* name : {"OpponentMayMeld", "OpponentRoundMeldPoints", "PlayerMayMeld", "PlayerRoundMeldPoints"}) value(name);
    EXPECT_EQ(next, lines.size()) << "the walk ends with the record";
    return at;
}

// A change of a record: values set by name (each to a number).
using Change = std::vector<std::pair<std::string, int>>;

inline void Apply(QStringList& lines, const std::map<std::string, int>& at, const Change& change) {
    for (const auto& [field, value] : change) {
        const auto found = at.find(field);
        ASSERT_NE(found, at.end()) << field;
        lines[found->second] = QString::number(value);
    }
}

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
        SetGameSeed(seed);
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

    // The player's moves made as the hint advises until the player is to move in a position
    // `wanted` holds: true, or false when the round's end came first (its next deal is not played)
    // or the advice moved nothing.
    static bool PlayUntil(const std::function<bool()>& wanted) {
        const GameState& g = Game();
        const std::int32_t deal = g.DealCounter;
        while (PlayersMove() && g.DealCounter == deal) {
            if (wanted()) return true;
            const auto position = [&g] { return std::tuple(g.PlayedCount, g.StockPointer, g.PlayerMeldedCount, g.PlayStatus); };
            const auto before = position();
            DoHint(kHintAdvice);
            if (position() == before && g.DealCounter == deal) return false;
        }
        return false;
    }
    // The player's take, by a click on the stock.
    static void TakeFromTheStock() {
        const int y = TheTableLayoutLink().cardHeight;
        GameInputNeighbour& mouse = *GameNeighbours().input;
        mouse.DeckMouseDown(1, 0, 2, y);
        mouse.DeckMouseUp(1, 0, 2, y);
    }
    // Until `played` cards lie in the round's tricks.
    static bool PlayUntilPlayed(int played) {
        return PlayUntil([played] { return Game().PlayedCount >= played; });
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
