/*
 * Works the player window as a user would in each of its uses, and checks both the open window and
 * what it leaves behind. ShowFor stores the use in Players(), queues the test's work, has
 * PrepareSwitchForm arrange the window and then shows it, which runs the work. Checks inside the
 * work see the live controls; checks after it read the scoreboard folder, the settings and the
 * shared state. Tests of the list alone call GetPlayerNames and read the slots without showing the
 * window.
 */
#include "scoring/switch_form.h"

#include "audio/state.h"
#include "core/entry.h"
#include "core/message_box.h"
#include "core/process.h"
#include "model/auto_state.h"
#include "platform/instance.h"
#include "prefs/core_link.h"
#include "prefs/typed_access.h"
#include "scoring/player_list.h"
#include "scoring/players.h"
#include "scoring/window_layout.h"
#include "scoring_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace rvz::testing {
namespace {

const QString kUnused = QStringLiteral("(Unused)");

// The window, Players() and the process ender outlive a single test, so SetUp and TearDown put
// them in order around each one. Some tests also call the pair themselves to start afresh between
// the passes of a loop.
class SwitchFormTest : public ScoringTest {
protected:
    void SetUp() override {
        ScoringTest::SetUp();
        Neighbours().prefs = &ThePrefsForCore();
        ResetPlayers();
        // Quitting the program only notes its exit code here, so the test program itself goes on.
        // The function holds this fixture's address, which is why TearDown has to take it out
        // again.
        SetProcessEnder([this](int code) { ended.push_back(code); });
    }
    void TearDown() override {
        // Tests that read the slots without ShowFor can leave the window loaded. It is unloaded
        // before the base fixture is taken down.
        if (FormLoaded<SwitchForm>()) FormInstance<SwitchForm>().Unload();
        SetProcessEnder(nullptr);
        ScoringTest::TearDown();
    }
    // Gives each file one line of six -1 fields. The names are used exactly as passed, so a test
    // can also make files that must not count as players.
    static void MakePlayers(std::initializer_list<const char*> files) {
        for (const char* file : files) WriteFile(InScores(QString::fromLatin1(file)), "-1,-1,-1,-1,-1,-1\r\n");
    }
    static SwitchForm& Window() { return FormInstance<SwitchForm>(); }
    // Returns the captions in slot order with the unused ones included, so the list has
    // kPlayerSlots entries however many players there are.
    static QStringList Slots() {
        QStringList captions;
        for (int i = 0; i < kPlayerSlots; ++i) captions << Window().Option1[i].Caption();
        return captions;
    }
    // Arranges the window for a use, shows it and works it as the user would; the window is closed
    // afterwards if the work left it up.
    static void ShowFor(int mode, const std::function<void(SwitchForm&)>& work) {
        // The order matters: PrepareSwitchForm arranges the window by the mode, and the work must
        // be queued before the modal Show.
        Players().SwitchFormMode = mode;
        QueuedWindowAnswers().push_back([work](Form& form) {
            work(static_cast<SwitchForm&>(form));
            // The work may have closed the window with OK, Cancel or a rename, so the form is
            // asked about its visibility only once FormLoaded has said that it is there.
            if (FormLoaded<SwitchForm>() && form.isVisible()) form.Unload();
        });
        PrepareSwitchForm();
        Window().Show(true);
    }
    // Every control the window shows lies whole inside it (and inside its frame), the window is
    // no taller than that needs, and wide enough for its title.
    static void ExpectFitsWhatItShows(SwitchForm& w, const char* use) {
        // Width is in twips and TitleBarWidth in pixels, hence the division: at 15 twips to the
        // pixel, 2670 twips are 178 pixels.
        EXPECT_GE(w.Width() / Core().TwipsPerPixelX, TitleBarWidth(w.Caption())) << use << ": the title shows whole";
        int lowest = 0;
        for (const QWidget* c : w.ContainerWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Visibility is judged relative to the window, so a control hidden for this use is
            // left out, as is one whose parent is hidden.
            if (!c->isVisibleTo(&w)) continue;
            // Qt's right() and bottom() give the last pixel inside, so one is added for the edge:
            // a control at 10 with a width of 50 has right() 59 and ends at 60.
            EXPECT_LE(c->geometry().right() + 1, w.ScaleWidth()) << use << ": " << c->metaObject()->className();
            EXPECT_LE(c->geometry().bottom() + 1, w.ScaleHeight()) << use << ": " << c->objectName().toStdString()
                                                                    << c->metaObject()->className();
            lowest = std::max(lowest, c->geometry().bottom() + 1);
            for (const QWidget* inner : c->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (inner->isVisibleTo(&w)) {
                    EXPECT_LE(inner->geometry().bottom() + 1, c->height()) << use << ": " << inner->metaObject()->className();
                }
            }
        }
        // At most 12 pixels may remain under the lowest control: a height of 200 passes with a
        // lowest edge of 188 and fails with 187. Were no control visible, lowest would stay 0 and
        // a window of normal height would fail.
        EXPECT_LE(w.ScaleHeight() - lowest, 12) << use << ": no empty band below";
    }
    // Works only while the name entry is open: after cmdAdd, or at once in the rename use. A
    // refused name leaves the entry open for another call.
    static void TypeName(SwitchForm& window, const QString& name) {
        window.Text1.SetText(name);
        window.cmdAddOK.Click();
    }
    // Reads Stock64 with 7 as the default, a value the tests never store there, so 7 means that
    // the key is missing. A section without Stock64 counts as absent, which is why the tests write
    // this key into each section they ask about.
    static bool HasSection(const QString& player) {
        return IniReadInteger(player, QStringLiteral("Stock64"), 7) != 7;
    }

