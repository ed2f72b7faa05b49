// The player's own card moves on the table: a card moved to another place in the hand, and the
// highlighted cards laid as a meld. The game's drop (reached through display/neighbours.h, since
// the rules lie above the display) checks, scores and lays the cards into their meld group; this
// side takes the move's undo step, shows the cards lift off the hand and land on the table, and
// closes every move alike: the meld-group table kept up, the hand sorted and drawn, and the knock
// offered once the player's meld reaches the goal.
//
// The layout of the player's slots is the hand, then the meld groups (model/state.h); a group is
// dropped from the table as soon as none of its slots holds a card.
#pragma once

namespace rvz {

// The DropAfter of ShiftPlayerCards that lays the highlighted cards as a meld.
inline constexpr int kLayMeld = -1;

// Moves the card at cardSlot behind slot dropAfter of the hand (0: to the front), or with
// dropAfter kLayMeld lays the highlighted cards, the card at cardSlot with them (-1: none), as a
// meld or toward one. Every move that is not refused at once leaves one undo step. No only when
// the meld was refused.
bool ShiftPlayerCards(int cardSlot, int dropAfter);
// Drops every meld group none of whose slots holds a card: the later groups move down one entry
// with their starts and types, and the emptied slots join the group before.
void DefragPlayerMelds();
// Dissolves the meld groups when the hand part or the table part holds no card any more (the
// cards become one row in their order), then fits the row again.
void CheckPlayerLayout();

// The first slot 1..PlayerCardCount holding this card number, on the table too; 0 none.
int PlayerMeldCard(int card);
// How many empty slots follow a slot, at most PlayerSlices (all of them after the last slot, and
// after the last but one when the last is empty).
int SlicesClearAfterCard(int slot);
// How many empty slots lie right below slot high, counted down while they are empty and above
// slot low; 0 when the two are neighbours.
int DeadBetween(int low, int high);

// The cards of MeldBuild lift off the hand as the float card (one card, or the strip of them all),
// and the hand is drawn without them: with the animation, for a meld (not an exchanged dix) whose
// cards are not in flight already. The game's drop calls it before it moves them.
void LiftMeldOffHand(int meldType);
// Says the remark on the player's meld when one waits (the host's voice), and clears it: the meld's
// remark is spoken once, by whichever of the move's routines comes to it first.
void SpeakWaitingMeldRemark();

}  // namespace rvz
