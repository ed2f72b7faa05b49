#include "core/error_report.h"

#include "core/diagnostics.h"
#include "core/build_date.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/shutdown.h"
#include "core/state.h"
#include "core/system.h"
#include "core/system_box.h"
#include "core/message_box.h"
#include "platform/fonts.h"
#include "platform/shell.h"

#include <QMargins>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace rvz {

namespace {

// True while the first report writes its diagnostic file: a failure there is the report's own
// and must not count as a second error.
bool& WritingReportFile() {
    static bool writing = false;
    return writing;
}

bool& Quiet() {
    static bool quiet = false;
    return quiet;
}

// The program as the system knows it, by its file name (which has no ".exe" here).
QString Program() { return QString::fromLatin1(kProgramName); }

QString SupportAddress() { return QString::fromLatin1(kSupportAddress); }

// How long the desktop may take to hand the mail to its mail program.
constexpr int kMailStartMs = 30000;
// The launch's answer when no mail program took the mail.
constexpr int kNoMailProgram = -1;

MailLauncher& Launcher() {
    static MailLauncher launcher;
    return launcher;
}

int LaunchMail(const QStringList& arguments) {
    if (Launcher()) return Launcher()(arguments);
    // The desktop's own way to compose a mail; the user sees and sends it in the mail program.
    const shell::RunResult run = shell::Run(QStringLiteral("xdg-email"), arguments, kMailStartMs);
    if (!run.started) return kNoMailProgram;
    if (!run.finished) return 1;
    // xdg-email ends once the mail program has the mail, and cannot tell a mail sent from one
    // cancelled: an exit other than 0 means it found no mail program to start or could not start
    // it (no method available, the program failed, a file it could not read).
    return run.exitCode == 0 ? 0 : kNoMailProgram;
}

// The mail as the player pastes it into a mail of their own: the same lines as the error report's.
QString MailForClipboard(const QString& recipient, const QString& subject, const QString& text,
                         const QString& attachment) {
    QString mail = QStringLiteral("To: ") + recipient + CrLf + QStringLiteral("Subject: ") + subject;
    if (!text.isEmpty()) mail += CrLf + CrLf + text;
    if (!attachment.isEmpty()) mail += CrLf + CrLf + QStringLiteral("ATTACHMENT: ") + attachment;
    return mail;
}

// A notice of the mail route: in the error report's own window the plain box, never ShowMessage.
void MailNotice(const QString& text, const QString& title, bool critical) {
    if (Core().EmailContext == 1)
        SystemBox(text, critical ? SystemBoxKind::Critical : SystemBoxKind::Plain, title);
    else
        ShowMessage(text, 2, QStringLiteral("OK"), {}, {}, {}, 1, title);
}

QString AttachmentPath() { return Core().ScoreboardFolder + QStringLiteral("/fdgdiag.txt"); }

}  // namespace

void SetErrorReportQuiet(bool quiet) { Quiet() = quiet; }

void SetMailLauncher(MailLauncher launcher) { Launcher() = std::move(launcher); }

bool SendMapiMail(const QString& recipient, const QString& subject, const QString& text,
                  const QString& attachment) {
    CoreState& s = Core();
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject};
    if (!text.isEmpty()) arguments << QStringLiteral("--body") << text;
    if (!attachment.isEmpty()) arguments << QStringLiteral("--attach") << attachment;
    arguments << recipient;
    const int result = LaunchMail(arguments);
    if (result < 0) {
        // No mail program to hand the mail to. The error report put its mail on the clipboard
        // before its window opened; any other mail goes there now, so that the player's own way
        // of mailing takes it by a paste.
        if (s.EmailContext == 1) {
            MailNotice(QStringLiteral("Attempt to create the email automatically was not successful.") + CrLf + CrLf +
                           QStringLiteral("Please create a new email by your normal method, and use") + CrLf +
                           QStringLiteral("Edit/Paste to include the necessary text."),
                       QStringLiteral("Email Creation Failure"), true);
        } else {
            shell::SetClipboardText(MailForClipboard(recipient, subject, text, attachment));
            MailNotice(QStringLiteral("Attempt to create the email automatically was not successful.") + CrLf + CrLf +
                           QStringLiteral("The message has been placed on the clipboard.") + CrLf +
                           QStringLiteral("Please create a new email by your normal method, and use") + CrLf +
                           QStringLiteral("Edit/Paste to include the necessary text."),
                       QStringLiteral("Email Creation Failure"), true);
        }
        s.MailAttemptFailed = true;
        return false;
    }
    if (result != 0) {
        MailNotice(QStringLiteral("Creation of the email was abandoned.") + CrLf + CrLf +
                       QStringLiteral("Please create the email by your normal method."),
                   QStringLiteral("Email Abandoned"), false);
        s.MailAttemptFailed = true;
        return false;
    }
    if (FormLoaded<Emailer>()) FormInstance<Emailer>().Hide();
    MailNotice(QStringLiteral("Your message is in your email outbox."), QStringLiteral("Email Created"), false);
    return true;
}

