#include "uninstaller/removal.h"

#include "uninstaller/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace vandrel {

namespace {

// Scoreboards, saved games and the copies the game makes of them.
const char* const kScorePatterns[] = {"*.psb", "*.psk", "*.psboff", "*.pskoff", "*.psbtmp", "*.psktmp"};
// The game's copies in its work folder: put aside during an online session or an automatic mode.
const char* const kWorkCopyPatterns[] = {"*.psboff", "*.pskoff", "*.psbtmp", "*.psktmp"};
// What the game found damaged in the place of one of its files (a file it could not read, a link,
// a pipe, a folder) it set aside beside it as "<file>.damaged-<date>-<time>": the game's too.
const QString kSetAsideTag = QStringLiteral(".damaged-*");
// The game replaces a file by writing "<file>." and six letters beside it first; a game killed
// meanwhile leaves that temporary file behind (its next start would remove it).
const QString kWriteTail = QStringLiteral(".[a-z][a-z][a-z][a-z][a-z][a-z]");
// How many paths the box of what stayed names.
constexpr int kPathsTold = 10;
// Diagnostic files and the players' speech files (their own copies carry the player's name first).
const char* const kDiagnosticPatterns[] = {"*dump.txt", "*diag.txt", "*pinspch.txt", "*pingram.xml"};

// The game's settings file, the damaged copies it set aside ("registry.json.unreadable-<time>"), the
// copies of a file it read otherwise than written ("registry.json.as-written-<time>") and the
// temporary files of its writes cut short ("registry.json.rovavuzi-writing-" and six letters; earlier
// builds wrote "registry.json." and six letters or digits).
const char* const kSettingsPatterns[] = {"registry.json", "registry.json.unreadable-*", "registry.json.as-written-*",
                                         "registry.json.rovavuzi-writing-??????", "registry.json.??????"};
// The player's backup of the settings (Preferences > Backup), in the scoreboard folder.
const QString kSettingsBackup = QStringLiteral("fdgprefs.reg");

// The page the game downloads to learn this computer's public address (in the work folder), and the
// diagnostic file's temporary form.
const QString kPageDownload = QStringLiteral("ip.txt");
const QString kDiagnosticWork = QStringLiteral("pindiag.tmp");
const QString kWorkFile = QStringLiteral("rovavuzi.tmp");

const QString kTurnData = QStringLiteral("Turn Data");
const QString kDownloads = QStringLiteral("Downloads");

QStringList MatchingNames(const QString& folder, const QString& pattern) {
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    // Hidden and System: hidden files and links whose target is gone match too.
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort))
        if (re.match(name).hasMatch()) names << name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// Deletes one matching entry; false when it cannot or must not go.
bool DeleteEntry(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) return QFile::remove(path);  // the link itself, never its target
    if (!info.isFile()) return false;                  // a folder (never emptied), a device, a pipe
    // A file its owner made read-only is kept: somebody protected it, and it ends the pattern.
    if (!(info.permissions() & QFileDevice::WriteOwner)) return false;
    return QFile::remove(path);
}

// Notes, once, the link to a folder elsewhere that keeps `folder` from being entered: what the game
// kept behind it stays, and the user is to learn where.
void NoteLinkedFolder(const QString& folder) {
    const QString link = LinkedFolderOnTheWay(folder);
    if (!link.isEmpty() && !Uninstall().LinkedFolders.contains(link)) Uninstall().LinkedFolders << link;
}

}  // namespace

void FindMatchingFiles(const QString& folder, const QString& pattern) {
    if (!IsGameFolder(folder)) {
        NoteLinkedFolder(folder);
        return;
    }
    for (const QString& name : MatchingNames(folder, pattern)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!DeleteEntry(path) && !Uninstall().LeftInPlace.contains(path)) Uninstall().LeftInPlace << path;
    }
}

void RemoveFolder(const QString& path) {
    if (!IsGameFolder(path)) {
        NoteLinkedFolder(path);
        return;
    }
    QDir().rmdir(path);  // only an empty folder goes
}

// The files of one pattern, the copies the game set aside of them and the temporary files of
// their writes cut short.
void RemoveWithSetAside(const QString& folder, const QString& pattern) {
    FindMatchingFiles(folder, pattern);
    FindMatchingFiles(folder, pattern + kSetAsideTag);
    FindMatchingFiles(folder, pattern + kWriteTail);
}

