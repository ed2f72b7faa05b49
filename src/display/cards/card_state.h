// The card images' own state: the values of the layout file read last, the design bitmap, the
// card canvas on which one card at a time is composed, the card bitmap every card on the table is
// copied from, a back design's back picture, the scratch surfaces of the transparent copy, the
// place of the card last looked up and the card designs found on disk. One instance, reached
// through CardDisplay(); ResetCardDisplay() gives a fresh one (tests).
#pragma once

#include "platform/basic.h"
#include "platform/gdi.h"

#include <QString>

#include <vector>

namespace rvz {

// The layout file's values (keys of the same names) and what the reading derives from them.
// Every number is a 16-bit value. The lists by suit row keep an element 0 that no key fills.
struct CardLayoutValues {
    QString ImageSource;  // the folder, below the program folder, whose "Images" holds the bitmap
    QString ImageFile;    // the design bitmap's file name; "" when none was accepted
    QString DeckName;
    int DeckSizeMake = 0;
    int PipSuitX = 0;
    int PipSuitY = 0;
    int PicSuitX = 0;
    int PicSuitY = 0;
    int Corners = 0;  // 4: indices in all four corners, else top left and bottom right
    int CornerWidth = 0;
    int CornerHeight = 0;
    int CardIndSuitY = 0;
    int CardIndNumY = 0;
    VbArray<int, 0, 4> CentPipAdjY{};     // by suit row
    VbArray<int, 0, 3> PicSuitSide{};     // jack, queen, king: 0 none, 1 left, 2 right, 3 both
    VbArray<int, 0, 4> RightPicOffset{};  // by suit row
    int PictureSym = 0;                   // court cards: lower half the upper one turned
    int CardFrame = 0;                    // 1: number cards on the background cell
    VbArray<int, 1, 2> CardOverlay{};     // art rank and suit row of the card with the overlay
    int FixedJokers = 0;                  // the jokers exactly as the design draws them

    // Derived while reading.
    QString ImageFolder;
    int CardSizeClass = 0;
    int DesignWidth = 0;
    int DesignHeight = 0;
    int DesignCellWidth = 0;
    int DesignCellHeight = 0;
    int GlyphSize = 0;
};

// One layout file found on disk: the design's name, 1 an own design or 2 a program design, and
// the size class its name ends in.
struct CardDesignEntry {
    QString Name;
    int Origin = 0;
    int SizeClass = 0;
};

inline constexpr int kOwnDesign = 1;
inline constexpr int kProgramDesign = 2;
inline constexpr int kMaxCardDesigns = 100;

struct CardDisplayState {
    CardLayoutValues CardLayout;
    // The layout file being read, the one the next build reads, and the one the card bitmap was
    // last built from.
    QString ActiveLayoutFile;
    QString RequestedLayoutFile;
    QString CurrentLayoutFile;
    // The last reading refused the layout file itself (it could not be read, or a line of it was
    // not understood), not only its design bitmap.
    bool LayoutUnreadable = false;

    // The card bitmap: 13 cells by 5 rows (rows 1-4 the suits, row 5 jokers, backs, the back in
    // use and the tint cell).
    gdi::Surface CardImages;
    // The card canvas (Picture1) and the design bitmap (Picture2).
    gdi::Surface Picture1;
    gdi::Surface Picture2;
    // The back picture of a back design, and whether the card bitmap's backs already agree with
    // it (nothing left to copy).
    gdi::Surface CardBackImages;
    bool AltCardBacksApplied = false;
    // Set by the preferences window's Apply around its own reload of the card design: the card
    // images are built again whatever changed, and the card size is left to the window.
    bool ForceCardReload = false;

    // The transparent copy's mask and work image, made once and grown when a block needs more.
    gdi::Surface MaskDC;
    gdi::Surface ImageDC;
    bool TransDCsReady = false;

    // The cell of the card last given to SetImageCoords.
    int ImageSourceX = 0;
    int ImageSourceY = 0;

    // The layout files found, once per run.
    std::vector<CardDesignEntry> CardDesignList;
    bool CardDesignsListed = false;
};

CardDisplayState& CardDisplay();
void ResetCardDisplay();

}  // namespace rvz
