/*
 * Drives the scoreboard window through its real controls and checks what it shows, for the list of
 * finished games and for the rounds of the game in progress. A test first lays down data, as a
 * finished games file or as added rounds, then calls Open, which queues a callback and shows the
 * window; the callback clicks, presses keys or turns the wheel and checks the window while it is
 * up. Messages, sounds and game calls are recorded by the fixture and checked mostly after Open
 * returns. Helpers at the end measure the scroll bar's thumb and send it Qt mouse and wheel
 * events.
 */
#include "scoring/scoreboard_window.h"

#include "model/scoreboard_lines.h"
#include "scoring/players.h"
#include "scoring/scoreboard_file.h"
#include "scoring_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace rvz::testing {
namespace {

// Shows looks for exact colours, so these two differ from each other, from the white background
// set in SetUp and from the cyan and green of a selected row. Finding one in the box therefore
// means that a row was painted in it.
constexpr Color kWin = RGB(0, 0, 200);
constexpr Color kLoss = RGB(200, 0, 0);

class ScoreboardWindowTest : public ScoringTest {
protected:
    // The base fixture is set up first, so that the player names and colours set here are laid
    // over its state. They must be in place before a test opens the window.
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
        // Seeds run upward from 100 in list order, so a test can tell which game was picked: the
        // first game has seed 100, the second 101.
        int seed = 100;
        for (const auto& [pack, skill, player, opponent] : games)
            file += ScoreLineText({static_cast<double>(pack), static_cast<double>(seed++), static_cast<double>(skill), 9000,
                                   static_cast<double>(player), static_cast<double>(opponent)});
        // The whole text is written in one go, so a test gives its full list of games in a single
        // call.
        WriteFile(FinishedGamesFile(), file);
    }
    // Opens the window for a mode and looks at it (or works it) while it is up.
    static void Open(int mode, const std::function<void(Scoreboard&)>& look) {
        // The answer is queued before the window is shown, because it is taken up while
        // ShowScoreboard runs. The callback is copied into the lambda, so it does not depend on
        // the caller's reference.
        QueuedWindowAnswers().push_back([look](Form& form) {
            look(static_cast<Scoreboard&>(form));
            // The callback may have closed the window itself, by Replicate or by Return.
            // FormLoaded is asked first, so that isVisible is not called on a form that is no
            // longer loaded.
            if (FormLoaded<Scoreboard>() && form.isVisible()) form.Unload();
        });
        ShowScoreboard(mode);
    }
    // The y of a line of the rows.
    static double LineY(Scoreboard& w, int line) { return (line - 0.5) * w.ScoreBox.ScaleHeight() / 14.0; }
    // Looks at the box pixel by pixel and stops at the first exact match. A nearly equal shade
    // does not count.
    static bool Shows(const PictureBox& box, Color colour) {
        for (int y = 0; y < box.ScaleHeight(); ++y)
            for (int x = 0; x < box.ScaleWidth(); ++x)
                if (box.Point(x, y) == colour) return true;
        return false;
    }
};

TEST_F(ScoreboardWindowTest, NoGamesCompleted) {
    // An empty file is a valid list of no games and brings no message, unlike a missing file,
    // which ADamagedListShowsTheGamesBeforeTheDamage covers.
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
    // Player: 1100 + 1000 + 1200 + 900 + 1050 = 5250; opponent: 900 + 1000 + 800 + 1100 + 1000 =
    // 4800. The player is ahead in games 1, 3 and 5; the opponent takes game 4 and the tie in game
    // 2, hence 3 to 2.
    FinishedGames({{48, 2, 1100, 900}, {48, 2, 1000, 1000}, {48, 3, 1200, 800}, {48, 3, 900, 1100}, {48, 3, 1050, 1000}});
    Open(kListGames, [](Scoreboard& w) {
        EXPECT_EQ(w.TitleBar.Caption(), QStringLiteral("Games Won:  Fred  3,  Opponent  2"));
        EXPECT_EQ(w.PlayerGrand.Caption(), QStringLiteral("5250"));
        EXPECT_EQ(w.OpponentGrand.Caption(), QStringLiteral("4800"));
        EXPECT_TRUE(Shows(w.ScoreBox, kWin));
        EXPECT_TRUE(Shows(w.ScoreBox, kLoss));
        EXPECT_FALSE(w.Scroller.Visible());

        // Skill 3 leaves games 3, 4 and 5, of which the player won 3 and 5. The first row is still
        // number 3, since filtering does not renumber.
        w.SkillOption[3].click();
        EXPECT_EQ(w.TitleBar.Caption(), QStringLiteral("Games Won:  Fred  2,  Opponent  1"));
        ASSERT_EQ(w.Listed().rows.size(), 3u);
        EXPECT_EQ(w.Listed().rows.front().number, 3) << "the games keep their numbers";
        // No game has skill 5. The totals now read 0, whereas a window opened on an empty file
        // leaves them blank.
        w.SkillOption[5].click();
        EXPECT_EQ(w.TitleBar.Caption(), QStringLiteral("No Games Completed"));
        EXPECT_EQ(w.PlayerGrand.Caption(), QStringLiteral("0"));
        EXPECT_FALSE(w.Command1.Visible());
    });
    // Skill -1 stands for no filter: the 2 is made up of the tie at skill 2 and the loss at skill
    // 3.
    const ScoreboardList all = ListScoreboard(kListGames, -1);
    EXPECT_EQ(all.opponentWins, 2) << "the tie counts for the opponent";
}

