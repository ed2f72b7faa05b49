// Undo within a turn works on copies of the game kept in memory: a stack whose slot 0 is the base
// taken when the player's turn first became undoable, and slots 1..30 one snapshot per move of the
// player's cards within the hand or into a meld. Nothing of this reaches a file.
//
// A snapshot (UndoSnapshot, saved/state.h) holds every value of the saved game's record that play
// changes within a round, both sides' and the turn's, and the player's turn's own values beside
// them: an undo gives back the game the saved game held when the turn began (the cards played
// since are simply forgotten: the played count takes them back).
#pragma once

#include <QString>

namespace rvz {

// What BackupGameStatus does: save, push, pop; any other action restores the saved state.
inline constexpr int kSnapshotSave = 1;
inline constexpr int kSnapshotPush = 2;
inline constexpr int kSnapshotRestore = 3;
inline constexpr int kSnapshotPop = 4;
// The deepest the player's stack goes.
inline constexpr int kMaxUndoDepth = 30;

// Side 10, the player's (the only side whose moves are taken back; any other side does nothing):
// action 1 saves the base (slot 0), 2 pushes, 4 pops, any other restores the base; 1 and the
// restore of the base leave the depth 0. A push at the full depth is refused; every push enables
// "Undo &Last Action", and the item is disabled whenever the depth comes back to 0.
void BackupGameStatus(int side, int action);
// Gives the player's stack the slots 0..top (start-up); the contents are kept.
void SizeUndoStack(int top);
// Two cards of the pack change places in the game ("Doctor Player Hand": card numbers `number`
// and `other`, the units digits kept): in every snapshot too, with what each card served in melds,
// so that an undo after the swap gives back the position with the cards the pack now holds, never a
// hand from before it.
void SwapCardsInSnapshots(int number, int other);
// Nothing before can be undone any more (a new deal, the end of an automatic mode): undo switched
// off and the player's stack emptied, so that the next turn that can be undone saves its own base.
void DropUndo();

// The note of a question whose answer keeps the game in progress as the saved game while the
// player's turn can still be undone: the saved game holds no unfinished part of a turn (the write
// takes it back first), so the player hears of it before. Empty when nothing would be taken back
// (the game is not kept, no round is in play, nothing of the turn can be undone).
QString UnfinishedTurnNote();

}  // namespace rvz
