// The table's picture boxes: the main window owns them, start-up registers them here once, and the
// display draws into them and places them through this one set of pointers (tests register
// off-screen boxes). The card areas, the table layout's own boxes (the status bar, the banners,
// the score sheet, the rules panel, the tip) and the store of a hand slide; the table layout's
// off-screen picture stores (the window's and the mat's backgrounds, the button strip) are its
// state (display/table/layout_state.h), as the card bitmap is the card display's.
//
// Header-only, so that the test doubles' answers to the core (built into every test program) can
// hand the boxes out too.
#pragma once

#include "platform/basic.h"
#include "platform/gdi.h"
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
    PictureBox* picfloattemp = nullptr;  // the float card's turn-over buffer, never shown
    PictureBox* picStatusBar = nullptr;  // the status bar along the bottom
    // The games-won banners in the top corners: 0 the player's (left), 1 the opponent's (right).
    VbArray<PictureBox*, 0, 1> picBanner{};
    PictureBox* picScoresheet = nullptr;  // the score sheet right of the mat
    PictureBox* picRules = nullptr;       // the rules panel under the stock
    PictureBox* picTip = nullptr;         // the status bar's tool tip
    // The player's hand composed off screen while a card slides into it; its background continues
    // PlayerArea's. None until the animation registers its store.
    gdi::Surface* PlayerSuperSlideArea = nullptr;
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
inline PictureBox& StatusBar() { return TableBox(&TableBoxSet::picStatusBar); }
inline PictureBox& Scoresheet() { return TableBox(&TableBoxSet::picScoresheet); }
inline PictureBox& RulesPanel() { return TableBox(&TableBoxSet::picRules); }
inline PictureBox& StatusTip() { return TableBox(&TableBoxSet::picTip); }
// Banner 0 or 1; error 9 for any other index, 91 when none is registered.
inline PictureBox& Banner(int index) {
    PictureBox* box = TableBoxes().picBanner[index];
    if (!box) Raise(err::ObjectNotSet);
    return *box;
}

}  // namespace rvz
