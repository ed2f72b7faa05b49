#include "ui/update_check.h"

#include "core/build_date.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/programs.h"
#include "core/state.h"
#include "core/system_box.h"
#include "platform/basic.h"
#include "platform/folders.h"
#include "platform/web.h"
#include "ui/command_items.h"

#include <QDir>
#include <QFileInfo>

namespace rvz {

namespace {

// Our build file and web page.
constexpr const char* kBuildFileAddress = "https://www.farrowdale-games.example/farrowdale/pinbld.txt";
constexpr const char* kHomePageAddress = "https://www.farrowdale-games.example/farrowdale/fdglib.htm";
// The build file holds at most this many characters; the check reads at most this many bytes.
constexpr int kBuildTextMax = 6;
constexpr int kBuildReadMax = 100;

const QString kUpdateTitle = QStringLiteral("Check For Updates...");
const QString kNoInternet = QStringLiteral("Unable to access Internet");

// LaunchFile's answers that mean nothing opened the page.
constexpr int kNotFound = 2;
constexpr int kNoAssociation = 31;

QString DownloadsFolder() { return Core().WorkFolder + QStringLiteral("/downloads"); }

// What a walk over the install files found, and, when it deleted them, which would not go.
struct InstallFiles {
    int count = 0;
    double bytes = 0;
    int deleted = 0;
    QStringList kept;
};

// The "*.exe" files, then the "*.msi" files, directly in the downloads folder (letter case ignored,
// as the names came from installers); with remove each is deleted as it is counted.
InstallFiles WalkInstallFiles(bool remove) {
    InstallFiles found;
    const QString folder = folders::ResolveCase(DownloadsFolder());
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const char* suffix : {"exe", "msi"}) {
        for (const QFileInfo& entry : entries) {
            if (entry.suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) != 0) continue;
            ++found.count;
            found.bytes += static_cast<double>(entry.size());
            if (!remove) continue;
            const QString path = folders::Join(folder, entry.fileName());
            KillFile(path);
            if (QFileInfo::exists(path))
                found.kept << entry.fileName();
            else
                ++found.deleted;
        }
    }
    return found;
}

// The text between the first "(" of a caption and the first ")" after it.
QString BracketedText(const QString& caption) {
    const qsizetype open = caption.indexOf(QLatin1Char('('));
    if (open < 0) return {};
    const qsizetype close = caption.indexOf(QLatin1Char(')'), open + 1);
    return close < 0 ? caption.mid(open + 1) : caption.mid(open + 1, close - open - 1);
}


UpdateCheckState FreshUpdateCheck() {
    return {.BuildFile = QUrl(QString::fromLatin1(kBuildFileAddress)),
            .HomePage = QUrl(QString::fromLatin1(kHomePageAddress)),
            .TimeoutMs = 10000,
            .ProgramBuild = QString::fromLatin1(BuildText()).toInt()};
}

}  // namespace

UpdateCheckState& UpdateCheck() {
    static UpdateCheckState state = FreshUpdateCheck();
    return state;
}

void ResetUpdateCheck() { UpdateCheck() = FreshUpdateCheck(); }

QString OnlineBuildNumber() {
    QString result = QStringLiteral("0");
    try {
        const UpdateCheckState& s = UpdateCheck();
        // The desktop's "offline" concerns the network: a file served from this computer (plain
        // http, which only the loopback address may use) is fetched regardless.
        const bool local = s.BuildFile.scheme() == QLatin1String("http");
        if (!local && web::DesktopOffline()) return result;
        const std::optional<QByteArray> text = web::Fetch(s.BuildFile, kBuildReadMax, s.TimeoutMs);
        if (!text || text->isEmpty() || text->size() > kBuildTextMax) return result;
        const QString build = QString::fromLatin1(*text);
        if (IsNumeric(build)) result = build;
    } catch (...) {
        ReportCurrentError(Where("Menus:OnlineBuildNumber"));
    }
    return result;
}

