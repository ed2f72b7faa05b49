#include "platform/events.h"

#include "platform/net.h"
#include "platform/net_activity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rvz {
namespace {

TEST(Events, DoEventsRunsWhatIsQueuedAndReturns) {
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ++ran; }, Qt::QueuedConnection);
    DoEvents();
    EXPECT_EQ(ran, 2);
}

// Posted events run at every turn, however close it follows the last one; the window system,
// timers and sockets are asked at least once in kEventSourcesIntervalUs, so a caller yielding in
// a tight loop still sees a timer's tick (a zero timer is due at once, and is no posted event).
TEST(Events, PostedEventsRunAtEveryTurnAndATightLoopStillSeesTimers) {
    DoEvents();
    for (int i = 0; i < 3; ++i) {
        bool ran = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
        DoEvents();
        EXPECT_TRUE(ran) << "turn " << i;
    }

    int ticks = 0;
    QTimer zero;
    zero.setInterval(0);
    QObject::connect(&zero, &QTimer::timeout, [&] { ++ticks; });
    zero.start();
    QElapsedTimer clock;
    clock.start();
    while (ticks < 3 && clock.elapsed() < 5000) DoEvents();
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(YieldDepth(), 0);
}

// Whether a zero timer started just after a DoEvents ticks within the turn given.
bool TicksAtTheNextTurn(const std::function<void()>& turn) {
    DoEvents();
    bool ticked = false;
    QTimer zero;
    zero.setSingleShot(true);
    zero.setInterval(0);
    QObject::connect(&zero, &QTimer::timeout, [&] { ticked = true; });
    zero.start();
    turn();
    return ticked;
}

// A caller that must see a source's event at its very next turn asks for a full one.
TEST(Events, AFullTurnAsksTheSourcesAtOnce) {
    for (int i = 0; i < 3; ++i) {
        int depth = 0;
        EXPECT_TRUE(TicksAtTheNextTurn([&] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { depth = YieldDepth(); }, Qt::QueuedConnection);
            FullEventTurn();
        })) << "turn " << i;
        EXPECT_EQ(depth, 1);
    }
}

// While a socket is in use every turn asks the sources, so a link's data is read at the next
// turn as before; once it closes, the interval applies again.
TEST(Events, EveryTurnAsksTheSourcesWhileASocketIsInUse) {
    net::Socket socket;
    socket.SetLocalPort(0);
    ASSERT_TRUE(socket.Listen(QHostAddress(QHostAddress::LocalHost)));
    EXPECT_TRUE(net::AnySocketInUse());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(TicksAtTheNextTurn(DoEvents)) << "turn " << i;
    socket.Close();
    EXPECT_FALSE(net::AnySocketInUse());
}

TEST(Events, WaitForEndsWhenTheConditionComesTrueOrTimesOut) {
    bool flag = false;
    QTimer::singleShot(20, [&] { flag = true; });
    QElapsedTimer clock;
    clock.start();
    // Far from its limit (however busy the machine): it ended on the condition.
    EXPECT_TRUE(WaitFor([&] { return flag; }, 60000));
    EXPECT_LT(clock.elapsed(), 30000);

    clock.restart();
    EXPECT_FALSE(WaitFor([] { return false; }, 50));
    EXPECT_GE(clock.elapsed(), 50);
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST(Events, ZeroWaitStillYieldsOnce) {
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    Wait(0);
    EXPECT_EQ(ran, 1);
}

// A handler that starts a longer wait inside a shorter one: the inner wait returns first, and
// the outer one only after it, although its own time ran out long before.
TEST(Events, NestedWaitsReturnInOrder) {
    std::vector<const char*> order;
    int depthInside = 0;
    QTimer::singleShot(10, [&] {
        depthInside = YieldDepth();
        Wait(150);
        order.push_back("inner");
    });
    QElapsedTimer clock;
    clock.start();
    Wait(40);
    order.push_back("outer");
    EXPECT_EQ(order, (std::vector<const char*>{"inner", "outer"}));
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(YieldDepth(), 0);
}

// A handler runs at the loop's top when no yield of an action lies below it: directly inside a wait
// at rest (the start button's, which lies inside the deal), but not inside a wait nested in it.
TEST(Events, TheLoopsTopIsTheTopLevelOrAWaitAtRest) {
    EXPECT_TRUE(AtLoopTop());
    bool insideAWait = true, insideTheRest = false, nestedInTheRest = true, afterTheRest = true;
    QTimer::singleShot(0, [&] { insideAWait = AtLoopTop(); });
    Wait(20);
    {
        RestScope atRest;
        QTimer::singleShot(0, [&] {
            insideTheRest = AtLoopTop();
            QTimer::singleShot(0, [&] { nestedInTheRest = AtLoopTop(); });
            Wait(20);
        });
        Wait(60);
    }
    QTimer::singleShot(0, [&] { afterTheRest = AtLoopTop(); });
    Wait(20);
    EXPECT_FALSE(insideAWait);
    EXPECT_TRUE(insideTheRest);
    EXPECT_FALSE(nestedInTheRest);
    EXPECT_FALSE(afterTheRest);
    EXPECT_TRUE(AtLoopTop());
}

TEST(Events, AbandonedWaitsReturnAtOnce) {
    QTimer::singleShot(10, [] { AbandonWaits(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(WaitFor([] { return false; }));
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_FALSE(WaitFor([] { return false; }, 5000));
    ResumeWaits();
    EXPECT_FALSE(WaitsAbandoned());
}

TEST(Timer, TicksWhileEnabledAndNeverInsideItsOwnHandler) {
    Timer timer;
    int ticks = 0, nested = 0;
    bool inside = false;
    timer.OnTimer = [&] {
        if (inside) ++nested;
        inside = true;
        ++ticks;
        if (ticks == 1) Wait(60);  // a handler that yields sees other events, not its own timer
        inside = false;
    };
    timer.SetInterval(5);
    EXPECT_TRUE(WaitFor([&] { return ticks >= 3; }, 2000));
    EXPECT_EQ(nested, 0);

    timer.SetEnabled(false);
    const int stopped = ticks;
    Wait(30);
    EXPECT_EQ(ticks, stopped);

    // An interval of 0 keeps an enabled timer still.
    timer.SetEnabled(true);
    timer.SetInterval(0);
    Wait(30);
    EXPECT_EQ(ticks, stopped);
}

}  // namespace
}  // namespace rvz
