#include "platform/events.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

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

TEST(Events, WaitForEndsWhenTheConditionComesTrueOrTimesOut) {
    bool flag = false;
    QTimer::singleShot(20, [&] { flag = true; });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(WaitFor([&] { return flag; }, 2000));
    EXPECT_LT(clock.elapsed(), 1000);

    clock.restart();
    EXPECT_FALSE(WaitFor([] { return false; }, 50));
    EXPECT_GE(clock.elapsed(), 50);
    EXPECT_LT(clock.elapsed(), 1000);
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

TEST(Events, AbandonedWaitsReturnAtOnce) {
    QTimer::singleShot(10, [] { AbandonWaits(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(WaitFor([] { return false; }));
    EXPECT_LT(clock.elapsed(), 1000);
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
