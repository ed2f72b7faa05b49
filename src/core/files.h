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

// Whether a link standing in the place of one of the game's own folders is followed. The turn
// folder is the game's alone: a link there, wherever it leads, is kept aside (SetAside). The
// scoreboard folder lies among the player's documents, which the player may keep elsewhere through
// a link (Follow): a link leading to a folder is the folder, and one whose end cannot be reached (a
// drive not mounted) is left where it stands, as it may lead to the folder again; a link to
// anything else is kept aside.
enum class FolderLinks { SetAside, Follow };

// One of the game's own folders: where it is, the word the player is told it by ("turn folder"),
// and what is done with a link in its place.
struct GameFolder {
    QString path;
    QString what;
    FolderLinks links = FolderLinks::SetAside;
};
// The turn files' folder in the work folder, and the players' scoreboard folder.
inline constexpr const char* kTurnDataName = "Turn Data";
GameFolder TurnFolder();
GameFolder ScoreboardGameFolder();

// Makes sure one of the game's own folders stands at its path: a folder itself (with Follow, a
// link leading to one counts), made (with the folders above it) when nothing stands there.
// Whatever else stands in its place (a file, a pipe, a socket, a device, a link as its FolderLinks
// say) is kept aside whole as "<path>.damaged-<date>-<time>" and the player is told ("The game's
// <what> <path> was not a folder..."), as for the game's files: nothing is ever made or written
// through it. True when the folder stands. False when none can be had: the caller keeps nothing in
// it, and the player is told ("... could not be made ...") once, and again only after the folder
// has stood in between. Never raises.
bool EnsureGameFolder(const GameFolder& folder);

// Writes one of the game's files (as WriteGameFile, replaced whole) into one of its own folders,
// made sure of first (EnsureGameFolder). A folder that cannot be had, or a write that the folder or
// its disk refuses (no right to write in it, a read-only file system, no room left), is no fault of
// the program: the file is not written (NotKept), and the player is told once ("The game's <folder's
// what> <folder> cannot be written (<why>). Nothing is kept in it until it can be."), again only
// after a write there has gone through. Any other failure is the caller's to report (Failed, the
// system's reason in `why`). Never raises.
enum class GameFolderWrite { Written, NotKept, Failed };
GameFolderWrite WriteInGameFolder(const GameFolder& folder, const QString& path, const QByteArray& bytes, const QString& what,
                                  QString* why = nullptr);

// Removes the temporary files that writes cut short (the program killed half-way through a
// replace) left in `folder`: only ordinary files, not links, named as the game's writer names its
// temporaries, "<file>.rovavuzi-writing-" and six letters (folders::kTemporaryTag), of a file whose
// whole name matches `files` (a regular expression), and last changed before `start`. Nothing else
// goes: not a copy the player keeps beside a file ("fred.psb.backup"), nor the temporaries of
// earlier builds ("<file>." and six letters), which no look tells apart from such a copy. Never
// fails and never reports.
void RemoveStaleTemporaries(const QString& folder, const QString& files, const QDateTime& start);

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
