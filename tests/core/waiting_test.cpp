#include "core/waiting.h"
#include "core_fixture.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace rvz {
namespace {

// Moves a fake clock on by `step` ms at every turn of the event loop a wait makes, so waits run
// fast and their lengths can be read exactly from the clock.
class ClockDriver {
public:
    ClockDriver(testing::FakeClock& clock, int step) : clock_(clock) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, step] { clock_.Advance(step); });
        timer_.start();
    }

private:
    testing::FakeClock& clock_;
    QTimer timer_;
};

class WaitingTest : public testing::CoreTest {
protected:
    // How long (on the fake clock) WaitAMoment(ms) keeps the caller.
    std::int64_t Pause(int ms) {
        ClockDriver driver(clock, 5);
        const std::int64_t before = TickCount();
        WaitAMoment(ms);
        return TickCount() - before;
    }
    testing::FakeClock clock;
};

TEST_F(WaitingTest, ZeroAndSkippedWaitsReturnWithoutYielding) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    WaitAMoment(0);
    Core().SkipNextWait = true;
    WaitAMoment(800);
    EXPECT_FALSE(ran) << "no yield happened";
    EXPECT_FALSE(Core().SkipNextWait);
    EXPECT_GT(Pause(800), 800);
    EXPECT_LT(Pause(800), 820);
}

TEST_F(WaitingTest, FastAutomaticModesSkipEveryPause) {
    autoModes.autoNoPause = true;
    EXPECT_EQ(Pause(1200), 0);
    autoModes.autoNoPause = false;
    autoModes.autoActive = true;
    autoModes.autoFullSpeed = true;
    EXPECT_EQ(Pause(1200), 0);
    autoModes.autoFullSpeed = false;
    EXPECT_GT(Pause(100), 100);
}

TEST_F(WaitingTest, TheTutorialSkippingItsExplanationsPausesFiftyMilliseconds) {
    autoModes.tutorialMode = true;
    autoModes.tutorialSkipping = true;
    const std::int64_t paused = Pause(1200);
    EXPECT_GT(paused, 50);
    EXPECT_LT(paused, 70);
    EXPECT_EQ(Pause(0), 0);
}

TEST_F(WaitingTest, AFinishingAutomaticSessionEndsTheWait) {
    autoModes.autoActive = true;
    autoModes.autoPlayMode = true;
    autoModes.autoSessionOn = true;
    QTimer::singleShot(0, [&] { autoModes.autoSessionOn = false; });
    EXPECT_LT(Pause(100000), 100) << "the wait ended when the session began to finish";
}

TEST_F(WaitingTest, TheShutDownEndsTheWait) {
    QTimer::singleShot(0, [] { Core().ShuttingDown = true; });
    EXPECT_LT(Pause(100000), 100);
}

TEST_F(WaitingTest, ANestedWaitRestartsTheSharedStopwatch) {
    ClockDriver driver(clock, 5);
    std::int64_t nestedStart = 0;
    QTimer::singleShot(0, [&] {
        clock.Advance(100);
        nestedStart = TickCount();
        ForceWait(200);
    });
    ForceWait(300);
    EXPECT_GE(TickCount() - nestedStart, 300) << "the outer wait counts from the nested wait's start";
}

TEST_F(WaitingTest, ElapsedTimeMeasuresFromTheLastStart) {
    EXPECT_EQ(ElapsedTime(3), TickCount()) << "before any start: the tick count itself";
    EXPECT_EQ(ElapsedTime(1), 0);
    clock.Advance(250);
    EXPECT_EQ(ElapsedTime(3), 250);
    EXPECT_FALSE(Core().InDoEvents);
}

TEST_F(WaitingTest, GoDoEventsSetsInDoEventsWhileEventsRun) {
    bool seen = false;
    QTimer::singleShot(0, [&] { seen = Core().InDoEvents; });
    GoDoEvents();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(Core().InDoEvents);
}

TEST_F(WaitingTest, ClearMustWaitEndsTheBusyState) {
    Core().MustWait = true;
    Core().MenuCommandsBlocked = true;
    ClearMustWait();
    EXPECT_FALSE(Core().MustWait);
    EXPECT_FALSE(Core().MenuCommandsBlocked);
    EXPECT_EQ(mainWindow.calls, QStringList{QStringLiteral("EnableMenus")});
    EXPECT_TRUE(link.calls.isEmpty());
}