    // The exit codes handed to the process ender, in order; empty as long as nothing has ended the
    // program.
    std::vector<int> ended;
};

TEST_F(SwitchFormTest, AnEmptyFolderShowsTwelveUnusedSlots) {
    Players().SwitchFormMode = kChangePlayers;
    GetPlayerNames();
    EXPECT_EQ(Slots(), QStringList(kPlayerSlots, kUnused));
    // Unused slots stay visible but cannot be chosen, so the list keeps its shape.
    for (int i = 0; i < kPlayerSlots; ++i) {
        EXPECT_FALSE(Window().Option1[i].Enabled());
        EXPECT_TRUE(Window().Option1[i].Visible());
    }
    EXPECT_FALSE(Window().cmdRemove.Enabled());
}

TEST_F(SwitchFormTest, LeftoversAreClearedAndOnlyPlayersListed) {
    // Only the first of these is a player: two have other endings and the last has a dot within
    // its name.
    MakePlayers({"player2.psb", "player2.psboff", "PLAYER3.PSBTMP", "bad.name.psb"});
    // The copies of player2 and player3 are to go from the work folder, since the scoreboard
    // folder has files of those names, for player3 only PLAYER3.PSBTMP in capitals. Nothing there
    // is called keep, so its copy stays.
    for (const char* copy : {"player2.psboff", "player2.psbtmp", "player2.pskoff", "player2.psktmp", "player3.psktmp", "keep.psktmp"})
        WriteFile(InWork(QString::fromLatin1(copy)), "copy");
    GetPlayerNames();
    EXPECT_EQ(Slots().first(), QStringLiteral("Player2"));
    EXPECT_EQ(Slots().count(kUnused), 11);
    EXPECT_EQ(QDir(Core().WorkFolder).entryList({QStringLiteral("*.ps*")}, QDir::Files), QStringList{QStringLiteral("keep.psktmp")});
    EXPECT_TRUE(QFile::exists(InScores(QStringLiteral("player2.psboff")))) << "the listed file itself stays";
    EXPECT_FALSE(Window().cmdRemove.Enabled()) << "one player: the last cannot be removed";
}

// A link in the scoreboard folder is no player, whether it leads to a player's scoreboard, to a
// file elsewhere or nowhere.
TEST_F(SwitchFormTest, LinksInTheScoreboardFolderAreNoPlayers) {
    MakePlayers({"fred.psb"});
    WriteFile(Root().File(QStringLiteral("elsewhere.psb")), "-1,-1,-1,-1,-1,-1\r\n");
    ASSERT_TRUE(QFile::link(InScores(QStringLiteral("fred.psb")), InScores(QStringLiteral("link.psb"))));
    ASSERT_TRUE(QFile::link(Root().File(QStringLiteral("elsewhere.psb")), InScores(QStringLiteral("away.psb"))));
    // The target gone.psb is never made, so this link leads nowhere.
    ASSERT_TRUE(QFile::link(InScores(QStringLiteral("gone.psb")), InScores(QStringLiteral("broken.psb"))));
    GetPlayerNames();
    EXPECT_EQ(Slots().first(), QStringLiteral("Fred"));
    EXPECT_EQ(Slots().count(kUnused), 11);
    EXPECT_EQ(ListedPlayers(), QStringList{QStringLiteral("Fred")});
    // Each link, asked for by its file name, must also give the empty display name.
    for (const char* link : {"link.psb", "away.psb", "broken.psb"})
        EXPECT_EQ(DisplayNameOf(QString::fromLatin1(link)), QString()) << link;
}

TEST_F(SwitchFormTest, ThirteenPlayersShowTheFirstTwelve) {
    // Makes p10 to p22, all with two digits so that the order by name is the order by number.
    // Empty files are enough to be listed, and P22 is the one left out.
    for (int i = 10; i <= 22; ++i) WriteFile(InScores(QStringLiteral("p%1.psb").arg(i)), "");
    GetPlayerNames();
    EXPECT_EQ(Slots().first(), QStringLiteral("P10"));
    EXPECT_EQ(Slots().last(), QStringLiteral("P21"));
}

TEST_F(SwitchFormTest, EachUseIsArrangedAsItsDesignSays) {
    MakePlayers({"fred.psb", "anna.psb"});
    const int twips = Core().TwipsPerPixelY;

    AutoState().AutoSessionOn = true;
    ShowFor(0, [twips](SwitchForm& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("AutoPlayer"));
        // Allows one pixel less than 2670 twips for rounding to whole pixels: at 15 twips to the
        // pixel the least width is 2655.
        EXPECT_GE(w.Width(), 2670 - twips);
        ExpectFitsWhatItShows(w, "auto player");
        // "Quickly" and "Quietly" show whole, side by side.
        for (const CheckBox* box : {&w.chkFastAutoDisplay, &w.chkQuietAutoDisplay}) {
            EXPECT_GE(box->Width(), box->Widget().sizeHint().width()) << box->Caption().toStdString();
            EXPECT_LE(box->Left() + box->Width(), w.ScaleWidth()) << box->Caption().toStdString();
        }
        EXPECT_LT(w.chkFastAutoDisplay.Left() + w.chkFastAutoDisplay.Width(), w.chkQuietAutoDisplay.Left());
        EXPECT_TRUE(w.cmdCancel.Default());
        EXPECT_EQ(w.cmdCancel.Left(), w.cmdRemove.Left());
        EXPECT_TRUE(w.chkFastAutoDisplay.Visible() && w.chkQuietAutoDisplay.Visible());
        // No skill is chosen beforehand.
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(w.Option1[i].Value());
        EXPECT_EQ(w.HelpContext(), 1012);
    });
    AutoState().AutoSessionOn = false;

