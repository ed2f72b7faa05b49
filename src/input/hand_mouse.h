// The mouse on the player's hand (PlayerArea): the press records the card pressed; each move is one
// drag step (past 5 pixels the card follows the pointer in the float card or through the hand
// slide, and the pointer's shape tells what a release there would do); the release decides what
// it means: a drop into the hand (MouseOnPlayer), a play to the trick when the card is dropped on
// the table while the player is to play, or a refusal that flies the card back.
//
// The main window's gate calls them (filtering busy states, one move at a time); AutoMeld and the
// hint's "Do It" drive the press and release with made-up arguments. x and y are pixels of
// PlayerArea; button 1 left, 2 right; shift 4 Alt alone.
#pragma once

namespace rvz {

// A drag step: the float card follows the pointer by its displacement since the last step, sliding
// the hand's cards apart when the slide is on and allowed.
void FollowPointer(int x, int y, bool slideAllowed = true);

void PlayerMouseDown(int button, int shift, int x, int y);
void PlayerMouseMove(int button, int shift, int x, int y);
void PlayerMouseUp(int button, int shift, int x, int y);

}  // namespace rvz
