/*
 * Checks the toolbar's two button sets, the arrangement each player keeps of them, the room the
 * bar takes in the window, and what its buttons do. A test loads a set into the fixture's bar,
 * acts through the toolbar's own procedures, then reads the bar back as keys. The preferences, the
 * core, the audio state and the registry are shared with those procedures, so a test sets the
 * player, the set and the sound before it loads or restores. Saved arrangements lie in the
 * registry, and a restore goes over a bar that has already been loaded.
 */
#include "ui/toolbar.h"

#include "audio/listen.h"
#include "audio/state.h"
#include "core/error_report.h"
#include "core/state.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "support/message_recorder.h"
#include "support/platform_doubles.h"
#include "support/test_addresses.h"
#include "platform/events.h"
#include "platform/picturebox.h"
#include "platform/recognizer.h"
#include "platform/registry.h"
#include "saved/restart_form.h"
#include "saved/state.h"
#include "ui/menus_availability.h"
#include "ui/options_state.h"
#include "ui/toolbar_commands.h"
#include "ui/toolbar_customise.h"
#include "toolbar_fixture.h"

#include "support/music_stand_in.h"
#include "support/status_bar_notes.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::ConfigPages;
using testing::ToolbarUiTest;

// Ends in a backslash so that a set's name can be joined straight on. The player's name is then
// the value read under that key.
const QString kProgramKey = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\");

// The short set in the table's order, as Keys() spells it: twenty buttons, eight separators and
// the placeholder at the end make the twenty-nine entries.
QStringList ShortSet() {
    return {"New Game", "Restart Game", "Restart Round", "|", "Online Host", "Online Guest", "Online Forum", "OLDisc", "|",
            "ChangePlayer", "OppSkill", "|", "Preferences", "|", "Microphone", "Music", "Speech", "Sound", "|", "Toolbar",
            "EnableToolbar", "|", "Update", "Website", "|", "Help", "|", "Exit", "_"};
}

class ToolbarButtonsTest : public ToolbarUiTest {};

// FullToolbar is left as the fresh state has it, and that gives the short set.
TEST_F(ToolbarButtonsTest, TheShortSetHoldsItsTwentyNineEntries) {
    LoadToolBar();
    EXPECT_EQ(Keys(), ShortSet());
    EXPECT_EQ(Button("New Game").ToolTipText(), QStringLiteral("Redeal This Game"));
    EXPECT_EQ(Button("New Game").Image(), 1);
    EXPECT_EQ(Button("Exit").Image(), 4);
    // PrefMike belongs to the full set. Find answers null for a key that is not on the bar, so
    // callers must check before they use the result.
    EXPECT_EQ(bar->Find(QStringLiteral("PrefMike")), nullptr);
    // The bar counts its buttons from 1, so the loop runs up to and including Count().
    for (int i = 1; i <= bar->Count(); ++i) {
        if (bar->Buttons(i).Style() != toolbar::kButton) {
            EXPECT_TRUE(bar->Buttons(i).ToolTipText().isEmpty());
        }
    }
    // The placeholder closes the set but is not seen.
    EXPECT_FALSE(bar->Buttons(bar->Count()).Visible());
    EXPECT_TRUE(bar->HasImages());
}

// A second load has to replace the first one. If it only added to the bar, the keys would stand
// there twice and the two lists would differ.
TEST_F(ToolbarButtonsTest, TheFullSetAddsItsButtonsAfterAHiddenGroupSeparatorAndBuildsAlikeTwice) {
    Prefs().FullToolbar = true;
    LoadToolbarButtons();
    const QStringList first = Keys();
    LoadToolbarButtons();
    EXPECT_EQ(Keys(), first);
    EXPECT_EQ(first.first(), QStringLiteral("|"));
    EXPECT_FALSE(bar->Buttons(1).Visible());
    EXPECT_EQ(first.last(), QStringLiteral("_"));
    EXPECT_EQ(first.count(QStringLiteral("|")), 10);
    // Ten separators and one placeholder are the eleven entries that are not buttons: 55 entries
    // in all less 11 leaves 44.
    EXPECT_EQ(first.size() - 11, 44);
    EXPECT_EQ(Button("About").ToolTipText(), QStringLiteral("About Zodazoda && Ruvuduz"));
    EXPECT_EQ(Button("PrefMike").Image(), 53);
    // Exactly one entry stands between Exit and the first button of the added group.
    EXPECT_EQ(first.indexOf(QStringLiteral("PrefScreen")), first.indexOf(QStringLiteral("Exit")) + 2);
}

