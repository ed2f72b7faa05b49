// Where everything on the status bar lies, and the button images. From left to right: the stock
// field, the message field, the icon buttons (5, or 6 with the chat button) centred on the window
// (the action button is drawn in their place), and the counter fields (round, trick, meld when
// shown, goal). The positions are TableLayout()'s, in pixels of picStatusBar.
//
// The button strip (Cards/allbutts.wmf, or the picture beside that name) holds three sets of 5 by
// 11 square cells, one per card-size group; the image in column c, row r of a set has its top-left
// at (offset + c x cell + 1, r x cell + 1).
#pragma once

namespace rvz {

// The set of button images for the card size in use: its x offset in the strip, its cell pitch,
// the side of an image, and its extent in the strip.
struct ButtonImageSet {
    int offset;
    int cell;
    int side;
    int width;
    int height;
};
ButtonImageSet ButtonSetInUse();

// Works out the counts and the positions afresh (after a change of window size, card size, the
// bar's font or a mode); nothing before start-up has set the counts.
void SetButtonPositions();
// Loads the button strip into TableLayout().Buttons (310 x 297).
void LoadButtons();
// Recolours the background of the set in use to the status bar's background; at once back when
// they already agree.
void ColorButtons();

}  // namespace rvz
