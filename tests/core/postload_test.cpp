/*
 * Checks the yearly update advisory and the step that finishes loading after start-up. Dates are
 * handled as day numbers, and the day of the last advisory is kept in the preferences, where the
 * fixture reads and writes it directly. LaterClock moves today's date forward so that a fresh
 * build can look old. The later tests call Start first, which arms the step, and then either run
 * it or change the program's state before it gets its turn.
 */
#include "core/build_date.h"
#include "core/postload.h"
#include "core/shutdown.h"
#include "core/state.h"
#include "model/score_records.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "startup_fixture.h"
#include "support/main_window_double.h"

#include <QDate>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace rvz {
namespace {

using testing::QueuedMessageAnswers;
using testing::ShownMessages;

class PostLoadTest : public testing::StartupTest {
protected:
    void SetLastAdvisory(std::int32_t code) {
        // The value goes straight into the stored map under the same key that the program reads,
        // which stands for an advisory from an earlier run.
        prefs.stored[prefs.Key({}, QStringLiteral("LastUpdateAdvisory"))] = QString::number(code);
    }
    std::int32_t LastAdvisory() const { return prefs.Stored({}, QStringLiteral("LastUpdateAdvisory")).toInt(); }
};

TEST_F(PostLoadTest, TheBuildDateIsTheDayOfTheBuild) {
    // The build of these tests was made a moment ago: no advisory until it is a year old.
    const QString build = QString::fromLatin1(BuildText());
    ASSERT_EQ(build.size(), 6);
    EXPECT_EQ(DateCodeOfBuild(), DateCodeOfBuild(build));
    // Two days of slack let the build and the test run fall on different dates.
    EXPECT_LE(std::abs(DateCode() - DateCodeOfBuild()), 2) << qPrintable(build);
    SetLastAdvisory(DateCodeOfBuild());
    EXPECT_FALSE(CheckUpdateAdvisory());
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(PostLoadTest, TheBuildDateIsReadFromTheBuildNumber) {
    // Day 0 is 1 January 1994, so 951231 gives 365 + 364 = 729.
    const QDate base(1994, 1, 1);
    EXPECT_EQ(DateCodeOfBuild(QStringLiteral("191026")), base.daysTo(QDate(2019, 10, 26)));
    EXPECT_EQ(DateCodeOfBuild(QStringLiteral("91026")), base.daysTo(QDate(2009, 10, 26))) << "one year digit";
    EXPECT_EQ(DateCodeOfBuild(QStringLiteral("951231")), base.daysTo(QDate(1995, 12, 31)));
    // Month 13 and day 40 make no valid date. The result is then 0 and the failure is reported
    // under the function's own location.
    EXPECT_EQ(DateCodeOfBuild(QStringLiteral("191340")), 0) << "no such date";
    ASSERT_FALSE(ReportedErrors().empty());
    EXPECT_EQ(ReportedErrors().back().location, QStringLiteral("General:DateCodeOfBuild"));
}

TEST_F(PostLoadTest, AFirstRunOnlyStartsTheYearFromTheBuildDate) {
    // With no advisory stored yet, the check writes the build date as the starting point and asks
    // nothing.
    EXPECT_FALSE(CheckUpdateAdvisory());
    EXPECT_EQ(LastAdvisory(), DateCodeOfBuild());
    EXPECT_TRUE(ShownMessages().empty()) << "even though the build is years old";
}

// The system's clock moved on by some days: the program as if run long after its build.
class LaterClock final : public ClockSource {
public:
    // The object installs itself as the program's clock, so it has to live as long as the code
    // under test may ask for the time. The tick timer is started first, ready for the first query.
    explicit LaterClock(int days) : days_(days) {
        ticks_.start();
        SetClockSource(this);
    }
    // Passing null takes this clock out again, so no pointer to a dead object is left behind.
    ~LaterClock() override { SetClockSource(nullptr); }
    // Ticks stay real elapsed time and are not shifted, so timed waits run at their usual speed
    // while the date is moved on.
    std::int64_t Ticks() override { return ticks_.elapsed(); }
    QDateTime Now() override { return QDateTime::currentDateTime().addDays(days_); }

private:
    int days_;
    QElapsedTimer ticks_;
};

TEST_F(PostLoadTest, TheAdvisoryComesAfterMoreThan365Days) {
    // At 800 days on, even today - 400 used below still lies after the date of a fresh build.
    const LaterClock twoYearsOn(800);
    const std::int32_t today = DateCode();
    // Exactly 365 days is not enough: nothing is asked and the stored day stays as it was. One day
    // more, 366, brings up the question.
    SetLastAdvisory(today - 365);
    EXPECT_FALSE(CheckUpdateAdvisory());
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(LastAdvisory(), today - 365);

    SetLastAdvisory(today - 366);
    // Answers are button numbers counted from 1, so 2 is No. It is queued before the call because
    // the box is answered while the call runs.
    QueuedMessageAnswers() = {2};
    EXPECT_FALSE(CheckUpdateAdvisory()) << "answered No";
    ASSERT_EQ(ShownMessages().size(), 1u);
    const testing::ShownMessage& box = ShownMessages()[0];
    EXPECT_EQ(box.title, QStringLiteral("Outdated Version Advisory"));
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), {}, {}}));
    EXPECT_EQ(box.defaultAnswer, 2);
    // The days in the text count from the build, not from the last advisory, which was 366 days
    // ago.
    EXPECT_TRUE(box.message.startsWith(QStringLiteral("This version was released ") +
                                       QString::number(today - DateCodeOfBuild()) + QStringLiteral(" days ago.")))
        << box.message.toStdString();
    EXPECT_EQ(LastAdvisory(), today) << "the next question no earlier than a year from now";

    SetLastAdvisory(today - 400);
    QueuedMessageAnswers() = {1};
    EXPECT_TRUE(CheckUpdateAdvisory());
}

