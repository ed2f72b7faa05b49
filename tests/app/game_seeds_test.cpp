// The packs the program deals by the player's own commands: each game is dealt from its own seed,
// across a change of players, Restart Round and Replicate by either of its routes, and a game
// resumed in its first round (after an end and a start, or a switch away and back) keeps it for
// Restart Game, Restart Round, its scoreboard's rows and Replicate. A pack compared is the whole
// pack in dealing order, so both hands and the turned-up card are compared with it.
#include "app/program_fixture.h"

#include "game/end_round.h"
#include "game/end_round_window.h"
#include "game/finish_loading.h"
#include "model/game_seed.h"
#include "model/score_records.h"
#include "model/scoreboard_lines.h"
#include "saved/restart_form.h"
#include "scoring/scoreboard_file.h"
#include "scoring/scoreboard_window.h"
#include "support/message_recorder.h"
#include "ui/config.h"
#include "ui/menu_preferences.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace rvz {
namespace {

// The seeds on the players' scoreboards: Anna finished game 1 from seed 5 and has recorded two
// rounds of game 2, dealt from seed 2020; Cara has recorded two rounds of her first game, dealt from
// 3030; Bob has played nothing yet.
constexpr double kAnnasFinishedGame = 5;
constexpr double kAnnasGame = 2020;
constexpr double kCarasGame = 3030;

std::vector<int> DealtPack() {
    const GameState& g = Game();
    std::vector<int> pack;
    for (int slot = 1; slot <= g.DeckSize; ++slot) pack.push_back(g.Deck[slot]);
    return pack;
}

// The pack a seed makes for a round, the game in memory left as it was.
std::vector<int> PackOf(double seed, int round) {
    const GameState before = Game();
    Game().RoundNumber = round;
    BuildPack(seed);
    std::vector<int> pack = DealtPack();
    Game() = before;
    return pack;
}

class GameSeeds : public ProgramTest {
public:
    // Anna's program started, the next round of her game waiting for the start button; the other
    // players known to the program.
    void StartAnna() {
        SeedAnnaKnown();
        // The players' options as these runs want them: no question before a Game menu command,
        // no flights, the opponent without its longer pauses.
        for (const char* player : {"Anna", "Bob", "Cara"}) {
            const QString section = kProgramKey + QStringLiteral("\\") + QLatin1String(player);
            registry::WriteText(section, QStringLiteral("ShowTipOfTheDay"), QStringLiteral("0"));
            for (const char* option : {"NoRUSure", "NoAnimation", "QuickDeal", "QuickDisplay"})
                registry::WriteText(section, QLatin1String(option), QStringLiteral("-1"));
        }
        const QByteArray separator = "-1,-1,-1,-1,-1,-1\r\n";
        Root().Write(kScoresFolder + QStringLiteral("/anna.psb"),
                     "48,5,2,9000,1020,870\r\n" + separator + "48,2020,2,9001,200,100\r\n48,2020,2,9001,150,220\r\n");
        Root().Write(kScoresFolder + QStringLiteral("/bob.psb"), separator);
        Root().Write(kScoresFolder + QStringLiteral("/cara.psb"), separator + "48,3030,2,9001,90,300\r\n48,3030,2,9001,240,60\r\n");
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        ASSERT_EQ(Core().PlayerName, QStringLiteral("Anna"));
        ASSERT_TRUE(TableLayout().AwaitingStartClick);
        ASSERT_TRUE(Prefs().NoRUSure && Prefs().QuickDeal);
        testing::RecordMessageBoxes();
    }

