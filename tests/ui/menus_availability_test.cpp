/*
 * Checks which menu items and toolbar buttons are enabled, shown or pressed in each state of the
 * program. The functions tested read shared state (link, game, preferences, audio, table) and
 * write the result straight into the menus and the bar. Nothing follows a state change by itself,
 * so each test sets the state first and then calls the function. What a call leaves alone keeps
 * its value from the call before, and several tests build on that: they switch things off, then
 * show that a later call does not bring them back.
 */
#include "ui/menus_availability.h"

#include "audio/state.h"
#include "core/error_report.h"
#include "core/state.h"
#include "display/cards/table_cards.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "model/state.h"
#include "scoring/scoreboard_file.h"
#include "toolbar_fixture.h"

#include "support/music_stand_in.h"

#include <QFile>

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::ToolbarUiTest;

class AvailabilityTest : public ToolbarUiTest {
protected:
    // The base set-up comes first, as it provides the bar and the menus. The full toolbar is
    // chosen before the buttons are loaded, so that the load works with that preference.
    // ResetTableCards() matters because one test leaves DoctorHandActive set.
    void SetUp() override {
        ToolbarUiTest::SetUp();
        ResetTableCards();
        Prefs().FullToolbar = true;
        LoadToolbarButtons();
    }

    // The 22 start items of the menus.
    std::vector<Menu*> StartItems() {
        MainMenus& m = *menus;
        return {&m.menuReturnTurn, &m.menuRestartRound, &m.menuDeal, &m.menuRestartgame, &m.menuReplicate, &m.menuAssist,
                &m.menuHint, &m.menuswitch, &m.menuShowDistribution, &m.menuRecall, &m.menudeduce, &m.menurecded,
                &m.menuClearScoreboard, &m.menuSaveScoreboard, &m.menuautostep, &m.menudoctorhand, &m.menuPopChangeSkill,
                &m.menupophint, &m.menupopexplain, &m.menuShowMeldTypes, &m.menuShowOppMeldTypes, &m.menuAnalyzePlayer};
    }
    // The nine items that CheckOnlineMenu governs; TheOnlineMenuFollowsItsTable checks each of
    // them singly.
    std::vector<Menu*> OnlineItems() {
        MainMenus& m = *menus;
        return {&m.menuonlinechat, &m.menuOnlineSeek, &m.menuonlinedirecthost, &m.menuonlinedirectguest, &m.menuonlinedisconnect,
                &m.menuonlinestatus, &m.menuAutopilot, &m.menuOnlinePrefs, &m.menuolprefpanel};
    }
    // Kept apart from the start items because they follow another rule: StartMenusEnabled(false)
    // leaves them on outside the cut and turns them off during it.
    std::vector<Menu*> PlayerItems() { return {&menus->menuAutoPlay, &menus->menuPlayerChange, &menus->menuPopChangePlayers}; }
    // A number says more than a yes or no when a check fails: 21 instead of 22 points to a single
    // item left out.
    static int CountEnabled(const std::vector<Menu*>& items) {
        int n = 0;
        for (const Menu* item : items) n += item->Enabled() ? 1 : 0;
        return n;
    }
    static const QStringList& StartKeys() {
        static const QStringList keys = {"New Game", "Restart Game", "Restart Round", "ChangePlayer", "OppSkill"};
        return keys;
    }
    // True as soon as one of the five is enabled. EXPECT_FALSE on it therefore claims that all are
    // off, EXPECT_TRUE only that at least one is on. Find's result is used unchecked, so the five
    // keys have to be on the bar.
    bool AnyStartButtonEnabled() {
        for (const QString& key : StartKeys())
            if (bar->Find(key)->Enabled()) return true;
        return false;
    }
};