// The fixture has switched SoundEnabled off, and the load itself already takes that into account.
TEST_F(ToolbarButtonsTest, WithoutAnySoundTheSoundButtonsAndTheirSeparatorAreHidden) {
    LoadToolbarButtons();
    const int sound = Button("Sound").Index();
    for (const char* key : {"Microphone", "Music", "Speech", "Sound"}) EXPECT_FALSE(Button(key).Visible()) << key;
    // In the short set Sound is entry 18 and the separator after it entry 19. Left visible, that
    // separator would stand directly beside the one before Microphone.
    EXPECT_FALSE(bar->Buttons(sound + 1).Visible());
    EXPECT_EQ(Button("Help").Description(), QStringLiteral("Help"));
}

// A null image stands for the missing strip. The buttons must still load in full, and the lack of
// pictures is not reported as an error.
TEST_F(ToolbarButtonsTest, AMissingPictureStripLeavesTheButtonsBare) {
    bar->SetImageList(QImage());
    LoadToolbarButtons();
    EXPECT_EQ(Keys(), ShortSet());
    EXPECT_FALSE(bar->HasImages());
    EXPECT_TRUE(ReportedErrors().empty());
}

// Plays a player who arranges the bar and later comes back to it. Both helpers work for the player
// named in Core().PlayerName at the time of the call, so a test changes the name first and
// rebuilds afterwards.
class ToolbarArrangementTest : public ToolbarUiTest {
protected:
    // The player customises: these keys first, in this order, the rest of the set taken off.
    void Customise(const QStringList& keys) {
        // The keys must belong to the set loaded now, since Find gives null for others: PrefMike,
        // for example, can be asked for only after Rebuild(true).
        std::vector<ToolbarButton*> onBar;
        for (const QString& key : keys) onBar.push_back(bar->Find(key));
        bar->Arrange(onBar);
        // Arranging alone leaves the registry as it was in this helper; the save is what a later
        // Rebuild finds.
        SaveBar();
    }
    // The order matters: the preference chooses the set, the load puts it on the bar in the
    // table's order, and the restore then lays the player's saved arrangement over it. With
    // nothing saved the table's order stays.
    void Rebuild(bool full) {
        Prefs().FullToolbar = full;
        LoadToolbarButtons();
        RecoverBar();
    }
};

// Switches back and forth so that a save of one set would be seen to spoil the other. The first
// change to the full set already follows a save of the short one, and still finds all 55 entries.
TEST_F(ToolbarArrangementTest, EachSetKeepsItsOwnArrangement) {
    Core().PlayerName = QStringLiteral("Fred");
    Rebuild(false);
    Customise({"Exit", "Help", "New Game"});
    Rebuild(true);
    EXPECT_EQ(Keys().size(), 55) << "the full set in the table's order";
    Customise({"PrefMike", "About"});
    Rebuild(false);
    EXPECT_EQ(Keys(), QStringList({"Exit", "Help", "New Game"}));
    Rebuild(true);
    EXPECT_EQ(Keys(), QStringList({"PrefMike", "About"}));
    // Each set has a key of its own, with the player's name as the value in both.
    EXPECT_TRUE(registry::ReadBinary(kProgramKey + QStringLiteral("Short Toolbar"), QStringLiteral("Fred")).has_value());
    EXPECT_TRUE(registry::ReadBinary(kProgramKey + QStringLiteral("Full Toolbar"), QStringLiteral("Fred")).has_value());
}