    Prefs().OpponentSkill = 4;
    ShowFor(kChooseOpponentSkill, [](SwitchForm& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Opponent Skill Level"));
        ExpectFitsWhatItShows(w, "opponent skill");
        EXPECT_TRUE(w.Option1[4].Value());
        EXPECT_EQ(w.cmdOK.Left(), 45);
        EXPECT_TRUE(w.cmdOK.Default());
        EXPECT_FALSE(w.cmdCancel.Visible());
        EXPECT_EQ(w.HelpContext(), 2100);
        // The work ends without OK and ShowFor closes the window, so the skill of 1 checked
        // afterwards can only come from this click.
        w.Option1[1].click();
    });
    EXPECT_EQ(Prefs().OpponentSkill, 1) << "the skill takes effect at the click";

    ShowFor(kChoosePlayerAtStart, [](SwitchForm& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Select Player"));
        ExpectFitsWhatItShows(w, "start-up");
        // Where OK stands first in the list's frame, the buttons centred in a frame widened for the
        // longest name.
        EXPECT_EQ(w.cmdAdd.Left(), w.Frame1.Left() + 12 + (w.Frame1.Width() - PixelsX(3165)) / 2);
        EXPECT_EQ(w.cmdOK.Caption(), QStringLiteral("Select"));
        EXPECT_EQ(w.cmdCancel.Caption(), QStringLiteral("Quit"));
        EXPECT_TRUE(w.cmdOK.Enabled());
        w.cmdOK.Click();
    });

    ShowFor(kChangePlayers, [](SwitchForm& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Switch Players"));
        ExpectFitsWhatItShows(w, "switch");
        EXPECT_EQ(w.cmdOK.Caption(), QStringLiteral("Switch"));
        EXPECT_TRUE(w.cmdCancel.Default());
        EXPECT_TRUE(w.Option1[1].Value()) << "Fred, the current player, is chosen";
        // While the current player is the one chosen there is nobody to switch to, and he cannot
        // be removed; choosing Anna further down enables both buttons.
        EXPECT_FALSE(w.cmdOK.Enabled());
        EXPECT_FALSE(w.cmdRemove.Enabled());
        // Kept to check that cancelling the entry gives the list's frame its former height back.
        const int listHeight = w.Frame1.Height();
        w.cmdAdd.Click();
        ExpectFitsWhatItShows(w, "adding a player");
        EXPECT_TRUE(w.Check1.Visible()) << "the offer of the last player's preferences";
        // The list's frame shows whole, its foot above the entry, which takes the buttons' place.
        EXPECT_LE(w.Frame1.Top() + w.Frame1.Height(), w.Frame2.Top()) << "the list's frame ends above the entry";
        EXPECT_FALSE(w.cmdOK.isVisibleTo(&w));
        EXPECT_FALSE(w.cmdCancel.isVisibleTo(&w));
        w.cmdAddCancel.Click();
        ExpectFitsWhatItShows(w, "back to the list");
        EXPECT_EQ(w.Frame1.Height(), listHeight);
        EXPECT_TRUE(w.cmdOK.Visible() && w.cmdRemove.Visible() && w.cmdCancel.Visible()) << "the list's buttons back";
        w.Option1[0].click();
        EXPECT_TRUE(w.cmdOK.Enabled());
        EXPECT_TRUE(w.cmdRemove.Enabled());
        w.cmdOK.Click();
    });
    // Slot 0 is Anna, who is listed before Fred.
    EXPECT_EQ(Players().ChosenPlayerSlot, 0);
    EXPECT_FALSE(Players().SwitchCancelled);
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, Select next player.)")));
    EXPECT_FALSE(TableLayout().ModalFormOpen);
}

