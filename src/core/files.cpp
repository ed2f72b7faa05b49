#include "core/files.h"

#include "core/error.h"
#include "core/state.h"
#include "core/waiting.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdio>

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

// Renames what stands at `from` (a link as the link itself) to `to`, never replacing what stands
// at `to`: false with errno EEXIST when something does.
bool MoveWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse to replace: the name was seen free just before.
    return std::rename(source.constData(), target.constData()) == 0;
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
        const QString damaged = folders::ResolveCase(path);
        const QFileInfo info(damaged);
        if (!info.exists() && !info.isSymLink()) return true;
        const QString stem = damaged + QStringLiteral(".damaged-") + Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (int n = 1; n < 1000; ++n) {
            const QString candidate = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
            const QFileInfo taken(candidate);
            if (taken.exists() || taken.isSymLink()) continue;
            if (MoveWithoutReplacing(damaged, candidate)) {
                if (aside) *aside = candidate;
                return true;
            }
            if (errno != EEXIST) return false;
        }
    } catch (...) {
    }
    return false;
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
