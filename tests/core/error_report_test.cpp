/*
 * Runs the error routine with its windows open, through the seams that the fixture installs.
 * ReportError builds the report, puts a mail with it on the clipboard, writes the diagnostic file
 * and shows a message box and the mail window. ErrorReportState in Core decides what follows: the
 * first error after start-up lets the program go on, a second ends it. The fixture's answerer
 * closes each window and lists it, and the process ender and mail launcher note their calls. The
 * rest of the tests cover the mail window's texts and layout and the diagnostic file made from the
 * menu.
 */
#include "core/build_date.h"
#include "core/diagnostics.h"
#include "core/dialog.h"
#include "core/error.h"
#include "core/error_report.h"
#include "core/process.h"
#include "core/system_box.h"
#include "core_fixture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace rvz {
namespace {

// The error routine for real: every window it opens is recorded and closed as a user would, and
// the end of the process is recorded instead of carried out.
class ErrorReportTest : public testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The base fixture leaves reports quiet, and TearDown turns that on again, so that other
        // tests do not open windows.
        SetErrorReportQuiet(false);
        // In the program nothing runs after this call. Here ReportError returns, which lets a test
        // look at the state it ended with.
        SetProcessEnder([this](int code) { ended.push_back(code); });
        SetMailLauncher([this](const QStringList& arguments) {
            mails.push_back(arguments);
            return mailResult;
        });
        // Each window is noted before its button is pressed, so a window opened by that press
        // comes later in the list. The order of entries is therefore the order in which the
        // windows came up.
        SetModalAnswerer([this](Form& form) {
            if (auto* box = dynamic_cast<SystemBoxForm*>(&form)) {
                windows << box->Caption() + QStringLiteral(": ") + box->lblText.Caption();
                box->cmdFirst.Click();
            } else if (auto* mail = dynamic_cast<Emailer*>(&form)) {
                windows << mail->Caption();
                if (inspectMail) inspectMail(*mail);
                if (pressCreate) mail->Command1.Click();
                // A mail that was created may already have closed the window, so Command2 is
                // pressed only if it is still loaded.
                if (FormLoaded<Emailer>()) mail->Command2.Click();
            } else if (auto* dialog = dynamic_cast<Dialog*>(&form)) {
                windows << dialog->Caption() + QStringLiteral(": ") + dialog->Label1[0].Caption();
                boxTexts << dialog->Label1[0].Caption() + dialog->Label1[1].Caption();
                dialog->Command1[0].Click();
            } else {
                // Any other window is closed too, since a modal window left open would keep the
                // test waiting.
                form.Unload();
            }
        });
        // A known text, so that a test can tell an untouched clipboard from one that was written
        // to.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    // The three callbacks capture this fixture, so they are removed before it goes, and before the
    // base fixture resets the core they work with.
    void TearDown() override {
        ClearModalAnswers();
        SetMailLauncher(nullptr);
        SetProcessEnder(nullptr);
        SetErrorReportQuiet(true);
        CoreTest::TearDown();
    }
    // The diagnostic file's text, or an empty string if it cannot be opened; where the file's
    // existence matters, DiagExists tells.
    static QString Diag() {
        QFile file(Core().ScoreboardFolder + QStringLiteral("/fdgdiag.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The shut-downs run: each closes the speaker mixer once.
    int EndProgramRuns() const { return static_cast<int>(sound.calls.count(QStringLiteral("CloseMuteCheck"))); }
    static bool DiagExists() { return QFile::exists(Core().ScoreboardFolder + QStringLiteral("/fdgdiag.txt")); }

    // One entry for each window in the order of opening: the caption, and for message boxes and
    // dialogs a colon and the text as well.
    QStringList windows;
    // The whole text of each message box, both its parts.
    QStringList boxTexts;
    // The exit codes the program asked for; more than one entry would mean that it tried to end
    // twice.
    std::vector<int> ended;
    std::vector<QStringList> mails;
    // What the mail launcher answers: 0 stands for a created mail, and the tests use -2 for a
    // failure.
    int mailResult = 0;
    bool pressCreate = false;
    // Called while the mail window is open and before any of its buttons is pressed, so positions
    // and captions can still be read.
    std::function<void(Emailer&)> inspectMail;
};

// The text needs nothing but the core state, so this test does without the fixture and resets that
// state itself, before and after.
TEST(ErrorReportText, EightLabelledLines) {
    ResetCore();
    Core().ScoreboardFolder = QStringLiteral("/home/fred/Documents/Farrowdale Games/Zodazoda & Ruvuduz");
    Core().WorkFolder = QStringLiteral("/home/fred/.local/share/Farrowdale Games");
    EXPECT_EQ(BuildErrorReport(-2147221504, QStringLiteral("Automation error"), QStringLiteral("Gamectrl:EndTrick (5)"), 12),
              QStringLiteral("Windows Version: Linux\r\n"
                             "User Files: /home/fred/Documents/Farrowdale Games/Zodazoda & Ruvuduz\r\n"
                             "App Data: /home/fred/.local/share/Farrowdale Games\r\n"
                             "Program: Rovavuzi\r\n"
                             "Version: 2019 (") +
                  QString::fromLatin1(BuildText()) +
                  QStringLiteral(")\r\n"
                             "Location: Gamectrl:EndTrick (5)\r\n"
                             "Line: 12\r\n"
                             "Error: \"Automation error\" (-2147221504)"));
    ResetCore();
}

TEST_F(ErrorReportTest, TheFirstErrorAfterStartUpIsReportedAndTheProgramGoesOn) {
    // This flag is what lets the program go on after the report; the next test leaves it unset.
    Core().StartupComplete = true;
    Core().FullyStarted = true;
    ReportError(9, QStringLiteral("Subscript out of range"), QStringLiteral("Scoring:Tally (2)"), 3);
    const QString report = BuildErrorReport(9, QStringLiteral("Subscript out of range"),
                                            QStringLiteral("Scoring:Tally (2)"), 3);
    // The clipboard holds a whole mail, with address, subject, report and the attachment's path,
    // so the player can paste it into any mail program.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("To: ") + QLatin1String(kSupportAddress) +
                  QStringLiteral("\r\nSubject: Unexpected Program Error - Rovavuzi\r\n\r\n") + report +
                  QStringLiteral("\r\n\r\nATTACHMENT: ") + Core().ScoreboardFolder + QStringLiteral("/fdgdiag.txt"));
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows[0].startsWith(QStringLiteral("Unexpected Program Error: IMPORTANT: PLEASE INFORM FARROWDALE "
                                                     "GAMES OF THE FOLLOWING:\r\n\r\n") + report));
    EXPECT_TRUE(windows[0].endsWith(QStringLiteral("error will be displayed, after which Rovavuzi will attempt to "
                                                   "continue.")));
    EXPECT_EQ(windows[1], QStringLiteral("Program Error Notification - Email Farrowdale Games"));
    EXPECT_TRUE(DiagExists());
    EXPECT_TRUE(ended.empty());
    // From 0 to 1: one report has been shown, and the next error will end the program.
    EXPECT_EQ(Core().ErrorReportState, 1);
    EXPECT_EQ(Core().EmailContext, 1);
}

// The base fixture has reset the core, so StartupComplete is false. The report is shown as usual,
// but then the process ends with code 1 and without EndProgram, as there is no finished start to
// shut down. The diagnostic file notes the failure during start-up.
TEST_F(ErrorReportTest, TheFirstErrorDuringStartUpEndsTheProgram) {
    ReportError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("Rovavuzi:Form_Load"), 0);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows[0].endsWith(QStringLiteral("error will be displayed.  Unfortunately Rovavuzi is unable to "
                                                   "continue.")));
    EXPECT_EQ(ended, std::vector<int>{1});
    EXPECT_EQ(EndProgramRuns(), 0) << "no shut-down sequence";
    EXPECT_TRUE(Diag().contains(QStringLiteral("Failed during startup")));
}

