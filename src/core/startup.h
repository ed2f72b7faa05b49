// The start-up sequence: the main window's load handler. It runs once, with the window hidden,
// in a fixed order of steps, each group headed by a line of the start-up log, so that the log of
// a start that failed ends with the step that failed. It ends by arming the main window's Timer2,
// whose one tick runs the step after loading (postload.h).
//
// The start-up log is "rivivid.log" in the scoreboard folder, made afresh at each start.
#pragma once

#include <QString>

namespace rvz {

class Form;

// The main window's load handler.
void MainForm_Load();

// Appends one line to the start-up log; a line that cannot be written is lost, and so is every line
// while anything but an ordinary file (a pipe, a link) stands in the log's place.
void Logit(const QString& text);
QString StartupLogPath();

// True when the card images and the status bar's button pictures are installed; otherwise tells
// the user, shuts down and ends the process (false is answered where the end is only recorded).
bool CheckInstallOK();
// Starts reading the pictures every start shows (the start screen's, the standard card design's
// and the status bar's buttons) on another thread, so that they are decoded by the time the start
// comes to them.
void ReadStartPicturesAhead();

// Centres the main window on the usable screen and notes its left edge (MainLeft).
void CentreMainWindow(Form& main);

// Shows the settings store's notice, if any, in a message box (later, when another box is up).
void ShowSettingsNotice();
// From now on a notice that arises (a write failing) is shown once the event loop comes round
// after the start, or by the start's own steps before that.
void WatchSettingsNotices();

// The player's saved game: the scoreboard folder, the player's name in lower case, ".psk".
QString SavedGameFile();
// True when something other than an ordinary file of its own stands in the place of the player's
// saved game (a folder, a pipe, a device, a link leading anywhere): a damaged saved game.
bool SavedGameStandsDamaged();
// The player's saved game after ReadBackup answered readResult, not 0: a record of another
// version (1), damaged (2), of another game than the scoreboard's (3) or dealt under other rules
// (5) is set aside as damaged beside the scoreboard ("<name>.psk.damaged-<time>"); one with
// nothing dealt (4) is deleted.
// Answers where the record was kept (its own place when it would not move); "" when none was.
QString SettleUnresumedGame(int readResult);
// The player's saved game as the program ends or goes to sleep: with AutoRestore and a round in
// play the round is written to it, to be resumed at the next start; otherwise it is deleted
// (SettleSavedGame).
void StoreOrDropSavedGame();

// Whether the player's saved game waits unread (CoreState::SavedGameUnread): left by safe mode
// for the next normal start, or a player's whose arrival has not read it yet.
bool SavedGameWaitsUnread();
// From now on the player's saved game waits unread: a player arrives (at the start or by a
// switch) whose game has not been read, or safe mode passes the game by.
void LeaveSavedGameUnread();
// The player's saved game waits no longer: its reader has settled it (resumed, set aside or
// deleted), or a game of the player's own replaces it (a round dealt for the player, AutoStep's
// game taken as it is, the player's record reset).
void SavedGameNoLongerWaits();
// Every end, switch, save and mode that leaves the player's game settles the saved game here:
// with `keep` (a round in play the player keeps) the game in memory is written to it, else it is
// deleted. A saved game that waits unread is left as it stands either way: the game in memory
// is not the one it holds.
void SettleSavedGame(bool keep);
inline void DropSavedGame() { SettleSavedGame(false); }

}  // namespace rvz
