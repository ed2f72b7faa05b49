// The preferences window: its opening, the tree and the navigator, the panels, the captions and
// the heading, help, the notices of the devices, closing; its answers to the preference store.

#include "config_fixture.h"

#include "audio/state.h"
#include "display/table/layout_state.h"
#include "model/auto_state.h"
#include "platform/pointer.h"
#include "platform/recognizer.h"
#include "platform/registry.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "support/platform_doubles.h"
#include "ui/config_link.h"
#include "ui/menu_preferences.h"

#include <QApplication>
#include <QKeyEvent>

namespace rvz::testing {
namespace {

// Compared whole with the caption of panlab, so the double spaces between sentences and the one
// empty line made by the two CR LF pairs count as much as the words.
const QString kRootHelp = QStringLiteral(
    "The available preference settings are organized into the sections shown on the left.  Click on the section name to "
    "expand a section, or to collapse an expanded section.\r\n\r\nThe QuickSet Preferences (at the bottom) permit you to "
    "enable or disable a group of preferences with a single action.");

// The panel in front of the others.
int FrontPanel(const Config& config) {
    // Qt keeps the child widgets of a parent in stacking order, the topmost last, and raising a
    // widget moves it to the end. The search relies on the panels sharing the parent of Panel[0].
    // It looks at the order alone, so a hidden panel would count too.
    const QObjectList& stacking = config.Panel[0].parentWidget()->children();
    // Walks from the top down. Children that are not panels match nothing and are passed over, so
    // the first match is the panel in front.
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it)
        for (int panel = 0; panel < kPageCount; ++panel)
            if (*it == &config.Panel[panel]) return panel;
    // No page has the number -1, so a comparison with an expected page then fails instead of
    // passing by chance.
    return -1;
}

using ConfigWindowTest = ConfigTest;

TEST_F(ConfigWindowTest, TheFirstOpeningShowsTheRootWithItsTwoParagraphs) {
    Config& config = Open();
    EXPECT_EQ(config.TreeView1.NodeCount(), 26);
    EXPECT_EQ(config.TreeView1.SelectedNode(), 1);
    EXPECT_EQ(config.TreeView1.NodeText(26), QStringLiteral("QuickSet"));
    EXPECT_EQ(config.TreeView1.NodeParent(25), 23) << "\"Online\" under \"Operation\"";
    // The six groups. With the root, node 1, they are the node numbers that no page has in the
    // page map checked by EveryPageOpensOnItsNode.
    for (const int group : {2, 6, 9, 14, 19, 23}) EXPECT_FALSE(config.TreeView1.Expanded(group)) << group;
    EXPECT_EQ(config.labprefhead.Caption(), QStringLiteral("Preferences"));
    EXPECT_EQ(config.panlab.Caption(), kRootHelp);
    EXPECT_EQ(FrontPanel(config), kHelpPage);
    // The root has no page of its own and is stored as page 0, the number of the Screen page. Only
    // the node, 1 here and 10 for Screen, tells the two apart.
    EXPECT_EQ(Options().PreferencesPage, 0);
    EXPECT_EQ(Options().PreferencesNode, 1);
    // The leading space belongs to the caption: the tree's form has nothing before the word, where
    // the navigator's form has the name of the program.
    EXPECT_EQ(config.Caption(), QStringLiteral(" Preferences for Alice"));
    EXPECT_EQ(config.HelpContextID, 2000);
    EXPECT_TRUE(Options().ConfigActivated);
    EXPECT_FALSE(Options().ConfigLoading);
    EXPECT_FALSE(config.Command1.Visible()) << "the Colors panel's \"Black\" waits for its target";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigWindowTest, TheSpeechPageOpensItsGroupAndHelpNamesIt) {
    // Page 8 is node 22, which lies under group 19. The opening must expand that group, or the
    // selected node would be out of sight.
    Config& config = Open(8);
    EXPECT_EQ(config.TreeView1.SelectedNode(), 22);
    EXPECT_TRUE(config.TreeView1.Expanded(19)) << "\"Audio\"";
    EXPECT_EQ(config.labprefhead.Caption(), QStringLiteral("Speech Preferences"));
    EXPECT_EQ(FrontPanel(config), 8);
    // The page's own topic: 2009 for page 8 here and 2014 for page 13 in the navigator test, 2001
    // plus the page in both.
    EXPECT_EQ(config.HelpContextID, 2009);
    config.Command3.Click();
    EXPECT_EQ(HelpPage(), QStringLiteral("Speech_Options.htm"));
}

// The Dealing page's note keeps its words; its help, and the window's, tell what OK then does: the
// game in progress starts again from round 1 and its rounds played are dropped.
TEST_F(ConfigWindowTest, TheHelpSaysAChangedPackOrBasisStartsTheGameAgain) {
    Config& config = Open(4);
    EXPECT_EQ(config.labBasisNote.Caption(), QStringLiteral("Change to the game basis or number of cards will redeal the current round."));
    config.Command3.Click();
    // An assertion that stops the test, since the loop below reads the help window this click has
    // opened.
    ASSERT_EQ(HelpPage(), QStringLiteral("Dealing_Options.htm"));
    HelpWindow& help = FormInstance<HelpWindow>();
    for (const char* page : {"Dealing_Options.htm", "Preferences.htm"}) {
        SCOPED_TRACE(page);
        help.ShowPage(QString::fromLatin1(page));
        // simplified() turns each run of white space into one blank, so a line break inside a
        // sentence of the help page can't hide the phrases looked for.
        const QString text = help.PageText().simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("a new game is dealt from round 1"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("the rounds already played in the game in progress are dropped")));
        EXPECT_FALSE(text.contains(QStringLiteral("redeals the current round")));
    }
}