TEST_F(AvailabilityTest, TheStartButtonsWaitingLeaveThePlayerItemsOnOutsideTheCut) {
    StartMenusEnabled(true);
    EXPECT_EQ(CountEnabled(StartItems()), 22);
    EXPECT_TRUE(AnyStartButtonEnabled());

    StartMenusEnabled(false);
    EXPECT_EQ(CountEnabled(StartItems()), 0);
    EXPECT_EQ(CountEnabled(OnlineItems()), 0);
    EXPECT_EQ(CountEnabled(PlayerItems()), 3);
    EXPECT_FALSE(AnyStartButtonEnabled());

    Game().CuttingForDeal = 1;
    StartMenusEnabled(false);
    EXPECT_EQ(CountEnabled(PlayerItems()), 0);
    // Opening the Online menu during the cut changes no item but computes the guard.
    Core().MustWait = true;
    CheckOnlineMenu();
    // Agrees with MenuBlockTest's "busy in the cut" row, where every menu but Help is blocked.
    EXPECT_TRUE(Core().MenuCommandsBlocked);
    EXPECT_EQ(CountEnabled(OnlineItems()), 0);
}

TEST_F(AvailabilityTest, DuringAnOnlineGameTheStartCommandsStayAsTheyAre) {
    StartMenusEnabled(false);
    // Set only after the items were switched off, so that the call with true below would show if
    // it still enabled anything during an online game.
    LinkState().OnlineGame = true;
    StartMenusEnabled(true);
    EXPECT_EQ(CountEnabled(StartItems()), 0);
    EXPECT_FALSE(AnyStartButtonEnabled());
}

TEST_F(AvailabilityTest, TheOnlineMenuFollowsItsTable) {
    struct Row {
        // The first five flags are the state to set up, the seven after them what must be enabled.
        // "entry" stands for three items, Host, Guest and Find, which go on and off together.
        const char* state;
        bool waiting, online, inTransit, autopilotRunning, peerMoves;
        // Online Preferences, Preference Alignment, Host/Guest/Find, Chat, AutoPilot, Status, Disconnect.
        bool olpanel, align, entry, chat, autopilot, status, disconnect;
    };
    // By these rows Chat needs an online game, and Disconnect a game or a waiting host. AutoPilot
    // needs an online game with no move in transit, and then either this side's turn or AutoPilot
    // already running. So "the peer" has it off, "AutoPilot on" has it on although the peer moves,
    // and "in transit" has it off although it runs.
    const Row rows[] = {
        {"offline", false, false, false, false, false, true, true, true, false, false, true, false},
        {"waiting as host", true, false, false, false, false, true, true, false, false, false, true, true},
        {"online, this side", false, true, false, false, false, false, false, false, true, true, true, true},
        {"online, the peer", false, true, false, false, true, false, false, false, true, false, true, true},
        {"online, AutoPilot on", false, true, false, true, true, false, false, false, true, true, true, true},
        {"online, in transit", false, true, true, true, false, false, false, false, true, false, true, true},
    };
    MainMenus& m = *menus;
    for (const Row& r : rows) {
        LinkState().WaitingAsHost = r.waiting;
        LinkState().OnlineGame = r.online;
        LinkState().MoveTransmitting = r.inTransit;
        // The caption is the only thing this row value changes: CheckOnlineMenu has to tell from
        // the text whether AutoPilot runs, so rewording it changes the rule as well.
        m.menuAutopilot.SetCaption(r.autopilotRunning ? QStringLiteral("&AutoPilot Off") : QStringLiteral("&AutoPilot"));
        Game().PlayStatus = r.peerMoves ? kStatusOpponentMoves : kStatusPlayerPlays;
        CheckOnlineMenu();
        EXPECT_EQ(m.menuolprefpanel.Enabled(), r.olpanel) << r.state;
        EXPECT_EQ(m.menuOnlinePrefs.Enabled(), r.align) << r.state;
        EXPECT_EQ(m.menuonlinedirecthost.Enabled(), r.entry) << r.state;
        EXPECT_EQ(m.menuonlinedirectguest.Enabled(), r.entry) << r.state;
        EXPECT_EQ(m.menuOnlineSeek.Enabled(), r.entry) << r.state;
        EXPECT_EQ(m.menuonlinechat.Enabled(), r.chat) << r.state;
        EXPECT_EQ(m.menuAutopilot.Enabled(), r.autopilot) << r.state;
        EXPECT_EQ(m.menuonlinestatus.Enabled(), r.status) << r.state;
        EXPECT_EQ(m.menuonlinedisconnect.Enabled(), r.disconnect) << r.state;
    }
}