TEST_F(SwitchFormTest, BadNamesAreRefusedInTurn) {
    // Speech off: each refusal rings the bell.
    Audio().SpeechData.SpeechModeType = 0;
    MakePlayers({"fred.psb", "player.psb"});
    QStringList cancelCaptions;
    ShowFor(kChangePlayers, [&cancelCaptions](SwitchForm& w) {
        w.cmdAdd.Click();
        // One name for each refusal, in the order of the table below: nine characters where eight
        // are allowed, blanks only, a space within, a dot, and a name that is in use once case is
        // ignored. The entry is opened just once, so it must survive every refusal.
        for (const char* typed : {"ninechars", "   ", "a b", "a.b", "PLAYER"}) TypeName(w, QString::fromLatin1(typed));
        // The blanks around the name are dropped, and it is listed with a capital.
        TypeName(w, QStringLiteral("  anna  "));
        cancelCaptions << w.cmdCancel.Caption();
        EXPECT_TRUE(w.Option1[0].Value()) << "the new player is chosen";
        EXPECT_EQ(w.Option1[0].Caption(), QStringLiteral("Anna"));
        EXPECT_FALSE(w.Frame2.Visible());
        w.cmdCancel.Click();
    });
    const std::vector<std::pair<QString, QString>> refusals = {
        {QStringLiteral("Too many characters, name ignored"), QStringLiteral("Zodazoda & Ruvuduz")},
        {QStringLiteral("No name specified"), QStringLiteral("Zodazoda & Ruvuduz")},
        {QStringLiteral("Please use letters and numbers only (no spaces)"), QStringLiteral("Invalid Player Name")},
        {QStringLiteral("Invalid characters"), QString()},
        {QStringLiteral("Name already in use"), QStringLiteral("Zodazoda & Ruvuduz")},
    };
    // The sizes must agree before the loop reads the messages by index, hence ASSERT.
    ASSERT_EQ(ShownMessages().size(), refusals.size());
    for (size_t i = 0; i < refusals.size(); ++i) {
        EXPECT_EQ(ShownMessages()[i].message, refusals[i].first);
        EXPECT_EQ(ShownMessages()[i].title, refusals[i].second);
        EXPECT_EQ(ShownMessages()[i].kind, 3);
    }
    EXPECT_EQ(Core().BellsRung, 5);
    EXPECT_EQ(ReadFile(InScores(QStringLiteral("player.psb"))), "-1,-1,-1,-1,-1,-1\r\n") << "untouched";
    // ReadFile returns "<missing>" for a file it cannot open, so an empty result shows that the
    // new scoreboard exists and has nothing in it.
    EXPECT_EQ(ReadFile(InScores(QStringLiteral("anna.psb"))), QByteArray());
    EXPECT_EQ(cancelCaptions, QStringList{QStringLiteral("Done")});
    // Adding and choosing a player does not yet make him the current one.
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Fred"));
    EXPECT_TRUE(Players().SwitchCancelled) << "Done acts as Cancel";
}