// Error 480 on its own is a warning: two in a row give two boxes but touch neither the clipboard,
// the diagnostic file nor ErrorReportState. Once another error has moved the state to 1, a 480
// counts as a second error like any other and ends the program.
TEST_F(ErrorReportTest, Error480OnlyWarnsUntilAReportHasBeenShown) {
    Core().StartupComplete = true;
    ReportError(480, QStringLiteral("Can't create AutoRedraw image"), QStringLiteral("Cards:LoadCards"), 0);
    ReportError(480, QStringLiteral("Can't create AutoRedraw image"), QStringLiteral("Cards:LoadCards"), 0);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(windows[0].startsWith(QStringLiteral("Cannot Display Images Reliably: Your computer appears to be low "
                                                     "on graphics resources.")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_FALSE(DiagExists());
    EXPECT_EQ(Core().ErrorReportState, 0);

    ReportError(11, QStringLiteral("Division by zero"), QStringLiteral("Scoring:Ratio"), 0);
    EXPECT_EQ(Core().ErrorReportState, 1);
    EXPECT_TRUE(DiagExists());
    windows.clear();
    ReportError(480, QStringLiteral("Can't create AutoRedraw image"), QStringLiteral("Cards:LoadCards"), 0);
    ASSERT_FALSE(windows.isEmpty());
    EXPECT_EQ(windows[0], QStringLiteral("Cannot Continue: Multiple errors encountered.\r\n\r\nCannot continue."));
}

TEST_F(ErrorReportTest, ASecondErrorEndsTheProgramOnceWithoutThePlayer) {
    Core().StartupComplete = true;
    Core().PlayerName = QStringLiteral("Fred");
    ReportError(9, QStringLiteral("Subscript out of range"), QStringLiteral("A:B"), 0);
    // Drops the first report's windows, so that the list below holds what the second error showed.
    windows.clear();
    ReportError(6, QStringLiteral("Overflow"), QStringLiteral("C:D"), 0);
    EXPECT_EQ(windows, QStringList{QStringLiteral("Cannot Continue: Multiple errors encountered.\r\n\r\nCannot continue.")});
    // The shut-down found no player: nothing was written for Fred.
    EXPECT_EQ(Core().PlayerName, FinishingSentinel);
    EXPECT_TRUE(prefs.Stored(QStringLiteral("Fred"), QStringLiteral("LastMainLeft")).isEmpty());
    EXPECT_FALSE(prefs.calls.contains(QStringLiteral("BackupPrefs")));
    EXPECT_EQ(Core().ErrorReportState, 2);
    EXPECT_EQ(EndProgramRuns(), 1);
    EXPECT_EQ(ended, std::vector<int>{1});
    // An error while that shut-down runs leaves it to finish: no second EndProgram, no box.
    ReportError(7, QStringLiteral("Out of memory"), QStringLiteral("E:F"), 0);
    EXPECT_EQ(EndProgramRuns(), 1);
    EXPECT_EQ(windows.size(), 1);
    // The third error is still recorded, although it shows nothing and starts nothing.
    EXPECT_EQ(ReportedErrors().size(), 3u);
}

TEST_F(ErrorReportTest, AnUnwritableDiagnosticFileIsNotASecondError) {
    Core().StartupComplete = true;
    // The folder does not exist, so writing the diagnostic file fails while the first error is
    // being reported.
    Core().ScoreboardFolder = Root().File(QStringLiteral("no/such/folder"));
    ReportError(9, QStringLiteral("Subscript out of range"), QStringLiteral("A:B"), 0);
    EXPECT_EQ(Core().ErrorReportState, 1);
    EXPECT_EQ(EndProgramRuns(), 0);
    EXPECT_TRUE(ended.empty());
    ASSERT_EQ(ReportedErrors().size(), 2u);
    // The failed write goes through the error routine itself and is recorded there, but
    // ErrorReportState stays at 1. Counted as a second error, it would end a program that was
    // meant to go on.
    EXPECT_EQ(ReportedErrors()[1].location, QStringLiteral("Menus:ClickmenuDiag (True)"));
    EXPECT_EQ(windows.size(), 2) << "the report and the mail window were still shown";
}

TEST_F(ErrorReportTest, ThePasswordOfThePrivateServerNeverAppears) {
    Core().StartupComplete = true;
    // The setting has the form address:user:password. The password is to be masked wherever the
    // report repeats it, while the address and user name stay readable.
    prefs.privateServer = QStringLiteral("ftp.example.org/hosts:fred:s3cret!");
    QFile exported(Core().ScoreboardFolder + QStringLiteral("/pindiag.tmp"));
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
    // The exported settings name another server, with a password that is not the current one, so
    // replacing the known password would not be enough: the entry itself has to be recognised.
    exported.write("\"PrivateServer\"=\"ftp.other.org/x:anne:hunter2\"\r\n\"OnlineName\"=\"Fred\"\r\n");
    exported.close();
    ReportError(5, QStringLiteral("Cannot open ftp.example.org/hosts:fred:s3cret!"),
                QStringLiteral("Forum:FTPOpen (ftp.example.org/hosts:fred:s3cret!)"), 0);
    // The places a player might pass on are searched together: the windows, the clipboard and the
    // diagnostic file.
    const QString all = windows.join(QLatin1Char('\n')) + QGuiApplication::clipboard()->text() + Diag();
    EXPECT_FALSE(all.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(all.contains(QStringLiteral("hunter2")));
    EXPECT_TRUE(Diag().contains(QStringLiteral("\"PrivateServer\"=\"ftp.other.org/x:anne:********\"")));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("Forum:FTPOpen (ftp.example.org/hosts:fred:********)")));
    // The export still holds its password unmasked, so it must be deleted once its text has been
    // taken over.
    EXPECT_FALSE(QFile::exists(exported.fileName()));
}

TEST_F(ErrorReportTest, CreateEmailHandsTheReportToTheMailProgram) {
    Core().StartupComplete = true;
    pressCreate = true;
    ReportError(9, QStringLiteral("Subscript out of range"), QStringLiteral("A:B"), 0);
    ASSERT_EQ(mails.size(), 1u);
    const QString attachment = Core().ScoreboardFolder + QStringLiteral("/fdgdiag.txt");
    // The arguments are a list and not one command line, so the spaces and line breaks in the
    // report need no quoting. The address comes last, after the options.
    EXPECT_EQ(mails[0], (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                     QStringLiteral("Rovavuzi - Runtime Error"), QStringLiteral("--body"),
                                     BuildErrorReport(9, QStringLiteral("Subscript out of range"), QStringLiteral("A:B"), 0),
                                     QStringLiteral("--attach"), attachment, QLatin1String(kSupportAddress)}));
    EXPECT_TRUE(windows.contains(QStringLiteral("Email Created: Your message is in your email outbox.")));
    EXPECT_FALSE(Core().MailAttemptFailed);
}