// Anna comes after Fred has saved, so an arrangement carried over from him would show as a lone
// Help instead of the whole short set.
TEST_F(ToolbarArrangementTest, TwoPlayersKeepTheirOwnAndANewPlayerGetsTheTableOrder) {
    Core().PlayerName = QStringLiteral("Fred");
    Rebuild(false);
    Customise({"Help"});
    Core().PlayerName = QStringLiteral("Anna");
    Rebuild(false);
    EXPECT_EQ(Keys(), ShortSet());
    // Restoring for a player with nothing saved leaves no value for her under Current Toolbar
    // either.
    EXPECT_FALSE(registry::ReadBinary(kProgramKey + QStringLiteral("Current Toolbar"), QStringLiteral("Anna")).has_value());
    Customise({"Exit"});
    Core().PlayerName = QStringLiteral("Fred");
    Rebuild(false);
    EXPECT_EQ(Keys(), QStringList{"Help"});
    Core().PlayerName = QStringLiteral("Anna");
    Rebuild(false);
    EXPECT_EQ(Keys(), QStringList{"Exit"});
}

// The value planted here is not an arrangement. Since this player has no saved one, the restore
// must remove it rather than read it, and must end with the restoring flag down.
TEST_F(ToolbarArrangementTest, ANewPlayersStagingValueIsDeleted) {
    const QString current = kProgramKey + QStringLiteral("Current Toolbar");
    registry::WriteBinary(current, QStringLiteral("Newbie"), QByteArray("left over"));
    Core().PlayerName = QStringLiteral("Newbie");
    Rebuild(false);
    EXPECT_FALSE(registry::ReadBinary(current, QStringLiteral("Newbie")).has_value());
    EXPECT_EQ(Keys(), ShortSet());
    EXPECT_FALSE(ToolbarModule().ToolbarRestoring);
}

TEST_F(ToolbarArrangementTest, TheCopyKeepsEveryByteAndAZeroCountsAsMissing) {
    // The length is given because the block holds zero bytes. Without it the array would end at
    // the first one and keep 3 bytes of the 9, and the copy would not be tested on them.
    const QByteArray block("RVZ\0data\0", 9);
    registry::WriteBinary(kProgramKey + QStringLiteral("Full Toolbar"), QStringLiteral("Fred"), block);
    ToolBarRegCopy(QStringLiteral("Fred"), QStringLiteral("Full Toolbar"), QStringLiteral("Fred"), QStringLiteral("Current Toolbar"));
    EXPECT_EQ(registry::ReadBinary(kProgramKey + QStringLiteral("Current Toolbar"), QStringLiteral("Fred")), block);

    // A lone "0" is treated like a value that is not there. The source and target names are both
    // Fred, so the copy made just above is deleted.
    registry::WriteBinary(kProgramKey + QStringLiteral("Short Toolbar"), QStringLiteral("Fred"), QByteArray("0"));
    ToolBarRegCopy(QStringLiteral("Fred"), QStringLiteral("Short Toolbar"), QStringLiteral("Fred"), QStringLiteral("Current Toolbar"));
    EXPECT_FALSE(registry::ReadBinary(kProgramKey + QStringLiteral("Current Toolbar"), QStringLiteral("Fred")).has_value());
    // To another name or key a missing source changes nothing.
    registry::WriteBinary(kProgramKey + QStringLiteral("Current Toolbar"), QStringLiteral("Anna"), block);
    // Gone has no value, and the target has another name, so Anna's block must stay as it is.
    ToolBarRegCopy(QStringLiteral("Gone"), QStringLiteral("Full Toolbar"), QStringLiteral("Anna"), QStringLiteral("Current Toolbar"));
    EXPECT_EQ(registry::ReadBinary(kProgramKey + QStringLiteral("Current Toolbar"), QStringLiteral("Anna")), block);
}

// While the flag is up SaveBar returns without writing, so a half-restored bar cannot overwrite
// the player's arrangement.
TEST_F(ToolbarArrangementTest, NoSaveRunsWhileARestoreRuns) {
    LoadToolbarButtons();
    ToolbarModule().ToolbarRestoring = true;
    SaveBar();
    EXPECT_FALSE(registry::ReadBinary(kProgramKey + QStringLiteral("Short Toolbar"), Core().PlayerName).has_value());
    // The restore lowers the flag at its end, even when it was already up at the start, and saving
    // works again.
    RecoverBar();
    EXPECT_FALSE(ToolbarModule().ToolbarRestoring);
    SaveBar();
    EXPECT_TRUE(registry::ReadBinary(kProgramKey + QStringLiteral("Short Toolbar"), Core().PlayerName).has_value());
}

