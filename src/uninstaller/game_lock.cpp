#include "uninstaller/game_lock.h"

#include "uninstaller/folders.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vandrel {

GameLock::~GameLock() {
    if (fd_ >= 0) ::close(fd_);  // closing frees the lock
}

bool GameLock::Take() {
    if (fd_ >= 0) return true;
    const QString file = GameLockFile();
    if (file.isEmpty()) return true;
    // Opened as it stands, never made: the game makes it. Without blocking, should a pipe stand there.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return true;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
}

}  // namespace vandrel
