// Each player's scoreboard file and the work file of finished games beside it.
//
// <name>.psb in the scoreboard folder keeps the player's completed games, a separator line and
// the rounds of the game in progress (model/scoreboard_lines.h); <name>.psboff in the work folder
// holds it while an online session runs. "rovavuzi.tmp" in the work folder holds the completed
// games of the scoreboard in memory: a read refills it, every decided game is appended, a save
// copies it into the file. Player files are written with the name in lower case and found
// ignoring case.
//
// A save writes a temporary file and puts it in the old one's place, so a full disk or a crash
// leaves the old scoreboard; the saved counts change only once the file is in place. A damaged
// file is set aside under "<file>.damaged-<time>" before a fresh one takes its place.
#pragma once

#include <QString>

namespace rvz {

// The modes of ReadScoreboard and SaveScoreboard: the player's own file, a copy appended to the
// diagnostic file (save only), the online session's put-aside copy, the copy an automatic mode
// puts aside while it plays (AutoStep and the tutorial read it back at their end).
inline constexpr int kPlayerScoreboard = 1;
inline constexpr int kDiagnosticCopy = 2;
inline constexpr int kPutAsideScoreboard = 4;
inline constexpr int kAutoModeScoreboard = 5;

// <name>.psb in the scoreboard folder, <name>.psboff and <name>.psbtmp in the work folder, the
// name in lower case; "rovavuzi.tmp" in the work folder.
QString ScoreboardFile(const QString& player);
QString PutAsideScoreboardFile(const QString& player);
QString AutoModeScoreboardFile(const QString& player);
QString FinishedGamesFile();

// The scoreboard of PlayerName becomes the one in memory (a fresh file is made when it is missing
// or empty; where none can be kept, because the scoreboard folder cannot be had or written, the
// fresh scoreboard is in memory alone); "LastPlayer" names the player.
void LoadPlayerScoreboard();
// Writes a scoreboard holding nothing but the separator for a player, replacing any ordinary
// file; anything else in its place (a folder, a pipe, a link) is left for the read to tell of. A
// scoreboard folder that cannot be had or written keeps none, and the player is told once (the
// core's WriteInGameFolder). True when written.
bool NewScoreboard(const QString& name);
// Reads the player's file (kPutAsideScoreboard, kAutoModeScoreboard: that copy) into memory after
// a ResetScoreboard. A file that does not read asks whether to reset it ("No" ends the session).
// The game in progress is the file's from then on: its seed (game_seed.h) is the one its rounds
// were recorded with, none when the file records none of its rounds; the seed the separator names
// for it is kept (SavedGameSeed) for the saved game's reader, which gives it to the round it
// resumes when that round was dealt from it.
void ReadScoreboard(int mode);
// Writes the scoreboard in memory by mode (any mode but 2, 4 and 5 writes the player's file); then,
// for the player's file while no round is in play, deletes the player's saved game (a copy, the
// diagnostic file's included, changes none of the player's files). The
// automatic modes' copy leaves the counts of what was saved as they are.
// Nothing is written for an empty player name or during the shut-down, except the diagnostic copy.
// True once the file is written. The player's file is kept in the scoreboard folder: one that cannot
// be had or written (no room, read-only) keeps none, and the player is told once; any other failure
// is reported.
bool SaveScoreboard(int mode);
// The player's files brought up to date with the game in memory, as the end of the program keeps
// them while "AutoRestore" is on: the scoreboard saved when it is out of date, the game in progress
// as the saved game (none while no round is in play; in safe mode a saved game not resumed stays
// for the next start). Called when the player's game is set aside (an automatic mode, an online
// session) or kept as a mode left it: the copies set aside are read back only by an end during
// that mode or session, so a program killed meanwhile starts again from these files. Nothing is
// written while "AutoRestore" is off (the end asks) or an automatic mode plays (the game in memory
// is not the player's).
void KeepPlayersGame();
// An empty scoreboard in memory: game 1, round 1, no totals, no finished games; mode 1 also
// clears the status bar's counters.
void ResetScoreboard(int mode);
// The scoreboard in memory differs from the one last read or saved; while "AutoRestore" keeps a
// round in play, also when the file does not name the game's seed.
bool ScoreSaveOutDated();
// Appends a decided game to the work file (pack size and seed 0 while an automatic mode plays).
void WriteGameRec(int playerFinalTotal, int opponentFinalTotal);
// The pack size and the seed of the last finished game; 0 when there is none.
int GetPreviousPack();
double GetPreviousSeed();

// A decided game: the session totals grow, the game's skill mark becomes the largest of its
// rounds' marks, its winner is the scoreboard's last (Scores().LastGameWinner), and the record goes
// to the work file.
void AddGameToScoreboard(int gameNumber, int playerFinalTotal, int opponentFinalTotal);
// Has the status bar redraw its hand counter.
void ResetGameTotals();
// Has the status bar redraw the game counter and the hand counter.
void ShowGameCounters();

}  // namespace rvz
