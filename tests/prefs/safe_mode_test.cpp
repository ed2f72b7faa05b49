/*
 * Checks the question asked at start when the previous run did not end normally. CheckSafeMode
 * reads LastExitOK from the registry, may show a message box, and then either records 0 for the
 * new run and returns true, or returns false when the user quits. The tests steer it through the
 * stored value, the dump file, the instance lock and queued answers, and read the result from the
 * list of shown messages. Answers count the buttons from 1: Quit, Safe, Normal.
 */
#include "prefs/safe_mode.h"

#include "platform/folders.h"
#include "platform/instance.h"
#include "prefs_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace rvz {
namespace {

// The start asks with the single-instance lock held, as the only copy running.
class SafeModeTest : public testing::PrefsNeighbourTest {
protected:
    // The base fixture comes first and the lock second, and TearDown undoes them in reverse. If
    // the lock is not acquired, the fatal assertion keeps the test body from running.
    void SetUp() override {
        PrefsNeighbourTest::SetUp();
        ASSERT_EQ(instance::Acquire(QString::fromLatin1(instance::kInstanceName)), instance::LockResult::Acquired);
    }
    void TearDown() override {
        instance::Release();
        PrefsNeighbourTest::TearDown();
    }
};

// The start of the dump file paragraph, used to detect whether a message contains that paragraph.
const QString kDumpLines = QStringLiteral("(If you email Farrowdale Games regarding this, ");

// A missing value or -1 passes silently, while 0, 1 and 5 lead to the question. A start writes 0
// itself, so finding 0 means that the last run never replaced it. The dump paragraph needs more
// than the file: with the file present, 1 shows it and 0 does not.
TEST_F(SafeModeTest, OnlyAnAbnormalEndAsksAndEveryStartRecordsOne) {
    const struct {
        const char* lastExit;  // nullptr: never recorded
        bool dumpFile;
        bool asked;
        bool dumpLines;
        // False: this copy could not take the single-instance lock, so another may be running,
        // whose own run the record is.
        bool lockHeld = true;
    } cases[] = {
        {nullptr, false, false, false}, {"-1", false, false, false}, {"0", true, true, false},
        {"1", true, true, true},        {"1", false, true, false},   {"5", false, true, false},
        {"0", false, false, false, false}, {"1", true, false, false, false},
    };
    const QString dump = folders::Join(Core().ScoreboardFolder, QStringLiteral("fdgdump.txt"));
    for (const auto& c : cases) {
        // The value and the dump file of the previous row are removed first, otherwise the row
        // with no record would still find one.
        registry::DeleteValue(Key(), QStringLiteral("LastExitOK"));
        if (c.lastExit) Store({}, QStringLiteral("LastExitOK"), QString::fromLatin1(c.lastExit));
        QFile::remove(dump);
        if (c.dumpFile) {
            // An empty file is enough, since only its presence matters here. It is closed at the
            // end of this block, before the check runs.
            QFile f(dump);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // SetUp already holds the lock on the first pass, so acquiring it again must also report
        // Acquired. The rows without the lock release it.
        if (c.lockHeld)
            ASSERT_EQ(instance::Acquire(QString::fromLatin1(instance::kInstanceName)), instance::LockResult::Acquired);
        else
            instance::Release();
        ShownMessages().clear();
        EXPECT_TRUE(CheckSafeMode());
        const std::string label = std::string(c.lastExit ? c.lastExit : "none") + (c.lockHeld ? "" : ", no lock");
        ASSERT_EQ(ShownMessages().size(), c.asked ? 1u : 0u) << label;
        // The 0 is expected in the rows without the lock too: the last row starts at 1, asks
        // nothing and still ends at 0.
        EXPECT_EQ(Stored({}, QStringLiteral("LastExitOK")), QStringLiteral("0")) << label;
        EXPECT_FALSE(Prefs().SafeModeActive);
        if (!c.asked) continue;
        const ShownMessage& box = ShownMessages()[0];
        // The title keeps a single "&", unlike the message text, where it is doubled.
        EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz - Abnormal Termination Detected"));
        EXPECT_EQ(box.buttons, (QStringList{"Quit", "Safe", "Normal", ""}));
        // Button 3 is Normal, so accepting the default leaves safe mode off.
        EXPECT_EQ(box.defaultAnswer, 3);
        EXPECT_EQ(box.kind, 2);
        EXPECT_EQ(box.message.contains(kDumpLines), c.dumpLines) << label;
        if (c.dumpLines) {
            // The box shows "&&" as one "&": the scoreboard folder's "Zodazoda & Ruvuduz" must not lose it.
            const QString shown = QString(dump).replace(QLatin1Char('&'), QStringLiteral("&&"));
            // Without an "&" in the path, the doubled and the plain text would be equal and the
            // next check would prove nothing.
            EXPECT_TRUE(dump.contains(QLatin1Char('&')));
            EXPECT_TRUE(box.message.contains(QStringLiteral("\n             please attach file ") + shown + ")"));
        }
    }
}

TEST_F(SafeModeTest, TheQuestionReadsAsWritten) {
    // A stored 0 gives the question without the dump paragraph, so the whole text can be compared.
    // The comparison is exact, including the one line that ends in "\r\n" while the others end in
    // "\n".
    Store({}, QStringLiteral("LastExitOK"), QStringLiteral("0"));
    CheckSafeMode();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message,
              QStringLiteral("The previous run of Zodazoda && Ruvuduz did not exit normally.\n\n"
                             "If you are reasonably sure that this was due to a problem with Zodazoda && Ruvuduz:\n"
                             "           Select \"Safe\" to proceed with \"Safe Mode\" preferences\n\n"
                             "If you believe that this was not due to Zodazoda && Ruvuduz, or if you are unsure:\n"
                             "           Select \"Normal\" to proceed with stored preferences, but if\n"
                             "           the problem repeats itself, select \"Safe\" next time.\n\n"
                             "\"Safe Mode\" deselects all image and sound effects, plus the toolbar.\n"
                             "After any problem has been resolved, you may select \"Reset\" in the\r\n"
                             "Preferences menu to return to the initial default preferences."));
}

TEST_F(SafeModeTest, SafeSetsSafeModeAndSaysHowToRestore) {
    Store({}, QStringLiteral("LastExitOK"), QStringLiteral("1"));
    mainWindow.introShowing = true;
    // Answers the question with Safe. The second box, which explains how to restore the
    // preferences, has no answer queued.
    QueuedMessageAnswers() = {2};
    EXPECT_TRUE(CheckSafeMode());
    EXPECT_TRUE(Prefs().SafeModeActive);
    // The intro is marked as showing above, so choosing Safe has to unload it.
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("UnloadIntro")));
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[1].title, QStringLiteral("Zodazoda & Ruvuduz - Safe Mode"));
    EXPECT_TRUE(ShownMessages()[1].message.startsWith(QStringLiteral("You are running in Safe Mode.\r\n\r\n")));
    EXPECT_TRUE(ShownMessages()[1].message.endsWith(
        QStringLiteral("during your next normal session.  (When you exit your next\r\n"
                       "normal session, your previous preferences will no longer\r\nbe available.)")));
    EXPECT_EQ(Stored({}, QStringLiteral("LastExitOK")), QStringLiteral("0"));
}

TEST_F(SafeModeTest, QuitEndsWithoutWritingAnything) {
    Store({}, QStringLiteral("LastExitOK"), QStringLiteral("1"));
    QueuedMessageAnswers() = {1};
    EXPECT_FALSE(CheckSafeMode());
    // The old 1 must survive quitting, so that the next start asks again.
    EXPECT_EQ(Stored({}, QStringLiteral("LastExitOK")), QStringLiteral("1"));
    EXPECT_FALSE(Prefs().SafeModeActive);
}

}  // namespace
}  // namespace rvz
