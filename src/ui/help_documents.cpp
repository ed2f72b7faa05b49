#include "ui/help_documents.h"

#include "core/error.h"
#include "core/error_report.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/programs.h"
#include "core/state.h"
#include "core/system.h"
#include "platform/folders.h"
#include "ui/help_asst.h"
#include "ui/help_state.h"

namespace rvz {

namespace {

// LaunchFile's answers for a document that is missing and for one nothing takes.
constexpr int kLaunchFileMissing = 2;
constexpr int kLaunchNoAssociation = 31;

// The user guide: a copy in the work folder (where one was put), else the one the game ships
// among the program's own files.
QString UserGuidePath() {
    const QString inWorkFolder = folders::Join(Core().WorkFolder, QString::fromLatin1(kUserGuideFile));
    if (FileExists(inWorkFolder)) return inWorkFolder;
    return folders::ResolveCase(folders::Join(folders::ProgramFolder(), QString::fromLatin1(kUserGuideFile)));
}

// The guide found no program to show it: the desktop has no PDF viewer, or its opener (xdg-open)
// is missing.
void NoPdfViewer() {
    ShowMessage(QStringLiteral("No program for viewing PDF files was found on this computer.") + NewLine + NewLine +
                    QStringLiteral("To view or print the user guide, install a PDF viewer (and xdg-utils, which opens "
                                   "documents with it) from your system's packages."),
                2, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle + QStringLiteral(" - No PDF Viewer"));
}

// One routine on both text files of the program folder.
void OpenProgramText(const char* name, const char* failure) {
    const QString path = folders::ResolveCase(folders::Join(folders::ProgramFolder(), QLatin1String(name)));
    // A file that is not there cannot be opened: the reader is not even asked.
    if (!FileExists(path) || !LaunchText(path))
        ShowMessage(QLatin1String(failure), 1, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle);
}

}  // namespace

void clickmenuHelpContents() {
    try {
        if (Core().MenuCommandsBlocked) {
            SoundBell();
            return;
        }
        ShowHelp(QStringLiteral("Introduction"));
    } catch (...) {
        ReportCurrentError(Where("Menus:clickmenuHelpContents"));
    }
}

void ClickmenuHelpTopics() {
    try {
        if (Core().MenuCommandsBlocked) {
            SoundBell();
            return;
        }
        ShowHelp(-1);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuHelpTopics"));
    }
}

void ClickMenuUserGuide() {
    try {
        if (!FileExists(UserGuidePath())) {
            if (ShowMessage(QStringLiteral("The ") + GameTitleInText + QStringLiteral(" User Guide is not installed.") + CrLf + CrLf +
                                QStringLiteral("It can be downloaded from the Farrowdale Games website."),
                            2, QStringLiteral("Get It Now"), QStringLiteral("Cancel"), {}, {}, 1,
                            GameTitle + QStringLiteral(" - User Guide Is Not Installed")) == 1)
                // Nothing is fetched: the guide comes with the game, so our web page is offered.
                ClickmenuHomePage();
            return;
        }
        if (CanRunFile(UserGuidePath()).isEmpty() || LaunchFile(UserGuidePath()) == kLaunchNoAssociation) NoPdfViewer();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickMenuUserGuide"));
    }
}

void ClickmenuReadMe() {
    try {
        OpenProgramText("readpin.txt", "Unable to find READPIN.TXT");
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuReadMe"));
    }
}

void ClickmenuReadMegs() {
    try {
        OpenProgramText("readme.txt", "Unable to find README.TXT");
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuReadMegs"));
    }
}

void ClickmenuHomePage() {
    try {
        const int result = LaunchFile(QString::fromLatin1(kHomePage));
        if (result == kLaunchFileMissing || result == kLaunchNoAssociation)
            ShowMessage(QStringLiteral("Unable to access Internet"), 1, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuHomePage"));
    }
}

void clickmenuemailFarrowdale() {
    try {
        // A free message to support: no report and nothing attached.
        ShowEmailer(3);
    } catch (...) {
        ReportCurrentError(Where("Menus:clickmenuemailFarrowdale"));
    }
}

}  // namespace rvz