// A name is checked as it is stored and listed: a first letter whose usual capital is two letters
// ("ß") keeps its form, so an eight-letter name stays eight; a name whose lower case is longer, or
// is no name, is refused and makes nothing. Every player made is listed under his name, can be
// chosen, and his files bear that name.
TEST_F(SwitchFormTest, ANameIsCheckedAsItIsStoredAndEveryPlayerMadeIsListed) {
    Audio().SpeechData.SpeechModeType = 0;
    MakePlayers({"fred.psb"});
    const struct {
        const char* typed;
        const char* listed;   // "" when refused
        const char* refusal;  // the message of a refusal
    } cases[] = {
        {"ßabcdefg", "ßabcdefg", ""},
        {"ßANNE", "ßanne", ""},
        {"élodie", "Élodie", ""},
        {"İabcdefg", "", "Too many characters, name ignored"},  // nine letters in lower case
        {"İx", "", "Invalid characters"},                      // its lower case holds a mark, no letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages would otherwise add up from case to case, and each case expects none or exactly
        // one.
        ShownMessages().clear();
        const QStringList filesBefore = ScoreFolderFiles();
        ShowFor(kChangePlayers, [&c](SwitchForm& w) {
            w.cmdAdd.Click();
            TypeName(w, QString::fromUtf8(c.typed));
            if (*c.listed) {
                EXPECT_FALSE(w.Frame2.Visible());
                // The slot is looked up by name, because each player added can shift the others.
                // If the name is not listed, the ASSERT leaves only this function, and ShowFor
                // still closes the window.
                const int slot = static_cast<int>(Players().SlotPlayers.indexOf(QString::fromUtf8(c.listed)));
                ASSERT_GE(slot, 0) << "listed";
                EXPECT_TRUE(w.Option1[slot].Value()) << "chosen";
                EXPECT_TRUE(w.cmdOK.Enabled());
            } else {
                // A refusal leaves the entry open, so it is cancelled before the window itself.
                w.cmdAddCancel.Click();
            }
            w.cmdCancel.Click();
        });
        if (*c.listed) {
            EXPECT_TRUE(ShownMessages().empty());
            // The file bears the name in lower case: Élodie's is élodie.psb.
            EXPECT_TRUE(ScoreFolderFiles().contains(QString::fromUtf8(c.listed).toLower() + QStringLiteral(".psb")));
        } else {
            ASSERT_EQ(ShownMessages().size(), 1u);
            EXPECT_EQ(ShownMessages()[0].message, QString::fromLatin1(c.refusal));
            EXPECT_EQ(ScoreFolderFiles(), filesBefore) << "nothing made";
        }
        // Nobody whose scoreboard lies there is left out.
        EXPECT_EQ(ListedPlayers().size(), ScoreFolderFiles().size());
    }
    // The order is that of the names in lower case: É comes before ß by its code, but é comes
    // after it, so Élodie is last.
    EXPECT_EQ(ListedPlayers(), (QStringList{QStringLiteral("Fred"), QStringLiteral("ßabcdefg"), QStringLiteral("ßanne"),
                                            QStringLiteral("Élodie")}));

    // The rename checks the new name the same way, and the player is named as listed.
    ShowFor(kRenamePlayer, [](SwitchForm& w) { TypeName(w, QStringLiteral("ßRUNO")); });
    EXPECT_EQ(Core().PlayerName, QStringLiteral("ßruno"));
    EXPECT_TRUE(ListedPlayers().contains(QStringLiteral("ßruno")));
}

TEST_F(SwitchFormTest, TheLastPlayersPreferencesCanBeInherited) {
    MakePlayers({"fred.psb"});
    QString offered;
    ShowFor(kChangePlayers, [&offered](SwitchForm& w) {
        w.cmdAdd.Click();
        offered = w.Check1.Caption();
        // The box is ticked before the name is confirmed. What is then stored is a note under
        // InheritPending in Anna's section, naming the player whose preferences she is to take
        // over.
        w.Check1.SetValue(1);
        TypeName(w, QStringLiteral("anna"));
    });
    EXPECT_EQ(offered, QStringLiteral("Use @ 's preferences"));
    EXPECT_EQ(IniReadString(QStringLiteral("Anna"), QStringLiteral("InheritPending"), {}), QStringLiteral("@"));
}

// The longest name a player may have shows whole in the list and in the offer of its
// preferences, in our dialog font, however wide its letters; the window takes what room it needs.
TEST_F(SwitchFormTest, TheLongestNamesShowWholeInTheListAndInTheOffer) {
    for (const char* name : {"Fred", "Maximili", "Wwwwwwww", "Mmmmmmmm", "WWWWWWWW"}) {
        SCOPED_TRACE(name);
        // Each name gets a fresh fixture, so neither the files and settings nor the width of the
        // window carry over from the name before.
        TearDown();
        SetUp();
        const QString player = QString::fromLatin1(name);
        MakePlayers({"anna.psb"});
        WriteFile(InScores(player.toLower() + QStringLiteral(".psb")), "-1,-1,-1,-1,-1,-1\r\n");
        // The offer shows the name as it is recorded here, so WWWWWWWW appears there in capitals,
        // wider than in the list.
        IniWriteString(QString::fromLatin1(kProgramSettings), QStringLiteral("LastPlayer"), player, {});
        ShowFor(kChangePlayers, [&player](SwitchForm& w) {
            for (int i = 0; i < kPlayerSlots; ++i) {
                const OptionButton& slot = w.Option1[i];
                EXPECT_GE(slot.Width(), slot.Widget().sizeHint().width()) << slot.Caption().toStdString();
                // The slots stand in two columns of six, so slot 0 must end before slot 6 begins,
                // slot 1 before slot 7, and so on.
                if (i < kPlayerSlots / 2) {
                    EXPECT_LT(slot.Left() + slot.Width(), w.Option1[i + kPlayerSlots / 2].Left());
                }
            }
            w.cmdAdd.Click();
            ExpectFitsWhatItShows(w, "adding a player");
            const CheckBox& offer = w.Check1;
            EXPECT_EQ(offer.Caption(), QStringLiteral("Use ") + player + QStringLiteral(" 's preferences"));
            EXPECT_GE(offer.Width(), offer.Widget().sizeHint().width());
            EXPECT_GE(offer.Height(), offer.Widget().sizeHint().height());
            EXPECT_LE(offer.Left() + offer.Width(), w.Frame2.Width());
        });
    }
}