TEST_F(ErrorReportTest, WithoutAMailProgramTheWindowStaysForTheClipboardRoute) {
    Core().StartupComplete = true;
    pressCreate = true;
    mailResult = -2;
    ReportError(9, QStringLiteral("Subscript out of range"), QStringLiteral("A:B"), 0);
    EXPECT_TRUE(Core().MailAttemptFailed);
    // The entries are the report, the mail window and then the failure box, which was opened by
    // pressing Create.
    ASSERT_GE(windows.size(), 3);
    EXPECT_TRUE(windows[2].startsWith(QStringLiteral("Email Creation Failure: Attempt to create the email automatically "
                                                     "was not successful.")));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("To: ")));
}

// The desktop without a mail program: xdg-email missing, or failing as it does when it finds no
// mail program ("no method available", exit 3) or cannot start the one it found (exit 4). Every
// "Create eMail" then leaves its mail on the clipboard, says so, and keeps the window open.
TEST_F(ErrorReportTest, WithoutAMailProgramEveryMailIsLeftOnTheClipboard) {
    // With no launcher set, the program starts xdg-email by name and finds it through PATH, which
    // the test controls below.
    SetMailLauncher(nullptr);  // the real xdg-email route
    const QString bin = Root().File(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // Points PATH at the test's own folder and puts the old value back when it goes out of scope,
    // also when an ASSERT leaves the test early.
    struct OnlyThisPath {
        QByteArray before = qgetenv("PATH");
        explicit OnlyThisPath(const QString& bin) { qputenv("PATH", QFile::encodeName(bin)); }
        ~OnlyThisPath() { qputenv("PATH", before); }
    } onlyBin{bin};
    const QString diag = Core().ScoreboardFolder + QStringLiteral("/fdgdiag.txt");
    const QString to = QStringLiteral("To: ") + QLatin1String(kSupportAddress) + QStringLiteral("\r\n");
    const struct {
        const char* name;
        const char* script;  // the fake xdg-email's body, or none
    } desktops[] = {
        {"no xdg-email", nullptr},
        {"no mail program found", "echo \"xdg-email: no method available for opening 'mailto:x'\" >&2; exit 3"},
        {"the mail program fails", "exit 4"},
    };
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.name);
        // The script of the previous desktop is removed, so that the first entry really finds no
        // xdg-email.
        QFile::remove(bin + QStringLiteral("/xdg-email"));
        if (d.script) {
            QFile fake(bin + QStringLiteral("/xdg-email"));
            ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
            // The shell is named by its full path and the scripts use nothing but echo and exit,
            // which the shell has built in, so they run although PATH holds no other programs.
            fake.write(QByteArray("#!/bin/sh\n") + d.script + "\n");
            fake.close();
            // Without the execute permission the script could not be started, and each case would
            // turn into a missing xdg-email.
            fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The two kinds of mail opened without an error: context 2 carries the diagnostic file as
        // its attachment, context 3 is an empty mail with a placeholder as its subject.
        const struct {
            int context;
            QString clipboard;
        } mails[] = {
            {2, to + QStringLiteral("Subject: Diagnostic File Attached\r\n\r\n<PLEASE ENTER PROBLEM DESCRIPTION HERE>"
                                    "\r\n\r\nATTACHMENT: ") + diag},
            {3, to + QStringLiteral("Subject: <PLEASE ENTER A SUBJECT HERE>")},
        };
        for (const auto& m : mails) {
            SCOPED_TRACE(m.context);
            windows.clear();
            // Set back for each mail, so that the text found afterwards was put there by this one.
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            Core().DiagFilePath = diag;
            pressCreate = true;
            ShowEmailer(m.context, {}, {});
            EXPECT_TRUE(Core().MailAttemptFailed);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), m.clipboard);
            ASSERT_EQ(windows.size(), 2);
            EXPECT_TRUE(windows[1].startsWith(QStringLiteral("Email Creation Failure: Attempt to create the email "
                                                             "automatically was not successful.")));
            ASSERT_FALSE(boxTexts.isEmpty());
            // boxTexts has both parts of the box, where windows has the first alone. It is not
            // cleared between mails, hence the last entry.
            EXPECT_TRUE(boxTexts.last().contains(QStringLiteral("The message has been placed on the clipboard.")))
                << boxTexts.last().toStdString();
        }
        // The error report's own mail was on the clipboard before its window opened, and stays.
        windows.clear();
        // Each desktop's error has to count as the first one. With the state left at 1, the second
        // desktop would get the box for multiple errors instead of the report.
        Core().ErrorReportState = 0;
        Core().StartupComplete = true;
        ReportError(9, QStringLiteral("Subscript out of range"), QStringLiteral("A:B"), 0);
        EXPECT_TRUE(Core().MailAttemptFailed);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(to + QStringLiteral("Subject: Unexpected Program Error")));
        ASSERT_GE(windows.size(), 3);
        EXPECT_TRUE(windows[2].startsWith(QStringLiteral("Email Creation Failure: ")));
    }
}