TEST_F(ScoreboardWindowTest, FourteenRowsBringTheScrollBar) {
    // The box holds 14 lines, yet the bar already appears at 14 rows, with a range of just 1 to 1.
    // Its maximum is the row count less 13, so the first line shows row 1 in both cases.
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
    // Pack 0 marks the game whose pack is not known. Its row is selected in cyan with the button
    // shown but disabled; the second game, with pack 48, is selected in green and enables it.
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
        // The click closes the window even though the game is refused, so Open finds nothing left
        // to unload.
        EXPECT_FALSE(FormLoaded<Scoreboard>());
    });
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("You must press \"Start\" first."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Replicate Previous Game"));
    EXPECT_TRUE(gameFlow.calls.isEmpty());

    TableLayout().AwaitingStartClick = false;
    // Answers the "Are You Sure?" question with 1, which lets the replication go ahead. The first
    // pass needs no such answer, as it stops at the message about Start.
    QueuedMessageAnswers() = {1};
    Open(kListGames, [](Scoreboard& w) {
        w.ScoreBox.OnMouseDown(1, 0, 10, LineY(w, 2));
        w.Command1.Click();
    });
    EXPECT_EQ(ShownMessages().back().message, QStringLiteral("Are You Sure?"));
    EXPECT_EQ(gameFlow.calls, QStringList{QStringLiteral("ReplicateGame(101)")}) << "the chosen game's seed, as the Game menu's";
}

TEST_F(ScoreboardWindowTest, ADamagedListShowsTheGamesBeforeTheDamage) {
    // The third line has a letter where the skill belongs. Reading stops there, the two games
    // before it stay listed, and the message counts games from 1.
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
        // The height is in twips and the window is sized in whole pixels, so one pixel's worth of
        // twips is allowed for rounding.
        EXPECT_NEAR(w.Height(), 4980, Core().TwipsPerPixelY);
        w.ScoreBox.OnMouseDown(1, 0, 10, LineY(w, 1));
        EXPECT_TRUE(Shows(w.ScoreBox, RGB(0, 255, 255))) << "a round cannot be dealt again";
        EXPECT_FALSE(w.Command1.Enabled());
    });
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, Round scoreboard)")));
}

// Return closes the rounds' list by its OK: the Help and Replicate buttons, below the shorter
// window, take neither the focus nor the key. In the games' list Help stays.
TEST_F(ScoreboardWindowTest, ReturnInTheRoundsListIsOK) {
    AddRoundToScoreboard(240, 160);
    // Recorded inside the callback and read after Open, because Open would itself close a window
    // that was still up, and so hide a failure of Return.
    bool closed = false;
    Open(kListRounds, [&closed](Scoreboard& w) {
        EXPECT_FALSE(w.Command2.Visible());
        EXPECT_FALSE(w.Command1.Visible());
        w.ScoreBox.OnMouseDown(1, 0, 10, LineY(w, 1));
        EXPECT_FALSE(w.Command1.Visible()) << "a round selected";
        QWidget* focused = QApplication::focusWidget();
        // The key goes to the widget with the focus, as a real key press would, but only if that
        // widget belongs to this window. With no focus, or focus elsewhere, the window itself gets
        // it.
        QWidget& to = focused && focused->window() == &w ? *focused : static_cast<QWidget&>(w);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&to, &press);
        closed = !FormLoaded<Scoreboard>() || !w.isVisible();
    });
    EXPECT_TRUE(closed) << "OK pressed";
    // The main window's double records a press of Help as this call, so its absence shows that
    // Return did not reach that button.
    EXPECT_FALSE(TheMainWindowDouble().calls.contains(QStringLiteral("ShowHelp(1021)")));
    Open(kListGames, [](Scoreboard& w) { EXPECT_TRUE(w.Command2.Visible()); });
}

// The thumb of a scroll bar where its style draws it, and the track it runs in.
struct ThumbPlace {
    QRect thumb;
    QRect track;
};
// The option is filled by hand from the bar's public properties, since QScrollBar keeps its own
// initStyleOption protected. Both rectangles come back in the bar's coordinates, so they can be
// compared directly and used as mouse positions.
ThumbPlace ThumbOf(const QScrollBar& bar) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    const QStyle& style = *bar.style();
    return {style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar),
            style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar)};
}

