// Carrying out the opponent's action list (MeldSearch().Scenario), which the computer's planning
// or the online peer's message filled: an online take and knock, the play of a card, and melds,
// each with its flights, sound, remark and pause. The opponent's card that completes a trick ends
// it here (EndTrick), and a trick the opponent wins runs its next turn before the play returns.
//
// A list received from the peer is checked action by action, just before each is carried out,
// with the rules the player's own moves obey (game/peer_check.h); the first action that breaks
// them ends the list and drops the link.
#pragma once

namespace rvz {

// Carries out the held list in its order. Record 1 of a computer's meld plan is its start entry
// and is skipped; a received list has none.
void ExecuteOpponentSequence();
// The opponent draws the next stock card; the draw that empties the stock starts the play-out.
void OpponentTakeCard();
// The opponent plays the card in OpponentPlaySlot to the trick; a trick the player led is ended
// unless `settleTrick` is off (the peer knocked right after its card: its copy ended the round).
void OpponentDiscard(bool settleTrick = true);
// The dix (MeldBuild(1)) changes places with the turned-up card unless that is itself of the dix
// value; for an exchanged dix (4) with its flight.
void ProcessDix(int meldType);
// Copies record a's cards into MeldBuild and answers its meld type.
int MoveScenarioToMeld(int a);
// Keeps the action list in HeldScenario, and puts it back (all ten cards of each record).
void HoldOpponentScenario();
void RecoverOpponentScenario();
// The pause that lets the player follow the opponent's move: the automatic modes' pace, else 800 ms
// unless the opponent's moves are quick.
void PauseForOpponentMove();
// Shows the trick's winning card highlighted at its place for a moment (card flights off).
void HiliteDiscard(int position, int card);

}  // namespace rvz