TEST_F(ConfigWindowTest, AGroupNodeTogglesShowsItsHelpAndIsRememberedAsThePageOfScreenForHelp) {
    // Opening on page 8 leaves group 19 expanded, so the first click below has something to close.
    Config& config = Open(8);
    ClickNode(config, 19);
    EXPECT_FALSE(config.TreeView1.Expanded(19)) << "open before, closed by the click";
    EXPECT_EQ(Options().PreferencesPage, 0);
    EXPECT_EQ(Options().PreferencesNode, 19);
    EXPECT_EQ(config.labprefhead.Caption(), QStringLiteral("Audio Preferences"));
    EXPECT_EQ(config.panlab.Caption(), QStringLiteral("The Audio Preferences control the Sound, Music and Speech features."));
    EXPECT_EQ(FrontPanel(config), kHelpPage);
    config.Command3.Click();
    EXPECT_EQ(HelpPage(), QStringLiteral("Preferences.htm")) << "topic 2000, as for the Screen page";
    ClickNode(config, 19);
    EXPECT_TRUE(config.TreeView1.Expanded(19));
    ClickNode(config, 23);
    EXPECT_EQ(config.panlab.Caption(),
              QStringLiteral("The Operation Preferences define how Zodazoda && Ruvuduz is to operate with respect to starting, exiting, "
                             "and when online."))
        << "shown with one ampersand";
    ClickNode(config, 1);
    // The root takes a click like a group and shows its help, but it has no open state to toggle.
    EXPECT_EQ(config.labprefhead.Caption(), QStringLiteral("Preferences"));
    EXPECT_FALSE(config.TreeView1.Expanded(1));

    // The next opening with no page asked for comes back to the group, open.
    ClickNode(config, 9);
    config.cmdCancel.Click();
    EXPECT_FALSE(FormLoaded<Config>());
    Config& again = Open();
    // Page 0 was stored for the group, so the window can only have found its way back by the
    // stored node. The new tree starts with its groups shut, and the opening expands this one.
    EXPECT_EQ(again.TreeView1.SelectedNode(), 9);
    EXPECT_TRUE(again.TreeView1.Expanded(9));
    EXPECT_EQ(again.labprefhead.Caption(), QStringLiteral("Appearance Preferences"));
}

