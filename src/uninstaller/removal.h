// The removal of what the game created: by name pattern in the game's folders, then the folders
// that are left empty. A missing folder matches nothing and a folder that is not empty stays,
// silently; a matching entry that cannot or must not be deleted stays, is noted (LeftInPlace) and
// the search goes on past it. A game folder that is a link to a folder elsewhere (or lies below
// one) is not entered, and the link is noted (LinkedFolders).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vandrel {

// The files the game's download feature stores in its "Downloads" folder: installers and
// updates, in the packages a Linux desktop uses as well as the older installers.
inline constexpr const char* kDownloadPatterns[] = {"*.exe",    "*.msi",    "*.zip",    "*.deb",
                                                    "*.rpm",    "*.tar.gz", "*.tar.xz", "*.AppImage"};

// Deletes the entries of a game folder whose names match `pattern` ("*", "?" and "[a-z]", letter
// case ignored), in name order. Names are taken as the system gives them, bytes that are no UTF-8
// included (each such byte is one character). An entry that cannot be deleted stays and is added
// to LeftInPlace: a read-only file (somebody protected it), a folder (never emptied), a pipe or a
// device, a file the system refuses to delete; the search goes on with the next. One that is gone
// by the time it is deleted (another removal took it) is not left. A matching link is removed as a
// link, its target untouched. A folder that is not the game's (see IsGameFolder) is not entered;
// where a link to a folder made it so, the link is added to LinkedFolders.
void FindMatchingFiles(const QString& folder, const QString& pattern);

// Removes a game folder when it is empty; any failure is ignored (a link in its way is noted as
// above).
void RemoveFolder(const QString& path);

// The clean-up both choices make: every "*.txt" and "rovavuzi.tmp" in the work folder,
// "rivivid.log" in the scoreboard folder.
void DeleteCleanUpFiles();

// One removal pass over the folders chosen: the game's files by pattern (its scoreboards, saved
// games and their copies, those set aside as damaged, in the scoreboard folder and the copies in
// the work folder too; its settings file with its set-aside copies and the settings backup), then
// the clean-up files, then its emptied folders (so that a folder that held only clean-up files
// goes too).
void RemoveCreatedFiles();

// The text telling the user what was asked to go and stayed: the first ten paths, then how many
// more; then each link in `linked` that was not followed, with the folder it leads to, for the user
// to remove what the game kept there. "" when nothing stayed. A path shows as it reads when it is
// UTF-8 without control characters; otherwise each byte that is no part of a UTF-8 character, and
// each byte of a control character or of one that turns the text's direction, shows as "\x" and
// two hex digits, and each backslash of that path is doubled, so that nothing of it is lost and
// no name reads as another.
QString LeftInPlaceText(const QList<QByteArray>& left, const QStringList& linked = {});

}  // namespace vandrel
