#include "game/end_round.h"
#include "support/call_record.h"
#include "support/remark_record.h"

#include "core/process.h"
#include "game/end_round_window.h"
#include "game/game_flow.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "model/meld_codes.h"
#include "model/score_records.h"
#include "online/state.h"
#include "platform/instance.h"
#include "prefs/core_link.h"
#include "prefs/typed_access.h"
#include "saved/backups.h"
#include "saved/state.h"
#include "scoring/scoreboard_file.h"
#include "support/automode_recorder.h"
#include "support/game_fixture.h"
#include "support/opponent_double.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace rvz::testing {
namespace {

// What the end-of-round window showed, and the game as it stood while it was up.
struct WindowSeen {
    bool shown = false;
    QString caption;
    QString result;
    QString secondButton;
    bool undoOffered = false;
    bool detailsOffered = false;
    GameState game;
    int roundsRecorded = 0;
    // What the next message box would speak.
    QString speechText;
};

// Round 2 of a game against the computer has just been played out; the player leads round 3.
class EndRoundTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The preferences as the program keeps them, for the core too.
        Neighbours().prefs = &ThePrefsForCore();
        clock.SetNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
        SetProcessEnder([this](int code) { ended.push_back(code); });
        // The running game holds its single-instance lock: only its holder records how a run ends.
        ASSERT_EQ(instance::Acquire(QString::fromLatin1(instance::kInstanceName)), instance::LockResult::Acquired);
        GameState& g = Game();
        SetGameSeed(777);
        g.RoundNumber = 2;
        g.GameLeader = kPlayerSide;
        g.PlayPhase = 2;
        g.NoRoundInPlay = false;
        g.PlayerGameTotal = 300;
        g.OpponentGameTotal = 250;
        g.PlayerRoundsWon = 1;
        g.PointsGoal = 1000;
        Scores().RoundCount = 1;
        Scores().RoundOpponentSkill = 3;
    }
    void TearDown() override {
        SetProcessEnder(nullptr);
        instance::Release();
        GameTest::TearDown();
    }

    static void RoundScores(int player, int playerMelds, int opponent, int opponentMelds) {
        GameState& g = Game();
        g.PlayerRoundScore = player;
        g.PlayerRoundMeldPoints = playerMelds;
        g.OpponentRoundScore = opponent;
        g.OpponentRoundMeldPoints = opponentMelds;
    }

    // Ends the round; the end-of-round window is answered by `answer` (no answer: closed).
    WindowSeen EndTheRound(bool byKnock = false, std::function<void(EndRnd&)> answer = {}) {
        WindowSeen seen;
        QueuedWindowAnswers().push_back([&seen, answer](Form& form) {
            auto& window = dynamic_cast<EndRnd&>(form);
            seen.shown = true;
            seen.caption = window.Caption();
            seen.result = window.Label1.Caption();
            seen.secondButton = window.Command2.Caption();
            seen.undoOffered = window.Command3.Visible();
            seen.detailsOffered = window.Command4.Visible();
            seen.game = Game();
            seen.roundsRecorded = Scores().RoundCount;
            seen.speechText = Core().SpeechText;
            if (answer)
                answer(window);
            else
                window.Unload(CloseReason::User);
        });
        EndRound(byKnock);
        QueuedWindowAnswers().clear();
        return seen;
    }

    static const ShownMessage* Shown(const QString& title) {
        for (const ShownMessage& m : ShownMessages())
            if (m.title == title) return &m;
        return nullptr;
    }
    // The work file of finished games as it stands.
    static QByteArray FinishedGames() {
        QFile file(FinishedGamesFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The turn file of trick 7 of the round, written from the game as it stands (the round's
    // totals and the twelve cards played so far): the pack of 48 whole, twelve cards played,
    // twelve in each hand and twelve in the stock, the stock phase, the player to lead. The
    // opponent led the round (the player, the game's leader, leads the odd rounds) with a nine of
    // clubs the player beat with a jack; the player led each trick after it with a card the
    // opponent answered lower or with its other copy, and won it.
    static void WriteTurnFileOfTrickSeven() {
        GameState& g = Game();
        const int phase = g.PlayPhase;
        const int status = g.PlayStatus;
        g.DeckSize = 48;
        int slot = 0;
        for (int number = 1; number <= 64; ++number)
            if (ValueOf(10 * number) > kEight) g.Deck[++slot] = 10 * number;
        g.PlayedCount = 12;
        for (int i = 5; i <= g.PlayedCount; ++i) g.PlayedCards[i] = g.Deck[i] + (i % 2 == 0 ? kPlayedByOpponent : kPlayedByPlayer);
        g.PlayedCards[1] = g.Deck[1] + kPlayedByOpponent;
        g.PlayedCards[2] = g.Deck[3] + kPlayedByPlayer;
        g.PlayedCards[3] = g.Deck[4] + kPlayedByPlayer;
        g.PlayedCards[4] = g.Deck[2] + kPlayedByOpponent;
        g.PlayerTricks = 6;
        g.OpponentTricks = 0;
        for (int trick = 1; trick <= 6; ++trick) g.TrickWinners[trick] = kPlayerSide;
        g.TrickLeader = kPlayerSide;
        g.PlayPhase = 1;
        g.PlayStatus = kStatusPlayerPlays;
        for (int i = 1; i <= 12; ++i) {
            g.PlayerCards[i] = g.Deck[12 + i];
            g.OpponentCards[i] = g.Deck[24 + i];
        }
        g.PlayerCardCount = g.OpponentCardCount = 12;
        g.PlayerMeldedCount = g.OpponentMeldedCount = 0;
        for (int i = 1; i <= MeldGroupTable::UBound; ++i) g.PlayerMeldStart[i] = g.OpponentMeldStart[i] = kNoGroup;
        g.StockPointer = 37;
        g.TurnUpCard = g.Deck[48];
        g.TrumpSuit = SuitOf(g.TurnUpCard);
        WriteBackup(kTurnFile);
        g.PlayPhase = phase;
        g.PlayStatus = status;
        ASSERT_EQ(AutoState().TurnFileNumber, 7);
        ASSERT_TRUE(QFile::exists(TurnFileName(7)));
    }
    static int RecordedPlayerScore(int round) { return Scores().RoundHistory(round, kRoundPlayerScore); }
    static int RecordedOpponentScore(int round) { return Scores().RoundHistory(round, kRoundOpponentScore); }

    std::vector<int> ended;
};

struct PenaltyCase {
    const char* name;
    bool penalty;
    bool byKnock;
    bool automatic;
    int player, playerMelds, opponent, opponentMelds;
    int recordedPlayer, recordedOpponent;
    const char* title;  // the box, "" none
    const char* text;
    const char* spoken;
};

void PrintTo(const PenaltyCase& c, std::ostream* os) { *os << c.name; }

class PenaltyTest : public EndRoundTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(PenaltyTest, ASideWithoutTrickPointsPaysItsMeldPointsInstead) {
    const PenaltyCase& c = GetParam();
    Prefs().Penalty = c.penalty;
    AutoState().AutoActive = c.automatic;
    RoundScores(c.player, c.playerMelds, c.opponent, c.opponentMelds);
    EndTheRound(c.byKnock);
    EXPECT_EQ(RecordedPlayerScore(2), c.recordedPlayer);
    EXPECT_EQ(RecordedOpponentScore(2), c.recordedOpponent);
    EXPECT_EQ(Game().PlayerGameTotal, 300 + c.recordedPlayer);
    EXPECT_EQ(Game().OpponentGameTotal, 250 + c.recordedOpponent);
    const ShownMessage* box = Shown(QStringLiteral("Player Penalty"));
    if (!box) box = Shown(QStringLiteral("Opponent Penalty"));
    if (!*c.title) {
        EXPECT_EQ(box, nullptr);
        return;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, QString::fromUtf8(c.title));
    EXPECT_EQ(box->message, QString::fromUtf8(c.text));
    EXPECT_EQ(box->buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    EXPECT_TRUE(SoundCalls().contains(QString::fromUtf8(c.spoken)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PenaltyTest,
    ::testing::Values(
        PenaltyCase{"the player melded and took nothing", true, false, false, 80, 80, 150, 40, -80, 150, "Player Penalty",
                    "You failed to score in Phase 2\n\nScoresheet deduction of  80 points.", "SpeakOut(0, You incur a penalty)"},
        PenaltyCase{"the player scored nothing at all", true, false, false, 0, 0, 150, 40, 0, 150, "Player Penalty",
                    "You failed to score in Phase 2\n\nScoresheet deduction of  0 points.", "SpeakOut(0, You incur a penalty)"},
        PenaltyCase{"the opponent took nothing", true, false, false, 150, 40, 60, 60, 150, -60, "Opponent Penalty",
                    "I failed to score in Phase 2\n\nScoresheet deduction of  60 points.", "SpeakOut(1, I incur a penalty)"},
        PenaltyCase{"both took nothing: the player alone pays", true, false, false, 20, 20, 60, 60, -20, 60, "Player Penalty",
                    "You failed to score in Phase 2\n\nScoresheet deduction of  20 points.", "SpeakOut(0, You incur a penalty)"},
        PenaltyCase{"a knock ends the round", true, true, false, 80, 80, 150, 40, 80, 150, "", "", ""},
        PenaltyCase{"no penalty rule", false, false, false, 80, 80, 150, 40, 80, 150, "", "", ""},
        PenaltyCase{"automatic play pays quietly", true, false, true, 80, 80, 150, 40, -80, 150, "", "", ""}));

TEST_F(EndRoundTest, ScoreByRoundPenalisesARoundOfNothing) {
    Prefs().Penalty = true;
    Prefs().ScoreByRound = true;
    RoundScores(0, 0, 200, 0);
    EndTheRound();
    EXPECT_NE(Shown(QStringLiteral("Player Penalty")), nullptr);
}

TEST_F(EndRoundTest, ScoreByRoundLeavesARoundOfMeldsAlone) {
    Prefs().Penalty = true;
    Prefs().ScoreByRound = true;
    RoundScores(40, 0, 200, 0);
    EndTheRound();
    EXPECT_EQ(Shown(QStringLiteral("Player Penalty")), nullptr) << "meld points of the round are not kept apart";
    EXPECT_EQ(RecordedPlayerScore(2), 40);
}

TEST_F(EndRoundTest, BothTotalsPastTheGoalRaiseItBy250) {
    GameState& g = Game();
    g.PlayerGameTotal = 900;
    g.OpponentGameTotal = 950;
    RoundScores(150, 0, 100, 0);
    const WindowSeen seen = EndTheRound();
    EXPECT_EQ(seen.game.PlayerGameTotal, 1050);
    EXPECT_EQ(seen.game.OpponentGameTotal, 1050);
    EXPECT_EQ(seen.game.PointsGoal, 1250);
    EXPECT_FALSE(seen.game.GameDecided) << "neither total stands at the new goal";
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(14)")));
    EXPECT_EQ(g.RoundNumber, 3) << "the next round is dealt";
    EXPECT_EQ(g.DealCounter, 1);
}

TEST_F(EndRoundTest, ATotalAtTheRaisedGoalDecidesTheGame) {
    GameState& g = Game();
    g.PlayerGameTotal = 1150;
    g.OpponentGameTotal = 950;
    RoundScores(100, 0, 100, 0);
    const WindowSeen decided = EndTheRound();
    EXPECT_EQ(decided.game.PointsGoal, 1250);
    EXPECT_TRUE(decided.game.GameDecided);
}

// Totals are 16-bit numbers wherever they are stored: a round carries them to either edge and no
// further, and what it adds is recorded so (the rounds of the scoreboard add up to the totals).
// A total carried to the top is past the highest goal: the game is decided.
TEST_F(EndRoundTest, ARoundCarriesTheTotalsNoFurtherThanSixteenBitsHold) {
    Prefs().Penalty = true;
    const struct {
        const char* name;
        int playerTotal, opponentTotal;
        int player, playerMelds, opponent, opponentMelds;
        int playerAfter, opponentAfter;
        int recordedPlayer, recordedOpponent;
        bool decided;
    } cases[] = {
        {"both past the top", 32700, 32760, 300, 0, 50, 0, 32767, 32767, 67, 7, true},
        {"one past the top", 32000, 100, 1000, 0, 200, 0, 32767, 300, 767, 200, true},
        {"a penalty past the bottom", -32700, 100, 100, 100, 200, 0, -32768, 300, -68, 200, false},
        {"within", 500, -32000, 200, 0, 100, 0, 700, -31900, 200, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Prefs().Penalty = true;
        GameState& g = Game();
        g.PlayerGameTotal = c.playerTotal;
        g.OpponentGameTotal = c.opponentTotal;
        RoundScores(c.player, c.playerMelds, c.opponent, c.opponentMelds);
        const WindowSeen seen = EndTheRound();
        EXPECT_EQ(seen.game.PlayerGameTotal, c.playerAfter);
        EXPECT_EQ(seen.game.OpponentGameTotal, c.opponentAfter);
        EXPECT_EQ(RecordedPlayerScore(2), c.recordedPlayer);
        EXPECT_EQ(RecordedOpponentScore(2), c.recordedOpponent);
        EXPECT_EQ(seen.game.GameDecided, c.decided);
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

struct ResultCase {
    const char* name;
    int player, opponent;
    const char* word;
    const char* sound;
    int voice, remark;  // the remark's voice and situation
    int playerRounds, opponentRounds;
    const char* event;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class RoundResultTest : public EndRoundTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RoundResultTest, TheRoundsResultIsShownSpokenAndCounted) {
    const ResultCase& c = GetParam();
    Prefs().SoundRoundWin = QStringLiteral("win.wav");
    Prefs().SoundRoundLose = QStringLiteral("lose.wav");
    RoundScores(c.player, 0, c.opponent, 0);
    const WindowSeen seen = EndTheRound();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, QStringLiteral("End Of Round  2"));
    EXPECT_EQ(seen.result,
              QStringLiteral("You %1 This Round (%2 vs. %3)").arg(QString::fromUtf8(c.word)).arg(c.player).arg(c.opponent));
    EXPECT_TRUE(seen.detailsOffered);
    EXPECT_EQ(seen.game.RoundResultWord, QString::fromUtf8(c.word));
    EXPECT_EQ(seen.game.PlayerRoundsWon, c.playerRounds);
    EXPECT_EQ(seen.game.OpponentRoundsWon, c.opponentRounds);
    EXPECT_EQ(seen.game.StatusCode, 11);
    EXPECT_EQ(seen.roundsRecorded, 2);
    EXPECT_TRUE(SoundCalls().contains(CallText("PlaySoundEffect", QString::fromUtf8(c.sound), true, false)));
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(%1, %2)").arg(c.voice).arg(testing::Remark(c.remark))));
    EXPECT_TRUE(seen.speechText.isEmpty()) << "no later box repeats the remark";
    EXPECT_TRUE(RecordedAutoModes().calls.contains(QString::fromUtf8(c.event)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundResultTest,
    ::testing::Values(ResultCase{"won", 120, 80, "Won", "win.wav", 0, 5, 2, 0, "AddScenarioTrack(10, 102)"},
                      ResultCase{"lost", 80, 120, "Lost", "lose.wav", 1, 4, 1, 1, "AddScenarioTrack(5, 102)"},
                      ResultCase{"tied: the winning sound, the opponent's voice, nobody's round", 100, 100, "Tied", "win.wav",
                                 1, 6, 1, 0, "AddScenarioTrack(0, 103)"}));

TEST_F(EndRoundTest, TheNextRoundIsDealtWhenTheGameGoesOn) {
    RoundScores(120, 60, 80, 20);
    const WindowSeen seen = EndTheRound();
    const GameState& g = Game();
    EXPECT_EQ(seen.game.PlayPhase, 1);
    EXPECT_EQ(seen.game.LastTrickWinner, kNoSide);
    EXPECT_EQ(seen.game.PlayerRoundMeldPoints, 0);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("SetCanUndo(False)")));
    EXPECT_EQ(g.RoundNumber, 3);
    EXPECT_EQ(g.PlayerGameTotal, 420);
    EXPECT_EQ(g.OpponentGameTotal, 330);
    EXPECT_EQ(RecordedPlayerScore(2), 120);
    EXPECT_EQ(RecordedOpponentScore(2), 80);
    EXPECT_EQ(g.DealCounter, 1);
    EXPECT_FALSE(g.NoRoundInPlay);
    EXPECT_FALSE(TableLayout().ModalFormOpen);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(EndRoundTest, AWonGameAsksForAnotherAndStartsItFresh) {
    GameState& g = Game();
    g.GameNumber = 3;
    g.PlayerGameTotal = 950;
    Prefs().SoundGameWin = QStringLiteral("game.wav");
    RoundScores(120, 0, 80, 0);
    EndTheRound();
    const ShownMessage* question = Shown(QStringLiteral("END OF GAME  3"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->message, QStringLiteral("You Won This Game\n\n     Play Another?"));
    EXPECT_EQ(question->buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Scores"), {}}));
    EXPECT_EQ(question->defaultAnswer, 1);
    EXPECT_TRUE(SoundCalls().contains(CallText("PlaySoundEffect", QStringLiteral("game.wav"), true, false)));
    EXPECT_TRUE(Game().RoundResultText.isEmpty()) << "the game's remark has taken the margin";
    EXPECT_TRUE(FinishedGames().endsWith(",1070,330\r\n")) << FinishedGames().toStdString();
    EXPECT_EQ(Scores().PlayerGamesWon, 1);
    EXPECT_EQ(Scores().OpponentGamesWon, 0);
    EXPECT_FALSE(g.EndOfGamePrompt);

    // "Yes": game 4 from its first round, with zero totals and a fresh seed.
    EXPECT_EQ(g.GameNumber, 4);
    EXPECT_EQ(g.RoundNumber, 1);
    EXPECT_EQ(g.PlayerGameTotal, 0);
    EXPECT_EQ(g.OpponentGameTotal, 0);
    EXPECT_EQ(g.PlayerRoundsWon, 0);
    EXPECT_EQ(Scores().RoundCount, 0);
    EXPECT_NE(GameSeed(), 777);
    EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearScoresheet")));
    EXPECT_EQ(g.DealCounter, 1);
}

TEST_F(EndRoundTest, ALostGameCountsForTheOpponent) {
    Prefs().SoundGameLose = QStringLiteral("lost.wav");
    Game().OpponentGameTotal = 990;
    RoundScores(20, 0, 60, 0);
    EndTheRound();
    ASSERT_NE(Shown(QStringLiteral("END OF GAME  1")), nullptr);
    EXPECT_EQ(Shown(QStringLiteral("END OF GAME  1"))->message, QStringLiteral("You Lost This Game\n\n     Play Another?"));
    EXPECT_EQ(Scores().OpponentGamesWon, 1);
    EXPECT_TRUE(Game().RoundResultText.isEmpty()) << "the game's remark has taken the margin";
}

TEST_F(EndRoundTest, NotPlayingAnotherAndGoingBackStartsTheNextGame) {
    Game().GameNumber = 3;
    Game().PlayerGameTotal = 950;
    RoundScores(120, 0, 80, 0);
    // "No" to another game, then "No" to "Are You Sure?": the player goes back and game 4 begins.
    QueuedMessageAnswers() = {2, 2};
    EndTheRound();
    ASSERT_NE(Shown(QStringLiteral("Exit Zodazoda & Ruvuduz")), nullptr);
    EXPECT_TRUE(ended.empty());
    EXPECT_FALSE(Core().ProgramFinished);
    EXPECT_EQ(Game().GameNumber, 4);
    EXPECT_EQ(Game().RoundNumber, 1);
    EXPECT_FALSE(Game().EndOfGamePrompt);
    EXPECT_EQ(CallsOf(TheMainWindowDouble().calls, QStringLiteral("CheckGameMenu")).size(), 3) << "on, back, and on for the new game";
}

TEST_F(EndRoundTest, NotPlayingAnotherAndConfirmingEndsTheProgram) {
    Game().PlayerGameTotal = 950;
    RoundScores(120, 0, 80, 0);
    QueuedMessageAnswers() = {2, 1};
    EndTheRound();
    EXPECT_TRUE(Core().ProgramFinished);
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(IniReadInteger(QStringLiteral("Rovavuzi"), QStringLiteral("LastExitOK"), 0), -1);
    EXPECT_EQ(Scores().PlayerGamesWon, 1);
}

TEST_F(EndRoundTest, ReplayTakesTheRoundBackAndDealsTheSamePackAgain) {
    Game().Deck[48] = 999;  // the turned-up card stood there before it was taken
    Game().DeckSize = 48;
    Game().TurnUpCard = 370;
    RoundScores(120, 0, 80, 0);
    QueuedMessageAnswers() = {1};  // "Are You Sure?"
    const WindowSeen seen = EndTheRound(false, [](EndRnd& window) { window.Command2.Click(); });
    EXPECT_EQ(seen.secondButton, QStringLiteral("Replay"));
    const ShownMessage* sure = Shown(QStringLiteral("Restart Round 2"));
    ASSERT_NE(sure, nullptr);
    EXPECT_EQ(sure->message, QStringLiteral("Are You Sure?"));
    EXPECT_TRUE(RecordedMenus().calls.contains(QStringLiteral("ClickmenuRestartRound(True)")));

    const GameState& g = Game();
    EXPECT_EQ(g.RoundNumber, 2) << "the same round again";
    EXPECT_EQ(g.PlayerGameTotal, 300);
    EXPECT_EQ(g.OpponentGameTotal, 250);
    EXPECT_EQ(g.PlayerRoundsWon, 1);
    EXPECT_EQ(g.PointsGoal, 1000);
    EXPECT_EQ(Scores().RoundCount, 1) << "the round's row is taken off";
    EXPECT_EQ(Scores().RoundOpponentSkill, 3);
    EXPECT_EQ(g.DealCounter, 1);
    EXPECT_EQ(g.TurnUpCard, 370) << "the pack dealt again ends with the same card";
    EXPECT_FALSE(Game().RedealInProgress);
}

TEST_F(EndRoundTest, UndoReturnsToTheRoundsLastTurn) {
    Game().PlayStatus = kStatusPlayerPlays;
    WriteTurnFileOfTrickSeven();
    Game().PointsGoal = 1000;
    RoundScores(120, 0, 80, 0);
    Game().PlayedCount = 48;
    const WindowSeen seen = EndTheRound(false, [](EndRnd& window) { window.Command3.Click(); });
    EXPECT_TRUE(seen.undoOffered);
    EXPECT_EQ(Saved().ReturnTurnNumber, 7);
    EXPECT_EQ(Game().PlayedCount, 12) << "the turn file was read back";
    EXPECT_EQ(Game().PlayerRoundScore, 0);
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(1, You have returned to trick 7)")));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("RedrawDisplay")));
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerGameTotal, 300);
    EXPECT_EQ(g.PlayerRoundsWon, 1);
    EXPECT_EQ(Scores().RoundCount, 1);
    EXPECT_EQ(Scores().RoundOpponentSkill, 3);
    EXPECT_FALSE(g.GameDecided);
    EXPECT_EQ(g.DealCounter, 0) << "nothing is dealt";
    EXPECT_FALSE(TableLayout().ModalFormOpen);
    EXPECT_EQ(g.StatusDisplayText, QStringLiteral("Play a card.")) << "no longer \"End of round.\"";
}

TEST_F(EndRoundTest, AnUnreadableTurnFileLeavesTheRoundAsPlayed) {
    AutoState().TurnFileNumber = 7;  // whose file is not there
    RoundScores(120, 0, 80, 0);
    EndTheRound(false, [](EndRnd& window) { window.Command3.Click(); });
    EXPECT_FALSE(SoundCalls().contains(QStringLiteral("SpeakOut(1, You have returned to trick 7)")));
    const ShownMessage* told = Shown(QStringLiteral("Undo"));
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->message, QStringLiteral("Trick 7 could not be read back from its turn file.\n\nThe round stands as played."));
    const GameState& g = Game();
    EXPECT_EQ(RecordedPlayerScore(2), 120) << "the round stays recorded";
    EXPECT_EQ(g.PlayerGameTotal, 420);
    EXPECT_EQ(g.PlayerRoundsWon, 2);
    EXPECT_EQ(g.RoundNumber, 3) << "play goes on with the next round";
    EXPECT_EQ(g.DealCounter, 1);
}

// The desktop's close may come at any moment: before it keeps the game, the round is settled as
// the player's next answers would leave it, and only a game that can go on is left in play. The
// end-of-round window of a round that goes on, and of one that decides the game, is closed by the
// close itself (the program ends there).
TEST_F(EndRoundTest, ACloseAtTheEndOfRoundWindowSettlesTheRoundAndTheGame) {
    const struct {
        const char* name;
        int playerTotal;
        int gameNumber, roundNumber, roundsOnSheet;
        bool gameListed;
    } cases[] = {
        {"the game goes on", 300, 1, 3, 2, false},
        {"the round decides the game", 950, 2, 2, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Game().PlayerGameTotal = c.playerTotal;
        RoundScores(120, 0, 80, 0);
        GameState settled;
        int roundsOnSheet = -1;
        QByteArray listed;
        EndTheRound(false, [&](EndRnd& window) {
            SettleRoundForClose();
            SettleRoundForClose();  // a second close changes nothing more
            settled = Game();
            roundsOnSheet = Scores().RoundCount;
            listed = FinishedGames();
            // The process ends here; the test leaves the window as its close box would.
            window.Unload(CloseReason::User);
        });
        EXPECT_EQ(settled.GameNumber, c.gameNumber);
        EXPECT_EQ(settled.RoundNumber, c.roundNumber);
        EXPECT_EQ(roundsOnSheet, c.roundsOnSheet);
        EXPECT_TRUE(settled.NoRoundInPlay) << "nothing of the ended round is kept as a game in progress";
        EXPECT_EQ(listed.endsWith(",1070,330\r\n"), c.gameListed) << listed.constData();
    }
}

// The next deal after an ended round, the round or the game moved past, is a deal like any other
// for the close: while the box naming its leader is up, the deal is made and goes to that leader
// as the box's answer gives it, a game to go on with, its pack as dealt.
TEST_F(EndRoundTest, ACloseAtTheNextDealsLeaderBoxHandsTheDealToItsLeader) {
    const struct {
        const char* name;
        int playerTotal;
        const char* leaderBox;
    } cases[] = {
        {"the next round", 300, "Game 1 - Round 3"},
        {"the next game", 950, "Game 2 - Round 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Game().GameNumber = 1;
        Game().PlayerGameTotal = c.playerTotal;
        RoundScores(120, 0, 80, 0);
        QueuedMessageAnswers().push_back(1);  // "Play Another?": Yes
        bool settled = false;
        int named = kNoSide;
        GameState dealt;
        GameState left;
        MessageWatcher() = [&](const ShownMessage& box) {
            if (box.title != QString::fromUtf8(c.leaderBox)) return;
            named = box.message.endsWith(QStringLiteral("Your turn to start.")) ? kPlayerSide : kOpponentSide;
            dealt = Game();
            SettleRoundForClose();
            SettleRoundForClose();  // a second close changes nothing more
            settled = true;
            left = Game();
        };
        EndTheRound();
        MessageWatcher() = {};
        ASSERT_TRUE(settled) << ShownTitles().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(left.NoRoundInPlay) << "the next start goes on with the deal";
        EXPECT_EQ(left.TrickLeader, named);
        EXPECT_EQ(left.WhoseTurn, named);
        EXPECT_EQ(left.PlayStatus, named == kPlayerSide ? kStatusPlayerPlays : kStatusOpponentMoves);
        EXPECT_TRUE(left.Deck == dealt.Deck && left.PlayerCards == dealt.PlayerCards && left.OpponentCards == dealt.OpponentCards);
        EXPECT_EQ(left.PlayedCount, 0);
    }
}

TEST_F(EndRoundTest, ACloseDuringARoundLeavesOnlyAGameThatCanGoOn) {
    enum class Left { AsItWas, OutOfPlay, AtTheLastTurn };
    const struct {
        const char* name;
        int status;
        int playerHand, opponentHand;
        bool turnFile;
        Left left;
        bool moveUnderWay = false;
    } cases[] = {
        {"the player's turn", kStatusPlayerPlays, 5, 5, true, Left::AsItWas},
        {"the opponent's move", kStatusOpponentMoves, 5, 4, true, Left::AsItWas},
        {"the deal's last cards", kStatusSettingUp, 12, 12, false, Left::OutOfPlay},
        {"the deal made, no box naming the leader (a knock offered)", kStatusAfterDeal, 12, 12, false, Left::OutOfPlay},
        {"the last trick taken in", kStatusOpponentMoves, 0, 0, true, Left::AtTheLastTurn},
        {"the last trick taken in, no turn file", kStatusOpponentMoves, 0, 0, false, Left::OutOfPlay},
        // The player's take made, the opponent's card still in flight from the stock: the player
        // would be asked to lead with the opponent a card short.
        {"the player's take while the opponent's is under way", kStatusPlayerPlays, 12, 11, true, Left::AtTheLastTurn,
         true},
        {"the opponent's move under way", kStatusOpponentMoves, 5, 4, true, Left::AtTheLastTurn, true},
        {"a move under way, no turn file", kStatusPlayerPlays, 12, 11, false, Left::OutOfPlay, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.turnFile) WriteTurnFileOfTrickSeven();
        GameState& g = Game();
        g.PlayStatus = c.status;
        g.PlayerHandCount = c.playerHand;
        g.OpponentHandCount = c.opponentHand;
        g.PlayedCount = 48 - c.playerHand - c.opponentHand;
        SettleRoundForClose(c.moveUnderWay);
        EXPECT_EQ(g.NoRoundInPlay, c.left == Left::OutOfPlay);
        EXPECT_EQ(g.RoundNumber, 2) << "the round is dealt again, or goes on";
        if (c.left == Left::AtTheLastTurn) {
            EXPECT_EQ(g.PlayedCount, 12) << "the turn file read back";
            EXPECT_EQ(g.WhoseTurn, kPlayerSide);
        } else {
            EXPECT_EQ(g.PlayedCount, 48 - c.playerHand - c.opponentHand);
        }
    }
}

// An opponent's move begun at rest where no turn file keeps the round (its first lead, the move a
// resumed game goes on with): a close while it is under way puts back the game as the move found
// it, its round's details with it (a dix played from the hand scores as it is played). A turn file
// written in the move is gone back to instead, and a move whose position is no longer in play (the
// next round dealt inside it) leaves the round to be dealt again. Once the move is over nothing of
// it is put back.
TEST_F(EndRoundTest, ACloseInAnOpponentsMoveFromRestGoesBackToWhereItBegan) {
    enum class Left { WhereItBegan, AtTheTurnFile, OutOfPlay };
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        Left left;
    } cases[] = {
        {"its card played", [] {}, Left::WhereItBegan},
        {"a turn file written in the move", [this] { WriteTurnFileOfTrickSeven(); }, Left::AtTheTurnFile},
        {"the next round dealt in the move", [] { ++Game().DealCounter; }, Left::OutOfPlay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameState& g = Game();
        // The opponent to lead the round just dealt, the round's details empty.
        g.PlayPhase = 1;
        g.PlayStatus = kStatusOpponentMoves;
        g.TrickLeader = g.WhoseTurn = kOpponentSide;
        g.PlayerHandCount = g.OpponentHandCount = 12;
        g.PlayedCount = 0;
        Scores().ScoreEntryCount = 0;
        const GameState atRest = g;
        GameState left;
        int entriesLeft = -1;
        TheOpponentDouble().opponentsTurn = [&] {
            g.PlayedCards[++g.PlayedCount] = CardCodeOf(kHearts, kNine, 1) + kPlayedByOpponent;
            --g.OpponentHandCount;
            AddScoreEntry(kOpponentSide, QStringLiteral("Dix"), 10, 0, 0, kDix, 0);
            g.OpponentRoundScore = 10;
            c.meanwhile();
            SettleRoundForClose(true);
            left = g;
            entriesLeft = Scores().ScoreEntryCount;
            return true;
        };
        OpponentsTurnFromRest(TheOpponentDouble());
        TheOpponentDouble().opponentsTurn = nullptr;
        EXPECT_EQ(left.NoRoundInPlay, c.left == Left::OutOfPlay);
        if (c.left == Left::WhereItBegan) {
            EXPECT_EQ(left.PlayedCount, 0) << "the lead taken back";
            EXPECT_EQ(left.OpponentHandCount, 12);
            EXPECT_EQ(left.OpponentRoundScore, 0);
            EXPECT_EQ(entriesLeft, 0) << "the round's details as the move found them";
            EXPECT_EQ(left.PlayStatus, atRest.PlayStatus);
            EXPECT_EQ(left.WhoseTurn, kOpponentSide);
        } else if (c.left == Left::AtTheTurnFile) {
            EXPECT_EQ(left.PlayedCount, 12) << "the turn file read back";
            EXPECT_EQ(left.WhoseTurn, kPlayerSide);
        }
    }
    // The move over, a close in a later move has no position at rest to go back to.
    EXPECT_FALSE(BackToRestForClose());
}

TEST_F(EndRoundTest, OnlineTheSecondButtonDropsTheLink) {
    LinkState().OnlineGame = true;
    Online().ProtocolLevel = 3;
    Online().InputBusy = true;
    AutoState().TurnFileNumber = 7;
    RoundScores(120, 0, 80, 0);
    const WindowSeen seen = EndTheRound(false, [](EndRnd& window) { window.Command2.Click(); });
    EXPECT_EQ(seen.secondButton, QStringLiteral("Disconnect"));
    EXPECT_FALSE(seen.undoOffered);
    EXPECT_FALSE(Online().InputBusy);
    EXPECT_TRUE(ShownMessages().empty()) << "no question before the drop, no notice after the online game";
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, Disconnecting)")));
    EXPECT_FALSE(LinkState().OnlineGame) << "the link dropped";
    EXPECT_EQ(Game().RoundNumber, 2);
    EXPECT_FALSE(TableLayout().ModalFormOpen);
}

TEST_F(EndRoundTest, OnlineTheRoundIsNeverTakenBack) {
    LinkState().OnlineGame = true;
    RoundScores(120, 0, 80, 0);
    EndTheRound(false, [](EndRnd& window) {
        Game().UndoChosen = true;
        Online().LinkDropped = true;  // so that the next deal does not wait for the peer's seed
        window.Unload();
    });
    EXPECT_EQ(Saved().ReturnTurnNumber, 0) << "no turn file is read";
    EXPECT_EQ(Scores().RoundCount, 2);
}

TEST_F(EndRoundTest, TheAutomaticModesShowNoWindowAndAskNothing) {
    AutoState().AutoActive = true;
    AutoState().AutoSessionOn = true;
    Game().PlayerGameTotal = 950;
    RoundScores(120, 0, 80, 0);
    const WindowSeen seen = EndTheRound();
    EXPECT_FALSE(seen.shown);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(RecordedAutoModes().calls.contains(QStringLiteral("AddScenarioTrack(10, 104)")));
    EXPECT_EQ(Scores().PlayerGamesWon, 1);
    EXPECT_EQ(Game().GameNumber, 2);
}

TEST_F(EndRoundTest, AnExitDeferredToTheNextDealIsCarriedOutThen) {
    Prefs().ExitMode = 1;  // closing puts the program to sleep
    Prefs().NoAnimation = false;
    Game().SessionFinishing = true;
    RoundScores(120, 0, 80, 0);
    // The exit deferred it with animation off; it comes back once the deal is made.
    EndTheRound(false, [](EndRnd& window) {
        Prefs().NoAnimation = true;
        window.Unload();
    });
    EXPECT_EQ(Game().DealCounter, 1);
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(1, And now to sleep.)")));
    EXPECT_TRUE(RecordedMenus().calls.contains(QStringLiteral("ClickmenuQuit")));
    EXPECT_FALSE(Prefs().NoAnimation);
    EXPECT_FALSE(Game().SessionFinishing) << "a later round does not send the program to sleep again";
}

}  // namespace
}  // namespace rvz::testing
