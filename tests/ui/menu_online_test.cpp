// The Online menu: the guarded and unguarded items, each reaching its command, and the AutoPilot's
// toggle.

#include "command_fixture.h"

#include "core/state.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "online/comm_form.h"
#include "online/link_socket.h"
#include "online/pref_neg.h"
#include "platform/net.h"
#include "prefs/state.h"
#include "support/free_port.h"
#include "support/message_recorder.h"
#include "support/test_addresses.h"

#include <QDir>
#include "online/state.h"
#include "platform/events.h"
#include "support/menu_recorder.h"

namespace rvz::testing {
namespace {

class OnlineMenuTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        AnswerAsTestHost();
        // The windows' spoken prompts are only noted: nothing yields while a window activates.
        sound = Neighbours().sound;
        Neighbours().sound = &speech;
        // The host list is read from an empty folder of the test's own.
        QDir().mkpath(QStringLiteral("hosts"));
        Prefs().OnlinePrivate = 1;
        Prefs().PrivateServer.Set(QDir().absoluteFilePath(QStringLiteral("hosts")));
        // The fixture's own watcher (the preferences window's openings) sees them too.
        WindowWatcher() = [this, before = WindowWatcher()](Form& form) {
            if (before) before(form);
            windows << (dynamic_cast<PrefNeg*>(&form) ? QStringLiteral("PrefNeg")
                        : dynamic_cast<CommForm*>(&form) ? QStringLiteral("CommForm(%1)").arg(Online().CommFormMode)
                                                         : form.Caption());
        };
    }
    void TearDown() override {
        Winsock().Close();
        WindowWatcher() = {};
        Neighbours().sound = sound;
        ResetAddressLookup();
        CommandTest::TearDown();
    }
    // The modal windows the commands opened.
    QStringList windows;
    SoundRecorder speech;
    SoundNeighbour* sound = nullptr;
};

TEST_F(OnlineMenuTest, OpenedWhileBusyOnlyTheUnguardedItemsAct) {
    Core().MustWait = true;
    window->menus.menuOnline.Click();
    ASSERT_TRUE(Core().MenuCommandsBlocked);
    // Offline the opening leaves Chat and Disconnect off; here every item is on, so that only the
    // guard decides.
    for (Menu* item : {&window->menus.menuolprefpanel, &window->menus.menuOnlinePrefs, &window->menus.menuonlinedirecthost,
                       &window->menus.menuonlinedirectguest, &window->menus.menuOnlineSeek, &window->menus.menuonlinechat,
                       &window->menus.menuonlinestatus, &window->menus.menuonlinedisconnect})
        item->SetEnabled(true);
    window->menus.menuolprefpanel.Click();
    window->menus.menuOnlinePrefs.Click();
    window->menus.menuonlinedirecthost.Click();
    window->menus.menuonlinedirectguest.Click();
    window->menus.menuOnlineSeek.Click();
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_EQ(Winsock().State(), net::kClosed) << "no join, no host";
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(ConfigOpenings().empty());
    // The chat without an online game ends the wait; the status report; this side's disconnect.
    window->menus.menuonlinechat.Click();
    EXPECT_FALSE(Core().MustWait);
    window->menus.menuonlinestatus.Click();
    window->menus.menuonlinedisconnect.Click();
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_EQ(ShownTitles(), (QStringList{QStringLiteral("Online Status"), QStringLiteral("Zodazoda & Ruvuduz - Offline")}));
}

TEST_F(OnlineMenuTest, OpenedIdleTheGuardedItemsAct) {
    Prefs().OnlineIPPort = testing::FreePortPair();
    window->menus.menuOnline.Click();
    ASSERT_FALSE(Core().MenuCommandsBlocked);
    window->menus.menuOnlinePrefs.Click();
    window->menus.menuonlinedirecthost.Click();
    window->menus.menuonlinedirectguest.Click();
    window->menus.menuOnlineSeek.Click();
    EXPECT_EQ(windows, (QStringList{QStringLiteral("PrefNeg"), QStringLiteral("CommForm(1)"), QStringLiteral("CommForm(2)")}));
    EXPECT_EQ(Winsock().State(), net::kListening) << "the direct host waits for a guest";
    window->menus.menuolprefpanel.Click();
    ASSERT_EQ(ConfigOpenings().size(), 1u);
    EXPECT_EQ(ConfigOpenings()[0].page, 15);
    EXPECT_EQ(ConfigOpenings()[0].node, 25);
}

TEST_F(OnlineMenuTest, TwoAutoPilotClicksEndItTheFirstHandlerReturningAfterTheSecond) {
    LinkState().OnlineGame = true;
    // The peer is to move in the play-out: the AutoPilot waits in its loop, where the second click
    // arrives.
    Game().PlayPhase = 2;
    Game().PlayStatus = 5;
    QStringList order;
    int secondClicks = 0;
    Timer second;
    second.SetInterval(50);
    second.OnTimer = [&] {
        second.SetEnabled(false);
        if (secondClicks++ > 0) return;
        EXPECT_TRUE(AutoState().AutoPilotOn);
        EXPECT_EQ(RecordedMenus().autopilotCaption, QStringLiteral("&AutoPilot Off"));
        // It plays, so a menu opened now blocks the guarded commands: not this one. The item
        // carries the caption the program's menus would have set (the recorder keeps it here).
        window->menus.menuAutopilot.SetCaption(RecordedMenus().autopilotCaption);
        window->menus.menuOnline.Click();
        EXPECT_TRUE(Core().MenuCommandsBlocked);
        window->menus.menuAutopilot.Click();
        order << QStringLiteral("second returned");
    };
    second.SetEnabled(true);
    window->menus.menuAutopilot.Click();
    order << QStringLiteral("first returned");
    EXPECT_EQ(order, (QStringList{QStringLiteral("second returned"), QStringLiteral("first returned")}));
    EXPECT_EQ(RecordedMenus().autopilotCaption, QStringLiteral("&AutoPilot"));
    EXPECT_FALSE(AutoState().AutoPilotOn || AutoState().AutoActive || AutoState().AutoPlayMode);
}

TEST_F(OnlineMenuTest, AfterTheLinkDroppedAClickResetsTheCaptionAndEndsAtOnce) {
    RecordedMenus().autopilotCaption = QStringLiteral("&AutoPilot Off");
    LinkState().OnlineGame = true;
    Online().LinkDropped = true;
    window->menus.menuAutopilot.Click();
    EXPECT_EQ(RecordedMenus().autopilotCaption, QStringLiteral("&AutoPilot"));
    EXPECT_FALSE(AutoState().AutoPilotOn || AutoState().AutoActive);
}

}  // namespace
}  // namespace rvz::testing
