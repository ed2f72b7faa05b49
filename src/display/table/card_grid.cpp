/*
 * Turns the chosen design into one bitmap of card cells and brings what depends on the cell size
 * into line with it. LoadCardImages sets the dimensions, has CreateCards fill the bitmap, copies
 * the back in use, and then, where the case calls for it, has SetCardTint and LoadCustomCard
 * overwrite single cells of the bottom row. They all draw into CardDisplay().CardImages and take
 * cell positions from the table link, so the dimensions must be right before a cell is drawn.
 */
#include "display/table/card_grid.h"

#include "core/drawing.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/waiting.h"
#include "display/cards/blitter.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_layout.h"
#include "display/neighbours.h"
#include "display/table/card_sizes.h"
#include "display/table/table_link.h"
#include "model/hand_geometry.h"
#include "platform/basic.h"
#include "prefs/state.h"

namespace rvz {

namespace {

std::function<void(int, const QString&)>& BuildWatcher() {
    static std::function<void(int, const QString&)> watcher;
    return watcher;
}

}  // namespace

void WatchCardImageBuilds(std::function<void(int, const QString&)> watcher) { BuildWatcher() = std::move(watcher); }

bool LoadCardImages(int newSize, const QString& imagePath) {
    if (BuildWatcher()) BuildWatcher()(newSize, imagePath);
    TableLayoutLink& table = TheTableLayoutLink();
    CardDisplayState& cards = CardDisplay();
    // Taken before SetCardDimensions runs, so that a refused design can be undone together with
    // the old bitmap kept below.
    const int size = table.cardSize, width = table.cardWidth, height = table.cardHeight;
    const gdi::Surface images = cards.CardImages;
    try {
        // The card is one pixel narrower than its cell and its height is 96/72 of the cell size:
        // size 72 gives 71 by 96, size 90 gives 89 by 120.
        if (table.cardImagesBuilt) table.SetCardDimensions(newSize, newSize - 1, CInt(CheckInt16(newSize * 96LL) / 72.0));
        cards.CardImages.Resize(13 * newSize, 5 * table.cardHeight);
        if (!CreateCards()) {
            table.SetCardDimensions(size, width, height);
            cards.CardImages = images;
            return false;
        }
        GoDoEvents();
        // The source column is CardPicture plus one: with cells of 72 by 96, picture 3 is copied
        // from x 288 to x 792, both at y 384.
        CrdBlt(cards.CardImages, 11 * table.cardSize, 4 * table.cardHeight, table.cardWidth, table.cardHeight,
               (Prefs().CardPicture + 1) * table.cardSize, 4 * table.cardHeight, gdi::rop::SrcCopy);
        if (!CardDisplay().ForceCardReload) {
            HandGeometry().SpreadStep = 0;
            SetSlices();
            if (table.cardImagesBuilt) {
                // Compares the new size class with that of the last build, so lastImagesCardSize
                // may be overwritten only after this call.
                TheTableLayoutLink().CheckCardBounds(CardSizeCode(newSize), CardSizeCode(table.lastImagesCardSize));
                table.lastImagesCardSize = newSize;
                SetCardTint(Prefs().MeldColor);
            }
        }
        // Runs after the copy into cell 11 above, which therefore remains as the back if the
        // player's picture cannot be loaded.
        if (Prefs().CardPicture > 6) LoadCustomCard();
        // Set last, so that the tests above still see the first build as the first.
        table.cardImagesBuilt = true;
    } catch (...) {
        ReportCurrentError(Where("Layout:LoadCardImages", newSize, imagePath));
    }
    return true;
}

void LoadCustomCard() {
    const TableLayoutLink& table = TheTableLayoutLink();
    try {
        PicfileToFloat(Prefs().CustomCardFile, table.cardWidth, table.cardHeight, true);
        PictureBox* floatCard = Neighbours().mainWindow->PicFloatCard();
        if (!floatCard) return;
        TrimCard(floatCard->Dc(), table.cardWidth, table.cardHeight, 0x808080);
        gdi::BitBlt(CardDisplay().CardImages, 11 * table.cardSize, 4 * table.cardHeight, table.cardSize,
                    table.cardHeight, floatCard->Dc(), 0, 0, gdi::rop::SrcCopy);
    } catch (...) {
        if (Neighbours().mainWindow->IntroShowing()) Neighbours().mainWindow->UnloadIntro();
    }
}

void SetCardTint(int colour) {
    const TableLayoutLink& table = TheTableLayoutLink();
    try {
        // The card images are no box of the table, so the clear is a plain fill of the cell in the
        // colour (corners both included); asking each box whether it is the one would make each
        // box's drawing at the size it has now.
        const int x = 12 * table.cardSize - 1, y = 4 * table.cardHeight;
        // With cells of 72 by 96 this runs from (863, 384) to (936, 481), just past the right and
        // bottom edges of the 936 by 480 grid.
        CardDisplay().CardImages.FillRect(QRect(QPoint(x, y), QPoint(x + table.cardSize + 1, y + table.cardHeight + 1)),
                                          static_cast<Color>(colour));
    } catch (...) {
        ReportCurrentError(Where("Colorset:SetCardTint", colour));
    }
}

}  // namespace rvz
