// The program ended with the preferences window still up after an Apply of another pack or basis:
// by the desktop's close, or killed; and after OK. The Apply gave the round in play up, as the
// Dealing page's note says, and the game with it, as OK does: the next start resumes no round
// dealt under the old rules, goes on with no game begun under them and sets nothing of the game's
// own writing aside as damaged; it plays under the rules applied.
#include "app/program_fixture.h"
#include "core/shutdown.h"
#include "support/qstring_print.h"
#include "ui/config.h"
#include "ui/menu_preferences.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rvz {
namespace {

const QString kPlayerSection = kProgramKey + QStringLiteral("\\Player");
const QString kSafeModeTitle = QStringLiteral("Zodazoda & Ruvuduz - Abnormal Termination Detected");
constexpr int kDealingPage = 4;

class AppliedRulesEnd : public ProgramTest {
protected:
    // The player's scoreboard with one game decided and two rounds of the second played (330 to
    // 440), and round 3 of it just dealt from a 48-card pack as the saved game.
    void SeedRoundThreeOfGameTwo() {
        Root().Write(kScoresFolder + QStringLiteral("/player.psb"),
                     "48,5,2,9000,1020,870\r\n-1,-1,-1,-1,-1,-1\r\n48,7,2,9001,240,130\r\n48,7,2,9001,90,310\r\n");
        Core().ScoreboardFolder = Root().File(kScoresFolder);
        Core().PlayerName = QStringLiteral("Player");
        ResetScores();
        DealRoundJustBegun();
        GameState& g = Game();
        g.GameNumber = 2;
        g.RoundNumber = 3;
        g.PlayerGameTotal = 330;
        g.OpponentGameTotal = 440;
        g.PlayerRoundsWon = 1;
        g.OpponentRoundsWon = 1;
        WriteBackup(kSavedGameKind);
        ResetGame();
        ResetCore();
        SeedKnownPlayer();
    }
    QStringList SetAside() {
        return QDir(InScores({})).entryList({QStringLiteral("*.damaged-*")}, QDir::AllEntries | QDir::System | QDir::Hidden);
    }
};

TEST_F(AppliedRulesEnd, TheNextStartPlaysTheAppliedRulesAndSetsNothingAside) {
    enum class End { DesktopsClose, Kill };
    const struct {
        const char* name;
        const char* basis;  // the player's basis before
        std::function<void(Config&)> change;
        bool stock64;  // the pack in force after
        int basisAfter;
    } changes[] = {
        {"the 64-card pack ticked", "0", [](Config& c) { c.optnum[34].SetValue(1); }, true, 0},
        {"a binokel round, the basis rovavuzi", "2", [](Config& c) { c.optGameType[0].SetValue(true); }, false, 0},
        {"a rovavuzi round, the basis binokel", "0", [](Config& c) { c.optGameType[2].SetValue(true); }, false, 2},
    };
    for (const auto& change : changes) {
        for (const End end : {End::DesktopsClose, End::Kill}) {
            SCOPED_TRACE(std::string(change.name) + (end == End::Kill ? ", killed" : ", the desktop's close"));
            TearDown();
            SetUp();
            kept.reset();
            SeedRoundInPlay();
            registry::WriteText(kPlayerSection, QStringLiteral("AutoRestore"), QStringLiteral("-1"));
            registry::WriteText(kPlayerSection, QStringLiteral("GameType"), QString::fromLatin1(change.basis));
            registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("-1"));
            StartHere();
            ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
            ASSERT_TRUE(Core().ResumingGame) << "the round resumed";
            ended.clear();

            // Apply, and the end with the window still up.
            AnswerNextModal([this, &change, end](Form& form) {
                auto& config = dynamic_cast<Config&>(form);
                change.change(config);
                config.cmdApply_Click();
                if (end == End::DesktopsClose) {
                    bool cancel = false;
                    MainForm_QueryUnload(cancel, CloseReason::SessionEnd);
                    ASSERT_EQ(ended, std::vector<int>{0}) << "the program has ended";
                }
                KeepFiles();
                config.Hide();
            });
            OpenPreferencesPage(kDealingPage);
            ASSERT_TRUE(kept) << "the window came up";

            StartAgain();
            EXPECT_EQ(titles, end == End::Kill ? QStringList{kSafeModeTitle} : QStringList{});
            EXPECT_TRUE(SetAside().isEmpty()) << SetAside().join(u'|').toStdString();
            EXPECT_FALSE(Core().ResumingGame) << "no round of the old rules resumed";
            EXPECT_EQ(Prefs().Stock64, change.stock64) << "the rules applied";
            EXPECT_EQ(Prefs().GameType, change.basisAfter);
            if (!Game().NoRoundInPlay) {
                EXPECT_EQ(Game().DeckSize, change.stock64 ? 64 : 48) << "a round dealt under them";
            }
        }
    }
}