// "Replicate" is offered from the second game on while the previous game's record holds its pack
// and seed: a game finished while an automatic mode played the player's hand (AutoStep kept "As
// Is") is stored without them and cannot be dealt again.
TEST_F(AvailabilityTest, TheGameMenuShowsNewGameAndReplicateByTournamentGameAndRecord) {
    // kNone leaves no record file, kPlayed writes a record as after a game played by hand, and
    // kAutomatic writes one while an automatic mode is active.
    enum Record { kNone, kPlayed, kAutomatic };
    struct Case {
        int tournament, game;
        Record record;
        bool deal, replicate, separator;
    };
    // By these rows New Game shows for the codes 0 and -1 and is hidden for 3, and Replicate shows
    // only in the rows with a kPlayed record. The separator shows when at least one of the two
    // does: {3, 2, kPlayed} keeps it for Replicate alone, {3, 2, kAutomatic} loses all three.
    const Case cases[] = {{0, 1, kNone, true, false, true},        {-1, 1, kNone, true, false, true},
                          {3, 1, kNone, false, false, false},      {0, 2, kPlayed, true, true, true},
                          {-1, 2, kPlayed, true, true, true},      {3, 2, kPlayed, false, true, true},
                          {0, 2, kAutomatic, true, false, true},   {3, 2, kAutomatic, false, false, false},
                          {0, 3, kNone, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tournament << " " << c.game << " " << c.record);
        // Each case starts without the file, or a record from an earlier case could stand in for
        // the missing one of a kNone case. On the first pass there may be nothing to remove, which
        // does no harm.
        QFile::remove(FinishedGamesFile());
        if (c.record != kNone) {
            Game().DeckSize = 48;
            SetGameSeed(4321);
            // The mode is active only around the write and off again before CheckGameMenu, so a
            // different outcome can only come from the stored record, not from the mode of the
            // moment.
            AutoState().AutoActive = c.record == kAutomatic;
            WriteGameRec(1020, 870);
            AutoState().AutoActive = false;
        }
        Prefs().TournamentSequenceCode = c.tournament;
        Game().GameNumber = c.game;
        CheckGameMenu();
        EXPECT_EQ(menus->menuDeal.Visible(), c.deal);
        EXPECT_EQ(menus->menuReplicate.Visible(), c.replicate);
        EXPECT_EQ(menus->menuGameSep1.Visible(), c.separator);
    }
}

TEST_F(AvailabilityTest, EnableMenusOnlineLeavesTheMenusAndAppliesTheOnlineRules) {
    DisableMenus();
    EXPECT_TRUE(EnabledKeys().isEmpty());
    LinkState().OnlineGame = true;
    // While the online game runs, this call must leave the bar's menus off and yet set the toolbar
    // by the online rules: status, disconnect, help and sound on, the start, preference and host
    // buttons off.
    EnableMenus();
    for (const Menu* menu : menus->BarMenus) EXPECT_FALSE(menu->Enabled());
    const QStringList off = {"Online Host", "Online Guest", "Online Forum", "OLAlign", "ChangeName", "ChangePlayer", "OppSkill",
                             "Preferences", "Toolbar", "EnableToolbar", "Update", "Website", "New Game", "Restart Game", "Restart Round"};
    for (const QString& key : off) EXPECT_FALSE(bar->Find(key)->Enabled()) << key.toStdString();
    for (const char* key : {"PrefScreen", "PrefQuick", "PrefMike"}) EXPECT_FALSE(Button(key).Enabled()) << key;
    for (const char* key : {"OLStat", "OLDisc", "Tip", "Help", "About", "Exit", "Music", "Sound"}) EXPECT_TRUE(Button(key).Enabled()) << key;

    LinkState().OnlineGame = false;
    // The same call with the online game over brings the menus back; Disconnect goes off, as there
    // is no longer a link to end.
    EnableMenus();
    for (const Menu* menu : menus->BarMenus) EXPECT_TRUE(menu->Enabled());
    EXPECT_FALSE(Button("OLDisc").Enabled());

    // Once access is closed nothing comes back.
    DisableMenus();
    // Everything was switched off just before, so the four calls that follow would each show if
    // they enabled something in spite of the closed access.
    Core().AccessClosed = true;
    EnableMenus();
    OnlineMenusEnable(true);
    CheckOnlineButtons();
    CheckStartToolButtons(true);
    for (const Menu* menu : menus->BarMenus) EXPECT_FALSE(menu->Enabled());
    EXPECT_TRUE(EnabledKeys().isEmpty());
}

