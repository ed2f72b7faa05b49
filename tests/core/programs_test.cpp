/*
 * Checks how the program opens texts and addresses, runs child programs, ends them and waits for
 * the window of a linked one. The desktop is replaced by a pair of functions: the first names the
 * program for a file and the second opens it, with the fixture's opened list recording what was
 * passed on. Child processes are real, so the fixture ends them after each test. The waiting tests
 * instead use a fake clock and a hook that runs at each search for the window.
 */
#include "core/programs.h"
#include "core/state.h"
#include "platform/events.h"
#include "startup_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::ShownMessages;

class ProgramsTest : public testing::StartupTest {
protected:
    void TearDown() override {
        // Some tests leave children behind on purpose, such as the sleep that RunProgWait starts
        // without waiting.
        shell::EndAllChildren();
        StartupTest::TearDown();
    }
};

TEST_F(ProgramsTest, ATextWithoutAReaderIsExplained) {
    // An empty program name means no reader is known. The opener would record its call, so the
    // empty list at the end proves it was not tried.
    SetDesktopLauncher({[](const QString&) { return QString(); }, [this](const QString& t) {
                            opened << t;
                            return true;
                        }});
    Root().Write(QStringLiteral("readme.txt"), "read me");
    // True does not mean the text was opened: LaunchText also returns it after explaining a
    // failure in a message.
    EXPECT_TRUE(LaunchText(Root().File(QStringLiteral("readme.txt"))));
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Cannot locate associated reader for txt files."));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz - Cannot Display TXT File"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ProgramsTest, ATextTheKnownReaderDoesNotTakeIsExplained) {
    // Here a reader is found but the opening itself fails, and the user gets the same message as
    // when there is no reader.
    SetDesktopLauncher({[](const QString&) { return QStringLiteral("reader.desktop"); }, [](const QString&) { return false; }});
    Root().Write(QStringLiteral("readme.txt"), "read me");
    EXPECT_TRUE(LaunchText(Root().File(QStringLiteral("readme.txt"))));
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Cannot locate associated reader for txt files."));
}

TEST_F(ProgramsTest, AMissingTextHasNoReader) {
    SetDesktopLauncher({});  // the desktop's own lookup: a missing file has no program
    EXPECT_TRUE(CanRunFile(Root().File(QStringLiteral("missing.txt"))).isEmpty());
    EXPECT_TRUE(LaunchText(Root().File(QStringLiteral("missing.txt"))));
    EXPECT_EQ(ShownMessages().size(), 1u);
}

TEST_F(ProgramsTest, ATextWithAReaderIsOpened) {
    SetDesktopLauncher({[](const QString&) { return QStringLiteral("reader.desktop"); }, [this](const QString& t) {
                            opened << t;
                            return true;
                        }});
    Root().Write(QStringLiteral("readme.txt"), "read me");
    EXPECT_TRUE(LaunchText(Root().File(QStringLiteral("readme.txt"))));
    EXPECT_EQ(opened, QStringList{Root().File(QStringLiteral("readme.txt"))});
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ProgramsTest, LaunchFileAnswersAsTheShellDid) {
    // Results follow the old shell rule: above 32 is success, 2 is a missing file and 31 is a file
    // that no program takes.
    EXPECT_GT(LaunchFile(QStringLiteral("https://www.farrowdale-games.example/")), 32);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://www.farrowdale-games.example/")});
    EXPECT_EQ(LaunchFile(Root().File(QStringLiteral("missing.txt"))), 2);
    // The lookup is left empty on purpose, as the refusal by the opener is enough to give 31.
    SetDesktopLauncher({{}, [](const QString&) { return false; }});
    Root().Write(QStringLiteral("strange.xyz"), "?");
    EXPECT_EQ(LaunchFile(Root().File(QStringLiteral("strange.xyz"))), 31);
}

