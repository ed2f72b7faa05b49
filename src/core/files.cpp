#include "core/files.h"

#include "core/error.h"
#include "core/state.h"
#include "core/waiting.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