// A removed player's settings go with his files, whatever his name ("Player" is the default
// player's name, no one else's): a new player of the name starts from the standard preferences.
TEST_F(SwitchFormTest, RemovingAPlayerDeletesItsFilesAndItsSettingsWhateverItsName) {
    MakePlayers({"fred.psb", "player.psb", "anna.psb"});
    WriteFile(InScores(QStringLiteral("anna.psk")), "saved");
    for (const char* section : {"Anna", "Player", "Player-PreSafe"})
        IniWrite(QString::fromLatin1(section), QStringLiteral("Stock64"), -1, 0);
    QStringList cancelCaptions;
    // The answers are used in order, one for each question about removing a player: 2 declines, 1
    // confirms.
    QueuedMessageAnswers() = {2, 1, 1};
    ShowFor(kChangePlayers, [&cancelCaptions](SwitchForm& w) {
        // The slots at this point are Anna, Fred and Player; once Anna has been removed they are
        // Fred and Player, so slot 1 then means Player.
        w.Option1[0].click();  // Anna
        w.cmdRemove.Click();   // No
        cancelCaptions << w.cmdCancel.Caption();
        EXPECT_TRUE(w.Option1[1].Value()) << "the current player chosen again";
        w.Option1[0].click();
        w.cmdRemove.Click();  // Yes
        w.Option1[1].click();  // Player, once Anna has gone
        w.cmdRemove.Click();  // Yes
        w.cmdAdd.Click();
        TypeName(w, QStringLiteral("Player"));  // "Use ... 's preferences" left unticked
        w.cmdCancel.Click();
    });
    EXPECT_EQ(cancelCaptions, QStringList{QStringLiteral("Done")});
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Are you sure that you want to remove Anna?"));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Delete Scoreboard"));
    // Anna's saved game has gone with her scoreboard, while player.psb is there again because
    // Player was added anew.
    EXPECT_EQ(ScoreFolderFiles(), (QStringList{QStringLiteral("fred.psb"), QStringLiteral("player.psb")}));
    for (const char* section : {"Anna", "Player", "Player-PreSafe"}) EXPECT_FALSE(HasSection(QString::fromLatin1(section))) << section;
}

// Settings an earlier player of the name left behind (an older version kept the default player's
// on removal) are not the new player's; the current player's own are never touched.
TEST_F(SwitchFormTest, ANewPlayerStartsAfreshWhateverAnEarlierPlayerOfTheNameLeft) {
    MakePlayers({"fred.psb"});
    for (const char* section : {"Fred", "Bob", "Bob-PreSafe", "Anna"})
        IniWrite(QString::fromLatin1(section), QStringLiteral("Stock64"), -1, 0);
    // Without his scoreboard the name Fred is free to be added again, although he is still the
    // current player whose settings must be kept.
    QFile::remove(InScores(QStringLiteral("fred.psb")));  // the current player's scoreboard gone meanwhile
    MakePlayers({"anna.psb"});
    ShowFor(kChangePlayers, [](SwitchForm& w) {
        for (const char* name : {"Bob", "Fred"}) {
            w.cmdAdd.Click();
            TypeName(w, QString::fromLatin1(name));
        }
        w.cmdCancel.Click();
    });
    EXPECT_FALSE(HasSection(QStringLiteral("Bob")));
    EXPECT_FALSE(HasSection(QStringLiteral("Bob-PreSafe")));
    EXPECT_TRUE(HasSection(QStringLiteral("Fred"))) << "the current player's";
    // Nobody adds Anna here, so her section shows that only the settings of the names added are
    // cleared.
    EXPECT_TRUE(HasSection(QStringLiteral("Anna")));
}

