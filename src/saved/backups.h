// The stored game: one record of the whole game in progress (both sides' cards, melds and scores,
// the pack, the tricks, the turn), written as plain text, one value per line ended by CR LF,
// numbers in decimal (yes -1, no 0), texts between double quotes. Where it goes is its kind:
//
//   1  the player's saved game, resumed at the next start: <scoreboard folder>/<name>.psk
//   2  appended to the diagnostic file under a heading line
//   3  the copy AutoStep and the tutorial put aside: <work folder>/<name>.psktmp
//   4  the offline game put aside during an online session: <work folder>/<name>.pskoff
//   5  the turn file of the trick in play: <work folder>/Turn Data/<name>~g<G>r<R>t<T>.pnt
//
// The name is the player's in lower case; any other kind is kind 1. A file is replaced whole: it
// is written beside the old one and takes its place only when complete, so a failed write leaves
// the last good game.
#pragma once

#include <QString>

namespace rvz {

struct GameState;

inline constexpr int kSavedGameKind = 1;
inline constexpr int kDiagnosticDump = 2;
inline constexpr int kAutoStepCopy = 3;
inline constexpr int kOfflineCopy = 4;
// The turn file is kTurnFile (5, core/neighbours.h).

// What ReadBackup answers.
inline constexpr int kBackupRestored = 0;
inline constexpr int kBackupWrongVersion = 1;
inline constexpr int kBackupCorrupt = 2;
inline constexpr int kBackupMismatch = 3;
inline constexpr int kNothingToResume = 4;
inline constexpr int kBackupOtherRules = 5;

// The folder of the turn files: "Turn Data" in the work folder (the core's TurnFolder()).
QString TurnDataFolder();
// Whether the turn folder stands as a folder of its own: turn files are looked for, read, listed
// and deleted only there, never through a link, a file or a pipe standing in its place (the
// writer keeps such a thing aside and makes the folder).
bool TurnDataFolderStands();
// Whether the turn file of a turn of the game and round in play is there to go back to.
bool TurnFileExists(int turn);
// The turn file of a turn of the game and round in play.
QString TurnFileName(int turn);
// The number of the trick in play: PlayedCount \ 2 + 1.
int CurrentTurnNumber();

// Whether the round in play was dealt under the pack and the deal size in force: a record of a
// round that was not is not restored (kBackupOtherRules). While the stock lasts each side holds
// its deal, or one card less between its play and its take; afterwards never more than its deal.
bool DealtUnderTheRulesInForce(const GameState& round);

// Where the record of a kind is stored (for kind 5 the turn file of `turn`, or nothing while no
// turn folder of its own stands; kind 2 is appended to the diagnostic file and has none: the
// saved game's path).
QString BackupPath(int kind, int turn = 0);

// Writes the record for a kind. Before any kind but 5 the player's unfinished turn is taken back
// and both hands are sorted; a turn file already written for this turn is not written again. The
// turn file and the player's saved game are kept in the game's own folders (WriteInGameFolder):
// while the turn folder, or the scoreboard folder, cannot be had or written none is kept there and
// the player is told once. Nothing but the diagnostic dump is written while the player's name is
// "!!!Finishing!!!". Other failures go to the error routine.
void WriteBackup(int kind);

// Writes the turn file of the position in play afresh, also where a file of this turn's number is
// counted already: the game handed to the player at the end of an automatic mode is where his next
// move starts, and what a close in that move goes back to, whatever position an earlier file of
// the same number holds. The turn before stays the one to go back to. A write that fails leaves
// the numbers as they were (and is told as WriteBackup tells it).
void RewriteTurnFile();

// Reads the record of a kind (for kind 5 the turn Saved().ReturnTurnNumber) into the game and
// answers kBackupRestored, kBackupWrongVersion, kBackupCorrupt (unreadable, damaged, a count
// beyond its table, a card that is not one, any value beyond its range, a round in play whose
// pack is not whole: a card twice or missing), kBackupMismatch (another game or round),
// kNothingToResume (nothing dealt) or kBackupOtherRules (a round in play dealt from another pack
// or with another number of cards than the preferences in force give: it cannot go on under
// them). The whole record is read and checked before the game is
// touched: on any answer but kBackupRestored the game is as it was. A restored game becomes the
// base of the player's undo stack; a restored turn gives the player the move.
int ReadBackup(int kind);

}  // namespace rvz