// The e-mail window offers this desktop's ways: its mail program through xdg-email, and the
// clipboard for any other; it names no mail program of another system and shows over the game.
TEST_F(ErrorReportTest, TheEmailWindowOffersTheDesktopsMailProgramOverTheMainWindow) {
    Form main;
    // Placed away from the screen's middle, so that a mail window centred on the screen would not
    // pass for one centred on the game.
    main.Move(20 * TwipsPerPixelX(), 10 * TwipsPerPixelY(), 760 * TwipsPerPixelX(), 580 * TwipsPerPixelY());
    main.Show();
    mainWindow.mainForm = &main;
    QString offered;
    QPoint centre;
    // The captions and the position are copied while the window is open, because it has been
    // closed by the time ReportError returns.
    inspectMail = [&](Emailer& mail) {
        offered = QStringList{mail.Frame1.Caption(), mail.Label4.Caption(), mail.Label2.Caption(), mail.Frame2.Caption(),
                              mail.Label3.Caption()}
                      .join(QLatin1Char('\n'));
        mail.Label1.ForEach([&](Label& l) { offered += QLatin1Char('\n') + l.Caption(); });
        centre = mail.frameGeometry().center();
    };
    Core().StartupComplete = true;
    ReportError(9, QStringLiteral("Subscript out of range"), QStringLiteral("A:B"), 0);
    // The form is local to this test, so the pointer to it is cleared before it goes out of scope.
    mainWindow.mainForm = nullptr;
    for (const char* said : {"xdg-email", "Thunderbird", "mail program", "clipboard"})
        EXPECT_TRUE(offered.contains(QLatin1String(said))) << said << " in " << offered.toStdString();
    for (const char* other : {"MAPI", "Outlook", "Eudora", "AOL", "Netscape"})
        EXPECT_FALSE(offered.contains(QLatin1String(other))) << other;
    // The two centres may differ by up to 8 pixels, both directions added together, which leaves
    // room for rounding.
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 8) << "centred over the main window";
}