TEST_F(SwitchFormTest, ARenameMovesTheFilesAndThePreferences) {
    MakePlayers({"fred.psb"});
    WriteFile(InScores(QStringLiteral("fred.psk")), "saved");
    IniWrite(QStringLiteral("Fred"), QStringLiteral("Stock64"), -1, 0);
    // Stock64 is set in memory as well as in Fred's section, so the key is there to be carried
    // over from either.
    Prefs().Stock64 = true;
    ShowFor(kRenamePlayer, [](SwitchForm& w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Zodazoda & Ruvuduz - Change Player Name"));
        EXPECT_TRUE(w.Frame2.Visible()) << "the entry opens at once";
        EXPECT_FALSE(w.Frame1.Visible());
        EXPECT_FALSE(w.Check1.Visible()) << "another player's preferences belong to adding a player";
        ExpectFitsWhatItShows(w, "rename");
        EXPECT_EQ(w.Frame2.Caption(), QStringLiteral("Enter new name for \"Fred\""));
        // Confirming a good name completes the rename, with no further button to press, and ANNA
        // is stored as Anna.
        TypeName(w, QStringLiteral("ANNA"));
    });
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));
    EXPECT_EQ(ScoreFolderFiles(), (QStringList{QStringLiteral("anna.psb"), QStringLiteral("anna.psk")}));
    EXPECT_FALSE(HasSection(QStringLiteral("Fred")));
    EXPECT_TRUE(HasSection(QStringLiteral("Anna")));
    EXPECT_EQ(IniReadString(QStringLiteral("Rovavuzi"), QStringLiteral("LastPlayer"), {}), QStringLiteral("Anna"));
    EXPECT_FALSE(Players().SwitchCancelled);
}

// The copy kept for safe mode goes with the player to his new name, in place of any that an
// earlier player of that name left behind.
TEST_F(SwitchFormTest, ARenameMovesTheSafeModeCopyWithThePlayer) {
    MakePlayers({"fred.psb"});
    IniWrite(QStringLiteral("Fred-PreSafe"), QStringLiteral("Stock64"), -1, 0);
    IniWrite(QStringLiteral("Fred-PreSafe"), QStringLiteral("PreSafeActive"), 1, -999);
    // Deal16 is only in the section left by the earlier Anna. It must read as missing afterwards,
    // so the section is replaced and not merged with Fred's.
    IniWrite(QStringLiteral("Anna-PreSafe"), QStringLiteral("Deal16"), -1, 0);
    ShowFor(kRenamePlayer, [](SwitchForm& w) { TypeName(w, QStringLiteral("anna")); });
    ASSERT_EQ(Core().PlayerName, QStringLiteral("Anna"));
    EXPECT_FALSE(HasSection(QStringLiteral("Fred-PreSafe")));
    EXPECT_EQ(IniReadInteger(QStringLiteral("Anna-PreSafe"), QStringLiteral("Stock64"), 7), -1);
    EXPECT_EQ(IniReadInteger(QStringLiteral("Anna-PreSafe"), QStringLiteral("PreSafeActive"), 7), 1);
    EXPECT_EQ(IniReadInteger(QStringLiteral("Anna-PreSafe"), QStringLiteral("Deal16"), 7), 7) << "not the earlier Anna's";
}

// A player added to take over the current player's preferences, who is renamed before the new
// one first plays: the new one takes them from the new name.
TEST_F(SwitchFormTest, ARenameTakesThePendingCopiesOfThePreferencesAlong) {
    MakePlayers({"fred.psb"});
    IniWrite(QStringLiteral("Fred"), QStringLiteral("Stock64"), -1, 0);
    IniWriteString(QStringLiteral("Rovavuzi"), QStringLiteral("LastPlayer"), QStringLiteral("Fred"), {});
    ShowFor(kChangePlayers, [](SwitchForm& w) {
        for (const char* name : {"Anna", "Bob"}) {
            w.cmdAdd.Click();
            // The tick is set for both names, so Bob's box does not depend on what was left from
            // Anna's. Only Anna is to wait for Fred's preferences.
            w.Check1.SetValue(std::string_view(name) == "Anna" ? 1 : 0);
            TypeName(w, QString::fromLatin1(name));
        }
        w.cmdCancel.Click();
    });
    // Makes Bob wait for Anna, who is not renamed, to show that only notes naming Fred are changed
    // to Carol.
    IniWriteString(QStringLiteral("Bob"), QStringLiteral("InheritPending"), QStringLiteral("Anna"), {});
    ASSERT_EQ(IniReadString(QStringLiteral("Anna"), QStringLiteral("InheritPending"), {}), QStringLiteral("Fred"));
    ShowFor(kRenamePlayer, [](SwitchForm& w) { TypeName(w, QStringLiteral("carol")); });
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Carol"));
    EXPECT_EQ(IniReadString(QStringLiteral("Anna"), QStringLiteral("InheritPending"), {}), QStringLiteral("Carol"));
    EXPECT_EQ(IniReadString(QStringLiteral("Bob"), QStringLiteral("InheritPending"), {}), QStringLiteral("Anna"))
        << "another player's pending copy stays";
    EXPECT_FALSE(HasSection(QStringLiteral("Fred")));
}

