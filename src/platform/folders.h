// The folders the program knows: the program folder with the run-time files (card designs,
// button pictures, sounds, help, tips), the application-data folder, the documents folder and the
// folder of the settings file.
//
// The environment variable ROVAVUZI_ROOT moves all of them under one root (tests and portable
// use): <root>/data, <root>/documents, <root>/config, <root>/music and <root>/run; the program folder moves to
// <root>/program only when that folder exists, so tests see the real assets unless they bring
// their own.
//
// Paths are built with "/"; a "\" in a stored path or a file pattern is taken as a separator.
// Files inside our folders are found case-insensitively, as the game's file names expect (a
// player "Fred" finds "fred.psb").
#pragma once

#include <QString>
#include <QStringList>

namespace rvz::folders {

inline constexpr const char* kRootVariable = "ROVAVUZI_ROOT";

// Without a trailing separator.
QString ProgramFolder();
QString AppDataFolder();
QString DocumentsFolder();
QString ConfigFolder();
// The desktop's music folder of the user (<root>/music under ROVAVUZI_ROOT).
QString MusicFolder();
// The user's private folder for the single-instance lock and its channel ($XDG_RUNTIME_DIR, or a
// private folder the desktop libraries make in the temporary folder), with "rovavuzi" appended.
QString RuntimeFolder();

// Forgets the folders worked out so far (tests change ROVAVUZI_ROOT between cases).
void Reset();

// "\" becomes "/"; repeated separators are kept as the caller wrote them.
QString NativePath(const QString& path);
// Joins a folder and a name with one "/".
QString Join(const QString& folder, const QString& name);
// The path of an existing file or folder whose name matches `path` when letter case is ignored
// in every component; where nothing matches, the rest of the path is kept as given. At every
// component the name as given is tried first, then the others that differ only in case, so that
// a copy named in another case ("Cards" beside "cards") never hides the path that exists.
QString ResolveCase(const QString& path);
// True when a file (not a folder) exists at the case-insensitively resolved path.
bool FileExistsCI(const QString& path);
// Creates a folder with every missing folder above it; on failure returns false with a readable
// reason in `error`.
bool EnsureFolder(const QString& path, QString* error = nullptr);
// What a listing takes: the files (ordinary files and links that lead to one), or every entry
// but "." and ".." (links of any kind as they stand, folders, pipes, devices, sockets).
enum class Listing { Files, Everything };
// The names of the files in a folder that match a pattern ("*.psb"; "*" and "?" wildcards, case
// ignored), in alphabetical order ignoring case; with Listing::Everything, the names of whatever
// else stands there too.
QStringList ListFiles(const QString& folder, const QString& pattern, Listing listing = Listing::Files);
// The root folders of the mounted volumes a person keeps files on ("/" first, then the disks and
// removable media by their mount points), in place of drive letters.
QStringList Volumes();
// The root of the volume that holds the path: the longest of Volumes() it lies under.
QString VolumeOf(const QString& path);
// As ListFiles, for the folder `name` inside `parent`: the parent resolved as ResolveCase does
// (one look when it exists as spelled), then `name` matched ignoring case among the parent's own
// entries (the spelling given first). A folder that does not exist yet costs one listing of its
// parent instead of a search of every other spelling of the whole path. Only a folder itself is
// listed: a link in its place, even one leading to a folder, lists nothing.
QStringList ListFilesIn(const QString& parent, const QString& name, const QString& pattern);

}  // namespace rvz::folders
