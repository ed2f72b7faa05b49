#include "platform/file_bytes.h"

#include "platform/clock.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rvz::folders {

namespace {

// A file descriptor closed at the end of its scope.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// Writes every byte, going on after a write cut short; false with errno on a failure.
bool WriteAll(int fd, const QByteArray& bytes) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t wrote = ::write(fd, next, static_cast<size_t>(left));
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        next += wrote;
        left -= wrote;
    }
    return true;
}

// Renames `from` (a link as the link itself) to `to`, never replacing what stands at `to`: false
// with errno EEXIST when something does.
bool MoveWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse to replace: the name was seen free just before.
    return std::rename(from.constData(), to.constData()) == 0;
}

// The folder's own entries flushed to the disk, so that a power loss cannot undo a rename in it.
void FlushFolderOf(const QString& path) {
    OpenFile folder{::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd >= 0) ::fsync(folder.fd);
}

// The six letters that end a temporary file's name, the pattern the sweeps of leftovers know.
QByteArray SixLetters() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QByteArray letters(kTemporaryLetters, 'x');
    for (char& c : letters) c = kLetters[QRandomGenerator::global()->bounded(52)];
    return letters;
}

mode_t CreationMode(FileAccess access) { return access == FileAccess::OwnerOnly ? 0600 : 0666; }

// Whatever is no ordinary file at the path moved aside for a fresh one; false when it must stay
// (the writer leaves it, or it would not move).
bool ClearThePlace(const QString& path, NotOrdinary other, FileWrite& w) {
    if (other == NotOrdinary::Leave) {
        w.error = EEXIST;
        return false;
    }
    if (!SetAside(path, QLatin1String(kDamagedTag), &w.setAside)) {
        w.error = errno;
        return false;
    }
    return true;
}

// The bytes in a fresh temporary file "<target>.rovavuzi-writing-XXXXXX" beside the target (the
// game's own name, which the sweeps of leftovers know), flushed to the disk, with the rights given
// or those of the access; false with errno, and nothing left behind, on a failure.
bool WriteTemporary(const QByteArray& target, const QByteArray& bytes, FileAccess access, std::optional<mode_t> rights,
                    QByteArray& temporary) {
    OpenFile file;
    for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
        temporary = target + kTemporaryTag + SixLetters();
        // O_EXCL refuses any entry already there, a link included.
        file.fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, CreationMode(access));
        if (file.fd < 0 && errno != EEXIST) break;
    }
    if (file.fd < 0) return false;
    if (rights) ::fchmod(file.fd, *rights);
    const bool stored = WriteAll(file.fd, bytes) && ::fsync(file.fd) == 0;
    const int storeError = errno;
    ::close(file.fd);
    file.fd = -1;
    if (stored) return true;
    ::unlink(temporary.constData());
    errno = storeError;
    return false;
}

// Moves `from` (a link as the link itself) to "<path><tag><date>-<time>", "-2", "-3" ... following
// when that name is taken, never replacing anything; false with errno when it would not move.
bool MoveToAsideName(const QByteArray& from, const QString& path, const QString& tag, QString* aside) {
    const QString stem = path + tag + Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
        if (StandingAt(candidate) != Standing::Nothing) continue;
        if (MoveWithoutReplacing(from, QFile::encodeName(candidate))) {
            if (aside) *aside = candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

}  // namespace

FileBytes ReadOrdinaryFile(const QString& path, qint64 largest, Links links) {
    FileBytes found;
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
    if (fd < 0) {
        found.error = errno;
        // A link refused is something other than a file of ours standing there.
        if (errno == ELOOP && links == Links::Refuse) found.result = FileRead::NotOrdinary;
        return found;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        found.error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        found.result = FileRead::NotOrdinary;
    } else if (largest >= 0 && st.st_size > largest) {
        found.result = FileRead::TooLarge;
    } else {
        QByteArray data;
        data.reserve(static_cast<qsizetype>(st.st_size));
        char buffer[65536];
        ssize_t got = 0;
        // A file that grows while it is read is held to the largest size all the same.
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && (largest < 0 || data.size() <= largest))
            data.append(buffer, got);
        if (got < 0) {
            found.error = errno;
        } else if (largest >= 0 && data.size() > largest) {
            found.result = FileRead::TooLarge;
        } else {
            found.result = FileRead::Read;
            found.bytes = std::move(data);
        }
    }
    ::close(fd);
    return found;
}

Standing StandingAt(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0) return Standing::Nothing;
    return S_ISREG(st.st_mode) ? Standing::Ordinary : Standing::Other;
}

bool FolderStandsAt(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SetAside(const QString& path, const QString& tag, QString* aside) {
    if (StandingAt(path) == Standing::Nothing) return true;
    return MoveToAsideName(QFile::encodeName(path), path, tag, aside);
}

bool KeepCopyAside(const QString& path, const QByteArray& bytes, const QString& tag, FileAccess access, QString* aside) {
    QByteArray temporary;
    if (!WriteTemporary(QFile::encodeName(path), bytes, access, std::nullopt, temporary)) return false;
    if (MoveToAsideName(temporary, path, tag, aside)) {
        FlushFolderOf(path);
        return true;
    }
    const int moveError = errno;
    ::unlink(temporary.constData());
    errno = moveError;
    return false;
}

FileWrite ReplaceFile(const QString& path, const QByteArray& bytes, FileAccess access, NotOrdinary other) {
    FileWrite w;
    const QByteArray target = QFile::encodeName(path);
    struct stat st {};
    const bool existed = ::lstat(target.constData(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode) && !ClearThePlace(path, other, w)) return w;
    // An ordinary file replaced keeps its rights, as an editor's save would.
    const bool keepRights = existed && S_ISREG(st.st_mode) && access == FileAccess::Shared;

    QByteArray temporary;
    if (!WriteTemporary(target, bytes, access, keepRights ? std::optional<mode_t>(st.st_mode & 07777) : std::nullopt, temporary)) {
        w.error = errno;
        return w;
    }
    // The rename replaces the name alone: a link that came meanwhile is replaced, never followed.
    if (std::rename(temporary.constData(), target.constData()) != 0) {
        w.error = errno;
        ::unlink(temporary.constData());
        return w;
    }
    FlushFolderOf(path);
    w.written = true;
    return w;
}

FileWrite AppendToFile(const QString& path, const QByteArray& bytes, FileAccess access, NotOrdinary other) {
    FileWrite w;
    const QByteArray target = QFile::encodeName(path);
    for (int attempt = 0; attempt < 2; ++attempt) {
        OpenFile file{::open(target.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                             CreationMode(access))};
        struct stat st {};
        if (file.fd >= 0 && ::fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode)) {
            if (!WriteAll(file.fd, bytes)) {
                w.error = errno;
                return w;
            }
            w.written = true;
            return w;
        }
        w.error = file.fd >= 0 ? EEXIST : errno;
        // Only what is no ordinary file is moved aside (once): any other failure is the answer.
        if (attempt > 0 || StandingAt(path) != Standing::Other || !ClearThePlace(path, other, w)) return w;
    }
    return w;
}

}  // namespace rvz::folders
