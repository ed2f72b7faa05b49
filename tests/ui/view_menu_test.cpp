/*
 * Checks what the View menu's handlers show and what they change. The tests set up shared state
 * such as Game(), MusicData(), Scores() and Prefs(), then call a handler or click its menu item
 * and read the results back. Message boxes are logged in ShownMessages(), and their answers can be
 * queued beforehand. A form that opens is passed to the next callback in QueuedWindowAnswers(), so
 * that callback has to be queued before the handler runs. The logs grow through a test, which is
 * why later checks use higher indexes or skip the first entry.
 */
#include "ui_fixture.h"

#include "core/files.h"
#include "core/state.h"
#include "core/waiting.h"
#include "model/auto_state.h"
#include "model/meld_codes.h"
#include "model/meld_names.h"
#include "model/score_records.h"
#include "model/state.h"
#include "prefs/state.h"
#include "support/main_window_double.h"
#include "ui/menu_view.h"
#include "ui/toolbar.h"
#include "platform/toolbar.h"

#include "support/music_stand_in.h"
#include "support/status_bar_notes.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class ViewMenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The league table's question quotes this name, so the expected text there depends on it.
        Core().PlayerName = QStringLiteral("Bob");
    }
    // The next modal window's caption is noted and the window closed.
    void NoteNextWindow() {
        QueuedWindowAnswers().push_back([this](Form& form) {
            windowsShown << form.Caption();
            form.Unload();
        });
    }
    // Captions in the order the windows opened. Its size also tells a test how many windows came
    // up.
    QStringList windowsShown;
};

// Nine blanks, the indent expected before each meld name under the heading.
const QString kNine(9, QLatin1Char(' '));

TEST_F(ViewMenuTest, TheMeldReviewsListTheGroupsLeftToRight) {
    ClickmenuShowMeldTypes();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("No melds visible"));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Player's Meld Types"));
    EXPECT_EQ(ShownMessages()[0].speech, QStringLiteral("No melds visible"));

    GameState& g = Game();
    const int types[] = {kMarriage, kFourKings, kRovavuzi};
    // The meld slots count from 1 and the array from 0, hence types[i - 1]. The starts become 10,
    // 20 and 30, and slot 4 stays empty, which ends the list.
    for (int i = 1; i <= 3; ++i) {
        g.OpponentMeldStart[i] = 10 * i;
        g.OpponentMeldType[i] = types[i - 1];
    }
    g.OpponentMeldStart[5] = 60;  // after the first empty slot: not listed
    ClickmenuShowOppMeldTypes();
    ASSERT_EQ(ShownMessages().size(), 2u);
    // Line breaks stand between the names only: three melds give two NewLines after the heading,
    // and none follows the last name.
    EXPECT_EQ(ShownMessages()[1].message, QStringLiteral("From left to right:\n") + kNine + DescribeMeld(kMarriage) + NewLine + kNine +
                                              DescribeMeld(kFourKings) + NewLine + kNine + DescribeMeld(kRovavuzi));
    EXPECT_EQ(ShownMessages()[1].title, QStringLiteral("Opponent's Meld Types"));
    EXPECT_EQ(ShownMessages()[1].speech, QStringLiteral("These are my melds"));

    // Fills twenty slots to check that the list runs through the last of them. The heading ends in
    // one line break and nineteen more part the twenty names, which makes the 20 counted below; a
    // list that stopped at slot 19 would give 19.
    for (int i = 1; i <= 20; ++i) {
        g.PlayerMeldStart[i] = i;
        g.PlayerMeldType[i] = kMarriage;
    }
    EXPECT_EQ(PlayerMeldTypesText().count(NewLine), 20);
    EXPECT_TRUE(PlayerMeldTypesText().startsWith(QStringLiteral("Visible melds from left to right:\n")));
}