void DeleteCleanUpFiles() {
    const UninstallState& s = Uninstall();
    FindMatchingFiles(s.DataFolder, QStringLiteral("*.txt"));
    FindMatchingFiles(s.ScoresFolder, QStringLiteral("rivivid.log"));
    FindMatchingFiles(s.DataFolder, kWorkFile);
}

void RemoveCreatedFiles() {
    const UninstallState& s = Uninstall();
    for (const char* pattern : kScorePatterns) RemoveWithSetAside(s.ScoresFolder, QLatin1String(pattern));
    for (const char* pattern : kWorkCopyPatterns) RemoveWithSetAside(s.DataFolder, QLatin1String(pattern));
    for (const char* name : {"rovavuzi.hlp", "rovavuzi.pdf", "*.pnh"}) FindMatchingFiles(s.DataFolder, QLatin1String(name));
    const QString turnData = SubFolder(s.DataFolder, kTurnData);
    RemoveWithSetAside(turnData, QStringLiteral("*.pnt"));
    // What stood in the turn folder's place (a file, a pipe, a link) and the game kept aside.
    FindMatchingFiles(s.DataFolder, kTurnData + kSetAsideTag);
    // And what stood in the scoreboard folder's place (a file, a pipe, a socket, a link to a file).
    if (s.UseSpecialFolders) FindMatchingFiles(s.MakerDocsFolder, QFileInfo(s.ScoresFolder).fileName() + kSetAsideTag);
    const QString downloads = SubFolder(s.DataFolder, kDownloads);
    for (const char* pattern : kDownloadPatterns) FindMatchingFiles(downloads, QLatin1String(pattern));
    for (const char* pattern : kDiagnosticPatterns) RemoveWithSetAside(s.ScoresFolder, QLatin1String(pattern));
    RemoveWithSetAside(s.ScoresFolder, kDiagnosticWork);
    // The copies set aside of the work folder's own files, which go with the clean-up files, and
    // the temporary files of their writes cut short.
    for (const QString& name : {kWorkFile, kPageDownload}) {
        FindMatchingFiles(s.DataFolder, name + kSetAsideTag);
        FindMatchingFiles(s.DataFolder, name + kWriteTail);
    }
    // The settings go too, so that the next start is the first one again.
    RemoveWithSetAside(s.ScoresFolder, kSettingsBackup);
    for (const char* pattern : kSettingsPatterns) FindMatchingFiles(s.SettingsFolder, QLatin1String(pattern));

    // The clean-up files before the folders: a game that did not end its own way (killed, or the
    // computer switched off) leaves its work file and start-up log behind, and their folders must
    // go all the same.
    DeleteCleanUpFiles();

    RemoveFolder(downloads);
    RemoveFolder(turnData);
    if (s.UseSpecialFolders) {
        RemoveFolder(s.ScoresFolder);
        RemoveFolder(s.MakerDocsFolder);
        RemoveFolder(s.DataFolder);
        RemoveFolder(s.SettingsFolder);
    }
}

QString LeftInPlaceText(const QStringList& left, const QStringList& linked) {
    QString text;
    if (!left.isEmpty()) {
        text = QStringLiteral("These files could not be removed and are still there:\n");
        for (const QString& path : left.mid(0, kPathsTold)) text += QLatin1Char('\n') + QDir::toNativeSeparators(path);
        if (left.size() > kPathsTold) text += QStringLiteral("\n\n... and %1 more.").arg(left.size() - kPathsTold);
    }
    if (!linked.isEmpty()) {
        if (!text.isEmpty()) text += QStringLiteral("\n\n");
        text += QStringLiteral("These folders of the game are links, which were not followed: what the game kept where "
                               "they lead is still there. Please remove it yourself, then the link:");
        for (const QString& link : linked) {
            // Where the link leads in the end, through any further links.
            QString target = QFileInfo(link).canonicalFilePath();
            if (target.isEmpty()) target = QFileInfo(link).symLinkTarget();
            text += QStringLiteral("\n\n") + QDir::toNativeSeparators(link) + QStringLiteral("\n    leads to ") +
                    QDir::toNativeSeparators(target);
        }
    }
    return text;
}

}  // namespace vandrel
