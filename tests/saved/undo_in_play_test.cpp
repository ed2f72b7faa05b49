// Undo as the player meets it in play, over whole games headless: the player's moves made as the
// hint advises them (its box answered "Do It"), the opponent playing for real. Every Undo the game
// offers is taken at once, its steps first ("Undo Last Action") and then the whole turn: the game
// is then the game of the moment the turn began, value for value as the saved game holds it, and
// the saved game written then reads back. At each round's end the window's Undo is taken once:
// play goes on from the round's last turn exactly as its turn file holds it, whatever move ended
// the round (the player's, or the opponent's knock inside its own turn), and the saved game
// written then reads back.
#include "saved_fixture.h"

#include "display/neighbours.h"
#include "display/table/layout_state.h"
#include "game/end_round_window.h"
#include "game/game_flow.h"
#include "game/opponent_turn.h"
#include "game/undo.h"
#include "prefs/state.h"
#include "support/message_recorder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace rvz::testing {
namespace {

struct PlayCase {
    const char* name;
    int gameType;  // 0 rovavuzi, 1 bezique, 2 binokel
    bool stock64;
    int deal;  // cards dealt to each side: 8, 12 or 16
    int opponentSkill;
};

// What a run saw: where Undo was offered (game, round, trick, the player's status), and how often
// the window's Undo came at a round's end, inside the opponent's turn among them.
struct PlayRun {
    std::vector<std::tuple<int, int, int, int>> undoMoments;
    int endUndos = 0;
    int endUndosInOpponentsTurn = 0;
    int moves = 0;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

// The values in which two records of the same kind differ, by name.
QStringList Differences(const QStringList& got, const QStringList& wanted) {
    if (got == wanted) return {};
    const std::map<std::string, int> gotAt = RecordLayout(got, false);
    const std::map<std::string, int> wantedAt = RecordLayout(wanted, false);
    QStringList differ;
    for (const auto& [name, line] : wantedAt) {
        const auto found = gotAt.find(name);
        const QString value = found == gotAt.end() ? QStringLiteral("none") : got.value(found->second);
        if (value != wanted.value(line)) differ << QStringLiteral("%1: %2, not %3").arg(QString::fromStdString(name), value, wanted.value(line));
    }
    for (const auto& [name, line] : gotAt)
        if (!wantedAt.count(name)) differ << QStringLiteral("%1: %2, not none").arg(QString::fromStdString(name), got.value(line));
    return differ;
}

// The game as it stood when the player's turn became undoable: the saved games' answer to the card
// display, noting the game whenever the base of the undo is saved.
struct UndoBaseWatch final : DisplaySavedNeighbour {
    DisplaySavedNeighbour* inner = nullptr;
    GameState game;
    ScoreState scores;
    void PushPlayerSnapshot() override { inner->PushPlayerSnapshot(); }
    bool SavingTurns() const override { return inner->SavingTurns(); }
    void SaveUndoBase() override {
        game = Game();
        scores = Scores();
        inner->SaveUndoBase();
    }
};

class UndoInPlayTest : public SavedGameTest, public ::testing::WithParamInterface<PlayCase> {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        base.inner = DisplayNeighbours().saved;
        DisplayNeighbours().saved = &base;
    }
    void TearDown() override {
        DisplayNeighbours().saved = base.inner;
        SavedGameTest::TearDown();
    }
    UndoBaseWatch base;

    PlayRun PlayTwoGames(const PlayCase& c, bool noAnimation);

    // The record of the game as it stood when the turn became undoable.
    QStringList BaseRecord() const {
        const GameState live = Game();
        const ScoreState liveScores = Scores();
        Game() = base.game;
        Scores() = base.scores;
        const QStringList record = RecordNow();
        Game() = live;
        Scores() = liveScores;
        return record;
    }

    // The game's own record of the moment, read back: the saved game written, then read.
    static void SavedGameReadsBack(const char* when) {
        WriteBackup(kSavedGameKind);
        EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored) << when << " " << Where();
    }
    static std::string Where() {
        const GameState& g = Game();
        return QStringLiteral("(game %1 round %2 trick %3)").arg(g.GameNumber).arg(g.RoundNumber).arg(g.PlayedCount / 2 + 1).toStdString();
    }
};