TEST_F(WaitingTest, ClearMustWaitCarriesOutAPendingDropEvenInAnAutomaticMode) {
    autoModes.autoActive = true;
    link.onlineGame = true;
    link.pendingDrop = 1;
    link.pendingDropNotice = true;
    link.disconnectClearsNotice = true;
    Core().MustWait = true;
    Core().MenuCommandsBlocked = true;
    ClearMustWait();
    EXPECT_EQ(link.calls, (QStringList{QStringLiteral("IPSend(EX, OK)"), QStringLiteral("IPLinkDisconnect(True)")}));
    EXPECT_TRUE(link.linkDropped);
    EXPECT_EQ(link.pendingDrop, 0);
    EXPECT_FALSE(link.pendingDropNotice) << "the disconnect's change of the notice is kept";
    EXPECT_TRUE(Core().MustWait) << "the automatic mode ends the busy state itself";
    EXPECT_TRUE(Core().MenuCommandsBlocked);
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

// An action that holds the busy state stays busy through the ends of the moves inside it (a pending
// drop of the link is still completed at once) and ends it itself, once. A hold made while the
// program was not busy inside another (a wait that lets the player act) leaves it not busy again.
TEST_F(WaitingTest, ABusyHoldKeepsTheProgramBusyToTheActionsEnd) {
    {
        BusyHold action;
        EXPECT_TRUE(Core().MustWait);
        link.pendingDrop = 2;
        ClearMustWait();
        EXPECT_TRUE(Core().MustWait) << "a move inside the action ended";
        EXPECT_EQ(link.calls, QStringList{QStringLiteral("IPLinkDisconnect(False)")});
        EXPECT_TRUE(mainWindow.calls.isEmpty());

        Core().MustWait = false;  // a wait that lets the player act (the start button)
        {
            BusyHold inner;
            EXPECT_TRUE(Core().MustWait);
        }
        EXPECT_FALSE(Core().MustWait);
        EXPECT_TRUE(mainWindow.calls.isEmpty()) << "the outer action goes on";
        Core().MustWait = true;
    }
    EXPECT_FALSE(Core().MustWait);
    EXPECT_EQ(Core().BusyHolds, 0);
    EXPECT_EQ(mainWindow.calls, QStringList{QStringLiteral("EnableMenus")});
}

// A hold given back while its action goes on (an automatic mode ends the busy state later)
// leaves the program busy; a wait inside an action that lets the player act (the cut) lifts the
// busy state of the actions around it, as their end would, and puts it back with their holds.
TEST_F(WaitingTest, AHoldGivenBackLeavesBusyAndAPlayersWaitLiftsTheHolds) {
    {
        BusyHold action;
        action.GiveBackBusy();
        EXPECT_EQ(Core().BusyHolds, 0);
    }
    EXPECT_TRUE(Core().MustWait) << "busy past the holder";
    EXPECT_TRUE(mainWindow.calls.isEmpty());
    Core().MustWait = false;
    {
        BusyHold action;
        {
            const BusyLifted playerActs;
            EXPECT_FALSE(Core().MustWait);
            EXPECT_EQ(mainWindow.calls, QStringList{QStringLiteral("EnableMenus")});
            {
                BusyHold click;  // the player's click meanwhile
            }
            EXPECT_FALSE(Core().MustWait) << "the click's end leaves the program open";
        }
        EXPECT_TRUE(Core().MustWait);
        EXPECT_EQ(Core().BusyHolds, 1);
        ClearMustWait();
        EXPECT_TRUE(Core().MustWait) << "the action around the wait goes on";
    }
    EXPECT_FALSE(Core().MustWait);
    EXPECT_EQ(Core().BusyHolds, 0);
}

TEST_F(WaitingTest, ClearMustWaitAfterAVanishedPeerAndWhileHosting) {
    link.pendingDrop = 2;
    link.waitingAsHost = true;
    Core().MustWait = true;
    ClearMustWait();
    EXPECT_EQ(link.calls, QStringList{QStringLiteral("IPLinkDisconnect(False)")});
    EXPECT_FALSE(Core().MustWait);
    EXPECT_TRUE(mainWindow.calls.isEmpty()) << "a waiting host keeps its menus";
}

}  // namespace
}  // namespace rvz
