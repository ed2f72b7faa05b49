#include "scoring/scoreboard_window.h"

#include "model/scoreboard_lines.h"
#include "scoring/players.h"
#include "scoring/scoreboard_file.h"
#include "scoring_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace rvz::testing {
namespace {

constexpr Color kWin = RGB(0, 0, 200);
constexpr Color kLoss = RGB(200, 0, 0);

class ScoreboardWindowTest : public ScoringTest {
protected:
    void SetUp() override {
        ScoringTest::SetUp();
        ResetPlayers();
        Prefs().ScoreWinColor = static_cast<int>(kWin);
        Prefs().ScoreLossColor = static_cast<int>(kLoss);
        Prefs().DialogBackColor = static_cast<int>(kWhite);
    }
    // Finished games as (pack, skill, player's total, opponent's total).
    static void FinishedGames(const std::vector<std::array<int, 4>>& games) {
        QByteArray file;
        int seed = 100;
        for (const auto& [pack, skill, player, opponent] : games)
            file += ScoreLineText({static_cast<double>(pack), static_cast<double>(seed++), static_cast<double>(skill), 9000,
                                   static_cast<double>(player), static_cast<double>(opponent)});
        WriteFile(FinishedGamesFile(), file);
    }
    // Opens the window for a mode and looks at it (or works it) while it is up.
    static void Open(int mode, const std::function<void(Scoreboard&)>& look) {
        QueuedWindowAnswers().push_back([look](Form& form) {
            look(static_cast<Scoreboard&>(form));
            if (FormLoaded<Scoreboard>() && form.isVisible()) form.Unload();
        });
        ShowScoreboard(mode);
    }
    // The y of a line of the rows.
    static double LineY(Scoreboard& w, int line) { return (line - 0.5) * w.ScoreBox.ScaleHeight() / 14.0; }
    static bool Shows(const PictureBox& box, Color colour) {
        for (int y = 0; y < box.ScaleHeight(); ++y)
            for (int x = 0; x < box.ScaleWidth(); ++x)
                if (box.Point(x, y) == colour) return true;
        return false;
    }
};

TEST_F(ScoreboardWindowTest, NoGamesCompleted) {
    WriteFile(FinishedGamesFile(), "");
    Open(kListGames, [](Scoreboard& w) {
        EXPECT_EQ(w.TitleBar.Caption(), QStringLiteral("No Games Completed"));
        EXPECT_FALSE(w.Command1.Enabled());
        EXPECT_TRUE(w.PlayerGrand.Caption().isEmpty()) << "nothing listed, nothing filled in";
    });
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, Game scoreboard)")));
}

TEST_F(ScoreboardWindowTest, TheTitleCountsTheGamesAndATieGoesToTheOpponent) {
    FinishedGames({{48, 2, 1100, 900}, {48, 2, 1000, 1000}, {48, 3, 1200, 800}, {48, 3, 900, 1100}, {48, 3, 1050, 1000}});
    Open(kListGames, [](Scoreboard& w) {
        EXPECT_EQ(w.TitleBar.Caption(), QStringLiteral("Games Won:  Fred  3,  Opponent  2"));
        EXPECT_EQ(w.PlayerGrand.Caption(), QStringLiteral("5250"));
        EXPECT_EQ(w.OpponentGrand.Caption(), QStringLiteral("4800"));
        EXPECT_TRUE(Shows(w.ScoreBox, kWin));
        EXPECT_TRUE(Shows(w.ScoreBox, kLoss));
        EXPECT_FALSE(w.Scroller.Visible());

        w.SkillOption[3].click();
        EXPECT_EQ(w.TitleBar.Caption(), QStringLiteral("Games Won:  Fred  2,  Opponent  1"));
        ASSERT_EQ(w.Listed().rows.size(), 3u);
        EXPECT_EQ(w.Listed().rows.front().number, 3) << "the games keep their numbers";
        w.SkillOption[5].click();
        EXPECT_EQ(w.TitleBar.Caption(), QStringLiteral("No Games Completed"));
        EXPECT_EQ(w.PlayerGrand.Caption(), QStringLiteral("0"));
        EXPECT_FALSE(w.Command1.Visible());
    });
    const ScoreboardList all = ListScoreboard(kListGames, -1);
    EXPECT_EQ(all.opponentWins, 2) << "the tie counts for the opponent";
}

