// The table's picture boxes: the main window owns them, start-up registers them here once, and the
// display draws into them and places them through this one set of pointers (tests register
// off-screen boxes). The card areas come first; the table layout adds its own boxes (the status
// bar, the banners, the score sheet, the rules panel, the tip, the picture stores) to this set.
//
// Header-only, so that the seams' answers to the core (built into every test program) can hand
// the boxes out too.
#pragma once

#include "platform/basic.h"
#include "platform/picturebox.h"

namespace rvz {

struct TableBoxSet {
    PictureBox* PlayerArea = nullptr;    // the player's hand and melds, below the table
    PictureBox* OpponentArea = nullptr;  // the opponent's row, above the table
    PictureBox* DeckBox = nullptr;       // the stock
    PictureBox* Upcard = nullptr;        // the turned-up trump card
    PictureBox* DiscardArea = nullptr;   // the trick area on the mat
    PictureBox* Table = nullptr;         // the mat
    PictureBox* picFloatCard = nullptr;  // the card in flight, above everything
};

// The registered boxes; every pointer is null until its owner registers it.
inline TableBoxSet& TableBoxes() {
    static TableBoxSet boxes;
    return boxes;
}

// The registered box; error 91 when none is registered, which the caller's handler reports.
inline PictureBox& TableBox(PictureBox* TableBoxSet::*which) {
    PictureBox* box = TableBoxes().*which;
    if (!box) Raise(err::ObjectNotSet);
    return *box;
}

inline PictureBox& PlayerArea() { return TableBox(&TableBoxSet::PlayerArea); }
inline PictureBox& OpponentArea() { return TableBox(&TableBoxSet::OpponentArea); }
inline PictureBox& DeckBox() { return TableBox(&TableBoxSet::DeckBox); }
inline PictureBox& Upcard() { return TableBox(&TableBoxSet::Upcard); }
inline PictureBox& DiscardArea() { return TableBox(&TableBoxSet::DiscardArea); }
inline PictureBox& TableMat() { return TableBox(&TableBoxSet::Table); }
inline PictureBox& FloatCard() { return TableBox(&TableBoxSet::picFloatCard); }

}  // namespace rvz
