#include "platform/shell.h"

#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/tray.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <gtest/gtest.h>

namespace rvz {
namespace {

const QString kHelper = QStringLiteral(RVZ_PLATFORM_HELPER);

class ShellTest : public rvz::testing::TempRootTest {
protected:
    // Also runs when an ASSERT has left a test early, so a ten-second sleeper does not live on.
    // Children are ended before the base class tears down the folder.
    void TearDown() override {
        shell::EndAllChildren();
        TempRootTest::TearDown();
    }
};

TEST_F(ShellTest, ArgumentsReachTheProgramAsTheyStand) {
    // Blanks, quotes and a command separator stay inside their argument: no shell reads them.
    const QStringList tricky = {QStringLiteral("Fred Smith"), QStringLiteral("a\"b"), QStringLiteral("x; rm -rf y"),
                                QStringLiteral("$HOME")};
    // Started through QProcess directly because the output is wanted here. The helper prints one
    // argument per line, so an argument with a line break, or an empty one, could not be compared
    // this way.
    QProcess probe;
    probe.start(kHelper, QStringList{QStringLiteral("args")} + tricky);
    ASSERT_TRUE(probe.waitForFinished(10000));
    EXPECT_EQ(QString::fromLocal8Bit(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), tricky);

    const shell::RunResult done = shell::Run(kHelper, {QStringLiteral("exit"), QStringLiteral("7")}, 10000);
    EXPECT_TRUE(done.started);
    EXPECT_TRUE(done.finished);
    EXPECT_EQ(done.exitCode, 7);
}

TEST_F(ShellTest, RunEndsAProgramThatOutlivesItsTimeOut) {
    // The helper would sleep far longer than the 100 ms allowed, so the result is started but not
    // finished. A program that cannot be found differs in that started is false too.
    const shell::RunResult late = shell::Run(kHelper, {QStringLiteral("sleep"), QStringLiteral("10000")}, 100);
    EXPECT_TRUE(late.started);
    EXPECT_FALSE(late.finished);
    const shell::RunResult missing = shell::Run(Root().File(QStringLiteral("no such program")), {}, 100);
    EXPECT_FALSE(missing.started);
}

TEST_F(ShellTest, ChildrenReportTheirStateAndOnlyOurOwnCanBeEnded) {
    const shell::ChildId sleeper = shell::StartChild(kHelper, {QStringLiteral("sleep"), QStringLiteral("10000")});
    ASSERT_NE(sleeper, 0);
    EXPECT_TRUE(shell::ChildRunning(sleeper));
    EXPECT_EQ(shell::ChildExitCode(sleeper), shell::kStillActive);
    // Ending a child succeeds once: the second call finds it no longer running and returns false.
    EXPECT_TRUE(shell::EndChild(sleeper));
    EXPECT_FALSE(shell::ChildRunning(sleeper));
    EXPECT_FALSE(shell::EndChild(sleeper));

    const shell::ChildId quick = shell::StartChild(kHelper, {QStringLiteral("exit"), QStringLiteral("0")});
    ASSERT_NE(quick, 0);
    EXPECT_TRUE(WaitFor([&] { return shell::ChildExitCode(quick) != shell::kStillActive; }, 10000));
    EXPECT_EQ(shell::ChildExitCode(quick), 0);
    EXPECT_FALSE(shell::EndChild(quick));  // it ended by itself

    // An id that was not handed out gives false and -1, and a failed start gives id 0, which is
    // why the starts above are checked against 0.
    EXPECT_FALSE(shell::EndChild(12345));
    EXPECT_EQ(shell::ChildExitCode(12345), -1);
    EXPECT_EQ(shell::StartChild(Root().File(QStringLiteral("nothing here")), {}), 0);
}

TEST_F(ShellTest, AChildGetsTheEnvironmentGivenAndThisProgramKeepsItsOwn) {
    const QString name = QStringLiteral("RVZ_SHELL_TEST_SECRET");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, QStringLiteral("abc 123"));
    // The helper's env mode compares a variable with the expected value and exits 0 on a match, 1
    // otherwise.
    const QStringList check = {QStringLiteral("env"), name, QStringLiteral("abc 123")};
    const shell::ChildId given = shell::StartChild(kHelper, check, environment);
    ASSERT_NE(given, 0);
    EXPECT_TRUE(WaitFor([&] { return shell::ChildExitCode(given) != shell::kStillActive; }, 10000));
    EXPECT_EQ(shell::ChildExitCode(given), 0) << "the child saw the value";
    EXPECT_FALSE(qEnvironmentVariableIsSet("RVZ_SHELL_TEST_SECRET")) << "this program's own environment is untouched";

