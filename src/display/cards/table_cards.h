// The card display's own flags for the cards on the table beside the hands: what the stock box
// shows, the review of the tricks, and the whole pack spread for "Doctor Player &Hand" with what
// that spread keeps until it ends. The mouse and the flights read them; the end-of-round window
// reads the review. One instance, reached through TableCards(); ResetTableCards() gives a fresh one
// (tests).
#pragma once

namespace rvz {

struct TableCardsState {
    // The stock box shows a card face up (the float card and the stock's mouse handlers read it).
    bool DeckFaceUp = false;
    // The won tricks of the phase are spread face up in the trick area.
    bool ReviewingTricks = false;
    // The whole pack is spread over the table; the menus are disabled meanwhile.
    bool DoctorHandActive = false;
    // What the spread keeps from its start to its end: whether the trick area was visible and
    // the table enabled, the cards per row (12 or 16) and the first sort value shown (5 or 1).
    bool DoctorDiscardVisible = false;
    bool DoctorTableEnabled = true;
    int DoctorCardsPerRow = 16;
    int DoctorFirstValue = 1;
    // The player's move opened a meld group; the mouse's release plays the card sound for it and
    // clears it.
    bool HandShiftPending = false;
};

TableCardsState& TableCards();
void ResetTableCards();

}  // namespace rvz
