/*
 * Brings another design's backs into the card bitmap in two steps that share CardBackImages and
 * AltCardBacksApplied. Loading only stores the picture and clears the flag; the cards change when
 * the apply step later copies the cells and sets the flag, so a repeated apply returns at once.
 * The list of back names is read from the layout file and depends on neither.
 */
#include "display/cards/card_backs.h"

#include "core/error.h"
#include "core/files.h"
#include "core/state.h"
#include "display/cards/card_state.h"
#include "display/cards/layout_file.h"
#include "display/neighbours.h"
#include "display/table/table_link.h"
#include "platform/folders.h"

namespace rvz {

QString BackPicturePath(const QString& design, int sizeClass) {
    const QString folder = IsOwnDesign(design) ? folders::Join(Core().ScoreboardFolder, QStringLiteral("CustomCards/Images"))
                                               : folders::Join(folders::ProgramFolder(), QStringLiteral("Cards/Images"));
    return folders::Join(folder, BareDesignName(design) + QString::number(sizeClass) + QStringLiteral(".bmp"));
}

void LoadAltCardBacks(const QString& design, int sizeClass) {
    try {
        CardDisplayState& s = CardDisplay();
        const QString path = BackPicturePath(design, sizeClass == 0 ? s.CardLayout.CardSizeClass : sizeClass);
        // Returning here leaves the picture loaded earlier and its flag as they were.
        if (!FileExists(path)) return;
        // A back picture that is no readable picture is the player's file, not a failure of the
        // program: like a missing one it changes nothing.
        gdi::Surface picture;
        try {
            // Read into a local surface, so a failed load cannot disturb CardBackImages.
            picture = gdi::LoadPicture(path);
        } catch (const RuntimeError&) {
            return;
        }
        s.CardBackImages = std::move(picture);
        // Without this, ApplyAltCardbacks would return early and the old backs would stay.
        s.AltCardBacksApplied = false;
    } catch (...) {
        ReportCurrentError(Where("Cardmake:LoadAltCardBacks", design, sizeClass));
    }
}

void ApplyAltCardbacks() {
    try {
        CardDisplayState& s = CardDisplay();
        if (s.AltCardBacksApplied) return;
        const TableLayoutLink& table = TheTableLayoutLink();
        const int w = table.cardWidth, h = table.cardHeight;
        // Backs 1 and 2 in cells (2, 4) and (3, 4), backs 3 to 6 in cells (0, 5) to (3, 5).
        const int from[6][2] = {{2, 4}, {3, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}};
        // Source cells lie w apart, target cells cardSize apart. Back 3 is read at (0, 5h) and
        // lands at (4 * cardSize, 4h).
        for (int back = 1; back <= 6; ++back) {
            const auto& [column, row] = from[back - 1];
            gdi::BitBlt(s.CardImages, (back + 1) * table.cardSize, 4 * h, w, h, s.CardBackImages, column * w, row * h,
                        gdi::rop::SrcCopy);
        }
        // Set only after all six copies, so a copy that throws leaves the backs due for another
        // try.
        s.AltCardBacksApplied = true;
    } catch (...) {
        ReportCurrentError(Where("Cardmake:ApplyAltCardbacks"));
    }
}

void LoadCardBackCombo(const QString& design) {
    try {
        PrefsDialogNeighbour& dialog = *DisplayNeighbours().prefsDialog;
        const QString path = LayoutFilePath(design, CardDisplay().CardLayout.CardSizeClass);
        dialog.ClearList(CardList::BackNames);
        for (const QString& line : ReadLayoutLines(path)) {
            QString key, value;
            // Only a coarse filter: "BackName7" passes it but equals none of the six keys below.
            if (!SplitLayoutLine(line, key, value) || !key.contains(QStringLiteral("BackName"))) continue;
            for (int back = 1; back <= 6; ++back)
                if (key == QStringLiteral("BackName") + QString::number(back)) dialog.AddListItem(CardList::BackNames, value);
        }
    } catch (...) {
        ReportCurrentError(Where("Cardmake:LoadCardBackCombo", design));
    }
}

}  // namespace rvz
