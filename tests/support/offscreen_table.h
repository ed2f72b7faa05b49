// The table's card areas as off-screen picture boxes of a hidden form, registered in the table's
// box set for as long as the object lives and placed where the table layout's stand-in places them
// (as the program's main window has them), so that what the display draws can be read back.
// While it lives every copy of the card blitter is noted in `cardsDrawn` as the calls of a seam
// are ("CrdBlt(PlayerArea, x, y, w, h, srcX, srcY, rop)"; "?" for a surface that is no box).
#pragma once

#include "core/seam_record.h"
#include "display/cards/blitter.h"
#include "display/table/boxes.h"
#include "display/table/table_seam.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QStringList>

namespace rvz::testing {

class OffScreenTable {
public:
    OffScreenTable() {
        Register();
        WatchCrdBlt([this](const gdi::Surface& dest, int x, int y, int w, int h, int srcX, int srcY, std::uint32_t rop) {
            cardsDrawn << SeamCall("CrdBlt", BoxName(dest), x, y, w, h, srcX, srcY, rop);
        });
    }
    ~OffScreenTable() {
        WatchCrdBlt({});
        TableBoxes() = {};
    }
    OffScreenTable(const OffScreenTable&) = delete;
    OffScreenTable& operator=(const OffScreenTable&) = delete;

    // Registers the boxes (again) and places them.
    void Register() {
        TableBoxes() = {.PlayerArea = &PlayerArea,
                        .OpponentArea = &OpponentArea,
                        .DeckBox = &DeckBox,
                        .Upcard = &Upcard,
                        .DiscardArea = &DiscardArea,
                        .Table = &Table,
                        .picFloatCard = &picFloatCard};
        TableDisplay().PlaceCardAreas();
    }

    // The name of the box whose drawing is `dc`.
    QString BoxName(const gdi::Surface& dc) const {
        const std::pair<const PictureBox*, const char*> boxes[] = {
            {&PlayerArea, "PlayerArea"}, {&OpponentArea, "OpponentArea"}, {&DeckBox, "DeckBox"}, {&Upcard, "Upcard"},
            {&DiscardArea, "DiscardArea"}, {&Table, "Table"}, {&picFloatCard, "picFloatCard"}};
        for (const auto& [box, name] : boxes) {
            if (&box->Dc() == &dc) return QString::fromLatin1(name);
        }
        return QStringLiteral("?");
    }
    // The copies into one box, in order.
    QStringList DrawnInto(const QString& box) const {
        QStringList found;
        for (const QString& call : cardsDrawn) {
            if (call.startsWith(QStringLiteral("CrdBlt(") + box + QLatin1Char(','))) found << call;
        }
        return found;
    }

    QStringList cardsDrawn;
    Form form;
    PictureBox Table{form};
    PictureBox DiscardArea{form};
    PictureBox Upcard{form};
    PictureBox DeckBox{form};
    PictureBox OpponentArea{form};
    PictureBox PlayerArea{form};
    PictureBox picFloatCard{form};
};

}  // namespace rvz::testing
