#include "uninstaller/game_lock.h"

#include "uninstaller/folders.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel {

GameLock::~GameLock() {
    if (fd_ >= 0) ::close(fd_);  // closing frees the lock
}

GameLockTry GameLock::Take() {
    if (fd_ >= 0) return GameLockTry::Taken;
    const QString file = GameLockFile();
    if (file.isEmpty()) return GameLockTry::Taken;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A link (not followed) or a socket stands there; anything else that cannot be opened is no
    // lock file at all.
    if (fd < 0) return errno == ELOOP || errno == ENXIO ? GameLockTry::Unknown : GameLockTry::Taken;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return GameLockTry::Unknown;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return GameLockTry::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? GameLockTry::Held : GameLockTry::Taken;
}

}  // namespace vandrel
