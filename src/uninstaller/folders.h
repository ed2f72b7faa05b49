// Where the game keeps what it created, worked out the way the game itself finds its folders. The
// uninstaller shares no code with the game: it knows it only by these folders and file names.
//
// The work folder is the data folder (XDG data home) with "Farrowdale Games"; the scoreboard
// folder is the documents folder with "Farrowdale Games" and the game's title; the game's settings
// file, "registry.json", lies in the config folder (XDG config home) with "Farrowdale Games". Under
// ROVAVUZI_ROOT=<dir> the data folder is <dir>/data, the documents folder <dir>/documents and the
// config folder <dir>/config, as in the game. Nothing else from outside (no argument, no setting,
// no file) names a folder.
//
// Only the game's own folders are ever entered or removed: a folder lying below one of the homes
// (the data, documents and config folders, the folder holding the game's program folder) with no
// symbolic link between that home and it. The homes themselves are never removed. A link to a
// folder met on the way is noted (LinkedFolders), so that the user learns what was not entered.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vandrel {

inline constexpr const char* kRootVariable = "ROVAVUZI_ROOT";

// The folders one removal pass works on, set by ChooseFolders (or ChooseProgramFolder for the
// second pass of "Full Removal"). Folder texts carry no trailing separator; "" names nothing.
struct UninstallState {
    QString GameTitle;         // the name of the game's own folder in the documents folder
    bool UseSpecialFolders = false;  // the per-user folders are in use (always so on Linux)
    QString DataFolder;        // the game's work folder
    QString MakerDocsFolder;   // the maker's folder in the documents folder
    QString ScoresFolder;      // the game's scoreboard folder
    QString SettingsFolder;    // the maker's folder in the config folder, holding the settings file
    QStringList Homes;         // the folders the game's folders lie in; never removed
    QList<QByteArray> LeftInPlace;  // the matching entries that stayed, in the order met, as the
                                    // system names them (a name need not be UTF-8)
    QStringList LinkedFolders; // the links to folders elsewhere met in the place of a game folder
                               // (or above one), not entered, in the order met
};

UninstallState& Uninstall();
void ResetUninstall();

// "Zodazoda & Ruvuduz": the game's title as it names its folder and as the window shows it.
QString GameTitleText();

// The data, documents and config folders without a trailing separator; "" when the desktop
// names none.
QString DataHome();
QString DocumentsHome();
QString ConfigHome();

// Sets the folders of the first pass: UseSpecialFolders, DataFolder, MakerDocsFolder,
// ScoresFolder, SettingsFolder and the homes.
void ChooseFolders();

// The file the running game holds its single-instance lock on: its lock file (named by the game,
// platform/instance_name.h) in the game's runtime folder (<dir>/run under ROVAVUZI_ROOT, else the
// user's runtime folder with "rovavuzi").
QString GameLockFile();

// The game's program folder when it is an installed game's: <dir>/program under ROVAVUZI_ROOT,
// otherwise an installed copy's share/rovavuzi beside the bin folder this program runs from;
// only when that folder is a real folder (no link) holding the game's installation files. ""
// when there is none: the bin folder and a build's source files are never the program folder.
QString GameProgramFolder();

// Switches to the second pass of "Full Removal": DataFolder and ScoresFolder become the game's
// program folder, SettingsFolder names nothing and UseSpecialFolders goes off. False (nothing
// changed) when there is no such folder.
bool ChooseProgramFolder();

// True when `folder` is one of the game's folders (see above) and may be entered or removed.
bool IsGameFolder(const QString& folder);
// The first symbolic link to a folder on the way from a home down to `folder` (itself included),
// which keeps it from being a game folder; "" when there is none.
QString LinkedFolderOnTheWay(const QString& folder);

// The name of the entry of `folder` called `name` ignoring letter case; an exact match wins, and
// `name` itself comes back when nothing matches. The game finds its files the same way.
QString NameIgnoringCase(const QString& folder, const QString& name);

// `folder` + "/" + `name`, with the name found ignoring case; "" when `folder` is "".
QString SubFolder(const QString& folder, const QString& name);

}  // namespace vandrel
