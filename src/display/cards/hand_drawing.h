// The two hands drawn into their areas: the player's face up in PlayerArea, the opponent's row
// face down (or up) in OpponentArea, each followed by its melded cards on the table. Each card
// shows a strip one step wide and the last whole; without rounded corners or stagger only the
// visible strip is copied, and a run of empty or left-out slots widens the card before it. The
// geometry must be fitted first (display/cards/hand_layout.h).
#pragma once

#include <cstdint>

namespace rvz {

// Drawing modes of one slot: 1 the back (the opponent's melded cards keep their face), 2 nothing
// drawn (the player's strip blanked), SRCCOPY the face (any other value: the player's face, the
// opponent's back).
inline constexpr std::uint32_t kDrawBack = 1;
inline constexpr std::uint32_t kDrawBlank = 2;

// The colours a card of the player's hand borrows for its highlight: a card named by voice that
// the player holds twice, and the card just taken from the stock.
inline constexpr int kAmbiguousCardColor = 65535;
inline constexpr int kTakenCardColor = 9830293;

// One slot drawn with the visible width w (widened to the whole card for the last one, clamped
// to a card with the rest blanked).
void PutImagePlayer(int slot, int w, std::uint32_t mode);
void PutImageOpponent(int slot, int w, std::uint32_t mode);
// The whole player's hand; `show` makes the area visible; mode 4 leaves out the cards of the meld
// being laid. Nothing while play waits for the start button.
void ShowPlayer(bool show, int mode);
// Whether ShowPlayer(true, mode) repaints the whole player's area, so that clearing the area just
// before it changes nothing anyone sees.
bool ShowPlayerRepaintsArea(int mode);
// The whole opponent's row; with a mode other than 1 the card moving into a meld is left out.
void ShowOpponent(int mode);
// The player's hand redrawn around one slot (the whole hand with rounded corners or stagger);
// the area is not refreshed. Never reads past the last slot of the array.
void UpdatePlayer(int slot, bool clear);
// Clears the player's selection; draws nothing.
void ClearPlayerHilites();
// Is the card the one of the meld being placed (any card while none is)?
bool InMeld(int card);
// Is the card outside the meld being laid: for the opponent (side 5) the card being placed, for
// the player every card of MeldBuild?
bool NotInMeld(int side, int card);
// The opponent's last slot in hand that holds a card; 0 none.
int LastOpponentLive();

}  // namespace rvz
