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

#include <cstdio>
#include <cstring>
#include <vector>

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

// The set-aside notices waiting for a moment when a box can show: what, path and where it went.
struct SetAsideNotice {
    QString what, path, aside;
};
std::vector<SetAsideNotice>& PendingNotices() {
    static std::vector<SetAsideNotice> notices;
    return notices;
}

void ShowSetAsideNoticesWhenFree() {
    std::vector<SetAsideNotice>& pending = PendingNotices();
    if (pending.empty()) return;
    if (ShutdownUnderway() || Core().ForcedEnd) {
        // No box shows any more, or the desktop's close waits for none: the note goes where the
        // shut-down's other notes go.
        for (const SetAsideNotice& n : pending)
            std::fprintf(stderr, "The game's %s \"%s\" was not an ordinary file. It was kept as \"%s\".\n", qPrintable(n.what),
                         qPrintable(n.path), qPrintable(n.aside));
        pending.clear();
        return;
    }
    if (Core().MessageBoxOpen) {
        QTimer::singleShot(500, qApp, [] { ShowSetAsideNoticesWhenFree(); });
        return;
    }
    const SetAsideNotice n = pending.front();
    pending.erase(pending.begin());
    ShowMessage(QStringLiteral("The game's ") + n.what + CrLf + EscapeAmpersands(n.path) + CrLf +
                    QStringLiteral("was not an ordinary file. It was kept as") + CrLf + EscapeAmpersands(n.aside) + CrLf +
                    QStringLiteral("and a fresh one is used."),
                1, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle);
    ShowSetAsideNoticesWhenFree();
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
    PendingNotices().push_back({what, path, aside});
    ShowSetAsideNoticesWhenFree();
}

bool WriteGameFile(const QString& path, const QByteArray& bytes, const QString& what, GameFileWrite how,
                   folders::FileAccess access, QString* why) {
    const QString target = folders::ResolveCase(path);
    const folders::FileWrite w = how == GameFileWrite::Append ? folders::AppendToFile(target, bytes, access)
                                                               : folders::ReplaceFile(target, bytes, access);
    if (!w.setAside.isEmpty()) TellSetAside(what, target, w.setAside);
    if (!w.written && why) *why = QString::fromLocal8Bit(std::strerror(w.error));
    return w.written;
}

void RemoveStaleTemporaries(const QString& folder, const QString& pattern, const QDateTime& start) {
    try {
        if (folder.isEmpty()) return;
        const QRegularExpression exact(QRegularExpression::anchoredPattern(pattern));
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
