// The removal of what the game created: by name pattern in the game's folders, then the folders
// that are left empty. Every failure is silent: a missing folder matches nothing, a file that
// cannot be deleted ends its pattern, a folder that is not empty stays.
#pragma once

#include <QString>

namespace vandrel {

// The files the game's download feature stores in its "Downloads" folder: installers and
// updates, in the packages a Linux desktop uses as well as the older installers.
inline constexpr const char* kDownloadPatterns[] = {"*.exe",    "*.msi",    "*.zip",    "*.deb",
                                                    "*.rpm",    "*.tar.gz", "*.tar.xz", "*.AppImage"};

// Deletes the entries of a game folder whose names match `pattern` ("*" and "?", letter case
// ignored), in name order. The first entry that cannot be deleted ends the search: a read-only
// file, or a folder (a folder is never emptied). A matching link is removed as a link, its
// target untouched. A folder that is not the game's (see IsGameFolder) is not entered.
void FindMatchingFiles(const QString& folder, const QString& pattern);

// Removes a game folder when it is empty; any failure is ignored.
void RemoveFolder(const QString& path);

// The clean-up both choices make: every "*.txt" and "rovavuzi.tmp" in the work folder,
// "rivivid.log" in the scoreboard folder.
void DeleteCleanUpFiles();

// One removal pass over the folders chosen: the game's files by pattern, then its emptied
// folders, then the clean-up files (after the folders, so a folder that held one stays).
void RemoveCreatedFiles();

}  // namespace vandrel