TEST_F(ToolbarArrangementTest, TheOffsetsFollowThePlaceAndTheWindow) {
    LoadToolbarButtons();
    // Before the window shows, an enabled toolbar at the top already counts.
    EXPECT_EQ(ToolBarTopOffset(), 26);
    EXPECT_EQ(ToolBarLeftOffset(), 0);
    // Before the window shows, the preference alone decides, so the change takes effect without
    // any call to the bar.
    Prefs().EnableToolbar = false;
    EXPECT_EQ(ToolBarTopOffset(), 0);
    Prefs().EnableToolbar = true;
    // From here on the bar's own visibility counts: it is enabled, but takes no room until
    // ShowToolbar.
    window->Show();
    EXPECT_EQ(ToolBarTopOffset(), 0) << "shown window, hidden toolbar";
    ShowToolbar();
    EXPECT_EQ(ToolBarTopOffset(), 26);
    EXPECT_EQ(bar->Appearance(), 1);
    Prefs().LeftToolbar = true;
    // The new side takes effect through this call. The same 26 then move from the top to the left,
    // and the bar loses its raised look and may wrap.
    MoveToolBarPosition();
    EXPECT_EQ(ToolBarTopOffset(), 0);
    EXPECT_EQ(ToolBarLeftOffset(), 26);
    EXPECT_EQ(bar->Appearance(), 0);
    EXPECT_TRUE(bar->Wrappable());
    bar->SetVisible(false);
    EXPECT_EQ(ToolBarLeftOffset(), 0);
}

// The reading of a player's preferences places the toolbar as he has it, whatever the last player
// had, so that the window and the cards are fitted to his room: hidden when he has none; on his side
// and shown in a shown window; before the window shows, only on his side (the start shows it with
// the window), counted at the top only where it will be.
TEST_F(ToolbarArrangementTest, TheReadingPlacesItAsThePlayerHasIt) {
    // Each row gives the window, this player's wishes, what the last one left, and the result. In
    // the first row the bar is hidden but still counts 26 at the top, as the window has yet to
    // show. In the second it belongs on the left, where a hidden bar counts nothing, so both are
    // 0. In the fifth a bar hidden at the top ends up shown on the left with 26 there.
    const struct {
        bool windowShown;
        bool enabled, left;
        bool shownBefore, leftBefore;  // the last player's
        bool shown;
        int top, leftRoom;
    } cases[] = {
        {false, true, false, false, true, false, 26, 0},
        {false, true, true, false, false, false, 0, 0},
        {false, false, false, false, false, false, 0, 0},
        {true, true, false, true, true, true, 26, 0},
        {true, true, true, false, false, true, 0, 26},
        {true, false, false, true, false, false, 0, 0},
        {true, false, true, true, true, false, 0, 0},
    };
    LoadToolbarButtons();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "shown window " << c.windowShown << ", enabled " << c.enabled << ", left " << c.left
                                          << ", last shown " << c.shownBefore << " left " << c.leftBefore);
        if (c.windowShown)
            window->Show();
        else
            window->Hide();
        // Builds what the last player left. The toolbar is enabled for ShowToolbar whatever the
        // row says, and the visibility is then set by hand.
        Prefs().EnableToolbar = true;
        Prefs().LeftToolbar = c.leftBefore;
        ShowToolbar();
        bar->SetVisible(c.shownBefore);
        // This player's preferences come in only now, so PlaceToolbar alone has to bring the bar
        // from the old state to the new one.
        Prefs().EnableToolbar = c.enabled;
        Prefs().LeftToolbar = c.left;
        PlaceToolbar();
        EXPECT_EQ(bar->Visible(), c.shown);
        // The side is checked only for an enabled toolbar; a disabled one just has to be hidden
        // and take no room.
        if (c.enabled) {
            EXPECT_EQ(bar->Align(), c.left ? toolbar::kAlignLeft : toolbar::kAlignTop);
        }
        EXPECT_EQ(ToolBarTopOffset(), c.top);
        EXPECT_EQ(ToolBarLeftOffset(), c.leftRoom);
    }
}

