// Changing who the player is. Every preference, the toolbar arrangement, the scoreboard and the
// saved game belong to one player. SwitchPlayers settles the name: at start-up without asking
// when it can, otherwise through the player window; during a session it offers to save the
// departing player's scoreboard and keeps or drops the departing player's game in progress; in
// the rename it announces the new name. ChangePlayers is the whole change around it: the table
// cleared, the new player's preferences and toolbar, the saved game resumed (or its failure
// told) or a fresh round prepared, the opponent's farewell and greeting. It also serves the
// automatic modes when they take over the human's seat and give it back.
#pragma once

#include <QString>

namespace rvz {

// The uses of SwitchPlayers: 1 the start-up choice, 3 a change during a session, 99 the rename.
void SwitchPlayers(int mode);
// The uses of ChangePlayers: 1 the Change Players command, 2 an automatic mode takes over,
// 3 it gives the seat back (the player's name already restored), 100 straight to NextPlayerName.
inline constexpr int kChangeByMenu = 1;
inline constexpr int kAutomaticTakesOver = 2;
inline constexpr int kAutomaticHandsBack = 3;
inline constexpr int kChangeToNamed = 100;
void ChangePlayers(int mode);

// The question before the scoreboard in memory is given up: "Save updated scoreboard for <name>?",
// the note, and what "No" means.
QString SaveScoreboardQuestion(const QString& note);

// Tells the player why a saved game could not be resumed (1 version mismatch, 2 corrupt,
// 3 scoreboard mismatch) and where it was kept (SettleUnresumedGame's answer; "" says nothing of
// it); nothing for any other result of reading it.
void ReportResumeFailure(int readResult, const QString& keptAs);

}  // namespace rvz
