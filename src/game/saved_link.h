// What the saved games ask of the layers above them (saved/neighbours.h), answered by the game
// flow and the subsystems below it: the score sheet's redraw (scoring), the undo of the player's
// turn and the restart of a round (the game flow), the computer player's plan count (rules); the
// "Undo &Last Action" item is the main window's, which hands it over itself (ui/menu_links.h).
// The status bar's switch to undo saves the player's undo base through the display's neighbour
// (game/display_link.h).
#pragma once

namespace rvz {

// Hands the saved games their neighbours (start-up; the tests after installing their doubles).
void UseSavedNeighbours();

}  // namespace rvz