TEST_F(ToolbarArrangementTest, TheCustomiseDialogShowsHidesMovesAndResets) {
    LoadToolbarButtons();
    // The answer is queued before the dialog opens, because the call that opens it comes back only
    // once it is closed.
    AnswerNextModal([](Form& form) {
        auto& dialog = dynamic_cast<ToolbarCustomise&>(form);
        dialog.lstCurrent.SetListIndex(0);  // "New Game"
        dialog.cmdRemove.Click();
        // No entry is chosen anew after the removal: the selection must have stayed at the first
        // place, where Restart Game now stands.
        dialog.cmdDown.Click();  // "Restart Game" one down
        dialog.lstAvailable.SetListIndex(0);
        dialog.lstCurrent.SetListIndex(3);
        dialog.cmdAdd.Click();  // "New Game" before the fourth
        dialog.cmdClose.Click();
    });
    CustomizeToolbar();
    // The same steps on the list: without New Game it begins Restart Game, Restart Round,
    // separator; the swap puts Restart Round first; the insertion at index 3 puts New Game between
    // the separator and Online Host.
    QStringList expected = ShortSet();
    expected.removeFirst();
    expected.swapItemsAt(0, 1);
    expected.insert(3, QStringLiteral("New Game"));
    EXPECT_EQ(Keys(), expected);
    EXPECT_TRUE(registry::ReadBinary(kProgramKey + QStringLiteral("Short Toolbar"), Core().PlayerName).has_value());

    // The second visit starts from the arrangement just saved, so Reset has to undo that one as
    // well as the removal made here.
    AnswerNextModal([](Form& form) {
        auto& dialog = dynamic_cast<ToolbarCustomise&>(form);
        dialog.lstCurrent.SetListIndex(0);
        dialog.cmdRemove.Click();
        dialog.cmdReset.Click();
        dialog.cmdClose.Click();
    });
    CustomizeToolbar();
    EXPECT_EQ(Keys(), ShortSet());
}

// Loads the full set, so that the preference buttons and the online ones are on the bar too.
class ToolbarCommandsTest : public ToolbarUiTest {
protected:
    void SetUp() override {
        ToolbarUiTest::SetUp();
        Prefs().FullToolbar = true;
        LoadToolbarButtons();
        // Calls noted during the set-up are dropped, so that a test sees only what its own clicks
        // cause.
        testing::TheMainWindowDouble().calls.clear();
    }
};

