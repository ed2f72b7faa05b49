// The controls of the preferences window's Online, Game, Opponent, Animation and Dealing panels:
// filled from the preferences, their handlers, and stored by Apply and OK; a refused Online panel.

#include "config_fixture.h"

#include "prefs/save.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "ui/menu_bar.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Each test sets Prefs(), opens the window on a page with Open(), changes controls as a player
// would, and clicks Apply or OK; the results are read back from Prefs(), Options() and the menus.
// Apply leaves the window up, so a test can go on with the same reference. OK closes it when
// nothing is refused, so a second round needs another Open(). The Online fields are checked before
// anything is stored, and one bad field holds back the changes of the other panels too.
class ConfigPanelsTest : public ConfigTest {
protected:
    // Triggers the slider's own action, so the step and its limits at both ends are those of a
    // click on an arrow, which setting a value would bypass.
    static void Arrow(ScrollBar& spinner, QAbstractSlider::SliderAction action) { spinner.triggerAction(action); }
};

// The sign of the stored code is its switch: -37 shows as 37 with the box clear, and ticking the
// box stores 37. The spinner holds 101 less the code, here 101 - 37 = 64.
TEST_F(ConfigPanelsTest, TheTournamentCodeKeptThroughItsSwitch) {
    Prefs().TournamentSequenceCode = -37;
    Config& config = Open(4);
    EXPECT_EQ(config.optnum[57].Value(), 0);
    EXPECT_EQ(config.CountLabel[1].Caption(), QStringLiteral("37"));
    EXPECT_EQ(config.CountScroll[1].Value(), 64);
    // Open() disables Apply before it shows the window, so this proves that showing the window
    // does not count as a change.
    EXPECT_FALSE(config.cmdApply.Enabled());
    config.optnum[57].SetValue(1);
    config.cmdOK.Click();
    EXPECT_EQ(Prefs().TournamentSequenceCode, 37);

    // Switched off again, the code is kept as its negative.
    Config& again = Open(4);
    // OK has closed the first window, so from here on the test works with `again` and leaves
    // `config` alone.
    again.optnum[57].SetValue(0);
    again.cmdApply.Click();
    EXPECT_EQ(Prefs().TournamentSequenceCode, -37);
    // Apply disables itself once the values are stored, until the next change.
    EXPECT_FALSE(again.cmdApply.Enabled());
}

