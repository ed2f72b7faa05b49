// The building of the card bitmap CardImages from the design of CurrentLayoutFile: the layout
// file is read, the design bitmap prepared (the turned pips and court symbols added to its glyph
// strip) and every face, joker and back drawn into its cell.
//
// Cell (column k, row r) of the card bitmap starts at ((cell width + 1) k, cell height (r - 1)):
// rows 1-4 clubs, diamonds, hearts, spades with rank c in column c - 1; row 5 the joker drawn for
// the red suits, the one for the black suits, backs 1 to 6.
#pragma once

namespace rvz {

// Builds the whole card bitmap from CurrentLayoutFile. False when the design bitmap was refused:
// the previous design and the card bitmap are then kept.
bool CreateCards();
// Reads RequestedLayoutFile and prepares its design bitmap; false when the bitmap was refused.
bool GetImageFile();
// Loads the design bitmap afresh and writes the turned pips (glyph row 19) and, unless the court
// cards are symmetric, the turned court symbols (row 20). A failure ends it silently.
void LoadImageFile();
// Mode 1 draws every cell; any other mode redraws only the aces and court cards.
void MakeCardMap(int mode);

}  // namespace rvz
