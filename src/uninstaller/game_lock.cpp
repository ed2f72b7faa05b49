#include "uninstaller/game_lock.h"

#include "uninstaller/folders.h"

#include "platform/instance_name.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel {

namespace {

// Makes the runtime folder, and the folders above it that are missing, as the game makes them:
// for the user alone. False with the system's error when one cannot be made.
bool MakeFolders(const QString& folder, int& error) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) == 0) return true;
    if (errno == ENOENT) {
        const QString above = QFileInfo(folder).path();
        if (above != folder && MakeFolders(above, error)) return MakeFolders(folder, error);
        if (above == folder) error = ENOENT;
        return false;
    }
    // Made meanwhile (by a copy of the game starting): it is looked at as it stands.
    if (errno == EEXIST) return true;
    error = errno;
    return false;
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
    const QByteArray folderPath = QFile::encodeName(folder);
    // The runtime folder as it stands, never through a link: the game takes no lock through one.
    int dir = ::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0 && errno == ENOENT) {
        // No copy has run since the runtime folder went (it is emptied at every log-in): it is
        // made as the game makes it, so that the lock can be held.
        int why = 0;
        if (!MakeFolders(folder, why)) return CannotTell(LockDoubt::CannotMake, why);
        dir = ::open(folderPath.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (dir < 0) return CannotTell(LockDoubt::FolderNotOwn, errno);
    // Opened for writing, as the game opens it (a file the game could not open is no lock it
    // holds), and made where it is missing, as the game makes it.
    const QByteArray name = QFile::encodeName(rvz::instance::LockFileName());
    const int fd = ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    const int openError = errno;
    if (fd < 0) {
        GameLockTry found = GameLockTry::Unknown;
        struct stat st {};
        if (openError == ELOOP || openError == ENXIO || openError == EISDIR) {
            // A link (not followed), a socket or a folder.
            found = CannotTell(LockDoubt::NotAFile, openError);
        } else if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
            found = CannotTell(LockDoubt::CannotMake, openError);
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
    // Shared: a copy of the game, which takes it exclusively, cannot have it meanwhile, and tells
    // by taking it shared itself that the uninstaller holds it.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        fd_ = fd;
        return GameLockTry::Taken;
    }
    const int lockError = errno;
    ::close(fd);
    return lockError == EWOULDBLOCK ? GameLockTry::Held : CannotTell(LockDoubt::CannotLock, lockError);
}

}  // namespace vandrel