// By keyboard the tree works as a desktop's: Down passes over a shut group to the next, Right opens
// a group and Down then reaches its pages, Left goes back to the group and shuts it. Each move shows
// the node's page (a group its help) as a click does, but only Right and Left open and shut.
TEST_F(ConfigWindowTest, TheArrowKeysMoveThroughTheTreeAndOpenOnlyByRightAndLeft) {
    Config& config = Open();
    TreeView& tree = config.TreeView1;
    // sendEvent below hands the keys straight to the tree whatever has the focus. This check is
    // what shows that a user's keys would arrive there as well.
    ASSERT_TRUE(tree.HasFocus());
    // The event is handled before sendEvent returns, so the state can be checked right after each
    // key with no waiting.
    const auto press = [&tree](Qt::Key key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&tree, &e);
    };
    struct Step {
        Qt::Key key;
        int node;         // the node selected after the key
        bool gamePlayOpen;  // node 2 "Game Play"
        int panel;        // the panel in front
        const char* heading;
    };
    // The rows are one walk and depend on their order, starting from the root. The second Down
    // goes from 2 to 6 because nodes 3 to 5 are hidden in the shut group 2. Once Right has opened
    // it, Down reaches 3 and 4, which are pages 4 and 13. The first Left only climbs back to 2,
    // and the second shuts it.
    const Step steps[] = {
        {Qt::Key_Down, 2, false, kHelpPage, "Game Play Preferences"},
        {Qt::Key_Down, 6, false, kHelpPage, "Participant Preferences"},
        {Qt::Key_Up, 2, false, kHelpPage, "Game Play Preferences"},
        {Qt::Key_Right, 2, true, kHelpPage, "Game Play Preferences"},
        {Qt::Key_Down, 3, true, 4, "Dealing Preferences"},
        {Qt::Key_Down, 4, true, 13, "Rule Preferences"},
        {Qt::Key_Left, 2, true, kHelpPage, "Game Play Preferences"},
        {Qt::Key_Left, 2, false, kHelpPage, "Game Play Preferences"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "to node " << step.node);
        press(step.key);
        EXPECT_EQ(tree.SelectedNode(), step.node);
        EXPECT_EQ(tree.Expanded(2), step.gamePlayOpen);
        EXPECT_EQ(FrontPanel(config), step.panel);
        EXPECT_EQ(config.labprefhead.Caption(), QString::fromLatin1(step.heading));
        EXPECT_EQ(Options().PreferencesNode, step.node);
        EXPECT_FALSE(tree.Expanded(6)) << "a group passed over stays shut";
    }
    // The mouse keeps its way: a click on the group opens it.
    ClickNode(config, 2);
    // The last Left in the table shut the group, so this click is the one that opens it.
    EXPECT_TRUE(tree.Expanded(2));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigWindowTest, TheNavigatorOpensOnScreenForAGroupAndNamesTheGameInTheCaption) {
    // These settings must stand before Open, which chooses between tree and navigator and builds
    // the caption from them.
    Prefs().ButtonNavigator = true;
    Prefs().GameType = 1;
    Options().PreferencesNode = 19;  // a group was shown last
    Config& config = Open();
    EXPECT_FALSE(config.TreeView1.Visible());
    // The navigator has buttons for pages only. The remembered group 19 can't be shown, so the
    // window falls back to page 0 and the stored node becomes 10, the node of that page.
    EXPECT_EQ(FrontPanel(config), 0);
    EXPECT_TRUE(config.Option2[0].Value());
    EXPECT_EQ(config.Caption(), QStringLiteral("Zodazoda & Ruvuduz Preferences (Rorizid) for Alice"));
    EXPECT_EQ(config.labprefhead.Caption(), QStringLiteral("Screen Preferences"));
    EXPECT_EQ(Options().PreferencesNode, 10);
    EXPECT_FALSE(config.Option2[kHelpPage].Visible());

    // Setting a button's value has the effect of a click: the page comes to the front and the
    // stored page, node, heading and help topic follow.
    config.Option2[13].SetValue(true);
    EXPECT_EQ(Options().PreferencesPage, 13);
    EXPECT_EQ(Options().PreferencesNode, 4);
    EXPECT_EQ(FrontPanel(config), 13);
    EXPECT_EQ(config.labprefhead.Caption(), QStringLiteral("Rule Preferences"));
    EXPECT_EQ(config.HelpContextID, 2014);
    config.Option2[3].SetValue(true);
    EXPECT_EQ(config.labprefhead.Caption(), QStringLiteral("Card Back Preferences"));

    Core().PlayerName.clear();
    Prefs().GameType = 0;
    // Called directly because the name and the game type were changed behind the window's back.
    // With no player name the caption drops the whole \" for ...\" ending, not just the name.
    config.SetConfigCaption();
    EXPECT_EQ(config.Caption(), QStringLiteral("Zodazoda & Ruvuduz Preferences (Rovavuzi)"));
    ClickNode(config, 10);
    // A node click writes the tree's form of the caption, without program or game, even though the
    // navigator is still the chosen preference.
    EXPECT_EQ(config.Caption(), QStringLiteral(" Preferences"));
}

