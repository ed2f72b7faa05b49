// The whole of a file in the user's folders, read or written safely: such a file may stand
// damaged, or something else may stand in its place (a folder, a pipe, a device, a link leading
// anywhere).
//
// - A reader takes only an ordinary file, of at most a size when asked, opened without blocking,
//   so that a pipe or a device at the path is told apart and can never hold the program up.
// - A writer never writes through a link and never opens a pipe or a device: what stands in the
//   file's place that is no ordinary file is moved aside whole (a link as the link itself) under
//   "<path>.damaged-<date>-<time>" before a fresh file is written, and the caller learns where it
//   went so that it can tell the player. A file is replaced whole: the bytes go to a temporary file
//   "<path>.rovavuzi-writing-XXXXXX" beside it (six letters, kTemporaryTag), flushed to the disk,
//   then renamed over the path, so a failure leaves the last good copy and the rename replaces only
//   the name, never a link's target.
#pragma once

#include <QByteArray>
#include <QString>

namespace rvz::folders {

// What ReadOrdinaryFile found at a path.
enum class FileRead {
    Read,         // the bytes of an ordinary file
    Unreadable,   // nothing there, or it could not be opened or read (`error` holds errno)
    NotOrdinary,  // a folder, a pipe, a device, a socket; a link, when links are refused
    TooLarge,     // an ordinary file of more than the largest size asked for
};
struct FileBytes {
    FileRead result = FileRead::Unreadable;
    QByteArray bytes;
    int error = 0;
};

// Whether a reader follows a link standing at the path. The files the game writes itself are its
// own: a link in the place of one is no file of the game's (Refuse). Files the game only reads
// (its own program folder, a picture or a sound the player chose) may be links (Follow).
enum class Links { Follow, Refuse };

// The whole of the ordinary file at `path`, of at most `largest` bytes when that is not negative.
// It is opened without blocking, so that a pipe or a device standing at the path can never hold
// the program up.
FileBytes ReadOrdinaryFile(const QString& path, qint64 largest = -1, Links links = Links::Follow);

// What stands at a path, a link at its end taken as the link itself.
enum class Standing {
    Nothing,   // no entry (the folder above may be missing too)
    Ordinary,  // an ordinary file of its own
    Other,     // a link of any kind, a folder, a pipe, a device, a socket
};
Standing StandingAt(const QString& path);
// True when a folder stands at the path itself: a link, even one leading to a folder, is none.
bool FolderStandsAt(const QString& path);

// Moves whatever stands at the path (a link as the link itself) to "<path><tag><date>-<time>",
// "-2", "-3" ... following when that name is taken; it never replaces anything. True when it was
// moved, with the new path in `aside`; true too when nothing stood there. False when it would not
// move (errno tells why).
bool SetAside(const QString& path, const QString& tag, QString* aside = nullptr);
// The tag of what a writer or a reader of the game's files set aside: "<path>.damaged-<date>-<time>".
inline constexpr const char* kDamagedTag = ".damaged-";

// What every temporary file of a replace or of a copy kept aside is named: "<path>", this tag and
// six letters (kTemporaryLetters). The name is the game's own, one no copy the player keeps beside
// the file bears ("fred.psb.backup", "registry.json.2025Q4"), so that a sweep of the leftovers of
// writes cut short can take them by their names and nothing else.
inline constexpr const char* kTemporaryTag = ".rovavuzi-writing-";
inline constexpr int kTemporaryLetters = 6;

// Who may read a file written: the desktop's usual rights (an existing file keeps its own), or its
// owner alone (files that hold settings or a report).
enum class FileAccess { Shared, OwnerOnly };

// Keeps the bytes (a file as it was, before the caller reads it otherwise than it was written) as
// a new file under the name SetAside would give, "<path><tag><date>-<time>", written through a
// temporary file and never replacing anything. True with the new path in `aside`; false with errno.
bool KeepCopyAside(const QString& path, const QByteArray& bytes, const QString& tag, FileAccess access,
                   QString* aside = nullptr);
// What a writer does with something other than an ordinary file standing in the file's place:
// moves it aside and writes a fresh file (SetAside), or writes nothing (Leave).
enum class NotOrdinary { SetAside, Leave };

// How a write went.
struct FileWrite {
    bool written = false;
    // Where what stood in the file's place was moved, when it was; empty otherwise.
    QString setAside;
    // errno of a failure.
    int error = 0;
};

// Replaces the file at `path` whole with `bytes` (see the top of this file). The folder must exist.
FileWrite ReplaceFile(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Shared,
                      NotOrdinary other = NotOrdinary::SetAside);
// Appends `bytes` to the ordinary file at `path`, made when missing; opened without following a
// link and without blocking.
FileWrite AppendToFile(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Shared,
                       NotOrdinary other = NotOrdinary::SetAside);

}  // namespace rvz::folders