TEST_F(AvailabilityTest, TheDoctorHandSpreadKeepsTheMenusOff) {
    DisableMenus();
    TableCards().DoctorHandActive = true;
    EnableMenus();
    EXPECT_FALSE(menus->menuGame.Enabled());
    // The spread holds back the menus only; the toolbar's Help button comes back with EnableMenus.
    EXPECT_TRUE(Button("Help").Enabled());
}

TEST_F(AvailabilityTest, WaitingAsHostLeavesAlignmentAndDisconnectOn) {
    LinkState().WaitingAsHost = true;
    // The toolbar has to agree with the "waiting as host" row of the Online menu's table:
    // alignment and disconnect on, hosting off.
    CheckOnlineButtons();
    EXPECT_TRUE(Button("OLAlign").Enabled());
    EXPECT_TRUE(Button("OLDisc").Enabled());
    EXPECT_FALSE(Button("Online Host").Enabled());
    EXPECT_FALSE(Button("PrefRules").Enabled());
    EXPECT_FALSE(Button("ChangeName").Enabled());
}

TEST_F(AvailabilityTest, AnOnlineGameForbidsItsCommandsUntilItEnds) {
    LinkState().OnlineGame = true;
    OnlineMenusEnable(false);
    MainMenus& m = *menus;
    // menuPlayer, menuadmin and menuexplore are whole menus of the bar, the others single items,
    // some of them in the right-click menu.
    for (const Menu* item : {&m.menuReturnTurn, &m.menuRestartRound, &m.menuRestartgame, &m.menuDeal, &m.menuReplicate, &m.menuPlayer,
                             &m.menututorial, &m.menuadmin, &m.menuPopChangePlayers, &m.menuPopChangeSkill, &m.menuPopPreferences,
                             &m.menuexplore, &m.menuSaveScoreboard, &m.menuEdit, &m.menuautostep, &m.menuAutoPlay})
        EXPECT_FALSE(item->Enabled()) << item->Caption().toStdString();
    EXPECT_FALSE(Button("PrefOnline").Enabled());
    EXPECT_FALSE(Button("OLAlign").Enabled());
    // Cleared before the commands are enabled: with the online game still set, the start commands
    // would stay as they are.
    LinkState().OnlineGame = false;
    OnlineMenusEnable(true);
    EXPECT_TRUE(m.menuPlayer.Enabled());
    EXPECT_TRUE(Button("PrefOnline").Enabled());
    EXPECT_TRUE(Button("New Game").Enabled());
    // While the start button waits, the start buttons stay off.
    TableLayout().AwaitingStartClick = true;
    OnlineMenusEnable(true);
    // New Game was found enabled just above, so the repeated call with true must have switched the
    // start buttons off, not merely left them alone.
    EXPECT_FALSE(AnyStartButtonEnabled());
    // Shut-down has begun: nothing changes.
    Core().PlayerName = FinishingSentinel;
    // The same call switched menuPlayer off at the beginning of this test. That it stays on now
    // shows that the sentinel in PlayerName makes the function do nothing.
    OnlineMenusEnable(false);
    EXPECT_TRUE(m.menuPlayer.Enabled());
}