    // Waits until the player is to move in a round dealt.
    static bool PlayersMove() {
        return WaitFor(
            [] {
                const GameState& g = Game();
                return !Core().MustWait && !g.NoRoundInPlay && g.WhoseTurn == kPlayerSide &&
                       (g.PlayStatus == kStatusPlayerPlays || g.PlayStatus == kStatusPlayerTakes);
            },
            testing::kPatienceMs);
    }
    // The round waiting for the start button dealt by it.
    static void PressStart() {
        ASSERT_TRUE(TableLayout().AwaitingStartClick);
        QTimer::singleShot(0, [] { ClickButtonToStart(); });
        ASSERT_TRUE(PlayersMove());
    }
    // The round in play taken as played to its end (its result recorded as the end of a round
    // records it), and the next round dealt.
    static void NextRound() {
        AddRoundToScoreboard(120, 80);
        ++Game().RoundNumber;
        Game().NoRoundInPlay = true;
        TableLayout().AwaitingStartClick = true;
        PressStart();
    }
    // Player > Switch To "name".
    void SwitchTo(const QString& name) {
        window->menus.menuPlayer.Click();
        Menu* item = nullptr;
        window->menus.menuplayname.ForEach([&](Menu& entry) {
            if (entry.Visible() && entry.Caption() == QStringLiteral("Switch To \"%1\"").arg(name)) item = &entry;
        });
        ASSERT_NE(item, nullptr) << name.toStdString();
        item->Click();
        ASSERT_EQ(Core().PlayerName, name);
    }
    // Game > Restart Round..., the round chosen in the Restart window.
    void RestartRoundAt(int round) {
        testing::QueuedWindowAnswers().push_back([round](Form& form) {
            auto& restart = dynamic_cast<Restart&>(form);
            restart.Combo1.SetListIndex(restart.Combo1.findText(QString::number(round)));
            restart.Command1.Click();
        });
        window->menus.menuGame.Click();
        window->menus.menuRestartRound.Click();
        ASSERT_TRUE(PlayersMove());
        ASSERT_EQ(Game().RoundNumber, round);
    }
    // Game > Restart Game.
    void RestartGame() {
        window->menus.menuGame.Click();
        window->menus.menuRestartgame.Click();
        ASSERT_TRUE(PlayersMove());
        ASSERT_EQ(Game().RoundNumber, 1);
    }
    // Bob's first game, after a round of Anna's: its first round dealt from a fresh seed, which is
    // the game's.
    void DealBobsFirstRound(double& bobs) {
        PressStart();
        SwitchTo(QStringLiteral("Bob"));
        PressStart();
        bobs = GameSeed();
        ASSERT_TRUE(GameSeedKnown());
        ASSERT_EQ(DealtPack(), PackOf(bobs, 1));
    }
    // Game > Exit, and the program started again on the files and settings the end left: the
    // player's round resumed.
    void EndAndStartAgain() {
        auto kept = std::make_shared<QTemporaryDir>();
        ASSERT_TRUE(kept->isValid());
        SetProcessEnder([this, kept](int code) {
            ended.push_back(code);
            for (const char* home : {"data", "documents", "config"})
                CopyFolder(Root().File(QLatin1String(home)), kept->filePath(QLatin1String(home)));
        });
        window->menus.menuGame.Click();
        window->menus.MenuQuit.Click();
        ASSERT_FALSE(ended.empty()) << "the program ended";
        TearDown();
        SetUp();
        for (const char* home : {"data", "documents", "config"})
            CopyFolder(kept->filePath(QLatin1String(home)), Root().File(QLatin1String(home)));
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        testing::RecordMessageBoxes();
        ASSERT_EQ(Core().ResumeResult, 0) << "the round resumed";
        ASSERT_TRUE(PlayersMove());
    }
    // The seeds a player's scoreboard file names: the separator's (the game in progress) and each
    // of its rounds'.
    std::vector<double> ScoreboardSeeds(const QString& player) {
        ScoreRecordReader reader(Root().Read(kScoresFolder + u'/' + player + QStringLiteral(".psb")));
        std::vector<double> seeds;
        bool inProgress = false;
        while (!reader.AtEnd()) {
            const ScoreRecord line = reader.Next();
            inProgress = inProgress || line.IsSeparator();
            if (inProgress) seeds.push_back(line.Seed);
        }
        return seeds;
    }

