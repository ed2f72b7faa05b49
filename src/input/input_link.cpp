/*
 * Passes the game flow's calls straight to the free procedures that do the work, through one
 * shared object without state.
 */
#include "input/input_link.h"

#include "input/deck_mouse.h"
#include "input/hand_mouse.h"
#include "input/hand_select.h"

namespace rvz {

// Without rvz:: the name would find this member and call itself endlessly.
void InputForGame::PlayerMouseDown(int button, int shift, int x, int y) { rvz::PlayerMouseDown(button, shift, x, y); }
void InputForGame::PlayerMouseUp(int button, int shift, int x, int y) { rvz::PlayerMouseUp(button, shift, x, y); }
void InputForGame::MouseOnPlayer(int button, int x, int y) { rvz::MouseOnPlayer(button, x, y); }
void InputForGame::DeckMouseDown(int button, int shift, int x, int y) { rvz::DeckMouseDown(button, shift, x, y); }
void InputForGame::DeckMouseUp(int button, int shift, int x, int y) { rvz::DeckMouseUp(button, shift, x, y); }
// The caller gives no button or point, so button 1 at (0, 0) is passed.
void InputForGame::MouseOnDeck() { rvz::MouseOnDeck(1, 0, 0); }

InputForGame& TheInputForGame() {
    static InputForGame link;
    return link;
}

void UseInput() { GameNeighbours().input = &TheInputForGame(); }

}  // namespace rvz