TEST_F(SwitchFormTest, ARenameWhoseMoveFailsKeepsTheOldName) {
    MakePlayers({"fred.psb"});
    WriteFile(InScores(QStringLiteral("fred.psk")), "saved");
    // A folder with the name the saved game should get makes that move fail. Both files must then
    // be found under Fred's name, with no anna.psb left from a rename half done.
    QDir().mkpath(InScores(QStringLiteral("anna.psk")));  // in the way of the saved game's move
    IniWrite(QStringLiteral("Fred"), QStringLiteral("Stock64"), -1, 0);
    ShowFor(kRenamePlayer, [](SwitchForm& w) {
        TypeName(w, QStringLiteral("anna"));
        EXPECT_TRUE(w.Frame2.Visible()) << "the entry stays for another try";
        w.cmdAddCancel.Click();
    });
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Fred"));
    EXPECT_TRUE(QFile::exists(InScores(QStringLiteral("fred.psb"))));
    EXPECT_EQ(ReadFile(InScores(QStringLiteral("fred.psk"))), "saved");
    EXPECT_FALSE(QFile::exists(InScores(QStringLiteral("anna.psb"))));
    EXPECT_TRUE(HasSection(QStringLiteral("Fred")));
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("The files of Fred could not be renamed, so the name stays Fred."));
    // The failed try counts for nothing once the entry is cancelled: the window reports a
    // cancelled switch.
    EXPECT_TRUE(Players().SwitchCancelled);
}

TEST_F(SwitchFormTest, QuitAtStartUpEndsTheProgramWithANormalEndRecordedByTheLocksHolderAlone) {
    // A copy that could not take the single-instance lock leaves the record to the copy that holds
    // it: its "normal end" would hide that copy's abnormal one.
    for (const bool holdsLock : {true, false}) {
        SCOPED_TRACE(holdsLock ? "holding the lock" : "without the lock");
        // The list of exit codes belongs to the fixture and SetUp does not empty it, so it is
        // cleared for the second pass.
        ended.clear();
        if (holdsLock) {
            ASSERT_EQ(instance::Acquire(QString::fromLatin1(instance::kInstanceName)), instance::LockResult::Acquired);
        }
        // Starts the record at 0, so that -1 afterwards shows that a normal end was written, and 0
        // that the record was left alone.
        IniWrite(QStringLiteral("Rovavuzi"), QStringLiteral("LastExitOK"), 0, 99);
        MakePlayers({"fred.psb", "anna.psb"});
        ShowFor(kChoosePlayerAtStart, [](SwitchForm& w) { w.cmdCancel.Click(); });
        EXPECT_TRUE(Core().ProgramFinished);
        EXPECT_EQ(ended, std::vector<int>{0});
        EXPECT_EQ(IniReadInteger(QStringLiteral("Rovavuzi"), QStringLiteral("LastExitOK"), 99), holdsLock ? -1 : 0);
        instance::Release();
        // Undoes the first pass, in which the program was marked as finished, before the second
        // one begins.
        TearDown();
        SetUp();
    }
}

TEST_F(SwitchFormTest, TheCloseBoxActsAsCancel) {
    MakePlayers({"fred.psb", "anna.psb"});
    ShowFor(kChangePlayers, [](SwitchForm& w) {
        // Closes the window as the user's close box would. The form is not used after this, and
        // ShowFor sees that it is no longer loaded.
        EXPECT_TRUE(w.Unload(CloseReason::User));
        EXPECT_FALSE(FormLoaded<SwitchForm>());
    });
    EXPECT_TRUE(Players().SwitchCancelled);
    EXPECT_EQ(AutoState().AutoPlayerSkill, -1);
    // Unlike Quit at the start, closing the window in this use does not end the program.
    EXPECT_TRUE(ended.empty());
}

TEST_F(SwitchFormTest, TheAutoPlayersChoicesGoWhereTheGameReadsThem) {
    AutoState().AutoSessionOn = true;
    ShowFor(0, [](SwitchForm& w) {
        // The slot's index is the skill, so slot 2 gives skill 2. The box for a quiet display is
        // left unticked, and its setting must come out false.
        w.Option1[2].click();
        w.chkFastAutoDisplay.SetValue(1);
        w.cmdOK.Click();
    });
    EXPECT_EQ(AutoState().AutoPlayerSkill, 2);
    EXPECT_TRUE(AutoState().AutoFullSpeed);
    EXPECT_FALSE(AutoState().AutoDisplayQuiet);
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, Select auto player skill.)")));
}

}  // namespace
}  // namespace rvz::testing