// Two games of the case played from the same packs, with animation or without.
PlayRun UndoInPlayTest::PlayTwoGames(const PlayCase& c, bool noAnimation) {
    PlayRun run;
    ResetGame();
    ResetScores();
    ResetAutoState();
    AutoState().AutoNoPause = true;
    for (const QString& file : TurnFiles()) QFile::remove(folders::Join(TurnDataFolder(), file));
    PrefsState& p = Prefs();
    p.NoAnimation = noAnimation;
    p.QuickDeal = true;
    p.GameType = c.gameType;
    p.Stock64 = c.stock64;
    p.Deal8 = c.deal == 8;
    p.Deal16 = c.deal == 16;
    p.OpponentSkill = c.opponentSkill;
    DealRound(1, 1, kPlayerSide);
    GameState& g = Game();

    // The opponent's turns, to tell a round ended inside one.
    int opponentsTurns = 0;
    TheOpponentDouble().opponentsTurn = [&opponentsTurns] {
        ++opponentsTurns;
        const bool done = OpponentsTurn();
        --opponentsTurns;
        return done;
    };
    // The end-of-round window: Undo, once a round.
    std::set<std::pair<int, int>> roundsTakenBack;
    int returnTurn = 0;
    WindowWatcher() = [&](Form& form) {
        auto* window = dynamic_cast<EndRnd*>(&form);
        if (!window || !window->Command3.Visible() || !roundsTakenBack.insert({g.GameNumber, g.RoundNumber}).second) return;
        returnTurn = AutoState().TurnFileNumber;
        ++run.endUndos;
        if (opponentsTurns > 0) ++run.endUndosInOpponentsTurn;
        QueuedWindowAnswers().push_back([](Form& shown) { dynamic_cast<EndRnd&>(shown).Command3.Click(); });
    };

    std::tuple<int, int, int> undoneAt{-1, -1, -1};
    const int lastGame = 2;
    while (g.GameNumber <= lastGame && run.moves < 1500 && !HasFailure()) {
        if (!PlayersMove()) {
            ADD_FAILURE() << "the player is not to move: status " << g.PlayStatus << " " << Where();
            break;
        }
        const std::int32_t deals = g.DealCounter;
        const auto progress = [&g] {
            return std::tuple(g.DealCounter, GameFlow().turnReturns, g.PlayedCount, g.StockPointer, g.PlayerMeldedCount);
        };
        const auto before = progress();
        DoHint(kHintAdvice);
        // Where the hint names no move at a take, the player takes by hand.
        if (progress() == before && g.PlayStatus == kStatusPlayerTakes) TakeFromTheStock();
        ++run.moves;
        if (!ReportedErrors().empty()) {
            ADD_FAILURE() << "error in " << ReportedErrors()[0].location.toStdString() << " " << Where();
            break;
        }

        if (returnTurn != 0) {
            // Back at the round's last turn: the game is its turn file's, as the file reads now.
            EXPECT_EQ(g.DealCounter, deals) << "the round was taken back, not dealt again " << Where();
            const QStringList returned = RecordNow();
            Saved().ReturnTurnNumber = returnTurn;
            returnTurn = 0;
            EXPECT_EQ(ReadBackup(kTurnFile), kBackupRestored) << Where();
            EXPECT_EQ(Differences(returned, RecordNow()), QStringList{}) << "the turn file's position " << Where();
            SavedGameReadsBack("after the round's Undo");
            continue;
        }

        const std::tuple<int, int, int> position{g.DealCounter, g.PlayedCount, g.StockPointer};
        if (!PlayersMove() || !TableLayout().CanUndo || position == undoneAt) continue;
        // Undo is offered: its steps one by one, then the whole turn.
        undoneAt = position;
        run.undoMoments.emplace_back(g.GameNumber, g.RoundNumber, g.PlayedCount / 2 + 1, g.PlayStatus);
        while (AutoState().UndoDepth > 0) UndoPlayer(AutoState().UndoDepth);
        UndoPlayer(0);
        EXPECT_FALSE(TableLayout().CanUndo);
        EXPECT_EQ(Differences(RecordNow(), BaseRecord()), QStringList{}) << "the turn's start " << Where();
        SavedGameReadsBack("after the Undo");
    }
    EXPECT_GT(g.GameNumber, lastGame) << "two games played";
    WindowWatcher() = {};
    TheOpponentDouble().opponentsTurn = nullptr;
    return run;
}

TEST_P(UndoInPlayTest, EveryUndoOfferedGivesBackWhatTheSavedGameHolds) {
    const PlayCase& c = GetParam();
    const PlayRun still = PlayTwoGames(c, true);
    ASSERT_FALSE(HasFailure()) << "without animation";
    const PlayRun animated = PlayTwoGames(c, false);
    ASSERT_FALSE(HasFailure()) << "with animation";
    EXPECT_EQ(still.undoMoments, animated.undoMoments) << "Undo is offered at the same moments with animation and without";
    EXPECT_FALSE(still.undoMoments.empty());
    EXPECT_GT(still.endUndos, 0);
    EXPECT_GT(still.endUndosInOpponentsTurn, 0) << "a round ended inside the opponent's turn was taken back";
    RecordProperty("undos", static_cast<int>(still.undoMoments.size()));
    RecordProperty("endUndos", still.endUndos);
    RecordProperty("endUndosInOpponentsTurn", still.endUndosInOpponentsTurn);
}

INSTANTIATE_TEST_SUITE_P(Games, UndoInPlayTest,
                         ::testing::Values(PlayCase{"Rovavuzi64Deal16", 0, true, 16, 5}, PlayCase{"Bezique64Deal8", 1, true, 8, 2},
                                           PlayCase{"Binokel48", 2, false, 12, 3}),
                         [](const ::testing::TestParamInfo<PlayCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rvz::testing