TEST_F(ErrorReportTest, TheDiagnosticFileFromTheAdminMenu) {
    Core().DiagFilePath = Core().ScoreboardFolder + QStringLiteral("/pindiag.txt");
    Core().FullyStarted = true;
    Core().WaveDevicePresent = true;
    // This entry is what turns the \"MS TTS 5\" line to Yes; the other speech lines stay at No.
    sound.engineInstalled[3] = true;
    prefs.masterFontName = QStringLiteral("MS Shell Dlg");
    table.masterFontSize = 8.25;
    // The test supplies the settings export itself. Its text is expected at the end of the fixed
    // lines, and the file is to be gone afterwards.
    QFile exported(Core().ScoreboardFolder + QStringLiteral("/pindiag.tmp"));
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
    exported.write("Windows Registry Editor Version 5.00\r\n");
    exported.close();
    // This answers the question that comes first, in place of the fixture's answerer, so the
    // question is not listed and windows holds the mail window alone.
    AnswerNextModal([](Form& form) { static_cast<SystemBoxForm&>(form).cmdFirst.Click(); });  // "Yes"
    ClickmenuDiag(false);
    QFile file(Core().DiagFilePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines.mid(0, 1), QStringList{QStringLiteral("Windows Linux")});
    // The rest of this line depends on the screen the test runs on, so only its label is compared.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Resolution: ")));
    EXPECT_EQ(lines.mid(2, 9), (QStringList{QStringLiteral("Sound: Yes"), QStringLiteral("MIDI: No"),
                                            QStringLiteral("WinSpeech: No"), QStringLiteral("MS TTS 4: No"),
                                            QStringLiteral("MS TTS 5: Yes"), QStringLiteral("Master FontName: MS Shell Dlg"),
                                            QStringLiteral("Master FontSize: 8.25"), QStringLiteral("Font Exists: Yes"),
                                            QStringLiteral("Windows Registry Editor Version 5.00")}));
    // The saved game and the scoreboard are written out first, so the diagnostic data shows the
    // game as it stands now.
    EXPECT_EQ(autoModes.calls, (QStringList{QStringLiteral("WriteBackup(2)"), QStringLiteral("AddTurnFilesToDiag")}));
    EXPECT_EQ(gameFlow.calls, QStringList{QStringLiteral("SaveScoreboard(2)")});
    EXPECT_EQ(prefs.calls, QStringList{QStringLiteral("ExportReg(1)")});
    EXPECT_EQ(windows, QStringList{QStringLiteral("Email Diagnostic File To Farrowdale Games")});
    EXPECT_FALSE(exported.exists());
}