TEST_F(ConfigWindowTest, TheNavigatorBoxSwitchesAtOnceAndStoresTheChoice) {
    // The last part of the key is the player's name, so the choice is stored for this player.
    const QString key = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Alice");
    Config& config = Open(8);
    ClickNode(config, 19);  // "Audio", a group
    config.optnum[100].SetValue(1);
    EXPECT_FALSE(config.TreeView1.Visible());
    EXPECT_EQ(FrontPanel(config), 0) << "a group has no page: Screen";
    EXPECT_TRUE(Prefs().ButtonNavigator);
    // The store holds true as the text -1 and false as 0, so a test for 1 would fail here.
    EXPECT_EQ(registry::ReadText(key, QStringLiteral("ButtonNavigator")), QStringLiteral("-1")) << "stored at once";
    // The choice is already stored, so it must not leave anything waiting for Apply.
    EXPECT_FALSE(config.cmdApply.Enabled());

    config.optnum[100].SetValue(0);
    EXPECT_TRUE(config.TreeView1.Visible());
    // Node 10 and not the group 19 clicked earlier: the switch to the navigator had moved the
    // window on to the Screen page, and the tree takes up from there.
    EXPECT_EQ(config.TreeView1.SelectedNode(), 10);
    EXPECT_EQ(config.labprefhead.Caption(), QStringLiteral("Screen Preferences"));
    EXPECT_EQ(registry::ReadText(key, QStringLiteral("ButtonNavigator")), QStringLiteral("0"));

    // A page of its own stays.
    ClickNode(config, 18);  // "Messages"
    config.optnum[100].SetValue(1);
    // Page 10, which is node 18. Node 10 is a different page, Screen, so the two numberings must
    // not be mixed.
    EXPECT_EQ(FrontPanel(config), 10);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigWindowTest, TheColorsPageTestsTheErrorColoursAndLeavingItRestoresTheBar) {
    Config& config = Open(1);
    EXPECT_EQ(TableLayout().StatusErrorText, QStringLiteral("This is a color test"));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(11)")));
    // Emptied before each move, so that the checks after it see only what that move has drawn.
    cardAreas->statusItems.clear();
    // With this flag set, leaving the page has to bring back the prompt for the start click, which
    // is the last item drawn, DrawButtonDown(10).
    TableLayout().AwaitingStartClick = true;
    ClickNode(config, 12);
    EXPECT_TRUE(TableLayout().StatusErrorText.isEmpty());
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("ClearStatusBar")));
    EXPECT_EQ(cardAreas->statusItems.last(), QStringLiteral("DrawButtonDown(10)"));
    cardAreas->statusItems.clear();
    // Node 12 was already outside the Colors page, so there is no test text to remove and the bar
    // must be left alone.
    ClickNode(config, 13);
    EXPECT_TRUE(cardAreas->statusItems.isEmpty()) << "from one other page to another";
}