TEST_F(AvailabilityTest, WithTheToolbarOffOnlyTheWalksThatIgnoreItSetButtons) {
    const QStringList before = EnabledKeys();
    Prefs().EnableToolbar = false;
    // Gives the two checks below something to change: if they ran in spite of the toolbar being
    // off, the online rules would alter the enabled keys and the comparison would fail.
    LinkState().OnlineGame = true;
    CheckOnlineButtons();
    CheckStartToolButtons(false);
    EXPECT_EQ(EnabledKeys(), before);
    DisableMenus();
    EXPECT_TRUE(EnabledKeys().isEmpty());
    Audio().SoundMuted = true;
    CheckMuteButtons();
    EXPECT_EQ(Button("Sound").Value(), 1);
}

TEST_F(AvailabilityTest, SoundButtonsShowByWhatIsAvailableAndTheirSeparatorWithThem) {
    // Looks the position up on every call, one place after Sound. The written return type is
    // needed: without it the lambda would return a copy instead of the button on the bar.
    const auto separatorAfterSound = [this]() -> ToolbarButton& { return bar->Buttons(Button("Sound").Index() + 1); };
    EXPECT_EQ(KeysWhere([](const ToolbarButton& b) { return !b.Visible(); }), QStringList({"Microphone", "Music", "Speech", "Sound"}));
    EXPECT_FALSE(separatorAfterSound().Visible());
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* shown;
    };
    const Case cases[] = {
        {"music", [] { MusicData().MusicOn = true; }, "Music"},
        {"recogniser", [] { Prefs().SpeechRecBeta = true; Audio().SpeechRecAvailable = true; }, "Microphone"},
        {"speech", [] { Audio().SpeechData.SpeechModeType = 1; }, "Speech"},
        {"effects", [] { Prefs().SoundEnabled = true; }, "Sound"},
    };
    testing::MusicStandIn music;
    for (const Case& c : cases) {
        // Switches all the sources off before the case turns on its own, so exactly one of the
        // four buttons may show. The separator must show even when that button is not Sound
        // itself.
        Audio().SpeechRecAvailable = false;
        MusicData().MusicOn = false;
        Audio().SpeechData.SpeechModeType = 0;
        Prefs().SpeechRecBeta = Prefs().SoundEnabled = false;
        c.make();
        CheckSoundButts();
        const QStringList shown = KeysWhere([](const ToolbarButton& b) {
            return b.Visible() && (b.Key() == "Microphone" || b.Key() == "Music" || b.Key() == "Speech" || b.Key() == "Sound");
        });
        EXPECT_EQ(shown, QStringList{c.shown}) << c.name;
        EXPECT_TRUE(separatorAfterSound().Visible()) << c.name;
        EXPECT_EQ(Button(c.shown).Description(), Button(c.shown).ToolTipText());
    }
}

TEST_F(AvailabilityTest, WithoutSoundOrWithSoundLastTheStepAfterTheWalkIsSkipped) {
    std::vector<ToolbarButton*> set = bar->Set();
    std::vector<ToolbarButton*> onBar;
    for (ToolbarButton* b : set)
        if (b->Key() != "Sound") onBar.push_back(b);
    bar->Arrange(onBar);
    EXPECT_NO_THROW(CheckSoundButts());
    // Sound now stands last, so the place after it lies beyond the end of the bar. Button() still
    // finds Sound here although the arrangement before left it off the bar.
    bar->Arrange({&Button("Music"), &Button("Sound")});
    CheckSoundButts();
    EXPECT_EQ(bar->Count(), 2);
    // An error caught on the way would be reported instead of thrown, so EXPECT_NO_THROW alone
    // would not notice it.
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(AvailabilityTest, PressedSoundButtonsShowWhatIsSwitchedOff) {
    testing::MusicStandIn music;
    // A position other than zero marks the music as paused, which is what presses its button.
    // Speech is the one source left on, so it is the one missing from the expected keys.
    MusicData().MusicPausedAt = 1000;
    Audio().MicrophoneOff = true;
    Audio().SpeechMuted = false;
    Audio().SoundMuted = true;
    CheckMuteButtons();
    EXPECT_EQ(KeysWhere([](const ToolbarButton& b) { return b.Value() == 1; }), QStringList({"Microphone", "Music", "Sound"}));
}

}  // namespace
}  // namespace rvz
