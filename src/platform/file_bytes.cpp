#include "platform/file_bytes.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rvz::folders {

FileBytes ReadOrdinaryFile(const QString& path, qint64 largest) {
    FileBytes found;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        found.error = errno;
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

}  // namespace rvz::folders