TEST_F(ConfigWindowTest, EachPanelShowsItsDevicesNoticeInPlaceOfWhatItLacks) {
    struct Case {
        bool wave, midi, engine, recogniser;
    };
    for (const Case c : {Case{false, false, false, false}, Case{true, true, true, true}}) {
        // The devices are set before Open, because the opening decides which notices and controls
        // are shown.
        Core().WaveDevicePresent = c.wave;
        Core().MidiDevicePresent = c.midi;
        Audio().EngineInstalled[0] = c.engine;
        Audio().SpeechRecAvailable = c.recogniser;
        // Both preferences are on in both rows, so a box that reads 0 in the first row does so
        // because its device is missing and not because the player turned it off.
        Prefs().SoundEnabled = true;
        soundPrefs.musicOn = true;
        // Only page 6 is asked for, yet the Microphone panel's notice, on page 19, is checked
        // below too: the opening sets up panels that are not in front.
        Config& config = Open(6);
        EXPECT_EQ(config.Label7.Visible(), !c.wave);
        EXPECT_EQ(config.Frame37.Visible(), c.wave);
        EXPECT_EQ(config.optnum[5].Visible(), c.wave);
        EXPECT_EQ(config.optnum[5].Value(), c.wave ? 1 : 0);
        EXPECT_EQ(config.Label9.Visible(), !c.midi);
        EXPECT_EQ(config.Frame1.Visible() && config.Frame2.Visible(), c.midi);
        EXPECT_EQ(config.optnum[4].Visible(), c.midi);
        EXPECT_EQ(config.optnum[4].Value(), c.midi ? 1 : 0);
        EXPECT_EQ(config.Label8.Visible(), !c.engine);
        for (const Frame* frame : {&config.spFrame1, &config.spFrame2, &config.spFrame3, &config.spFrame4})
            EXPECT_EQ(frame->Visible(), c.engine);
        // These two boxes stay in both rows, with or without a speech engine.
        EXPECT_TRUE(config.optnum[101].Visible() && config.optnum[45].Visible());
        EXPECT_EQ(config.nospreclab.Visible(), !c.recogniser);
        EXPECT_EQ(config.optnum[112].Visible(), c.recogniser);
        EXPECT_EQ(config.sprecframe1.Visible() && config.sprecframe2.Visible() && config.sprecframe3.Visible(), c.recogniser);
        EXPECT_FALSE(config.cmdApply.Enabled()) << "quiet while the notices are set";
        // The window has to go before the next row, or Open would not set it up again for the
        // other devices. DoEvents lets the queued events of the closing run first.
        config.Unload(CloseReason::Program);
        DoEvents();
    }
}

// The Microphone panel's notice names the cause when it is the missing microphone: the
// recogniser is there but has no input device to listen on.
TEST_F(ConfigWindowTest, TheMicrophoneNoticeSaysNoMicrophoneWasFoundWhenThatIsTheCause) {
    struct Case {
        bool installed, device, noMicrophone;
    };
    const QString noMicrophone = QStringLiteral("No microphone (input device) was found on your system.");
    const QString notActivated = QStringLiteral("Speech Recognition is not activated on your system.");
    // Recognition counts as unavailable in all four rows, so the notice is always up and only its
    // words can differ. Even the last row, with recogniser and microphone both there, reads as not
    // activated.
    Audio().SpeechRecAvailable = false;
    // Only the first row, installed but with no device, names the microphone. In the second the
    // device is missing as well, but with no recogniser installed that is not the cause given.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, false}, Case{true, true, false}}) {
        auto recognizer = std::make_unique<recognizer::ScriptedRecognizer>();
        recognizer->installed = c.installed;
        recognizer->device = c.device;
        // The move hands the object over and leaves the local pointer empty, so the two flags have
        // to be set before it.
        recognizer::SetRecognizer(std::move(recognizer));
        Config& config = Open(19);
        EXPECT_EQ(config.nospreclab.Caption(), c.noMicrophone ? noMicrophone : notActivated)
            << "installed " << c.installed << ", device " << c.device;
        EXPECT_TRUE(config.nospreclab.Visible());
        config.Unload(CloseReason::Program);
        DoEvents();
    }
    // Takes the scripted recogniser out again, so that it doesn't answer in later tests.
    recognizer::SetRecognizer(nullptr);
}

TEST_F(ConfigWindowTest, WithAutoDialogThePointerRestsOnCancelUnlessAnAutomaticModePlays) {
    Prefs().AutoDialog = true;
    // Starts from a known corner, so that finding the pointer on the button proves it was moved.
    pointer::MoveTo(3, 3);
    Config& config = Open(0);
    const QWidget& cancel = config.cmdCancel.Widget();
    const QPoint expected = cancel.mapToGlobal(QPoint(cancel.width() / 2, cancel.height() / 2));
    // Waits for up to 2000 ms, so the move may also come after Open has returned.
    EXPECT_TRUE(WaitFor([&] { return pointer::Position() == expected; }, 2000));
    config.Unload(CloseReason::Program);
    DoEvents();

    AutoState().AutoActive = true;
    pointer::MoveTo(3, 4);
    Open(0);
    // Proving that nothing moves needs some time to pass, since a late move would otherwise be
    // missed.
    Wait(50);
    EXPECT_EQ(pointer::Position(), QPoint(3, 4));
    AutoState().AutoActive = false;
}