void ClickMenuUpdate() {
    try {
        double value = 0;
        const std::int32_t build = ParseNumber(OnlineBuildNumber(), &value) ? CLng(value) : 0;
        if (build < 1) {
            SystemBox(kNoInternet, SystemBoxKind::Critical, kUpdateTitle);
            return;
        }
        if (build > UpdateCheck().ProgramBuild) {
            const QString offer = QStringLiteral("A more recent update is available.") + CrLf + QStringLiteral("(Build ") +
                                  CStr(build) + QStringLiteral(")") + CrLf + CrLf + QStringLiteral("Visit website now?");
            if (SystemBox(offer, SystemBoxKind::Question, kUpdateTitle) != SystemBoxAnswer::Yes) return;
            const int opened = LaunchFile(UpdateCheck().HomePage.toString());
            if (opened == kNotFound || opened == kNoAssociation) SystemBox(kNoInternet, SystemBoxKind::Critical, kUpdateTitle);
            return;
        }
        SystemBox(QStringLiteral("You are using the latest release."), SystemBoxKind::Information, kUpdateTitle);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickMenuUpdate"));
    }
}

QString InstallSizeText(double bytes) {
    const double kilobytes = bytes / 1024;
    if (RoundHalfEven(kilobytes) <= 999) return CStr(RoundHalfEven(kilobytes)) + QStringLiteral("KB");
    return CStr(RoundHalfEven(kilobytes / 1024)) + QStringLiteral("MB");
}

int DownloadAdmin(int mode) {
    int count = 0;
    try {
        const InstallFiles found = WalkInstallFiles(mode == 3);
        count = found.count;
        Menu* item = CommandMenus().menuoldinstall;
        if (mode != 3 && count > 0) {
            SetItemCaption(item, QStringLiteral("Manage Old Install Files (") + InstallSizeText(found.bytes) + QStringLiteral(")"));
            SetItemVisible(item, true);
        } else {
            SetItemVisible(item, false);
        }
    } catch (...) {
        ReportCurrentError(Where("Menus:DownloadAdmin", mode));
    }
    return count;
}

void clickmenuOldInstalls() {
    try {
        const QString size = BracketedText(ItemCaption(CommandMenus().menuoldinstall));
        const int n = DownloadAdmin(1);
        const QString text = QStringLiteral("There are ") + CStr(n) + QStringLiteral(" old installation files in your Farrowdale Games") +
                             CrLf + QStringLiteral("download filefolder.  They occupy approximately ") + size + QStringLiteral(".") +
                             CrLf + CrLf + QStringLiteral("You may show them in Explorer or just delete them all.") + CrLf +
                             QStringLiteral("(There is no need to keep them unless you want a backup.)") + CrLf + CrLf +
                             QStringLiteral("If choose to show them in Explorer, you might want to press") + CrLf +
                             QStringLiteral("the \"Help\" button first for an explanation of what the files are.");
        const int answer = ShowMessage(text, 5, QStringLiteral("Help"), QStringLiteral("Show"), QStringLiteral("Delete All"),
                                       QStringLiteral("Cancel"), 2, QStringLiteral("Online Update Install Files"));
        if (answer == 2) {
            // The desktop's file manager on the folder: no command line is built from its path.
            LaunchFile(folders::ResolveCase(DownloadsFolder()));
        } else if (answer == 3) {
            const InstallFiles swept = WalkInstallFiles(true);
            // What stayed is counted again and shown on the item.
            DownloadAdmin(1);
            QString report = CStr(swept.deleted) + QStringLiteral(" files deleted.");
            if (!swept.kept.isEmpty())
                report += CrLf + CrLf + QStringLiteral("These files could not be deleted:") + CrLf +
                          EscapeAmpersands(swept.kept.join(CrLf));
            ShowMessage(report, 5, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Install Files Deleted"));
        }
    } catch (...) {
        ReportCurrentError(Where("Menus:clickmenuOldInstalls"));
    }
}

}  // namespace rvz