// The held buttons are those down after the event, so a release passes NoButton. sendEvent
// delivers at once, and the caller can check the result on the next line.
void SendMouse(QWidget& to, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), to.mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&to, &e);
}

// Qt counts 120 units of angle to one wheel notch. A positive count turns the wheel away from the
// user, which scrolls toward the top of the list.
void TurnWheel(QWidget& over, int notches) {
    const QPointF at(over.width() / 2.0, over.height() / 2.0);
    QWheelEvent e(at, over.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&over, &e);
}

// The list opens at its newest rows with the thumb at the foot of its track, as long as the share
// of the rows on view; the wheel over the rows and a drag of the thumb move the rows and the thumb
// together, the rows following the thumb while it is dragged. In both uses of the window.
TEST_F(ScoreboardWindowTest, TheScrollBarShowsWhereTheRowsAreAndMovesThem) {
    struct Case {
        int mode;
        int rows;
    };
    for (const Case c : {Case{kListGames, 15}, Case{kListGames, 40}, Case{kListRounds, 15}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", rows " << c.rows);
        // Clears the scores left by the previous case, so that the list holds just the rows this
        // case adds.
        ResetScores();
        if (c.mode == kListGames)
            FinishedGames(std::vector<std::array<int, 4>>(static_cast<size_t>(c.rows), {48, 2, 1100, 900}));
        else
            for (int r = 0; r < c.rows; ++r) AddRoundToScoreboard(100, 50);
        Open(c.mode, [c](Scoreboard& w) {
            ScrollBar& bar = w.Scroller;
            ASSERT_TRUE(bar.Visible());
            // The top row when the list is scrolled to its end, with 14 rows on view: for 15 rows
            // it is 2, showing 2 to 15; for 40 rows it is 27, showing 27 to 40.
            const int last = c.rows - 13;
            EXPECT_EQ(w.LineRecord(1), last) << "the newest rows on view";
            ThumbPlace place = ThumbOf(bar);
            EXPECT_NEAR(place.thumb.bottom(), place.track.bottom(), 1) << "the thumb at the foot of its track";
            // The expected length is 14/15 of the track for 15 rows and 14/40, about a third, for
            // 40. The style's minimum thumb length takes over where that share would be shorter,
            // and 2 pixels are left for rounding.
            EXPECT_NEAR(place.thumb.height(), std::max(place.track.height() * 14.0 / c.rows, 1.0 * bar.style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, &bar)), 2)
                << "the thumb as long as the share of the rows on view";

            TurnWheel(w.ScoreBox, 1);
            EXPECT_LT(bar.Value(), last) << "the wheel over the rows turns the bar";
            EXPECT_EQ(w.LineRecord(1), bar.Value()) << "and the rows follow it";
            // The extra pixel is the tolerance allowed above for a thumb at the foot, so this
            // proves a real move.
            EXPECT_LT(ThumbOf(bar).thumb.bottom(), place.track.bottom() - 1) << "the thumb left the foot";

            // One turn for each row is more than enough, as there are only c.rows - 13 positions;
            // the surplus turns also show that the bar stops at 1.
            for (int turn = 0; turn < c.rows; ++turn) TurnWheel(w.ScoreBox, 1);
            EXPECT_EQ(bar.Value(), 1);
            EXPECT_EQ(w.LineRecord(1), 1);
            // The thumb has moved since it was last measured. The grip must lie on the thumb
            // itself, because a press on the bare track would page instead of starting a drag.
            place = ThumbOf(bar);
            EXPECT_NEAR(place.thumb.top(), place.track.top(), 1) << "at the top of the list, the thumb at the top";

            // Dragged down by half the track: the rows follow before the button is let go.
            const QPoint grip = place.thumb.center();
            SendMouse(bar, QEvent::MouseButtonPress, grip, Qt::LeftButton);
            // With 15 rows the thumb can travel only about a fifteenth of the track, so this drag
            // runs past its end and the value stops at 2, still above 1.
            SendMouse(bar, QEvent::MouseMove, grip + QPoint(0, place.track.height() / 2), Qt::LeftButton);
            EXPECT_GT(bar.Value(), 1) << "dragging the thumb down scrolls down";
            EXPECT_EQ(w.LineRecord(1), bar.Value()) << "the rows follow the drag";
            SendMouse(bar, QEvent::MouseButtonRelease, grip + QPoint(0, place.track.height() / 2), Qt::NoButton);
            EXPECT_EQ(w.LineRecord(1), bar.Value());
        });
    }
}

}  // namespace
}  // namespace rvz::testing
