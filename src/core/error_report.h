// The error routine's report and the e-mail window. ReportError itself is declared in
// core/error.h, beside the convention every reporting procedure follows.
//
// A first error (other than 480, which only warns) builds an eight-line report, puts it inside a
// ready-made mail text on the clipboard, writes the diagnostic file fdgdiag.txt, shows the report
// and opens the e-mail window; before start-up has completed the program then ends. Any later
// error shows "Multiple errors encountered." and ends the program through EndProgram.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace rvz {

// Every error reported in this run, in order (tests read and clear it).
struct ReportedError {
    int number = 0;
    QString description;
    QString location;
    int line = 0;
};
std::vector<ReportedError>& ReportedErrors();

// Quiet: ReportError only keeps the error in ReportedErrors() and writes a line to stderr; no box,
// no file, no mail window and no end of the program. The test programs of the subsystems above
// the core run quiet (tests/support/core_harness.cpp); the program never does.
void SetErrorReportQuiet(bool quiet);

// The maker's support address: the recipient of every mail.
inline constexpr const char* kSupportAddress = "support@farrowdale-games.example";

// The report of the first error: eight labelled lines joined by CR LF.
QString BuildErrorReport(int number, const QString& description, const QString& location, int line);

// The e-mail window, shown modally. context 1 error report (mailText the report, attachment
// fdgdiag.txt), 2 the diagnostic file (attachment Core().DiagFilePath), 3 a free message to the
// maker. Returns when the window has closed.
void ShowEmailer(int context, const QString& mailText = {}, const QString& attachment = {});

// The e-mail window.
class Emailer final : public Form {
public:
    Emailer();

    Frame Frame1{*this, QStringLiteral("For Your Desktop's Mail Program")};
    Label Label4{Frame1, QStringLiteral("Opened through xdg-email, such as:")};
    ControlArray<Label> Label1{0, 5, Frame1};
    Label Label2{Frame1};
    CommandButton Command1{Frame1, QStringLiteral("Create eMail")};
    Frame Frame2{*this, QStringLiteral("For Other Email Methods")};
    Label Label3{Frame2};
    CommandButton Command2{Frame2, QStringLiteral("OK / Cancel")};

    QString mailText;
    QString attachment;

protected:
    void Form_Activate() override;

private:
    void CreateEmail();
    // Each text as tall as its lines need (a long path wraps), the button under it, each frame
    // round its own and the window round both.
    void FitTexts();
};

// How a mail reaches the desktop's mail program: the arguments of xdg-email (options, then the
// recipient), answering the program's exit code (0 when the mail program took the mail; below 0
// when no mail program could be started: xdg-email missing, or failing to find or start one).
// Tests put a recorder in its place.
using MailLauncher = std::function<int(const QStringList& arguments)>;
void SetMailLauncher(MailLauncher launcher);

// Hands one mail to the desktop's mail program, the user seeing and sending it there; false when
// no mail program took it (the window then stays open for the clipboard route).
bool SendMapiMail(const QString& recipient, const QString& subject, const QString& text,
                  const QString& attachment);

}  // namespace rvz
