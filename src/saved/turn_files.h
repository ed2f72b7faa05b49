// The turn files of the round in play (backups.h, kind 5): whether they are kept, the removal of
// those that no longer belong to the round, and their copy into the diagnostic file.
//
// A turn file is named <name>~g<game>r<round>t<turn>.pnt in lower case, in the folder "Turn Data"
// of the work folder. Only files of exactly that form count as the player's turn files (the case
// of the letters aside): another player whose name begins with this one's, or a stray file, is
// left alone.
#pragma once

#include <QString>

namespace rvz {

// Turn files are kept: no automatic mode, no online game, "Disable Undo Turn" off.
bool SavingTurns();
// An earlier turn of the round in play has its turn file: there is a turn to go back to.
bool TurnFileToReturnTo();
// Deletes the player's turn files of other games and rounds and of turns after TurnCounter; every
// one of them while TurnFileNumber is none. During an online game it deletes none: the turn files
// are then those of the offline round set aside for the session.
void CleanupTurnBackups();
// Appends the turn files of the game and round in play to the diagnostic file, in name order.
void AddTurnFilesToDiag();
// Appends the file at the path to the diagnostic file, line for line, under a heading with the
// name.
void AppendToDiagFile(const QString& path, const QString& name);

}  // namespace rvz
