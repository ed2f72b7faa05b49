/*
 * Checks the player menu against a scoreboard folder and a current player named Bob. The tests put
 * empty .psb files in that folder, rebuild the list with SetPlayerMenu or open the menu with a
 * click, and read back captions, visibility and enabled flags. Others call a menu command
 * directly, with the answers to its message boxes queued beforehand. Menu and commands work on the
 * shared state behind Core(), Game(), LinkState(), AutoState() and Scores(), so a test sets the
 * state first and then makes the call that reads it.
 */
#include "ui_fixture.h"

#include "core/state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/folders.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "ui/menu_player.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class PlayerMenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // QFile::open creates the file but not its directory, so MakeFiles depends on this folder
        // being there.
        QDir().mkpath(Core().ScoreboardFolder);
        // Written with a capital, while the tests name his file "bob.psb": the match that hides
        // his entry must not depend on case.
        Core().PlayerName = QStringLiteral("Bob");
    }
    // The files stay empty because the list is built from their names. ASSERT_TRUE requires a
    // function that returns void.
    static void MakeFiles(const QStringList& names) {
        for (const QString& name : names) {
            QFile file(folders::Join(Core().ScoreboardFolder, name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // The captions of the entries shown, "-" for a hidden one.
    QStringList Entries() const {
        QStringList shown;
        // The menu's entries are numbered from 1 and the list from 0, so entry i is found at
        // shown[i - 1].
        for (int i = 1; i <= 12; ++i) {
            const Menu& entry = menus->menuplayname[i];
            shown << (entry.Visible() ? entry.Caption() : QStringLiteral("-"));
        }
        return shown;
    }
    static QStringList Hidden(int n) { return QStringList(n, QStringLiteral("-")); }
};

TEST_F(PlayerMenuTest, TheListNamesTheOtherPlayers) {
    // "notes.txt" takes no entry. Bob's own file does take the second one but leaves it hidden, so
    // Carl stands third rather than moving up. The three entries and nine hidden ones make up the
    // twelve.
    MakeFiles({"anna.psb", "bob.psb", "carl.psb", "notes.txt"});
    SetPlayerMenu();
    EXPECT_EQ(Entries(), QStringList({QStringLiteral("Switch To \"Anna\""), QStringLiteral("-"), QStringLiteral("Switch To \"Carl\"")}) + Hidden(9));
    EXPECT_TRUE(menus->menuPlayerSep2.Visible());
    EXPECT_EQ(menus->menuchangename.Caption(), QStringLiteral("Change Name for \"Bob\""));
}

TEST_F(PlayerMenuTest, TheListKeepsToTwelveFilesAndToNamesAPlayerMayHave) {
    QStringList files;
    // Makes fourteen files, pa to pn. With bob.psb in the first slot, pa lands in the second and
    // pk, the eleventh, in the twelfth, which leaves out pl, pm and pn.
    for (char c = 'a'; c <= 'n'; ++c) files << QString::fromLatin1("p%1.psb").arg(QLatin1Char(c));
    files << QStringLiteral("a b.psb") << QStringLiteral("bob.psb");
    MakeFiles(files);
    SetPlayerMenu();
    const QStringList shown = Entries();
    // The single hidden entry is Bob's, so the other eleven slots are all filled.
    EXPECT_EQ(shown.count(QStringLiteral("-")), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("-")) << "bob.psb takes the first slot, hidden; \"a b\" takes none";
    EXPECT_EQ(shown[1], QStringLiteral("Switch To \"Pa\""));
    EXPECT_EQ(shown[11], QStringLiteral("Switch To \"Pk\"")) << "the files after the twelfth are left out";
}

TEST_F(PlayerMenuTest, AloneOrWithoutAFolderNothingIsListed) {
    MakeFiles({"bob.psb"});
    SetPlayerMenu();
    EXPECT_EQ(Entries(), Hidden(12));
    // With no other player to offer, the separator goes too.
    EXPECT_FALSE(menus->menuPlayerSep2.Visible());

    // A folder that does not exist counts as one without players: the list is empty and no error
    // is reported.
    Core().ScoreboardFolder = Root().File(QStringLiteral("missing"));
    SetPlayerMenu();
    EXPECT_EQ(Entries(), Hidden(12));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(PlayerMenuTest, TheOpeningSetsTheUndoItemsAndTheAutoPlayCaption) {
    // Online the item reads "AutoLoop" instead of "&AutoPlay". The click on the Player menu brings
    // its items up to date, so it is repeated after the state changes.
    LinkState().OnlineGame = true;
    menus->menuPlayer.Click();
    EXPECT_EQ(menus->menuAutoPlay.Caption(), QStringLiteral("AutoLoop"));
    EXPECT_FALSE(menus->menuPlayerUndo.Enabled());
    EXPECT_FALSE(menus->menuReturnTurn.Enabled());

    LinkState().OnlineGame = false;
    // The count of selected cards is enough to enable the undo item; no hand is dealt here.
    Game().HiliteCount = 1;
    menus->menuPlayer.Click();
    EXPECT_EQ(menus->menuAutoPlay.Caption(), QStringLiteral("&AutoPlay"));
    EXPECT_TRUE(menus->menuPlayerUndo.Enabled()) << "a selection to clear";
}

// "Undo Previous Turn" is offered only while a turn file of the round in play is there to go back
// to: the numbers of the turns written outlive their files when a mode's deal cleared them.
TEST_F(PlayerMenuTest, UndoPreviousTurnWantsATurnFileToGoBackTo) {
    GameState& g = Game();
    g.TurnCounter = 4;
    AutoState().TurnFileNumber = 3;
    // These numbers alone point back to turn 2, whose file has not been made yet.
    AutoState().LastTurnFileNumber = 2;
    menus->menuPlayer.Click();
    EXPECT_FALSE(menus->menuReturnTurn.Enabled()) << "no turn file left";

    QDir().mkpath(TurnDataFolder());
    QFile file(TurnFileName(2));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file will do, as the item depends on the file being there and not on what it holds.
    file.close();
    menus->menuPlayer.Click();
    EXPECT_TRUE(menus->menuReturnTurn.Enabled()) << "turn 2 to go back to";
}

TEST_F(PlayerMenuTest, SwitchToTakesTheNameBetweenTheQuotes) {
    MakeFiles({"anna.psb", "bob.psb"});
    SetPlayerMenu();
    // Answers for whatever the switch may ask. The test does not check how many of them are used.
    QueuedMessageAnswers() = {2, 2, 2};
    // The first entry reads Switch To "Anna", and just the part inside the quotes becomes the
    // player's name.
    menus->menuplayname[1].Click();
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));
}

TEST_F(PlayerMenuTest, TheResetAlwaysAsksAndKeepsTheCounters) {
    // Even with this preference on, the question is put, as the one message below shows.
    Prefs().NoRUSure = true;
    // Answer 2 declines: the scoreboard is not marked as changed. Answer 1, further down, goes
    // ahead.
    QueuedMessageAnswers() = {2};
    ClickmenuClearScoreboard();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Are You Sure?"));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Reset Scoreboard"));
    EXPECT_FALSE(Scores().ScoreboardDirty);

    Game().GameNumber = 4;
    QueuedMessageAnswers() = {1};
    ClickmenuClearScoreboard();
    EXPECT_TRUE(Scores().ScoreboardDirty);
    // The confirmed reset takes the game number from 4 back to 1 and has the counter displayed
    // again, without a "ClearCounters" item.
    EXPECT_EQ(Game().GameNumber, 1);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DisplayGameCounter")));
    EXPECT_FALSE(cardAreas->statusItems.contains(QStringLiteral("ClearCounters")));
}