Emailer::Emailer() {
    SetBorderStyle(BorderStyle::FixedDialog);
    SetCaption(QStringLiteral("Program Error Notification - Email Farrowdale Games"));
    const QFont font = fonts::Make(QStringLiteral("MS Sans Serif"), 0);
    Frame1.SetFont(font);
    Frame2.SetFont(font);
    // The mail programs of a Linux desktop that take a mail from xdg-email.
    const char* clients[] = {"Thunderbird (Mozilla)", "Evolution (GNOME)", "KMail (KDE)",
                             "Claws Mail",            "Geary",             "Sylpheed"};
    Frame1.Move(8, 8, 480, 250);
    Label4.Move(12, 22, 300, 16);
    Label1.ForEach([&](Label& l) {
        l.SetCaption(QString::fromLatin1(clients[l.Index()]));
        l.Move(24 + 228 * (l.Index() % 2), 40 + 18 * (l.Index() / 2), 220, 16);
    });
    for (Label* l : {&Label2, &Label3}) {
        l->SetWordWrap(true);
        l->SetUseMnemonic(false);
    }
    Label2.Move(12, 100, 456, 100);
    Command1.Move(180, 210, 120, 28);
    Frame2.Move(8, 266, 480, 170);
    Label3.Move(12, 22, 456, 100);
    Command2.Move(180, 130, 120, 28);
    Move(0, 0, 500 * Core().TwipsPerPixelX, 480 * Core().TwipsPerPixelY);
    Command1.OnClick = [this] { CreateEmail(); };
    Command2.OnClick = [this] { Unload(); };
}

void Emailer::Form_Activate() {
    const CoreState& s = Core();
    QString two = QStringLiteral("If your desktop has a mail program, such as those shown above, ") +
                  QStringLiteral("you may click on the \"Create eMail\" button, below.") + CrLf + CrLf;
    QString three =
        QStringLiteral("If you do not normally send emails by using a mail program on this computer (e.g., if you "
                       "manage your emails online using your internet browser), you will need to initiate your normal "
                       "email method and create a new email to ") +
        QLatin1Char('"') + SupportAddress() + QStringLiteral("\".");
    switch (s.EmailContext) {
    case 1:
        SetCaption(QStringLiteral("Program Error Notification - Email Farrowdale Games"));
        two += QStringLiteral("The complete email (with attachment) ") +
               QStringLiteral("will then be created automatically for you in your mail program, ready to send.");
        three += CrLf + CrLf +
                 QStringLiteral("The information that you need to send has been placed on the clipboard for you to paste "
                                "(Ctrl-V) into the text.") +
                 CrLf + CrLf +
                 QStringLiteral("For your convenience, this information includes the name and location of the "
                                "diagnostic file which you are requested to attach to your email.");
        break;
    case 2:
        SetCaption(QStringLiteral("Email Diagnostic File To Farrowdale Games"));
        two += QStringLiteral("The email (with attachment) ") +
               QStringLiteral("will then be prepared automatically for you to complete and send.");
        three += CrLf + CrLf + QStringLiteral("Remember to attach the following file to your email:") + CrLf +
                 QLatin1Char('"') + s.DiagFilePath + QLatin1Char('"');
        break;
    case 3:
        SetCaption(QStringLiteral("Create Email To Farrowdale Games"));
        break;
    default:
        break;
    }
    Label2.SetCaption(two);
    Label3.SetCaption(three);
    FitTexts();
}

void Emailer::FitTexts() {
    // The design's places are the least: the room under a text, a button and a frame as it has.
    static constexpr int kLeastText = 100;
    static constexpr int kTextToButton = 10;
    static constexpr int kButtonToFoot = 12;
    constexpr int kBetweenFrames = 8;
    const auto fit = [](Frame& frame, Label& text, CommandButton& button) {
        text.SetHeight(std::max(kLeastText, text.CaptionHeight()));
        button.SetTop(text.Top() + text.Height() + kTextToButton);
        frame.SetHeight(button.Top() + button.Height() + kButtonToFoot);
    };
    fit(Frame1, Label2, Command1);
    Frame2.SetTop(Frame1.Top() + Frame1.Height() + kBetweenFrames);
    fit(Frame2, Label3, Command2);
    // The window grows or shrinks about its middle, so that it stays where it was placed.
    const QMargins frame = NonClient();
    const int inside = Frame2.Top() + Frame2.Height() + kBetweenFrames;
    const int height = (inside + frame.top() + frame.bottom()) * Core().TwipsPerPixelY;
    Move(Left(), Top() - (height - Height()) / 2, Width(), height);
}

void Emailer::CreateEmail() {
    CoreState& s = Core();
    s.MailAttemptFailed = false;
    switch (s.EmailContext) {
    case 1:
        SendMapiMail(SupportAddress(), Program() + QStringLiteral(" - Runtime Error"), mailText, attachment);
        break;
    case 2:
        SendMapiMail(SupportAddress(), QStringLiteral("Diagnostic File Attached"),
                     QStringLiteral("<PLEASE ENTER PROBLEM DESCRIPTION HERE>"), s.DiagFilePath);
        break;
    default:
        SendMapiMail(SupportAddress(), QStringLiteral("<PLEASE ENTER A SUBJECT HERE>"), {}, {});
        break;
    }
    if (!s.MailAttemptFailed && FormLoaded<Emailer>()) FormInstance<Emailer>().Unload();
}

