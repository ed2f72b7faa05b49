// The drawing of one card in the card canvas from the design bitmap and the layout values: the
// picture, the corner indices and their copies into the other corners, the pips of the number
// cards, the overlay, the court cards' suit symbols and the symmetric court card.
#pragma once

namespace rvz {

// Composes the card of a glyph code (a negative code: back -code) for suit row 1 (clubs) to 4
// (spades, rows 2 and 3 the red suits); corners 4 puts indices in all four corners, anything else
// in the top left and bottom right. The card is left in the card canvas.
void DrawCard(int code, int suitRow, int corners);

// The pip columns and rows of the number cards for a design (cell width, height, glyph side), the
// layout's pip references and whether the pip glyph is narrow.
struct PipPlaces {
    int x2, xl, xr, xc;  // the 2's and 3's column, left, right and centre columns
    int t, b;            // top and bottom rows
};
PipPlaces PipPlacesOf(int w, int h, int g, int pipSuitX, int pipSuitY, int narrow);

}  // namespace rvz