TEST_F(ConfigWindowTest, TheCloseBoxIsCancelAndIsRefusedWhileShuttingDown) {
    Config& config = Open(4);
    Core().ShuttingDown = true;
    // Unload returns whether the form closed. The refusal leaves it loaded, so the same reference
    // serves for the second try.
    EXPECT_FALSE(config.Unload(CloseReason::User));
    EXPECT_TRUE(FormLoaded<Config>());
    Core().ShuttingDown = false;
    EXPECT_TRUE(config.Unload(CloseReason::User));
    EXPECT_FALSE(FormLoaded<Config>());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigWindowTest, AnActivationCutShortBuildsTheTreeAfreshTheNextTime) {
    Options().PreferencesNode = 40;  // no such node: the set-up fails after building the tree
    Config& config = Open();
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Conf:Form_Activate"));
    // The flag is set only by a set-up that ran to its end. Left false, it makes the next
    // activation do the whole set-up again.
    EXPECT_FALSE(Options().ConfigActivated);
    Options().PreferencesNode = 5;
    // Another window has to take the activation first, so that showing the preferences again
    // activates them anew.
    Form other;
    other.Show();
    config.Show();
    EXPECT_TRUE(Options().ConfigActivated);
    // Still 26 and not 52: the nodes left by the failed attempt are replaced, not added to.
    EXPECT_EQ(config.TreeView1.NodeCount(), 26);
    EXPECT_EQ(config.labprefhead.Caption(), QStringLiteral("Scoring Preferences"));
    other.Unload();
}

TEST_F(ConfigWindowTest, EveryPageOpensOnItsNode) {
    const std::pair<int, const char*> pages[] = {{0, "Screen Preferences"},     {4, "Dealing Preferences"},
                                                 {13, "Rule Preferences"},      {16, "QuickSet Preferences"},
                                                 {17, "Mouse Preferences"},     {19, "Microphone Preferences"}};
    // Each call opens the window and has closed it again by the time it returns, so what it showed
    // is read afterwards from the records in ConfigOpenings().
    for (const auto& [page, heading] : pages) OpenPreferencesPage(page);
    // Stops the test when a record is missing, as the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(ConfigOpenings().size(), std::size(pages));
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        const ConfigOpening& opened = ConfigOpenings()[i];
        EXPECT_EQ(opened.page, pages[i].first);
        EXPECT_EQ(opened.node, Options().PanelTreeMap[pages[i].first]);
        EXPECT_EQ(opened.heading, QString::fromLatin1(pages[i].second));
        EXPECT_FALSE(opened.applyEnabled);
    }
    EXPECT_FALSE(FormLoaded<Config>()) << "closed";

    // The index is the page and the value its node, so page 4 is node 3 and page 8 is node 22.
    // Page 18 has the only 0, which is no node, as they count from 1. A new page needs its entry
    // here, because a list that is too short is filled up with zeros.
    const int expected[kPageCount] = {10, 11, 12, 13, 3, 17, 20, 21, 22, 24, 18, 7, 8, 4, 5, 25, 26, 15, 0, 16};
    for (int page = 0; page < kPageCount; ++page) EXPECT_EQ(Options().PanelTreeMap[page], expected[page]) << page;
}

TEST_F(ConfigWindowTest, ThePreferenceStoreReachesTheWindowThroughItsLink) {
    PrefsWindowLink& link = ThePrefsWindowLink();
    link.SetOptnum(47, 1);  // no window yet: nothing to set
    EXPECT_FALSE(link.ConfigVisible());
    Config& config = Open(11);
    EXPECT_TRUE(link.ConfigVisible());
    link.SetOptnum(47, 1);
    EXPECT_EQ(config.optnum[47].Value(), 1);
    // A change to these two boxes raises the two flags, which gives ClearChangedFlags something to
    // clear.
    config.optnum[26].SetValue(1);
    config.optnum[32].SetValue(1);
    EXPECT_TRUE(Options().StaggerChanged && Options().ColorMeldsChanged);
    link.ClearChangedFlags();
    EXPECT_FALSE(Options().StaggerChanged || Options().ColorMeldsChanged);
    link.SetConfigLoading(true);
    EXPECT_TRUE(Options().ConfigLoading);
    // Hiding is enough for the link to report the window as not visible; it need not be unloaded.
    config.Hide();
    EXPECT_FALSE(link.ConfigVisible());
}

}  // namespace
}  // namespace rvz::testing
