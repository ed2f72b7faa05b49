// The whole of a file the program reads that may stand damaged in the user's folders: only an
// ordinary file is read, and it is opened without blocking, so that a folder, a pipe or a device
// standing at the path is told apart and can never hold the program up.
#pragma once

#include <QByteArray>
#include <QString>

namespace rvz::folders {

// What ReadOrdinaryFile found at a path.
enum class FileRead {
    Read,         // the bytes of an ordinary file
    Unreadable,   // nothing there, or it could not be opened or read (`error` holds errno)
    NotOrdinary,  // a folder, a pipe, a device, a socket
    TooLarge,     // an ordinary file of more than the largest size asked for
};
struct FileBytes {
    FileRead result = FileRead::Unreadable;
    QByteArray bytes;
    int error = 0;
};
// The whole of the ordinary file at `path` (a link is followed), of at most `largest` bytes when
// that is not negative. It is opened without blocking, so that a pipe or a device standing at the
// path can never hold the program up.
FileBytes ReadOrdinaryFile(const QString& path, qint64 largest = -1);

}  // namespace rvz::folders