    // Game > Replicate Game 1 As Game 2.
    void ReplicateByTheGameMenu() {
        const StartPresser presser;
        window->menus.menuGame.Click();
        ASSERT_TRUE(window->menus.menuReplicate.Visible());
        window->menus.menuReplicate.Click();
        ASSERT_TRUE(PlayersMove());
        EXPECT_EQ(presser.presses, 0) << "dealt at once";
    }
    // View > Scoreboard, the first game selected, "Replicate" and "Yes".
    void ReplicateByTheScoreboardWindow() {
        const StartPresser presser;
        testing::QueuedWindowAnswers().push_back([](Form& form) {
            auto& scores = dynamic_cast<Scoreboard&>(form);
            scores.ScoreBox.OnMouseDown(1, 0, 10, 0.5 * scores.ScoreBox.ScaleHeight() / 14.0);
            ASSERT_EQ(scores.SelectedRecord(), 1);
            scores.Command1.Click();
        });
        testing::QueuedMessageAnswers() = {1};
        window->menus.menuView.Click();
        window->menus.MenuScoreBoard.Click();
        ASSERT_TRUE(testing::QueuedWindowAnswers().empty()) << "the window came up";
        ASSERT_TRUE(PlayersMove());
        EXPECT_EQ(presser.presses, 0) << "dealt at once, as by the Game menu";
    }

private:
    // Presses the start button whenever a deal waits for it (a wait lasts until the press).
    struct StartPresser {
        StartPresser() {
            timer.setInterval(20);
            QObject::connect(&timer, &QTimer::timeout, [this] {
                if (!TableLayout().WaitingForStart || !TableLayout().AwaitingStartClick) return;
                ++presses;
                ClickButtonToStart();
            });
            timer.start();
        }
        QTimer timer;
        int presses = 0;
    };
};

struct Route {
    const char* name;
    std::function<void(GameSeeds&)> steps;
};

class EveryRoute : public GameSeeds, public ::testing::WithParamInterface<Route> {};

TEST_P(EveryRoute, DealsTheGamesOwnPacks) {
    StartAnna();
    GetParam().steps(*this);
}

// The packs of a game replicated: its first round's, then its second's.
void ExpectGameOneAgain() {
    EXPECT_EQ(Game().RoundNumber, 1);
    EXPECT_EQ(DealtPack(), PackOf(kAnnasFinishedGame, 1)) << "game 1's first pack, both hands and the turned-up card";
    GameSeeds::NextRound();
    EXPECT_EQ(DealtPack(), PackOf(kAnnasFinishedGame, 2)) << "game 1's second pack";
}

// Bob's game resumed in its first round keeps the seed it was dealt from: the scoreboard names it
// beside his saved game, Restart Game deals his first pack again, his next round is his game's and
// is recorded with it, Restart Round goes back to his first pack, and the game finished is recorded
// with it, so that Replicate deals it again.
void ExpectBobsGameKeepsItsSeed(GameSeeds& t, double bobs) {
    EXPECT_EQ(GameSeed(), bobs);
    EXPECT_EQ(DealtPack(), PackOf(bobs, 1)) << "his round resumed";
    ASSERT_FALSE(t.ScoreboardSeeds(QStringLiteral("bob")).empty());
    EXPECT_EQ(t.ScoreboardSeeds(QStringLiteral("bob")).front(), bobs) << "named beside the saved game";
    t.RestartGame();
    EXPECT_EQ(DealtPack(), PackOf(bobs, 1)) << "Restart Game: his first pack again";
    GameSeeds::NextRound();
    EXPECT_EQ(DealtPack(), PackOf(bobs, 2)) << "his second round";
    ASSERT_TRUE(SaveScoreboard(kPlayerScoreboard));
    EXPECT_EQ(t.ScoreboardSeeds(QStringLiteral("bob")), (std::vector<double>{bobs, bobs})) << "the separator and the round's row";
    t.RestartRoundAt(1);
    EXPECT_EQ(DealtPack(), PackOf(bobs, 1)) << "Restart Round: his first round's pack, not the one in memory";
    AddGameToScoreboard(Game().GameNumber, 1000, 500);
    EXPECT_EQ(GetPreviousSeed(), bobs) << "the finished game's record";
    t.ReplicateByTheScoreboardWindow();
    EXPECT_EQ(DealtPack(), PackOf(bobs, 1)) << "Replicate: his game again";
}

const Route kRoutes[] = {
    {"TheGameInProgressAtTheStart",
     [](GameSeeds&) {
         GameSeeds::PressStart();
         EXPECT_EQ(DealtPack(), PackOf(kAnnasGame, 3));
     }},
    {"ANewPlayersFirstGameAndRestartRound",
     [](GameSeeds& t) {
         GameSeeds::PressStart();
         t.SwitchTo(QStringLiteral("Bob"));
         GameSeeds::PressStart();
         const double bobs = GameSeed();
         for (const double other : {kAnnasGame, kAnnasFinishedGame, kCarasGame, -1.0}) EXPECT_NE(bobs, other) << "a seed of his own";
         EXPECT_NE(DealtPack(), PackOf(kAnnasGame, 1)) << "not Anna's game";
         EXPECT_EQ(DealtPack(), PackOf(bobs, 1));
         GameSeeds::NextRound();
         EXPECT_EQ(DealtPack(), PackOf(bobs, 2));
         t.RestartRoundAt(1);
         EXPECT_EQ(DealtPack(), PackOf(bobs, 1)) << "his own first round again";
     }},
    {"AnotherPlayersGameInProgressAndRestartRound",
     [](GameSeeds& t) {
         GameSeeds::PressStart();
         t.SwitchTo(QStringLiteral("Cara"));
         GameSeeds::PressStart();
         EXPECT_EQ(DealtPack(), PackOf(kCarasGame, 3));
         t.RestartRoundAt(1);
         EXPECT_EQ(DealtPack(), PackOf(kCarasGame, 1));
     }},
    {"BackToTheFirstPlayerAndRestartRound",
     [](GameSeeds& t) {
         GameSeeds::PressStart();
         t.SwitchTo(QStringLiteral("Bob"));
         GameSeeds::PressStart();
         t.SwitchTo(QStringLiteral("Anna"));
         ASSERT_TRUE(GameSeeds::PlayersMove()) << "her round resumed";
         EXPECT_EQ(DealtPack(), PackOf(kAnnasGame, 3));
         t.RestartRoundAt(2);
         EXPECT_EQ(DealtPack(), PackOf(kAnnasGame, 2));
     }},
    {"ReplicateByTheGameMenu",
     [](GameSeeds& t) {
         GameSeeds::PressStart();
         t.ReplicateByTheGameMenu();
         ExpectGameOneAgain();
     }},
    {"ReplicateByTheScoreboardWindow",
     [](GameSeeds& t) {
         GameSeeds::PressStart();
         t.ReplicateByTheScoreboardWindow();
         ExpectGameOneAgain();
     }},
    {"AFirstRoundResumedAfterAnEndAndAStart",
     [](GameSeeds& t) {
         double bobs = kNoGameSeed;
         ASSERT_NO_FATAL_FAILURE(t.DealBobsFirstRound(bobs));
         ASSERT_NO_FATAL_FAILURE(t.EndAndStartAgain());
         ASSERT_EQ(Core().PlayerName, QStringLiteral("Bob"));
         ExpectBobsGameKeepsItsSeed(t, bobs);
     }},
    {"AFirstRoundResumedAfterASwitchAwayAndBack",
     [](GameSeeds& t) {
         double bobs = kNoGameSeed;
         ASSERT_NO_FATAL_FAILURE(t.DealBobsFirstRound(bobs));
         t.SwitchTo(QStringLiteral("Cara"));
         GameSeeds::PressStart();
         EXPECT_EQ(DealtPack(), PackOf(kCarasGame, 3));
         t.SwitchTo(QStringLiteral("Bob"));
         ASSERT_TRUE(GameSeeds::PlayersMove()) << "his round resumed";
         ExpectBobsGameKeepsItsSeed(t, bobs);
     }},
    {"ReplicateAfterASwitchAndBack",
     [](GameSeeds& t) {
         GameSeeds::PressStart();
         t.SwitchTo(QStringLiteral("Bob"));
         GameSeeds::PressStart();
         t.SwitchTo(QStringLiteral("Anna"));
         ASSERT_TRUE(GameSeeds::PlayersMove());
         t.ReplicateByTheScoreboardWindow();
         ExpectGameOneAgain();
     }},
};

INSTANTIATE_TEST_SUITE_P(GameSeeds, EveryRoute, ::testing::ValuesIn(kRoutes),
                         [](const auto& route) { return std::string(route.param.name); });

// Preferences > Dealing, the basis "Rorizid" chosen, OK.
void ChooseRorizid() {
    constexpr int kDealingPage = 4;
    testing::QueuedWindowAnswers().push_back([](Form& form) {
        auto& config = dynamic_cast<Config&>(form);
        config.optGameType[1].SetValue(true);
        config.cmdOK_Click();
    });
    OpenPreferencesPage(kDealingPage);
    ASSERT_TRUE(testing::QueuedWindowAnswers().empty()) << "the window came up";
    ASSERT_EQ(Prefs().GameType, 1);
}

// The round in play ended (as a knock ends it) and its End Of Round window answered OK; at the
// next deal's wait for the start button, `there`, then the press.
void EndTheRoundAndAtTheStartButton(const std::function<void()>& there) {
    testing::QueuedWindowAnswers().push_back([](Form& form) { dynamic_cast<EndRnd&>(form).Command1.Click(); });
    QTimer presser;
    presser.setInterval(20);
    bool done = false;
    // The wait lasts until the press: the table and the deal stay as they are between two ticks.
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (done || !TableLayout().WaitingForStart || !TableLayout().AwaitingStartClick) return;
        done = true;
        there();
        ClickButtonToStart();
    });
    presser.start();
    QTimer::singleShot(0, [] { EndRound(true); });
    ASSERT_TRUE(WaitFor([&done] { return done; }, testing::kPatienceMs)) << "the next deal waited";
}