TEST_F(PostLoadTest, AnsweringYesRunsTheCheckForUpdates) {
    const LaterClock twoYearsOn(800);
    // The clock, the stored day and the answer must all be in place before Start, because the
    // question comes up inside the step that follows.
    SetLastAdvisory(DateCode() - 366);
    QueuedMessageAnswers() = {1};
    Start();
    ASSERT_TRUE(RunPostLoad());
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("ClickMenuUpdate")));
}

TEST_F(PostLoadTest, AnAutomaticStartShowsTheWindowBeforeTheGameTakesOver) {
    prefs.autoStart = true;
    mainWindow.introShowing = true;
    Start();
    ASSERT_TRUE(RunPostLoad());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(mainWindow.introShowing) << "the start screen goes";
    const QStringList& calls = table.calls;
    // The first clearing must come before the last redraw, so the window does not end up blank;
    // redraws in between do not matter.
    EXPECT_LT(calls.indexOf(QStringLiteral("ClearDisplay(1)")), calls.lastIndexOf(QStringLiteral("RedrawDisplay")));
}

TEST_F(PostLoadTest, TheStepRunsOnlyWhenArmedByTheStartUp) {
    // Start was not called, so the timer handler finds nothing armed and must return without
    // finishing the load.
    Timer2_Timer();
    EXPECT_FALSE(Core().FullyStarted);
    EXPECT_FALSE(gameFlow.calls.contains(QStringLiteral("FinishLoading")));
}

TEST_F(PostLoadTest, AProgramEndedDuringTheStartEndsHere) {
    Start();
    // The flags are set after Start but before the armed step has run, as if the user had quit in
    // between. The step then ends the program with code 0 instead of loading the game.
    Core().ProgramFinished = true;
    Core().ShuttingDown = true;
    ASSERT_TRUE(WaitFor([this] { return !ended.empty(); }, 3000));
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_FALSE(gameFlow.calls.contains(QStringLiteral("FinishLoading")));
}

TEST_F(PostLoadTest, ACloseUnderWayLeavesTheGameWhereItIs) {
    Start();
    CloseAccess();
    // The wait gives the armed step time to run, otherwise the checks below would pass simply
    // because nothing had happened yet.
    Wait(200);
    EXPECT_FALSE(gameFlow.calls.contains(QStringLiteral("FinishLoading")));
    EXPECT_FALSE(Core().FullyStarted);
}

}  // namespace
}  // namespace rvz