TEST_F(ViewMenuTest, TheMusicStatusTellsHowFarTheTrackHasPlayed) {
    testing::MusicStandIn music;
    Root().Write(QStringLiteral("music/A & B.mid"), "MThd");
    const QString file = Root().File(QStringLiteral("music/A & B.mid"));
    music.device->lengths[file] = 187000;
    MusicState& m = MusicData();
    m.MusicOn = true;
    StartMusic(file);
    music.device->Advance(78540);  // 42 %
    PauseMusic();
    m.MusicPlayMethod = 3;
    m.MultipleMusicFiles = true;
    clickmenuMusicNowPlaying();
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& box = ShownMessages()[0];
    // The ampersand in "A & B.mid" is expected doubled in the file line, while the folder appears
    // just as FilePath returns it.
    EXPECT_EQ(box.message, QStringLiteral("Folder: ") + FilePath(file) +
                               QStringLiteral("\n\nMode:  Random Play\n\n\nFile:      A && B.mid\n\nPaused: 42% of 3 min 7 sec"));
    EXPECT_EQ(box.buttons, QStringList({QStringLiteral("Skip"), QStringLiteral("Resume"), QStringLiteral("Select"), QStringLiteral("OK")}));
    // Answers count the buttons from 1, so 4 is "OK". ActOnMusicAnswer takes the same numbers: 1
    // skips, 2 pauses or resumes.
    EXPECT_EQ(box.defaultAnswer, 4);
    EXPECT_EQ(box.title, QStringLiteral("Music Status"));

    // The time is cut down to whole seconds, not rounded: 59999 ms stays 59 sec and does not
    // become 1 min. The length 0 checks that the percentage copes with a track of no length and
    // reads 0%.
    const struct {
        int length;
        const char* tail;
    } cases[] = {{65000, "0% of 1 min 5 sec"}, {59999, "0% of 0 min 59 sec"}, {0, "0% of 0 min 0 sec"}};
    // Without a pause mark the status line begins with "Playing" instead of "Paused".
    m.MusicPausedAt = kNotPaused;
    music.device->Open(file);
    for (const auto& c : cases) {
        // The length is written straight into the music state, so the text has to follow
        // MusicLength and not the 187000 the device still holds for the file.
        m.MusicLength = c.length;
        EXPECT_TRUE(MusicStatusText().endsWith(QStringLiteral("Playing: ") + QString::fromLatin1(c.tail))) << MusicStatusText().toStdString();
    }
}

TEST_F(ViewMenuTest, ASpokenButtonOfTheMusicBoxActsOnItsAnswer) {
    testing::MusicStandIn music;
    Root().Write(QStringLiteral("music/a.mid"), "MThd");
    Root().Write(QStringLiteral("music/b.mid"), "MThd");
    const QString a = Root().File(QStringLiteral("music/a.mid"));
    const QString b = Root().File(QStringLiteral("music/b.mid"));
    MusicState& m = MusicData();
    m.MusicOn = true;
    Prefs().Music = a;
    StartMusic(a);

    // The play method decides where Skip leads. Method 1 goes from a on to b; method 3 then has to
    // leave b, and with two files only a remains, so the random choice has a certain result.
    m.MusicPlayMethod = 1;
    ActOnMusicAnswer(1, true);
    EXPECT_EQ(m.MusicTrack, b) << "Skip cycles on";
    m.MusicPlayMethod = 3;
    ActOnMusicAnswer(1, true);
    EXPECT_EQ(m.MusicTrack, a) << "random play between two files alternates";
    // Answer 2 is sent twice: with true while the track plays, which must pause it, then with
    // false while it is paused, which must resume it.
    ActOnMusicAnswer(2, true);
    EXPECT_TRUE(MusicIsPaused());
    ActOnMusicAnswer(2, false);
    EXPECT_FALSE(MusicIsPaused());
    // Drops the calls made by the skips and the pause, so that whatever is found afterwards can
    // only come from answer 4.
    music.device->calls.clear();
    ActOnMusicAnswer(4, true);
    EXPECT_TRUE(music.device->calls.isEmpty()) << "OK changes nothing";
    EXPECT_EQ(m.MusicTrack, a);
}

