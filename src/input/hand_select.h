// The card under the mouse on the player's row, and what a release, click or play on it means:
// a card moved inside the hand (the player's own order), a card laid on the table or added to the
// meld being built, cards selected and laid, a range selected by a right-button drag and melded,
// a card played to the trick by the right button (with the optional play protection), or the
// rule message and the dragged card's flight back to its place.
//
// Positions are pixels of PlayerArea. A slot indexes PlayerCards. The meld checks, the scoring and
// the moves inside PlayerCards are the card display's ShiftPlayerCards; this side only decides
// which move is meant and what to redraw.
#pragma once

namespace rvz {

// The button codes of MouseOnPlayer: the left and right buttons, and the play of the pressed card
// (the popup's play item and the hint's "Do It").
inline constexpr int kHandLeft = 1;
inline constexpr int kHandRight = 2;
inline constexpr int kHandPlay = 3;

struct HandMouseState {
    // The card last right-clicked in play while play protection (ConfirmPlay) is on; 0 none.
    int PlayProtectSlot = 0;
};

HandMouseState& HandMouse();
void ResetHandMouse();

// The hit test: PlayerSelect the slot of the card under (x, y), 0 none; LastMouseX, LastMouseY
// and LastMouseButton the point and button. Mode 1 (a press) minds a staggered hand's tops, any
// other mode goes by x alone.
void GetPlayerSelect(int mode, int button, double x, double y);
// A release, click or play on the hand (button kHandLeft, kHandRight or kHandPlay; x and y 0 for
// a play).
void MouseOnPlayer(int button, int x, int y);

}  // namespace rvz
