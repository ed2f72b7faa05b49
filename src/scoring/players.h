// The player window's list and arrangement: the twelve player slots filled from the scoreboard
// folder (leftover copies of online sessions and automatic modes cleared away on the way), the
// Add, Remove and Cancel buttons kept in step with the list, and the window arranged for each of
// its uses. Showing the window and acting on the choice belong to the callers.
#pragma once

#include <QString>
#include <QStringList>

namespace rvz {

// The uses of the player window (SwitchFormMode); the auto player's skill is chosen while an
// automatic session is being set up, whatever the mode.
inline constexpr int kChoosePlayerAtStart = 1;
inline constexpr int kChangePlayers = 3;
inline constexpr int kChooseOpponentSkill = 5;
inline constexpr int kRenamePlayer = 99;

inline constexpr int kPlayerSlots = 12;

// Scoring's own state of the players.
struct PlayersState {
    // The use the window is arranged for; the slot last chosen in a player list; the window was
    // left by Cancel (or the rename's entry by its Cancel).
    int SwitchFormMode = 0;
    // What the scoreboard window lists: 1 games, 2 rounds.
    int ScoreboardMode = 1;
    int ChosenPlayerSlot = 0;
    bool SwitchCancelled = false;
    // The scoreboard listing as GetPlayerNames took it last, and the players its slots show.
    QStringList Listing;
    QStringList SlotPlayers;
};

PlayersState& Players();
void ResetPlayers();

// Fills the window's twelve slots from the scoreboard folder ("(Unused)" and disabled where no
// player is), deletes the work folder's leftover copies of every leftover listed, and sets the
// buttons (CheckCommandButtons).
void GetPlayerNames();
// Add and Remove enabled, Remove disabled for the last player or while the current player is
// chosen; in the start-up use the Cancel button shown.
void CheckCommandButtons();
// Loads the window (when it is not) and arranges it for its use: captions, sizes, buttons, the
// default button, the list, and its place (centred on the usable screen, ten pixels low).
void PrepareSwitchForm();

}  // namespace rvz
