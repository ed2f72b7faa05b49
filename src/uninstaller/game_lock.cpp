#include "uninstaller/game_lock.h"

#include "uninstaller/folders.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel {

namespace {

const char* const kLockName = "FDGROVAVUZI.lock";

// The game makes its runtime folder, and the folders above it that are missing, as it starts: a
// missing runtime folder means that no copy runs only where that could be done, the nearest
// folder that stands above it being one this user may make folders in.
bool FolderCouldBeMade(const QString& folder, int& error) {
    QString above = QFileInfo(folder).path();
    for (;;) {
        struct stat st {};
        if (::stat(QFile::encodeName(above).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = ENOTDIR;
                return false;
            }
            if (::access(QFile::encodeName(above).constData(), W_OK | X_OK) == 0) return true;
            error = errno;
            return false;
        }
        if (errno != ENOENT) {
            error = errno;
            return false;
        }
        const QString next = QFileInfo(above).path();
        if (next == above) {
            error = ENOENT;
            return false;
        }
        above = next;
    }
}

}  // namespace

GameLock::~GameLock() {
    if (fd_ >= 0) ::close(fd_);  // closing frees the lock
}

GameLockTry GameLock::CannotTell(LockDoubt doubt, int error) {
    doubt_ = doubt;
    error_ = error;
    return GameLockTry::Unknown;
}

GameLockTry GameLock::Take() {
    if (fd_ >= 0) return GameLockTry::Taken;
    doubt_ = LockDoubt::None;
    error_ = 0;
    const QString file = GameLockFile();
    if (file.isEmpty()) return CannotTell(LockDoubt::NoRuntimeFolder, 0);
    const QString folder = QFileInfo(file).path();
    // The runtime folder as it stands, never through a link: the game takes no lock through one.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        const int error = errno;
        if (error != ENOENT) return CannotTell(LockDoubt::FolderNotOwn, error);
        int why = 0;
        return FolderCouldBeMade(folder, why) ? GameLockTry::Taken : CannotTell(LockDoubt::CannotMake, why);
    }
    // Opened for writing, as the game opens it: a file the game could not open is no lock it holds.
    const int fd = ::openat(dir, kLockName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int openError = errno;
    if (fd < 0) {
        GameLockTry found = GameLockTry::Unknown;
        if (openError == ENOENT) {
            // No lock file: no copy runs where one would have made it.
            if (::faccessat(dir, ".", W_OK | X_OK, 0) == 0)
                found = GameLockTry::Taken;
            else
                found = CannotTell(LockDoubt::CannotMake, errno);
        } else if (openError == ELOOP || openError == ENXIO || openError == EISDIR) {
            // A link (not followed), a socket or a folder.
            found = CannotTell(LockDoubt::NotAFile, openError);
        } else {
            found = CannotTell(LockDoubt::CannotOpen, openError);
        }
        ::close(dir);
        return found;
    }
    ::close(dir);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return CannotTell(LockDoubt::NotAFile, 0);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return GameLockTry::Taken;
    }
    const int lockError = errno;
    ::close(fd);
    return lockError == EWOULDBLOCK ? GameLockTry::Held : CannotTell(LockDoubt::CannotLock, lockError);
}

}  // namespace vandrel