    // The same check without an environment must fail, which shows that the 0 above came from the
    // variable passed in and not from one already set.
    const shell::ChildId plain = shell::StartChild(kHelper, check);
    ASSERT_NE(plain, 0);
    EXPECT_TRUE(WaitFor([&] { return shell::ChildExitCode(plain) != shell::kStillActive; }, 10000));
    EXPECT_EQ(shell::ChildExitCode(plain), 1) << "by default the child gets this program's own environment";
}

TEST_F(ShellTest, NothingToOpenIsRefused) {
    EXPECT_FALSE(shell::Open(QString()));
    EXPECT_FALSE(shell::Open(Root().File(QStringLiteral("missing.txt"))));
    EXPECT_EQ(shell::AssociatedProgram(Root().File(QStringLiteral("missing.txt"))), QString());
}

// The desktop's opener (xdg-open) played by a script of the test's own, first on the path. It
// notes what it was asked to open in "asked" beside it.
class ShellOpenTest : public ShellTest {
protected:
    // The base class goes first because Bin() needs the root folder. The old PATH stays behind the
    // new entry, as the scripts still call dirname, sleep and touch.
    void SetUp() override {
        ShellTest::SetUp();
        path_ = qgetenv("PATH");
        QDir().mkpath(Bin());
        qputenv("PATH", (Bin() + QLatin1Char(':')).toLocal8Bit() + path_);
    }
    void TearDown() override {
        // PATH belongs to the whole process, so later tests would otherwise keep looking in this
        // test's folder.
        qputenv("PATH", path_);
        ShellTest::TearDown();
    }
    QString Bin() { return Root().File(QStringLiteral("bin")); }
    QString BinFile(const char* name) { return Bin() + QLatin1Char('/') + QLatin1String(name); }
    // Replaces the script on each call. It notes its first argument before running the given
    // commands, so the target is known even when those commands kill the script; they may use
    // $here for the script's own folder.
    void Opener(const QByteArray& then) {
        QFile script(BinFile("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\nhere=$(dirname \"$0\")\necho \"$1\" > \"$here/asked\"\n" + then + "\n");
        script.close();
        // A newly written file is not executable, and without this bit the script could not be
        // started as a program.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    QString Asked() {
        QFile asked(BinFile("asked"));
        return asked.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(asked.readAll()).trimmed() : QString();
    }

private:
    QByteArray path_;
};

// What the opener answers is the answer: it exits 0 when a program took the target, and 3 or 4
// (or dies) when none did, as it does on a desktop without a web browser.
TEST_F(ShellOpenTest, TheOpenersExitStatusTellsWhetherAProgramTookTheTarget) {
    Root().Write(QStringLiteral("guide.pdf"), "%PDF");
    const QString page = QStringLiteral("https://example.org/page?x=1");
    // A local file reaches the opener as an encoded file URL, not as the bare path given to Open.
    const QString document = QUrl::fromLocalFile(Root().File(QStringLiteral("guide.pdf"))).toString(QUrl::FullyEncoded);
    struct Case {
        const char* then;
        bool opened;
    };
    // In the last case the script kills itself, so it ends by a signal without an exit status. Web
    // page and document alternate, so a note left over from the previous call would not match.
    for (const Case& c : {Case{"exit 0", true}, Case{"exit 3", false}, Case{"exit 4", false}, Case{"kill -9 $$", false}}) {
        SCOPED_TRACE(c.then);
        Opener(c.then);
        EXPECT_EQ(shell::Open(page), c.opened);
        EXPECT_EQ(Asked(), page);
        EXPECT_EQ(shell::Open(Root().File(QStringLiteral("guide.pdf"))), c.opened);
        EXPECT_EQ(Asked(), document);
    }
}

// Where the opener keeps the program it started in its foreground, its running on past the wait
// is the program shown: opened, and the opener lives on until it ends by itself.
TEST_F(ShellOpenTest, AnOpenerStillRunningHasHandedOver) {
    // Waits for the release file at most 1200 times 0.05 s, about a minute, so the script ends
    // even if the test fails first. A script killed early would not leave the "ended" file.
    Opener("i=0; while [ ! -e \"$here/release\" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; touch \"$here/ended\"");
    ASSERT_TRUE(shell::Open(QStringLiteral("https://example.org/"), 500));
    EXPECT_FALSE(QFile::exists(BinFile("ended"))) << "not ended by the wait";
    Root().Write(QStringLiteral("bin/release"), "");
    EXPECT_TRUE(WaitFor([this] { return QFile::exists(BinFile("ended")); }, 60000));
}

TEST_F(ShellTest, ClipboardKeepsText) {
    shell::SetClipboardText(QStringLiteral("IMPORTANT: report"));
    EXPECT_EQ(shell::ClipboardText(), QStringLiteral("IMPORTANT: report"));
    shell::ClearClipboard();
    EXPECT_EQ(shell::ClipboardText(), QString());
}

TEST_F(ShellTest, ColourChooserKeepsSixteenCustomColours) {
    dialogs::CustomColors custom{};
    custom.fill(kWhite);
    custom[0] = RGB(1, 2, 3);
    // The answer is set up before ChooseColor is called, as that call returns only with the
    // result. Slot 0 checks that the custom colours go into the dialog, slot 15 that changes come
    // back out.
    dialogs::AnswerNextColorChooser([](QColorDialog& d) {
        EXPECT_EQ(QColorDialog::customColor(0), QColor(1, 2, 3));
        QColorDialog::setCustomColor(15, QColor(9, 8, 7));
        d.setCurrentColor(QColor(200, 100, 50));
        d.accept();
    });
    EXPECT_EQ(dialogs::ChooseColor(RGB(0, 0, 255), custom), RGB(200, 100, 50));
    EXPECT_EQ(custom[0], RGB(1, 2, 3));
    EXPECT_EQ(custom[15], RGB(9, 8, 7));

    // Cancelling gives no value at all, so it cannot be confused with a colour such as black.
    dialogs::AnswerNextColorChooser([](QColorDialog& d) { d.reject(); });
    EXPECT_EQ(dialogs::ChooseColor(RGB(0, 0, 255), custom), std::nullopt);
}

TEST_F(ShellTest, TrayIconWithoutATrayStaysAwayAndPassesItsClicksOn) {
    TrayIcon tray;
    if (!TrayIcon::Available()) {
        EXPECT_FALSE(tray.Show(QIcon(), QStringLiteral("Rovavuzi")));
        EXPECT_FALSE(tray.Visible());
    }
    std::vector<QString> seen;
    tray.OnClick = [&] { seen.push_back(QStringLiteral("click")); };
    tray.OnDoubleClick = [&] { seen.push_back(QStringLiteral("double")); };
    tray.OnRightClick = [&] { seen.push_back(QStringLiteral("right")); };
    // The native signals are emitted by hand, so the mapping to the three callbacks is checked
    // even where no tray exists.
    Q_EMIT tray.Native().activated(QSystemTrayIcon::Trigger);
    Q_EMIT tray.Native().activated(QSystemTrayIcon::DoubleClick);
    Q_EMIT tray.Native().activated(QSystemTrayIcon::Context);
    EXPECT_EQ(seen, (std::vector<QString>{"click", "double", "right"}));

    // The tray menu is a menu of a form, hidden from its menu bar.
    Form& main = FormInstance<Form>();
    Menu popup(main, QStringLiteral("&SysTray "));
    Menu restore(popup, QStringLiteral("&Restore"));
    popup.SetVisible(false);
    tray.SetMenu(&popup);
    EXPECT_EQ(tray.Native().contextMenu(), &popup.Items());
    // Detached while both are alive: popup is declared after tray and so is destroyed before it.
    tray.SetMenu(nullptr);
    main.Unload();
    DoEvents();
}

}  // namespace
}  // namespace rvz