TEST_F(ScoreboardWindowTest, FourteenRowsBringTheScrollBar) {
    for (const int games : {13, 14}) {
        SCOPED_TRACE(games);
        FinishedGames(std::vector<std::array<int, 4>>(static_cast<size_t>(games), {48, 2, 1100, 900}));
        Open(kListGames, [games](Scoreboard& w) {
            EXPECT_EQ(w.Scroller.Visible(), games == 14);
            if (games == 14) {
                EXPECT_EQ(w.Scroller.Max(), 1);
                EXPECT_EQ(w.Scroller.Value(), 1);
            }
            EXPECT_EQ(w.LineRecord(1), 1);
            EXPECT_EQ(w.LineRecord(games), games);
        });
    }
}

TEST_F(ScoreboardWindowTest, AGameWithoutItsPackIsSelectedInCyanAndCannotBeReplicated) {
    FinishedGames({{0, 2, 1100, 900}, {48, 2, 1000, 1100}});
    Open(kListGames, [](Scoreboard& w) {
        w.ScoreBox.OnMouseDown(1, 0, 10, LineY(w, 1));
        EXPECT_EQ(w.SelectedRecord(), 1);
        EXPECT_TRUE(Shows(w.ScoreBox, RGB(0, 255, 255)));
        EXPECT_TRUE(w.Command1.Visible());
        EXPECT_FALSE(w.Command1.Enabled());
        w.ScoreBox.OnMouseDown(2, 0, 10, LineY(w, 2));
        EXPECT_TRUE(Shows(w.ScoreBox, RGB(0, 255, 0)));
        EXPECT_TRUE(w.Command1.Enabled());
        w.ScoreBox.OnMouseDown(1, 0, 10, LineY(w, 9));
        EXPECT_EQ(w.SelectedRecord(), 2) << "an empty line changes nothing";
    });
}

TEST_F(ScoreboardWindowTest, ReplicateWaitsForTheStartButtonThenDealsTheGameAgain) {
    FinishedGames({{48, 2, 1100, 900}, {48, 2, 1000, 1100}});
    TableLayout().AwaitingStartClick = true;
    Open(kListGames, [](Scoreboard& w) {
        w.ScoreBox.OnMouseDown(1, 0, 10, LineY(w, 2));
        w.Command1.Click();
        EXPECT_FALSE(FormLoaded<Scoreboard>());
    });
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("You must press \"Start\" first."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Replicate Previous Game"));
    EXPECT_TRUE(gameFlow.calls.isEmpty());

    TableLayout().AwaitingStartClick = false;
    QueuedMessageAnswers() = {1};
    Open(kListGames, [](Scoreboard& w) {
        w.ScoreBox.OnMouseDown(1, 0, 10, LineY(w, 2));
        w.Command1.Click();
    });
    EXPECT_EQ(ShownMessages().back().message, QStringLiteral("Are You Sure?"));
    EXPECT_EQ(Game().GameSeed, 101);
    EXPECT_EQ(gameFlow.calls, QStringList{QStringLiteral("InitiateRedeal(True)")});
}

TEST_F(ScoreboardWindowTest, ADamagedListShowsTheGamesBeforeTheDamage) {
    WriteFile(FinishedGamesFile(), "48,1,2,9000,1100,900\r\n48,2,2,9000,1000,1100\r\n48,3,x,9000,1,2\r\n");
    Open(kListGames, [](Scoreboard& w) { EXPECT_EQ(w.Listed().rows.size(), 2u); });
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message,
              QStringLiteral("The list of finished games is damaged from game 3 on; only the games before it are listed."));
    EXPECT_TRUE(ReportedErrors().empty());

    QFile::remove(FinishedGamesFile());
    Open(kListGames, [](Scoreboard& w) { EXPECT_TRUE(w.Listed().rows.empty()); });
    EXPECT_EQ(ShownMessages().back().message, QStringLiteral("The list of finished games could not be read, so no games are listed."));
}

TEST_F(ScoreboardWindowTest, TheRoundsOfTheGameInProgress) {
    AddRoundToScoreboard(240, 160);
    AddRoundToScoreboard(100, 300);
    Open(kListRounds, [](Scoreboard& w) {
        EXPECT_EQ(w.TitleBar.Caption(), QStringLiteral("Scores For Current Game"));
        EXPECT_FALSE(w.ScoreSkillFrame.Visible());
        EXPECT_EQ(w.PlayerGrand.Caption(), QStringLiteral("340"));
        EXPECT_NEAR(w.Height(), 4980, Core().TwipsPerPixelY);
        w.ScoreBox.OnMouseDown(1, 0, 10, LineY(w, 1));
        EXPECT_TRUE(Shows(w.ScoreBox, RGB(0, 255, 255))) << "a round cannot be dealt again";
        EXPECT_FALSE(w.Command1.Enabled());
    });
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, Round scoreboard)")));
}

}  // namespace
}  // namespace rvz::testing