TEST_F(PlayerMenuTest, TheSaveIsToldOnlyOnceWritten) {
    ClickmenuSaveScoreboard();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Scoreboard saved for Bob"));
    // The spoken text is shorter than the one shown and leaves out the player's name.
    EXPECT_EQ(ShownMessages()[0].speech, QStringLiteral("Scoreboard saved."));
    EXPECT_TRUE(QFile::exists(folders::Join(Core().ScoreboardFolder, QStringLiteral("bob.psb"))));

    // A folder that cannot be: the player is told so, not shown an error, and nothing claims a save.
    Root().Write(QStringLiteral("blocker"), "x");
    // "blocker" is an ordinary file, so no folder can be made beneath it and the save has nowhere
    // to go.
    Core().ScoreboardFolder = Root().File(QStringLiteral("blocker/scores"));
    ClickmenuSaveScoreboard();
    // The count includes the message of the first save, so the failed one adds a single message of
    // its own.
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_TRUE(ShownMessages()[1].message.contains(QStringLiteral("could not be made"))) << ShownMessages()[1].message.toStdString();
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(PlayerMenuTest, UndoWaitsForADealAndClearsASelection) {
    // At -1 the undo is dropped quietly, with neither a bell nor a status item. The 20 set below
    // lets it act.
    Game().StockPointer = -1;
    ClickmenuPlayerUndo(0);
    EXPECT_EQ(Bells(), 0);
    EXPECT_TRUE(cardAreas->statusItems.isEmpty());

    GameState& g = Game();
    g.StockPointer = 20;
    g.PlayerCards[1] = Card(1, 3);
    g.PlayerCards[2] = Card(2, 3);
    g.PlayerCardCount = 2;
    // One of the two cards is selected. The undo takes back the selection and leaves the hand as
    // it was.
    g.PlayerHilites[1] = true;
    g.HiliteCount = 1;
    ClickmenuPlayerUndo(0);
    EXPECT_FALSE(g.PlayerHilites[1]);
    EXPECT_EQ(g.HiliteCount, 0);
    EXPECT_EQ(g.PlayerCards[1], Card(1, 3)) << "nothing to undo: the hand stays";
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonUp(3)")));

    // A blocked command rings the bell. The total of one also proves that the two calls before it
    // rang none.
    Core().MenuCommandsBlocked = true;
    ClickmenuPlayerUndo(1);
    EXPECT_EQ(Bells(), 1);
}

}  // namespace
}  // namespace rvz::testing