// The mail window shows every line of its texts, however a long path of the diagnostic file
// wraps: each text as tall as its lines, its button under it, each frame round its own and the
// window round both, its middle where it was placed.
TEST_F(ErrorReportTest, TheMailWindowShowsEveryLineOfItsTexts) {
    const QString deep = QStringLiteral("/home/someone/Documents/Farrowdale Games/Zodazoda & Ruvuduz/a folder with a long name");
    // The three folders go from a path that fits on a line to one that wraps several times, so a
    // fixed height would fail on the longer ones.
    for (const QString& folder : {QStringLiteral("/tmp"), deep, deep + QStringLiteral("/and/deeper/still/below/it")}) {
        SCOPED_TRACE(folder.toStdString());
        Core().DiagFilePath = folder + QStringLiteral("/pindiag.txt");
        // The checks sit in a callback; without this flag the test would pass if the mail window
        // never opened.
        bool looked = false;
        inspectMail = [&looked](Emailer& mail) {
            looked = true;
            EXPECT_TRUE(mail.Label3.Caption().endsWith(QStringLiteral("pindiag.txt\"")));
            const auto bottom = [](const ControlBase& c) { return c.Top() + c.Height(); };
            for (const auto& [frame, text, button] : {std::tuple<Frame*, Label*, CommandButton*>{&mail.Frame1, &mail.Label2, &mail.Command1},
                                                      {&mail.Frame2, &mail.Label3, &mail.Command2}}) {
                // Text and button are measured within their frame, so the button's bottom is
                // compared with the frame's height and not with its position in the window.
                EXPECT_LE(text->CaptionHeight(), text->Height()) << "every line of the text shows";
                EXPECT_LE(bottom(*text), button->Top()) << "the button under the text";
                EXPECT_LE(bottom(*button), frame->Height()) << "the button inside its frame";
            }
            EXPECT_LE(bottom(mail.Frame1), mail.Frame2.Top());
            EXPECT_LE(bottom(mail.Frame2), mail.ScaleHeight()) << "the frames inside the window";
            // The window must grow with its frames and still leave at least 4 pixels under the
            // second one.
            EXPECT_GE(mail.ScaleHeight() - bottom(mail.Frame2), 4) << "with a margin";
        };
        ShowEmailer(2, {}, Core().DiagFilePath);
        EXPECT_TRUE(looked);
    }
}