// Code 100 is spinner value 1, so the upper arrow has nowhere to go and the lower one moves to 2,
// which is code 99.
TEST_F(ConfigPanelsTest, TheSpinnerRunsUpsideDownWithinOneToAHundred) {
    Prefs().TournamentSequenceCode = 100;
    Config& config = Open(4);
    ScrollBar& spinner = config.CountScroll[1];
    Arrow(spinner, QAbstractSlider::SliderSingleStepSub);  // the upper arrow
    EXPECT_EQ(config.CountLabel[1].Caption(), QStringLiteral("100"));
    Arrow(spinner, QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(config.CountLabel[1].Caption(), QStringLiteral("99"));
    EXPECT_TRUE(config.cmdApply.Enabled());
    Arrow(spinner, QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(config.CountLabel[1].Caption(), QStringLiteral("100"));
    // Value 100 stands for code 1, the other end, where a further step down must leave the code at
    // 1 and not reach 0.
    spinner.SetValue(100);
    Arrow(spinner, QAbstractSlider::SliderSingleStepAdd);  // the lower arrow at 1
    EXPECT_EQ(config.CountLabel[1].Caption(), QStringLiteral("1"));
}

// The index of a choice is the value stored, for leaving as for minimising. Exit mode 2 brings the
// Terminate command into the menu.
TEST_F(ConfigPanelsTest, ExitAndMinimiseChoicesAndTheTerminateCommand) {
    Prefs().ExitMode = 1;
    Prefs().MinState = 2;
    Config& config = Open(9);
    EXPECT_TRUE(config.optAdvExit[1].Value());
    EXPECT_TRUE(config.optAdvMin[2].Value());
    EXPECT_EQ(config.optAdvExit[2].Caption(), QStringLiteral("Background Sleep"));
    EXPECT_EQ(config.optAdvMin[1].Caption(), QStringLiteral("As Tray Icon "));
    config.optAdvExit[2].SetValue(true);
    EXPECT_TRUE(config.cmdApply.Enabled());
    config.optAdvMin[0].SetValue(true);
    config.cmdOK.Click();
    EXPECT_EQ(Prefs().ExitMode, 2);
    EXPECT_EQ(Prefs().MinState, 0);
    EXPECT_TRUE(Menus().menuTerminate.Visible());

    // Going back to mode 0 shows that the command is also taken away, not merely absent from the
    // start.
    Config& again = Open(9);
    again.optAdvExit[0].SetValue(true);
    again.cmdOK.Click();
    EXPECT_EQ(Prefs().ExitMode, 0);
    EXPECT_FALSE(Menus().menuTerminate.Visible());
}

// The rate stored is the list index plus one, so index 7 gives 8, while the skill is the index
// itself. The skill list is on another page than the one opened, yet Apply takes it as well.
TEST_F(ConfigPanelsTest, FlightSpeedAndSkillAreStoredAndAnUnselectedListKeepsItsValue) {
    Prefs().AnimationRate = 3;
    Prefs().OpponentSkill = 1;
    Config& config = Open(5);
    config.cboAnimateSpeed.SetListIndex(7);
    EXPECT_TRUE(config.cmdApply.Enabled());
    config.cboSkill.SetListIndex(5);
    config.cmdApply.Click();
    EXPECT_EQ(Prefs().AnimationRate, 8);
    EXPECT_EQ(Options().DialogSkill, 5);

    // Stored like any other index, -1 would turn into rate 0 and skill -1; an empty selection must
    // leave 8 and 5 as they were.
    config.cboAnimateSpeed.SetListIndex(-1);
    config.cboSkill.SetListIndex(-1);
    config.cmdApply.Click();
    EXPECT_EQ(Prefs().AnimationRate, 8);
    EXPECT_EQ(Options().DialogSkill, 5);
}

// Follows the Online values all the way: preferences to controls at the opening, controls to
// preferences at Apply, and preferences to the store at SaveOptions().
TEST_F(ConfigPanelsTest, TheOnlinePanelFilledAppliedAndSaved) {
    // A reference, so the checks after Apply see the new values without fetching the preferences
    // again.
    PrefsState& p = Prefs();
    p.PrivateServer.Set(QStringLiteral("ftp://forum.example.org/hosts"));
    p.OnlineName = QStringLiteral("Name Withheld");
    p.OnlineDirectHost = QStringLiteral("192.0.2.7");
    p.OnlineIPPort = 54001;
    p.OnlinePrivate = 1;
    onlinePrefs.defaultRuleMaskA = 5;
    // The second mask is 512 + 3 = 515, the value expected in OnlinePrefsB once the window is
    // open.
    onlinePrefs.defaultRuleMaskB = 512 + 3;
    Config& config = Open(15);
    EXPECT_EQ(config.OLServer.Text(), QStringLiteral("ftp://forum.example.org/hosts"));
    EXPECT_EQ(config.OLName.Text(), QStringLiteral("Name Withheld"));
    EXPECT_EQ(config.OLFavIP.Text(), QStringLiteral("192.0.2.7"));
    EXPECT_EQ(config.OLDefHostPort.Text(), QStringLiteral("54001"));
    EXPECT_EQ(config.olprivate.Value(), 1);
    EXPECT_EQ(config.OLAutopilot.Value(), 0);
    EXPECT_EQ(p.OnlinePrefsA, 5) << "the masks edited become the stored ones";
    EXPECT_EQ(p.OnlinePrefsB, 515);

    // "Default" changes nothing but Apply.
    config.Command5.Click();
    // The port in the field is not the result of an earlier default but the 54001 set above, so a
    // button that reset it would be noticed.
    EXPECT_EQ(config.OLDefHostPort.Text(), QStringLiteral("54001"));
    EXPECT_TRUE(config.cmdApply.Enabled());

    config.OLName.SetText(QStringLiteral("Zed"));
    // The blanks around the number are dropped before it is checked and stored, so " 8080 "
    // becomes 8080.
    config.OLDefHostPort.SetText(QStringLiteral(" 8080 "));
    config.OLMinDiag.SetValue(1);
    config.OLAutopilot.SetValue(1);
    config.cmdApply.Click();
    EXPECT_EQ(p.OnlineName, QStringLiteral("Zed"));
    EXPECT_EQ(p.OnlineIPPort, 8080);
    EXPECT_EQ(p.OnlineMinDialog, 1);
    EXPECT_EQ(p.OnlineAutoPilotEnable, 1);
    EXPECT_TRUE(Menus().menuAutopilot.Visible());
    // The store is read after this call. The values stand in the section named after the player,
    // "Alice" in this fixture.
    SaveOptions();
    EXPECT_EQ(IniReadString(Core().PlayerName, QStringLiteral("OnlineName"), {}), QStringLiteral("Zed"));
    EXPECT_EQ(IniReadLong(Core().PlayerName, QStringLiteral("OnlineIPPort"), 0), 8080);

    // Clearing the box must hide the menu command again, and it does so at Apply, not before.
    config.OLAutopilot.SetValue(0);
    config.cmdApply.Click();
    EXPECT_FALSE(Menus().menuAutopilot.Visible());
}

// The stored text is location, user name and password joined by colons. The colon of the port
// belongs to the location and the one in "pw:Secret9" to the password, so neither the first nor
// the last colon of the text is the place to split.
TEST_F(ConfigPanelsTest, TheForumPasswordShowsMaskedInAFieldOfItsOwnAndJoinsTheLocationAgain) {
    Prefs().PrivateServer.Set(QStringLiteral("ftp.example.org:2121/hosts:fred:pw:Secret9"));
    Config& config = Open(15);
    EXPECT_EQ(config.OLServer.Text(), QStringLiteral("ftp.example.org:2121/hosts:fred"));
    EXPECT_EQ(config.OLPassword.Text(), QStringLiteral("pw:Secret9"));
    // The echo mode belongs to the line edit inside the text box, so the test has to find that
    // child to see that the characters are masked.
    const auto* field = config.OLPassword.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);

    struct Case {
        const char* location;
        const char* password;
        const char* applied;
    };
    // An emptied password keeps the user name and leaves a colon at the end, as the second row
    // shows.
    const Case cases[] = {
        {"ftp.example.org:2121/hosts:fred", "New1", "ftp.example.org:2121/hosts:fred:New1"},
        {"ftp.example.org/hosts:fred", "", "ftp.example.org/hosts:fred:"},
        // A password typed into the location stays there unless the field gives another.
        {"ftp.example.org/hosts:anna:typed", "", "ftp.example.org/hosts:anna:typed"},
        {"ftp.example.org/hosts:anna:typed", "other", "ftp.example.org/hosts:anna:other"},
        // A folder, or an FTP location without a user name, takes none.
        {"/srv/hosts", "x", "/srv/hosts"},
        {"ftp.example.org/hosts", "x", "ftp.example.org/hosts"},
    };
    // One window serves all the cases, so both fields are set each time and nothing typed for one
    // case reaches the next. The Apply before disabled the button, so the check on it shows that
    // the new text enabled it again.
    for (const Case& c : cases) {
        config.OLServer.SetText(QString::fromLatin1(c.location));
        config.OLPassword.SetText(QString::fromLatin1(c.password));
        EXPECT_TRUE(config.cmdApply.Enabled()) << c.location;
        config.cmdApply.Click();
        EXPECT_EQ(Prefs().PrivateServer.Text(), QString::fromLatin1(c.applied)) << c.location;
    }
}

// The box is cleared as soon as the text becomes empty, without Apply. The link works one way: a
// location typed later does not tick the box, which the player has to do.
TEST_F(ConfigPanelsTest, EmptyingTheForumLocationClearsThePrivateForum) {
    Prefs().PrivateServer.Set(QStringLiteral("/srv/forum"));
    Prefs().OnlinePrivate = 1;
    Config& config = Open(15);
    config.OLServer.SetText(QString());
    EXPECT_EQ(config.olprivate.Value(), 0);
    config.OLServer.SetText(QStringLiteral("/srv/other"));
    EXPECT_EQ(config.olprivate.Value(), 0) << "typing a location again leaves the box clear";
}

// Each case changes the exit choice on page 9 and one Online field, then clicks OK. The exit
// choice is the witness: mode 1 stored means that all was applied, mode 0 that the refusal came
// before anything was stored.
TEST_F(ConfigPanelsTest, WhatTheOnlinePanelCannotApplyIsRefusedOnItsPanel) {
    struct Case {
        // A pointer to the member names the field, since each case opens the window anew and the
        // field itself does not exist yet when the table is built.
        TextBox Config::*box;
        QString text;
        const char* message;  // "" accepted
    };
    // One character over the limit; its first 32 are used below as the longest name accepted.
    const QString name33(33, QLatin1Char('n'));
    const char* nameRule = "The online name can have at most 32 characters, and none of \"/\", \"\\\", \"..\", \"=\", \"%\" or "
                           "control characters.";
    const char* portRule = "The IP port must be a whole number from 1 to 65535.";
    const char* hostRule = "The default direct host cannot hold blanks or control characters.";
    // The limits are tried from both sides: ports 65535 and 65536, names of 32 and 33 characters.
    // The port 99999999999 does not fit in 32 bits and must be refused, not wrapped to some valid
    // number. A control character in the password is answered with the location's message, as the
    // two are stored as one text.
    const Case cases[] = {
        {&Config::OLDefHostPort, QStringLiteral("abc"), portRule},
        {&Config::OLDefHostPort, QString(), portRule},
        {&Config::OLDefHostPort, QStringLiteral("0"), portRule},
        {&Config::OLDefHostPort, QStringLiteral("65536"), portRule},
        {&Config::OLDefHostPort, QStringLiteral("99999999999"), portRule},
        {&Config::OLDefHostPort, QStringLiteral("65535"), ""},
        {&Config::OLName, QStringLiteral("a/b"), nameRule},
        {&Config::OLName, QStringLiteral("a\\b"), nameRule},
        {&Config::OLName, QStringLiteral("..hidden"), nameRule},
        {&Config::OLName, QStringLiteral("a=b"), nameRule},
        {&Config::OLName, QStringLiteral("50%"), nameRule},
        {&Config::OLName, QStringLiteral("tab\there"), nameRule},
        {&Config::OLName, name33, nameRule},
        {&Config::OLName, name33.left(32), ""},
        {&Config::OLName, QStringLiteral("Zoë & Co."), ""},
        {&Config::OLFavIP, QStringLiteral("my host"), hostRule},
        {&Config::OLFavIP, QStringLiteral("host\r\nQUIT"), hostRule},
        {&Config::OLFavIP, QStringLiteral("host.example.org"), ""},
        {&Config::OLServer, QStringLiteral("ftp://x/\r\nDELE a"), "The forum location cannot hold control characters."},
        {&Config::OLServer, QStringLiteral("/home/me/My Forum"), ""},
        {&Config::OLPassword, QStringLiteral("pw\r\nQUIT"), "The forum location cannot hold control characters."},
        {&Config::OLPassword, QStringLiteral("p w:x%"), ""},
    };
    for (const Case& c : cases) {
        // An accepted case leaves exit mode 1 and may leave another name, so both are put back
        // before the window is filled from them.
        Prefs().ExitMode = 0;
        Prefs().OnlineName = QStringLiteral("Kept");
        Config& config = Open(9);
        config.optAdvExit[1].SetValue(true);
        (config.*c.box).SetText(c.text);
        // Cleared right before the click, so that the messages counted are those of OK alone.
        ShownMessages().clear();
        config.cmdOK.Click();
        // An accepted case has closed its window, so it must not reach the checks below, which
        // still use `config`.
        if (QString::fromLatin1(c.message).isEmpty()) {
            EXPECT_TRUE(ShownMessages().empty()) << c.text.toStdString();
            EXPECT_FALSE(FormLoaded<Config>()) << c.text.toStdString();
            EXPECT_EQ(Prefs().ExitMode, 1);
            continue;
        }
        // An assertion and not an expectation, because the next lines read element 0, which an
        // empty list does not have.
        ASSERT_EQ(ShownMessages().size(), 1U) << c.text.toStdString();
        EXPECT_EQ(ShownMessages()[0].message, QString::fromUtf8(c.message)) << c.text.toStdString();
        EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Online Preferences"));
        EXPECT_TRUE(config.isVisible()) << c.text.toStdString() << ": the window stays up";
        // The window was opened on page 9, so the refusal itself has turned to the page with the
        // field at fault.
        EXPECT_EQ(Options().PreferencesPage, kOnlinePage) << c.text.toStdString() << ": on the Online panel";
        // Both buttons stay usable, so the player can correct the field and try again.
        EXPECT_TRUE(config.cmdOK.Enabled());
        EXPECT_TRUE(config.cmdApply.Enabled());
        EXPECT_EQ(Prefs().ExitMode, 0) << c.text.toStdString() << ": nothing applied";
        EXPECT_EQ(Prefs().OnlineName, QStringLiteral("Kept")) << c.text.toStdString();
        // A refused window is still up with the bad text in it; it has to go so that the next case
        // opens one filled from the preferences.
        config.Unload(CloseReason::Program);
    }
}

// Here Apply is refused, where the table above tried OK. The navigator must be chosen before
// Open(), and its button and the heading have to follow the change of page.
TEST_F(ConfigPanelsTest, TheRefusalShowsTheOnlinePanelWithTheNavigatorToo) {
    Prefs().ButtonNavigator = true;
    Config& config = Open(9);
    config.OLDefHostPort.SetText(QStringLiteral("port"));
    config.cmdApply.Click();
    EXPECT_EQ(Options().PreferencesPage, kOnlinePage);
    EXPECT_TRUE(config.Option2[kOnlinePage].Value());
    EXPECT_EQ(config.labprefhead.Caption(), QStringLiteral("Online Preferences"));
}

}  // namespace
}  // namespace rvz::testing
