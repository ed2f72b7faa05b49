// Files, folders and paths: the existence test and the deletion every subsystem uses, the two
// path splitters, and the file selector through which the user picks a file.
//
// Paths are the program's own ("/" between folders); a "\" in a stored path counts as a
// separator too. Names are matched ignoring letter case, as the game's file names expect.
#pragma once

#include "platform/file_bytes.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace rvz {

// True when the path names an existing ordinary file: not a folder, not hidden (a name starting
// with "."), not a device or socket. Wildcards ("*", "?") in the name are true when any ordinary
// file matches; a path ending in a separator is true when that folder holds one. Blanks alone or
// an empty path are false. Never fails and never reports.
bool FileExists(const QString& path);

// Deletes the file when it exists and returns once it is gone, yielding to the message loop
// meanwhile. A file that will not go (no permission, held elsewhere) is given up after a short
// while, and the wait ends at once when the shut-down is under way. Never fails and never reports.
void KillFile(const QString& path);

// Deletes the record of the games finished in this session ("rovavuzi.tmp" in the work folder).
void KillTempFile();

// Moves whatever stands at the path (a damaged file, a folder, a pipe, a link) out of the way
// under "<path>.damaged-<date>-<time>", a name no player's file and no listing of the game takes;
// when that name is taken (two set aside within one second) "-2", "-3" ... follow. True when it
// was moved, with its new path in `aside`, and when nothing stood there; false when it would not
// move. Never fails and never reports.
bool SetAsideDamaged(const QString& path, QString* aside = nullptr);

// Writes one of the game's files through the platform's safe writer (folders::ReplaceFile, or
// folders::AppendToFile with Append): never through a link, never into a pipe or a device. What
// stood in the file's place that was no ordinary file is kept aside ("<path>.damaged-<date>-<time>")
// and the player is told once (TellSetAside), `what` naming the file ("work file", "turn file").
// True when written; on a failure `why` (when given) holds the system's reason. Never raises.
enum class GameFileWrite { Replace, Append };
bool WriteGameFile(const QString& path, const QByteArray& bytes, const QString& what,
                   GameFileWrite how = GameFileWrite::Replace, folders::FileAccess access = folders::FileAccess::Shared,
                   QString* why = nullptr);

// Tells the player that something that was no ordinary file stood in the place of one of the
// game's files and was kept aside: "The game's <what> <path> was not an ordinary file. It was kept
// as <aside> and a fresh one is used." Shown once no other box is up; once the shut-down has begun
// or during the desktop's close (which waits for no answer), written to the standard error instead.
void TellSetAside(const QString& what, const QString& path, const QString& aside);

// Makes sure one of the game's own folders stands at the path: a folder itself, not a link to
// one, made (with the folders above it) when nothing stands there. Whatever else stands in its
// place (a file, a pipe, a device, a link leading anywhere or nowhere) is kept aside whole as
// "<path>.damaged-<date>-<time>" and the player is told ("The game's <what> <path> was not a
// folder..."), as for the game's files: nothing is ever made or written through it. True when the
// folder stands. False when none can be had: the caller keeps nothing in it, and the player is
// told ("... could not be made ...") once, and again only after the folder has stood in between.
// Never raises.
bool EnsureGameFolder(const QString& path, const QString& what);

// Removes the temporary files that writes cut short (the program killed half-way through a
// replace) left in `folder`: only ordinary files, not links, whose whole name matches `pattern`
// (a regular expression) and that were last changed before `start`. Never fails and never reports.
void RemoveStaleTemporaries(const QString& folder, const QString& pattern, const QDateTime& start);

// The part before the last separator (without it); "" when there is none.
QString FilePath(const QString& path);
// The part after the last separator; the whole path when there is none.
QString PathFile(const QString& path);
// A bare file name becomes a file of the program folder; anything else is returned unchanged.
QString CheckPath(const QString& path);
// The folder of the system's shared libraries, ending in a separator.
QString GetWindowsSysDir();

// Lets the user pick a file in the file selector window. kind names what is chosen ("Sound
// Effect" gives the caption "Sound Effect File Selector"); filter is "description | patterns"
// ("Sounds (*.wav) | *.wav"), of which only the patterns (joined by ";") count. Returns the file
// chosen; after Cancel, currentFile when that file exists, else "".
QString GetFileSpec(const QString& kind, const QString& filter, const QString& currentFile);

}  // namespace rvz