void ShowEmailer(int context, const QString& mailText, const QString& attachment) {
    Core().EmailContext = context;
    Emailer& window = FormInstance<Emailer>();
    window.mailText = mailText;
    window.attachment = attachment;
    window.CentreOver(Neighbours().mainWindow->MainForm());
    window.Show(true);
    if (FormLoaded<Emailer>()) FormInstance<Emailer>().Unload();
}

std::vector<ReportedError>& ReportedErrors() {
    static std::vector<ReportedError> errors;
    return errors;
}

QString BuildErrorReport(int number, const QString& description, const QString& location, int line) {
    const QStringList lines{
        QStringLiteral("Windows Version: ") + WindowsVersion(),
        QStringLiteral("User Files: ") + Core().ScoreboardFolder,
        QStringLiteral("App Data: ") + Core().WorkFolder,
        QStringLiteral("Program: ") + Program(),
        QStringLiteral("Version: ") + QLatin1String(kVersionText) + QStringLiteral(" (") + QLatin1String(BuildText()) +
            QStringLiteral(")"),
        QStringLiteral("Location: ") + RedactSecrets(location),
        QStringLiteral("Line: ") + CStr(line),
        QStringLiteral("Error: \"") + RedactSecrets(description) + QStringLiteral("\" (") + CStr(number) +
            QStringLiteral(")"),
    };
    return lines.join(CrLf);
}

void ReportError(int number, const QString& description, const QString& location, int line) {
    ReportedErrors().push_back({number, description, location, line});
    PassOverFailure([&] {
        std::fprintf(stderr, "Error %d: %s in %s (line %d)\n", number, qPrintable(RedactSecrets(description)),
                     qPrintable(RedactSecrets(location)), line);
    });
    CoreState& s = Core();
    // A forced end waits for nobody: stderr has the failure and the end goes on.
    if (Quiet() || WritingReportFile() || s.ForcedEnd) return;
    PassOverFailure([] { Neighbours().mainWindow->UnloadIntro(); });
    if (s.ErrorReportState >= 1) {
        // An error while the second error's shut-down runs is left to that shut-down, which ends
        // the process when it is done.
        if (s.ErrorReportState > 1) return;
        PassOverFailure([] {
            SystemBox(QStringLiteral("Multiple errors encountered.") + CrLf + CrLf + QStringLiteral("Cannot continue."),
                      SystemBoxKind::Critical, QStringLiteral("Cannot Continue"));
        });
        s.ErrorReportState = 2;
        s.PlayerName.clear();
        PassOverFailure([] { EndProgram(); });
        EndProcess(1);
        return;
    }
    if (number == err::NoImageResources) {
        PassOverFailure([] {
            SystemBox(QStringLiteral("Your computer appears to be low on graphics resources.") + CrLf + CrLf +
                          QStringLiteral("As a result, you may encounter game display errors.") + CrLf + CrLf +
                          QStringLiteral("The solution is to close down some other programs or restart Windows."),
                      SystemBoxKind::Critical, QStringLiteral("Cannot Display Images Reliably"));
        });
        return;
    }
    s.ErrorReportState = 1;
    QString report;
    PassOverFailure([&] { report = BuildErrorReport(number, description, location, line); });
    const QString header =
        QStringLiteral("IMPORTANT: PLEASE INFORM FARROWDALE GAMES OF THE FOLLOWING:") + CrLf + CrLf + report;
    PassOverFailure([&] {
        shell::SetClipboardText(QStringLiteral("To: ") + SupportAddress() + CrLf +
                                QStringLiteral("Subject: Unexpected Program Error - ") + Program() + CrLf + CrLf +
                                report + CrLf + CrLf + QStringLiteral("ATTACHMENT: ") + AttachmentPath());
    });
    QString closing = CrLf + CrLf + QStringLiteral("When you press \"OK\", details of how to notify Farrowdale Games of this") +
                      CrLf;
    if (s.StartupComplete)
        closing += QStringLiteral("error will be displayed, after which ") + Program() +
                   QStringLiteral(" will attempt to continue.");
    else
        closing += QStringLiteral("error will be displayed.  Unfortunately ") + Program() +
                   QStringLiteral(" is unable to continue.");
    PassOverFailure([&] {
        s.DiagFilePath = AttachmentPath();
        WritingReportFile() = true;
        ClickmenuDiag(true);
    });
    WritingReportFile() = false;
    PassOverFailure([] { Neighbours().mainWindow->UnloadIntro(); });
    PassOverFailure([&] { SystemBox(header + closing, SystemBoxKind::Critical, QStringLiteral("Unexpected Program Error")); });
    PassOverFailure([&] { ShowEmailer(1, report, AttachmentPath()); });
    if (!s.StartupComplete) EndProcess(1);
}

}  // namespace rvz
