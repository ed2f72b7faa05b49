// The player's take from the stock. In the stock phase both sides take a card after each trick,
// the trick's winner first; the turned-up trump card is the stock's last card and is taken last.
#pragma once

namespace rvz {

// Takes the next stock card into the player's hand, in front of the first meld group (or, in a
// hand kept unsorted, where the player dropped it), ends the player's melding turn, queues the
// take for the online peer, starts the play-out when the stock is gone, and hands the turn on:
// to the opponent's take when the player took first, else to the opponent's lead.
void DeckToPlayer();

}  // namespace rvz