TEST_F(ViewMenuTest, TheLeagueTableOffersTheSaveAndCancelStillShowsIt) {
    // Game number 2 with no game saved brings up the question. Further down a count of 1 is enough
    // to silence it, so the game with the current number is not counted as unsaved.
    Game().GameNumber = 2;
    Scores().SavedGameCount = 0;
    // Answer 3 is Cancel. It declines the save but must not stop the league table, so one window
    // is still expected.
    QueuedMessageAnswers() = {3};
    NoteNextWindow();
    ClickmenuLeague();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Save updated scoreboard for Bob first?"));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz League Table"));
    EXPECT_EQ(ShownMessages()[0].speech, QStringLiteral("Save scoreboard?"));
    EXPECT_EQ(windowsShown.size(), 1);

    Scores().SavedGameCount = 1;
    ClickmenuHallOfFame();
    // Starts at 1 because entry 0 is the question the league table asked above.
    for (size_t i = 1; i < ShownMessages().size(); ++i)
        EXPECT_FALSE(ShownMessages()[i].message.startsWith(QStringLiteral("Save updated"))) << "every game saved: no question";
}

// The scores windows keep the table and the menus shut while they are up (the program busy), but
// they only show the scores: no move is under way meanwhile, and an end of the program then keeps
// the position on the screen.
TEST_F(ViewMenuTest, TheScoresWindowEndsItsBusyBracket) {
    // Both flags start at the opposite of what is expected, so the test fails if the callback
    // never runs.
    bool busyWhileUp = false;
    bool moveWhileUp = true;
    QueuedWindowAnswers().push_back([&](Form& form) {
        windowsShown << form.Caption();
        busyWhileUp = Core().MustWait;
        moveWhileUp = BusyWithAMove();
        form.Unload();
    });
    ClickmenuScoreRounds();
    EXPECT_EQ(windowsShown.size(), 1);
    EXPECT_TRUE(busyWhileUp);
    EXPECT_FALSE(moveWhileUp);
    // The wait flag has to be down again once the window is gone, or the table and the menus would
    // stay shut.
    EXPECT_FALSE(Core().MustWait);

    AutoState().AutoActive = true;
    NoteNextWindow();
    ClickmenuScoreboard();
    // The count is still 1 from the score rounds window: the scoreboard did not open, and the
    // refusal makes no sound.
    EXPECT_EQ(windowsShown.size(), 1) << "no game scores while an automatic mode plays";
    EXPECT_EQ(Bells(), 0);
    // The callback queued for the refused window was not used up. It holds a pointer to this
    // fixture, so it is dropped before the fixture goes.
    QueuedWindowAnswers().clear();
}

TEST_F(ViewMenuTest, TheOpeningSetsTricksRulesAndToolbar) {
    Prefs().EnableToolbar = true;
    // One played card is too few for reviewing tricks; with two, further down, the item is
    // enabled.
    Game().PlayedCount = 1;
    Toolbar bar(*window);
    RegisterToolbar(&bar);
    bar.SetVisible(true);
    // Clicking the menu title stands for opening the menu, which is when the captions and the
    // enabled states are set. After a change to the state the menu has to be opened again before
    // they can be checked.
    menus->menuView.Click();
    EXPECT_FALSE(menus->menuReviewTricks.Enabled());
    EXPECT_EQ(menus->menuenabletoolbar.Caption(), QStringLiteral("Hide &Toolbar"));
    EXPECT_TRUE(menus->menuRulesBonuses.Enabled());

    // Set up just before the click, so that its notes show what hiding the toolbar does to the
    // table.
    StatusBarNotes table;
    menus->menuenabletoolbar.Click();
    EXPECT_FALSE(bar.Visible());
    EXPECT_TRUE(table.items.contains(QStringLiteral("ClearDisplay(4)"))) << "the table laid out again";
    Prefs().NoRulesPanel = true;
    Game().PlayedCount = 2;
    menus->menuView.Click();
    EXPECT_EQ(menus->menuenabletoolbar.Caption(), QStringLiteral("Show &Toolbar"));
    EXPECT_TRUE(menus->menuReviewTricks.Enabled());
    EXPECT_FALSE(menus->menuRulesBonuses.Enabled());
    // The toolbar is a local of this test, so its registered address must be withdrawn before it
    // is destroyed.
    RegisterToolbar(nullptr);
}

TEST_F(ViewMenuTest, RulesAndBonusesChangeWithEachClick) {
    // Each call flips ScorePanelShown, so two are needed to see it go on and then off again.
    ClickmenuRulesBonuses();
    EXPECT_TRUE(Game().ScorePanelShown);
    ClickmenuRulesBonuses();
    EXPECT_FALSE(Game().ScorePanelShown);
}

}  // namespace
}  // namespace rvz::testing