// The keys are of several kinds: game, online, sound, preferences and Exit. The last check covers
// Exit, whose command would be noted in the recorder.
TEST_F(ToolbarCommandsTest, WhileBusyOfflineEveryClickIsIgnoredWithoutTheBell) {
    Core().MustWait = true;
    for (const char* key : {"New Game", "OLDisc", "Music", "Sound", "PrefMike", "Exit"}) ClickToolbar(QString::fromLatin1(key));
    EXPECT_TRUE(testing::TheMainWindowDouble().calls.isEmpty());
    EXPECT_FALSE(Audio().SoundMuted);
    EXPECT_EQ(Bells(), 0);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

// The order of the clicks counts. Music comes before OLDisc, while the game is still online; busy
// and offline, its click would be ignored as in the test above. Microphone is clicked online as
// well and still does nothing, so it is not one of the keys that act.
TEST_F(ToolbarCommandsTest, WhileBusyOnlineOnlyTheSevenKeysAct) {
    Core().MustWait = true;
    LinkState().OnlineGame = true;
    testing::MusicStandIn music;
    for (const char* key : {"Microphone", "New Game", "Preferences", "Music", "OLDisc", "Sound"}) ClickToolbar(QString::fromLatin1(key));
    EXPECT_FALSE(LinkState().OnlineGame) << "Disconnect ended the online game";
    EXPECT_TRUE(MusicIsPaused());
    EXPECT_FALSE(Audio().MicrophoneOff);
    EXPECT_TRUE(Audio().SoundMuted);
}

TEST_F(ToolbarCommandsTest, ThePreferenceButtonsOpenTheirPages) {
    ClickToolbar(QStringLiteral("PrefMike"));
    ClickToolbar(QStringLiteral("PrefScreen"));
    Options().PreferencesPage = 7;  // the page the dialog showed last
    Options().PreferencesNode = 21;
    ClickToolbar(QStringLiteral("Preferences"));
    // PrefMike opens page 19 and PrefScreen page 0, while Preferences goes back to page 7, the
    // last one shown.
    EXPECT_EQ(ConfigPages(), std::vector<int>({19, 0, 7}));
    EXPECT_EQ(ToolbarPreferencesPage(QStringLiteral("PrefMouse")), 17);
    // Preferences has no page of its own. The answer is -1 because 0 is a real page.
    EXPECT_EQ(ToolbarPreferencesPage(QStringLiteral("Preferences")), -1);
}

// Three states, one after the other: waiting for the start button the click does nothing; in round
// 1 it goes to the Game menu's command, which is blocked and rings once; in round 3 it opens the
// restart window, though the menu commands are still blocked.
TEST_F(ToolbarCommandsTest, RestartRoundWaitsForTheStartButtonThenReplaysOrOpensTheRestartWindow) {
    TableLayout().AwaitingStartClick = true;
    Core().MenuCommandsBlocked = true;  // the Game menu's command then only rings
    ClickToolbar(QStringLiteral("Restart Round"));
    EXPECT_EQ(Bells(), 0);
    TableLayout().AwaitingStartClick = false;
    Game().RoundNumber = 1;
    ClickToolbar(QStringLiteral("Restart Round"));
    EXPECT_EQ(Bells(), 1) << "the Game menu's replay of the round, refused as the menu refuses it";
    Game().RoundNumber = 3;
    QString shown;
    AnswerNextModal([&shown](Form& form) {
        // The caption is taken while the window is open, as it is unloaded at once.
        shown = form.Caption();
        form.Unload();
    });
    ClickToolbar(QStringLiteral("Restart Round"));
    EXPECT_EQ(Saved().RestartFormMode, kRestartRound);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(PendingModalAnswers(), 0);
}

// Each mute button shows pressed as soon as its click mutes, and raised again as soon as the next
// one gives the output back; no pointer move is needed.
TEST_F(ToolbarCommandsTest, AMuteButtonShowsItsStateAtOnce) {
    // The fixture has sound off, which hides these buttons, so it is switched on and the sound
    // buttons are checked again before the clicks.
    Prefs().SoundEnabled = true;
    CheckSoundButts();
    struct Case {
        const char* key;
        // A pointer to the member lets one loop read each button's own flag; Audio().*c.muted
        // takes c.muted first and then applies it to the audio state.
        bool AudioState::*muted;
    };
    for (const Case& c : {Case{"Sound", &AudioState::SoundMuted}, Case{"Speech", &AudioState::SpeechMuted},
                          Case{"Microphone", &AudioState::MicrophoneOff}}) {
        SCOPED_TRACE(c.key);
        ClickToolbar(QString::fromLatin1(c.key));
        EXPECT_TRUE(Audio().*c.muted);
        EXPECT_EQ(Button(c.key).Value(), 1);
        ClickToolbar(QString::fromLatin1(c.key));
        EXPECT_FALSE(Audio().*c.muted);
        EXPECT_EQ(Button(c.key).Value(), 0);
    }
}

// The microphone button turns the recording itself off and on, not only what is made of it.
TEST_F(ToolbarCommandsTest, TheMicrophoneButtonStopsAndResumesTheRecording) {
    auto made = std::make_unique<recognizer::ScriptedRecognizer>();
    // The reference is taken before the recognizer is handed over, since made is empty after the
    // move. It must not be used once the recognizer is replaced at the end.
    recognizer::ScriptedRecognizer& rec = *made;
    recognizer::SetRecognizer(std::move(made));
    Prefs().SpeechRecBeta = true;
    Audio().SpeechRecAvailable = true;
    CheckSoundButts();
    InitListen(2);
    ASSERT_TRUE(rec.Listening());
    ClickToolbar(QStringLiteral("Microphone"));
    EXPECT_FALSE(rec.Listening()) << "nothing is recorded";
    EXPECT_EQ(Button("Microphone").Value(), 1);
    ClickToolbar(QStringLiteral("Microphone"));
    EXPECT_TRUE(rec.Listening());
    EXPECT_EQ(Button("Microphone").Value(), 0);
    // The speech state is reset while the recognizer is still there, and only then is the
    // recognizer withdrawn.
    ResetSpeechRec();
    recognizer::SetRecognizer(nullptr);
}

TEST_F(ToolbarCommandsTest, AReleaseAwayFromTheBarRenewsTheLookAndARightReleaseCustomises) {
    // Set directly and not by a click, so the button still shows the old state until something
    // renews it.
    Audio().SoundMuted = true;
    Toolbar_MouseUp(1, 0, 5, 5);
    EXPECT_EQ(Button("Sound").Value(), 0) << "inside the bar a release does nothing more";
    Audio().HeardWordCount = 2;
    // The height of -3 lies above the bar, so this release counts as away from it.
    Toolbar_MouseUp(1, 0, 5, -3);
    EXPECT_EQ(Button("Sound").Value(), 1);
    EXPECT_EQ(Audio().HeardWordCount, 0) << "a voice command in progress is forgotten";

    // A card in flight: neither a right release nor a double click customises.
    PictureBox floatCard(*window);
    TableBoxes().picFloatCard = &floatCard;
    floatCard.SetVisible(true);
    // One answer is queued for both attempts. It must still be waiting after them, and the double
    // click made once the card is hidden uses it up.
    AnswerNextModal([](Form& form) { form.Unload(); });
    Toolbar_MouseUp(2, 0, 5, 5);
    Toolbar_DblClick();
    EXPECT_EQ(PendingModalAnswers(), 1);
    floatCard.SetVisible(false);
    Toolbar_DblClick();
    EXPECT_EQ(PendingModalAnswers(), 0);
    AnswerNextModal([](Form& form) { form.Unload(); });
    Toolbar_MouseUp(2, 0, 5, 5);
    EXPECT_EQ(PendingModalAnswers(), 0);
    // The box is a local of this test, so the shared pointer to it must be cleared before it goes.
    TableBoxes().picFloatCard = nullptr;
}

TEST_F(ToolbarCommandsTest, TheHideButtonSetsTheViewItemsCaptionFirst) {
    // The caption starts contrary to the toolbar, which is enabled, so the check would fail if the
    // click left it alone.
    menus->menuenabletoolbar.SetCaption(QStringLiteral("Show &Toolbar"));
    rvz::testing::StatusBarNotes table;
    ClickToolbar(QStringLiteral("EnableToolbar"));
    EXPECT_EQ(menus->menuenabletoolbar.Caption(), QStringLiteral("Hide &Toolbar"));
    EXPECT_TRUE(table.items.contains(QStringLiteral("ClearDisplay(4)"))) << "the View menu's command ran";
}

// Goes the whole way from the button through the bar's click handler to the command, where the
// tests above call ClickToolbar themselves.
TEST_F(ToolbarCommandsTest, AClickOnTheBarReachesItsCommand) {
    bar->Find(QStringLiteral("OLStat"))->SetEnabled(true);
    bar->OnButtonClick = Toolbar_ButtonClick;
    testing::AnswerAsTestHost();
    bar->Find(QStringLiteral("OLStat"))->Click();
    // Stands before the checks because a failed ASSERT leaves the test, and the lookup would then
    // stay replaced.
    ResetAddressLookup();
    ASSERT_EQ(testing::ShownMessages().size(), 1u);
    EXPECT_EQ(testing::ShownMessages()[0].title, QStringLiteral("Online Status"));
}

}  // namespace
}  // namespace rvz
