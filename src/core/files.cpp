#include "core/files.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/state.h"
#include "core/waiting.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include <sys/stat.h>

namespace rvz {

namespace {

// How long KillFile waits for a file that does not go away.
constexpr int kKillFileGiveUpMs = 2000;

int LastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

bool HasWildcards(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool IsOrdinaryFile(const QFileInfo& info) {
    return info.exists() && info.isFile() && !info.isHidden() && !info.isDir();
}

// The notices of the game's files and folders (kept aside, or not to be had) waiting for a moment
// when a box can show: the box's text, and the line written to the standard error instead.
struct FileNotice {
    QString text, line;
};
std::vector<FileNotice>& PendingNotices() {
    static std::vector<FileNotice> notices;
    return notices;
}

void ShowFileNoticesWhenFree() {
    std::vector<FileNotice>& pending = PendingNotices();
    if (pending.empty()) return;
    if (ShutdownUnderway() || Core().ForcedEnd) {
        // No box shows any more, or the desktop's close waits for none: the note goes where the
        // shut-down's other notes go.
        for (const FileNotice& n : pending) std::fprintf(stderr, "%s\n", qPrintable(n.line));
        pending.clear();
        return;
    }
    if (Core().MessageBoxOpen) {
        QTimer::singleShot(500, qApp, [] { ShowFileNoticesWhenFree(); });
        return;
    }
    const FileNotice n = pending.front();
    pending.erase(pending.begin());
    ShowMessage(n.text, 1, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle);
    ShowFileNoticesWhenFree();
}

// "The game's <what> <path> was not <kind>. It was kept as <aside> and a fresh one is used."
void TellKeptAside(const QString& what, const QString& path, const QString& aside, const QString& kind) {
    PendingNotices().push_back({QStringLiteral("The game's ") + what + CrLf + EscapeAmpersands(path) + CrLf +
                                    QStringLiteral("was not ") + kind + QStringLiteral(". It was kept as") + CrLf +
                                    EscapeAmpersands(aside) + CrLf + QStringLiteral("and a fresh one is used."),
                                QStringLiteral("The game's %1 \"%2\" was not %3. It was kept as \"%4\".").arg(what, path, kind, aside)});
    ShowFileNoticesWhenFree();
}

// What the player was told of one of the game's folders, until it no longer holds: one notice each.
enum class FolderTrouble { CannotBeMade, CannotBeWritten };
std::map<QString, FolderTrouble>& FoldersTold() {
    static std::map<QString, FolderTrouble> told;
    return told;
}

// "The game's <what> <folder> <how> (<why>). Nothing is kept in it until it can be.", unless that
// was told of the folder already.
void TellFolderTrouble(const QString& folder, FolderTrouble trouble, const QString& what, const QString& why) {
    const auto [told, added] = FoldersTold().insert({folder, trouble});
    if (!added && told->second == trouble) return;
    told->second = trouble;
    const QString how = trouble == FolderTrouble::CannotBeMade ? QStringLiteral("could not be made") : QStringLiteral("cannot be written");
    PendingNotices().push_back({QStringLiteral("The game's ") + what + CrLf + EscapeAmpersands(folder) + CrLf + how + QStringLiteral(" (") +
                                    EscapeAmpersands(why) + QStringLiteral(").") + CrLf + QStringLiteral("Nothing is kept in it until it can be."),
                                QStringLiteral("The game's %1 \"%2\" %3 (%4).").arg(what, folder, how, why)});
    ShowFileNoticesWhenFree();
}

// The folder is no longer in that trouble: a new one is told again.
void ForgetFolderTrouble(const QString& folder, FolderTrouble trouble) {
    const auto told = FoldersTold().find(folder);
    if (told != FoldersTold().end() && told->second == trouble) FoldersTold().erase(told);
}

// A folder stands at the path: a folder itself, or with Follow a link leading to one.
bool FolderHere(const QString& path, FolderLinks links) {
    if (folders::FolderStandsAt(path)) return true;
    struct stat st {};
    return links == FolderLinks::Follow && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A link at the path whose end cannot be reached (it leads nowhere, or round in a loop): why no
// folder can be had there, or "" for anything else.
QString LinkWithoutEnd(const QString& path) {
    const QFileInfo link(path);
    if (!link.isSymLink() || link.exists()) return {};
    return QStringLiteral("it is a link to %1, which cannot be reached").arg(link.symLinkTarget());
}

// The game's file written by the platform's safe writer; what stood in its place that was no
// ordinary file, kept aside, told.
folders::FileWrite WriteThrough(const QString& path, const QByteArray& bytes, const QString& what, GameFileWrite how,
                                folders::FileAccess access) {
    const QString target = folders::ResolveCase(path);
    const folders::FileWrite w = how == GameFileWrite::Append ? folders::AppendToFile(target, bytes, access)
                                                               : folders::ReplaceFile(target, bytes, access);
    if (!w.setAside.isEmpty()) TellSetAside(what, target, w.setAside);
    return w;
}

// A write that failed because the folder or its disk takes no file: no right to write there, a
// read-only file system, no room left (a full disk, a quota, the largest file allowed).
bool FolderRefusesWrites(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT || error == EFBIG;
}

}  // namespace

bool FileExists(const QString& path) {
    try {
        if (path.trimmed().isEmpty()) return false;
        const QString p = folders::NativePath(path);
        const int cut = LastSeparator(p);
        const QString folder = cut < 0 ? QStringLiteral(".") : (cut == 0 ? QStringLiteral("/") : p.left(cut));
        const QString name = p.mid(cut + 1);
        if (name.isEmpty()) return !folders::ListFiles(folder, QStringLiteral("*")).isEmpty();
        if (HasWildcards(name)) return !folders::ListFiles(folder, name).isEmpty();
        return IsOrdinaryFile(QFileInfo(folders::ResolveCase(p)));
    } catch (...) {
        return false;
    }
}

void KillFile(const QString& path) {
    try {
        if (!FileExists(path)) return;
        QFile::remove(folders::ResolveCase(path));
        const std::int64_t start = TickCount();
        while (FileExists(path) && !ShutdownUnderway() && TickCount() - start < kKillFileGiveUpMs)
            PlainYield(10);
    } catch (...) {
        // Deleting is best effort: the caller goes on with the file in place.
    }
}

bool SetAsideDamaged(const QString& path, QString* aside) {
    try {
        return folders::SetAside(folders::ResolveCase(path), QLatin1String(folders::kDamagedTag), aside);
    } catch (...) {
    }
    return false;
}

void TellSetAside(const QString& what, const QString& path, const QString& aside) {
    TellKeptAside(what, path, aside, QStringLiteral("an ordinary file"));
}

GameFolder TurnFolder() {
    return {folders::Join(Core().WorkFolder, QLatin1String(kTurnDataName)), QStringLiteral("turn folder"), FolderLinks::SetAside};
}

GameFolder ScoreboardGameFolder() { return {Core().ScoreboardFolder, QStringLiteral("scoreboard folder"), FolderLinks::Follow}; }

bool EnsureGameFolder(const GameFolder& folder) {
    try {
        const QString target = folders::ResolveCase(folder.path);
        if (FolderHere(target, folder.links)) {
            ForgetFolderTrouble(target, FolderTrouble::CannotBeMade);
            return true;
        }
        QString aside;
        int error = 0;
        // A link the player made to a folder that is not there now is left to lead to it again.
        const QString unreached = folder.links == FolderLinks::Follow ? LinkWithoutEnd(target) : QString();
        if (unreached.isEmpty() && folders::StandingAt(target) != folders::Standing::Nothing &&
            !folders::SetAside(target, QLatin1String(folders::kDamagedTag), &aside))
            error = errno;
        // mkdir never follows a link: one that came meanwhile makes this fail, and nothing more.
        errno = 0;
        if (unreached.isEmpty() && error == 0 && !QDir().mkpath(target)) error = errno != 0 ? errno : EEXIST;
        const bool stands = FolderHere(target, folder.links);
        // Told once the folder stands (or cannot): a box lets the event loop run.
        if (!aside.isEmpty()) TellKeptAside(folder.what, target, aside, QStringLiteral("a folder"));
        if (stands)
            ForgetFolderTrouble(target, FolderTrouble::CannotBeMade);
        else
            TellFolderTrouble(target, FolderTrouble::CannotBeMade, folder.what,
                              !unreached.isEmpty() ? unreached : QString::fromLocal8Bit(std::strerror(error != 0 ? error : ENOTDIR)));
        return stands;
    } catch (...) {
    }
    return false;
}

GameFolderWrite WriteInGameFolder(const GameFolder& folder, const QString& path, const QByteArray& bytes, const QString& what,
                                  QString* why) {
    try {
        if (!EnsureGameFolder(folder)) return GameFolderWrite::NotKept;
        const QString target = folders::ResolveCase(folder.path);
        const folders::FileWrite w = WriteThrough(path, bytes, what, GameFileWrite::Replace, folders::FileAccess::Shared);
        if (w.written) {
            FoldersTold().erase(target);
            return GameFolderWrite::Written;
        }
        const QString reason = QString::fromLocal8Bit(std::strerror(w.error));
        if (!FolderRefusesWrites(w.error)) {
            if (why) *why = reason;
            return GameFolderWrite::Failed;
        }
        TellFolderTrouble(target, FolderTrouble::CannotBeWritten, folder.what, reason);
    } catch (...) {
        if (why) *why = QStringLiteral("unexpected failure");
        return GameFolderWrite::Failed;
    }
    return GameFolderWrite::NotKept;
}

bool WriteGameFile(const QString& path, const QByteArray& bytes, const QString& what, GameFileWrite how,
                   folders::FileAccess access, QString* why) {
    const folders::FileWrite w = WriteThrough(path, bytes, what, how, access);
    if (!w.written && why) *why = QString::fromLocal8Bit(std::strerror(w.error));
    return w.written;
}

void RemoveStaleTemporaries(const QString& folder, const QString& files, const QDateTime& start) {
    try {
        if (folder.isEmpty()) return;
        const QRegularExpression exact(QRegularExpression::anchoredPattern(
            QStringLiteral("(%1)").arg(files) + QRegularExpression::escape(QLatin1String(folders::kTemporaryTag)) +
            QStringLiteral("[A-Za-z]{%1}").arg(folders::kTemporaryLetters)));
        const QDir dir(folders::ResolveCase(folder));
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
            if (entry.isSymLink() || !entry.isFile() || !exact.match(entry.fileName()).hasMatch()) continue;
            if (entry.lastModified() < start) QFile::remove(entry.absoluteFilePath());
        }
    } catch (...) {
        // Clearing leftovers is best effort: one that stays harms nothing.
    }
}

void KillTempFile() {
    try {
        KillFile(Core().WorkFolder + QStringLiteral("/rovavuzi.tmp"));
    } catch (...) {
        ReportCurrentError(Where("General:KillTempFile"));
    }
}

QString FilePath(const QString& path) {
    const int cut = LastSeparator(path);
    return cut < 0 ? QString() : path.left(cut);
}

QString PathFile(const QString& path) {
    const int cut = LastSeparator(path);
    return cut < 0 ? path : path.mid(cut + 1);
}

QString CheckPath(const QString& path) {
    if (!path.isEmpty() && FilePath(path).isEmpty()) return folders::Join(folders::ProgramFolder(), path);
    return path;
}

QString GetWindowsSysDir() { return QStringLiteral("/usr/lib/"); }

}  // namespace rvz