// A No stops before anything is gathered: there is no file, and no settings are exported. With
// menu commands blocked, the call rings the bell once and goes no further.
TEST_F(ErrorReportTest, TheDiagnosticFileAskedNoOrBlockedWritesNothing) {
    Core().DiagFilePath = Core().ScoreboardFolder + QStringLiteral("/pindiag.txt");
    AnswerNextModal([](Form& form) { static_cast<SystemBoxForm&>(form).cmdSecond.Click(); });  // "No"
    ClickmenuDiag(false);
    EXPECT_FALSE(QFile::exists(Core().DiagFilePath));
    EXPECT_TRUE(prefs.calls.isEmpty());
    Core().MenuCommandsBlocked = true;
    ClickmenuDiag(false);
    EXPECT_EQ(Core().BellsRung, 1);
    EXPECT_FALSE(QFile::exists(Core().DiagFilePath));
}

TEST_F(ErrorReportTest, WritingTheDiagnosticFileAgainReplacesIt) {
    Core().DiagFilePath = Core().ScoreboardFolder + QStringLiteral("/fdgdump.txt");
    QFile old(Core().DiagFilePath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // 5000 bytes, meant to be longer than the new text: if the file were overwritten without being
    // emptied first, a tail of x would remain.
    old.write(QByteArray(5000, 'x'));
    old.close();
    ClickmenuDiag(true);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray written = old.readAll();
    EXPECT_TRUE(written.startsWith("Windows Linux\r\n"));
    EXPECT_FALSE(written.contains("xxxx"));
    EXPECT_TRUE(windows.isEmpty()) << "silent: no question, no mail window";
    // Qt gives the rights of the owner, the current user, the group and others in separate digits.
    // The mask 0x7077 leaves out the current user's, which repeat the owner's here, and the rest
    // must be read and write for the owner and nothing for group or others.
    EXPECT_EQ(old.permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner) << "it holds the settings";
}

// The rule holds for both file names and for files made new, not just for one that is replaced.
TEST_F(ErrorReportTest, TheDumpAndDiagnosticFilesAreTheOwnersOnly) {
    for (const char* name : {"/fdgdump.txt", "/pindiag.txt"}) {
        Core().DiagFilePath = Core().ScoreboardFolder + QLatin1String(name);
        ClickmenuDiag(true);
        EXPECT_EQ(QFile::permissions(Core().DiagFilePath) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner) << name;
    }
}

}  // namespace
}  // namespace rvz
