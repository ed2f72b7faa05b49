// Where every box of the table stands: the mat in the middle, the stock and the turned-up card in
// the left column above the rules panel, the score sheet in the right column, the opponent's band
// above the mat and the player's below it, the status bar along the bottom and the two banners in
// the top corners; during the cut the stock and both cut cards in the middle of the mat.
//
// The places are one pure function of the window's outer size, the form layer's frame, caption and
// menu row (counted as the form counts it: only while its menu bar shows), the toolbar's room, a wrapped menu bar, the card's size, the status bar's height and
// the right banner's width and the staggered hand's drop (TablePlacesFor), so they are worked out
// without a screen; the layout
// then moves the boxes (AdjustTableLayout), each real place or size rounded half to even.
#pragma once

#include <optional>

namespace rvz {

struct TableLayoutInputs {
    double FW = 0;  // the main window's outer width and height in pixels
    double FH = 0;
    int CX = 0;     // the sizing frame's width and height
    int CY = 0;
    int CAP = 0;    // the caption and one menu row
    int T = 0;      // the toolbar's height at the top (0 elsewhere or hidden)
    int L = 0;      // the toolbar's width at the left (0 elsewhere or hidden)
    double M = 0;   // the extra height of a menu bar wrapped onto more rows
    int W = 0;      // the card's width and height
    int H = 0;
    int SBH = 0;    // the status bar's height
    int handRoom = 0;  // the staggered hand's full drop below its row: the band is that much taller, as the mat allows
    int bannerWidth = 0;  // the right banner's width
    // The cut arrangement (stock and both cut cards in the middle of the mat), and the stock alone
    // in the middle (the tutorial's overview still to come); the stock's size in the middle.
    bool cutting = false;
    bool stockCentred = false;
    int deckWidth = 0;
    int deckHeight = 0;
};

// A box's place; a size left out is kept as the box has it.
struct BoxPlace {
    double left = 0;
    double top = 0;
    std::optional<double> width;
    std::optional<double> height;
};

struct ScoresheetPlaces {
    BoxPlace scoresheet;
    BoxPlace rules;  // its height only when the mat leaves room for it
};

struct TablePlaces {
    double statusBarTop = 0;
    double statusBarWidth = 0;
    BoxPlace table;
    BoxPlace deck;
    BoxPlace upcard;
    BoxPlace opponent;
    BoxPlace discard;
    int trickOffsetLarge = 0;
    int trickOffsetSmall = 0;
    BoxPlace player;
    int handRoom = 0;  // the drop granted: the full one, or what the mat spares beyond the trick area
    double banner0Left = 0;
    double banner1Left = 0;
    double bannerTop = 0;
    ScoresheetPlaces sheet;
};

// The places of every box for these inputs. The 16-bit sums overflow with error 6.
TablePlaces TablePlacesFor(const TableLayoutInputs& in);
// The score sheet right of the mat and the rules panel under the stock, from the mat's place.
ScoresheetPlaces ScoresheetPlacesFor(double tableLeft, double tableTop, double tableWidth, double tableHeight, double FW,
                                     int CX, int H, int L);

// The room the toolbar takes at the top (its height) and at the left (its width, with the
// preference LeftToolbar); 0 while it is hidden.
int ToolBarTopOffset();
int ToolBarLeftOffset();

// The inputs as the window, the form layer, the toolbar, the cards and the boxes have them now.
// Without a main window the window is taken as 800 x 600.
TableLayoutInputs CurrentTableLayoutInputs();
// The player's band's height: one card, and the drop of the lowest suit group while the hand is
// shown staggered, so that the whole hand shows above the status bar.
int PlayerBandHeight();

// Places every box (restoring the toolbar's buttons first when it was shown again), works out the
// status bar's positions, frames the mat, clears the trick area and the score sheet.
void AdjustTableLayout();
// The score sheet and the rules panel placed from the mat's present place; the sheet cleared.
void PositionScoresheet();
// The opponent's band alone, inset 6 pixels from the mat's edges, as every layout places it
// wherever the games won are shown.
void PositionOpponentArea();

}  // namespace rvz