// The window's new game is the same game however the program goes on: the 64-card pack ticked in
// round 3 of game 2, then Apply and an end with the window still up (the desktop's close, a kill),
// or OK and a kill, or OK, its deal and the desktop's close. Each time the next start holds game 2
// broken off as OK broke it off: round 1 next, none of its rounds on the scoreboard, no totals, the
// decided game kept, the 64-card pack; never round 3 of the game played on under the new pack.
TEST_F(AppliedRulesEnd, AnEndAfterTheNewGameLeavesItWhereOKLeavesIt) {
    enum class End { ApplyThenClose, ApplyThenKill, OKThenKill, OKDealThenClose };
    const struct {
        const char* name;
        End end;
    } ends[] = {
        {"Apply, the desktop's close with the window up", End::ApplyThenClose},
        {"Apply, killed with the window up", End::ApplyThenKill},
        {"OK, killed", End::OKThenKill},
        {"OK, its deal, the desktop's close", End::OKDealThenClose},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        const bool byOK = e.end == End::OKThenKill || e.end == End::OKDealThenClose;
        const bool killed = e.end == End::ApplyThenKill || e.end == End::OKThenKill;
        TearDown();
        SetUp();
        kept.reset();
        SeedRoundThreeOfGameTwo();
        for (const char* name : {"AutoRestore", "AutoStart", "NoAnimation", "QuickDeal"})
            registry::WriteText(kPlayerSection, QLatin1String(name), QStringLiteral("-1"));
        registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("-1"));
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        ASSERT_TRUE(Core().ResumingGame) << "round 3 resumed";
        ASSERT_EQ(Game().RoundNumber, 3);
        ASSERT_EQ(Scores().RoundCount, 2);
        ended.clear();

        const auto desktopsClose = [this] {
            bool cancel = false;
            MainForm_QueryUnload(cancel, CloseReason::SessionEnd);
            ASSERT_EQ(ended, std::vector<int>{0}) << "the program has ended";
        };
        AnswerNextModal([&](Form& form) {
            auto& config = dynamic_cast<Config&>(form);
            config.optnum[34].SetValue(1);
            if (byOK) {
                config.cmdOK_Click();
                return;
            }
            config.cmdApply_Click();
            if (e.end == End::ApplyThenClose) desktopsClose();
            KeepFiles();
            config.Hide();
        });
        OpenPreferencesPage(kDealingPage);
        if (byOK) {
            ASSERT_FALSE(FormLoaded<Config>()) << "OK closed the window";
            ASSERT_FALSE(Game().NoRoundInPlay) << "OK dealt the new game";
            ASSERT_EQ(Game().DeckSize, 64);
            if (e.end == End::OKDealThenClose) desktopsClose();
            KeepFiles();
        }
        ASSERT_TRUE(kept) << "the window came up";

        StartAgain();
        EXPECT_EQ(titles.contains(kSafeModeTitle), killed) << titles.join(u'|').toStdString();
        EXPECT_TRUE(SetAside().isEmpty()) << SetAside().join(u'|').toStdString();
        const GameState& g = Game();
        const ScoreState& s = Scores();
        EXPECT_TRUE(Prefs().Stock64) << "the pack applied";
        EXPECT_EQ(g.GameNumber, 2);
        EXPECT_EQ(g.RoundNumber, 1) << "the game begun again";
        EXPECT_EQ(s.RoundCount, 0) << "none of its rounds under the old pack";
        EXPECT_EQ(g.PlayerGameTotal, 0);
        EXPECT_EQ(g.OpponentGameTotal, 0);
        EXPECT_EQ(g.PlayerRoundsWon + g.OpponentRoundsWon, 0);
        EXPECT_EQ(s.PlayerGamesWon + s.OpponentGamesWon, 1) << "the decided game kept";
        // Only the round OK dealt and the close kept is resumed; else round 1 is dealt anew.
        EXPECT_EQ(Core().ResumingGame, e.end == End::OKDealThenClose);
        if (!g.NoRoundInPlay) {
            EXPECT_EQ(g.DeckSize, 64) << "a round dealt under the pack applied";
        }
    }
}

}  // namespace
}  // namespace rvz
