// The set-up of every round: from the end of the previous round (or the start screen) to the first
// move of the new one. It waits, yielding to the message loop, for the start button, the player's
// cut and the online peer; MustWait keeps the player's input away meanwhile except where a step
// lets it through (the start and cut button).
#pragma once

namespace rvz {

// Deals a fresh pack (ReplayDeal no) through NewDeal; the flag only names the call in an error
// report.
void StartRound(bool flag);
// The game in progress broken off to start again from its first round: its finished rounds gone
// from the round table (the scoreboard marked changed, so that the next save writes none of them),
// round 1 next, the game's totals, rounds won and the broken-off round's points 0, no round in
// play; the sheet, the game counter and the round counter drawn so. Nothing is dealt and no file is written.
void BreakOffGame();
// Starts a game from its first round: the game broken off (BreakOffGame), then dealt; with replay
// the last deal's pack is dealt again.
void InitiateRedeal(bool replay);
// Plays a finished game again as the game in progress: the score sheet cleared, its recorded seed
// made the game's, and every round of it, the first too, shuffled from that seed, so that each is
// dealt the pack it was dealt then (under the pack size and rules in force now). The Game menu's
// "Replicate" and the scoreboard window's both come here.
void ReplicateGame(double seed);
// Sets up and deals the round and hands the first move to the leader. Returns early when the
// online link is lost during a wait, when a shuffle brought no new pack, when an automatic session
// is being finished, or when a knock or an abandoned first turn of the opponent ends the round.
void NewDeal();
// Deals the round again from the same pack, without a shuffle (the replay of a round and the
// restart of an earlier one).
void DoRoundRestart();
// For a close while the box naming the round's leader is up: the deal is handed to the leader as
// the box's answer hands it (the leader to move; the player's turn file written as his turn
// begins), so that the round is kept as it is kept once the box was answered. No when no such box
// is up: nothing is done.
bool HandDealToLeaderForClose();
// A game resumed as it was kept right after its deal, its first move not yet handed over (the
// program sent to sleep while the box naming the leader, or the knock of a dix turned up, waited,
// and ended without a close): the deal goes on from there as the set-up goes on, the box shown
// again (or the knock offered), then the leader's first move.
void GoOnFromTheDeal();

}  // namespace rvz