// A new basis chosen between two rounds of a game with rounds played gives that game up: the next
// deal is the first round of a new game under the new rules (its number the same: a game given up
// is recorded nowhere), with none of the old game's rounds, totals or seed, whether that deal
// waits at the program's start or after the End Of Round. At a game's first deal nothing is given
// up: it is dealt under the new rules.
TEST_F(GameSeeds, ABasisChosenBetweenRoundsStartsANewGameAtTheNextDeal) {
    const struct {
        const char* name;
        std::function<void(GameSeeds&)> chooseAndDeal;
        const char* box;  // the title of the box naming the deal
        bool givenUp;
    } cases[] = {
        {"Anna's round 3 waiting at the start",
         [](GameSeeds&) {
             ChooseRorizid();
             PressStart();
         },
         "Game 2 - Round 1", true},
        {"Anna's round 4 waiting after the End Of Round",
         [](GameSeeds&) {
             PressStart();
             EndTheRoundAndAtTheStartButton([] {
                 ASSERT_EQ(Game().RoundNumber, 4);
                 ChooseRorizid();
             });
             ASSERT_TRUE(PlayersMove());
         },
         "Game 2 - Round 1", true},
        {"Bob's first deal waiting",
         [](GameSeeds& t) {
             t.SwitchTo(QStringLiteral("Bob"));
             ChooseRorizid();
             PressStart();
         },
         "Game 1 - Round 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartAnna();
        ASSERT_NO_FATAL_FAILURE(c.chooseAndDeal(*this));
        const GameState& g = Game();
        EXPECT_TRUE(testing::ShownTitles().contains(QLatin1String(c.box))) << testing::ShownTitles().join(u'|').toStdString();
        EXPECT_EQ(g.RoundNumber, 1);
        EXPECT_EQ(Scores().RoundCount, 0) << "none of the old game's rounds";
        EXPECT_EQ(g.PlayerGameTotal, 0);
        EXPECT_EQ(g.OpponentGameTotal, 0);
        EXPECT_EQ(g.PlayerRoundsWon + g.OpponentRoundsWon, 0);
        EXPECT_EQ(g.PlayerCardCount, 8) << "dealt under the new rules";
        EXPECT_NE(GameSeed(), kAnnasGame);
        EXPECT_EQ(DealtPack(), PackOf(GameSeed(), 1)) << "the new game's own first pack";
        if (c.givenUp) {
            EXPECT_EQ(ScoreboardSeeds(QStringLiteral("anna")).size(), 1u) << "the scoreboard keeps none of its rounds";
            EXPECT_EQ(Scores().PlayerGamesWon + Scores().OpponentGamesWon, 1) << "the decided game kept";
        }
    }
}

}  // namespace
}  // namespace rvz