TEST_F(ProgramsTest, RunProgWaitAnswersTheExitCodeOrStillActive) {
    EXPECT_EQ(RunProgWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, true), 3);
    // Without waiting there is no exit code yet, so the answer is the still-active value while the
    // child runs on.
    EXPECT_EQ(RunProgWait(QStringLiteral("/bin/sleep"), {QStringLiteral("2")}, false), shell::kStillActive);
    // A program that cannot be started answers 0, the same as one that ran and succeeded, so
    // callers cannot tell the two apart by this number.
    EXPECT_EQ(RunProgWait(Root().File(QStringLiteral("no-such-program")), {}, true), 0);
    // An argument is only ever an argument.
    const QString marker = Root().File(QStringLiteral("marker"));
    // If the arguments went through a shell, the semicolon would start a second command and create
    // the marker file. Echo just prints the text and exits with 0.
    EXPECT_EQ(RunProgWait(QStringLiteral("/bin/echo"), {QStringLiteral("; touch ") + marker}, true), 0);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(ProgramsTest, EndShelledProcessEndsOnlyARunningChildOfOurs) {
    link.forumOpen = true;
    link.forumProcessRunning = true;
    // Child number 0 stands for no program, and the call returns before touching the forum flags.
    EXPECT_FALSE(EndShelledProcess(0));
    EXPECT_TRUE(link.forumOpen) << "nothing changes for no program";
    EXPECT_TRUE(link.forumProcessRunning);

    // Thirty seconds is long enough for the child to be surely running when it is ended.
    const shell::ChildId running = shell::StartChild(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    ASSERT_NE(running, 0);
    EXPECT_TRUE(EndShelledProcess(running));
    EXPECT_FALSE(shell::ChildRunning(running));
    EXPECT_FALSE(link.forumOpen);
    EXPECT_FALSE(link.forumProcessRunning);

    link.forumOpen = true;
    link.forumProcessRunning = true;
    const shell::ChildId done = shell::StartChild(QStringLiteral("/bin/true"), {});
    ASSERT_NE(done, 0);
    // The child must have finished before the next call, or it would be ended as a running one and
    // the result would be true.
    ASSERT_TRUE(WaitFor([done] { return shell::ChildExitCode(done) == 0; }, 5000));
    // False says there was nothing left to end, but the forum flags are cleared all the same
    // because the child is gone.
    EXPECT_FALSE(EndShelledProcess(done));
    EXPECT_FALSE(link.forumOpen);
    EXPECT_FALSE(link.forumProcessRunning);

    EXPECT_FALSE(EndShelledProcess(9999)) << "a number that is not our child ends nothing";
}

TEST_F(ProgramsTest, WaitingForALinkedGameEndsWhenItsWindowShows) {
    testing::FakeClock clock;
    int searches = 0;
    // The window turns up on the third search. The upper limit of 10 shows that the wait stops
    // soon after that and does not run on to its timeout.
    table.onLinkedProgActive = [&] {
        if (++searches == 3) {
            table.linkedWindow = 77;
            table.foundWindowVisible = true;
        }
    };
    WaitforLinkedProgram();
    EXPECT_GE(searches, 3);
    EXPECT_LT(searches, 10);
}

TEST_F(ProgramsTest, WaitingForALinkedGameEndsWhenItsWindowComesAndGoes) {
    testing::FakeClock clock;
    int searches = 0;
    // The window is there for searches 1 to 3 and gone on the 4th. Having been seen once, its
    // absence ends the wait at exactly 4.
    table.onLinkedProgActive = [&] { table.linkedWindow = ++searches < 4 ? 77 : 0; };
    WaitforLinkedProgram();
    EXPECT_EQ(searches, 4);
}

TEST_F(ProgramsTest, WaitingForALinkedGameThatNeverShowsGivesUpAfter15Seconds) {
    testing::FakeClock clock;
    int searches = 0;
    table.onLinkedProgActive = [&] {
        ++searches;
        // Each search moves the fake clock on by one second, so the 15 seconds pass without real
        // waiting. The range of 15 to 17 leaves room for a search at either end of the period.
        clock.Advance(1000);
    };
    WaitforLinkedProgram();
    EXPECT_GE(searches, 15);
    EXPECT_LE(searches, 17);
}

}  // namespace
}  // namespace rvz
