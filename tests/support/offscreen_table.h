// The table's picture boxes as off-screen picture boxes of a hidden form, registered in the table's
// box set for as long as the object lives and placed where the table is laid out in an 800 x 600
// window (as the program's main window has them), so that what the display draws can be read
// back. While it lives every copy of the card blitter is noted in `cardsDrawn` as the calls of a
// seam are ("CrdBlt(PlayerArea, x, y, w, h, srcX, srcY, rop)"; "?" for a surface that is no box),
// every clear of a box in `boxesCleared` ("ClearDiscard(True)", "ClearScoresheet"), every item of
// the status bar asked for in `statusItems` ("DrawButtonDown(13)", "ClearCounters") and every
// label drawn on it in `statusLabels` ("ShowPressLabel(4, 3, 60, 2, 16, 255, 1, Stock:12)"), the
// latest kNotesKept of each. A table made with Noting::Off notes nothing until StartNoting: the
// display then formats no note at all, as in the program. The two
// background pictures are in their stores, as start-up leaves them: tiles of one colour each, the
// window's and the mat's colour, so that a repainted background shows the table's colours.
#pragma once

#include "support/call_record.h"
#include "display/cards/blitter.h"
#include "display/table/backgrounds.h"
#include "display/cards/card_state.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_labels.h"
#include "display/table/table_geometry.h"
#include "display/table/table_link.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "prefs/state.h"
#include "support/call_record.h"

#include <QStringList>

namespace rvz::testing {

enum class Noting { On, Off };

class OffScreenTable {
public:
    explicit OffScreenTable(Noting noting = Noting::On) {
        Register();
        if (noting == Noting::On) StartNoting();
    }
    ~OffScreenTable() {
        StopNoting();
        TableBoxes() = {};
    }
    OffScreenTable(const OffScreenTable&) = delete;
    OffScreenTable& operator=(const OffScreenTable&) = delete;

    // Registers the boxes (again), places them and puts the background pictures in their stores.
    void Register() {
        TableBoxSet& boxes = TableBoxes();
        boxes = {.PlayerArea = &PlayerArea,
                 .OpponentArea = &OpponentArea,
                 .DeckBox = &DeckBox,
                 .Upcard = &Upcard,
                 .DiscardArea = &DiscardArea,
                 .Table = &Table,
                 .picFloatCard = &picFloatCard,
                 .picfloattemp = &picfloattemp,
                 .picStatusBar = &picStatusBar,
                 .picScoresheet = &picScoresheet,
                 .picRules = &picRules,
                 .picTip = &picTip};
        boxes.picBanner[0] = &picBanner0;
        boxes.picBanner[1] = &picBanner1;
        // The sizes the layout leaves as the window's design gives them.
        picStatusBar.Move(-1, 0, 0, 21);
        picBanner0.Move(0, 12, 72, 37);
        picBanner1.Move(0, 12, 72, 37);
        DeckBox.Move(0, 0, 71, 96);
        Upcard.Move(0, 0, 71, 96);
        OpponentArea.Move(0, 0, 0, 96);
        PlayerArea.Move(0, 0, 0, 96);
        picFloatCard.Move(0, 0, 71, 96);
        picFloatCard.SetVisible(false);
        picfloattemp.Move(-300, 0, 71, 96);
        picfloattemp.SetVisible(false);
        picTip.SetVisible(false);
        // Placed only: nothing is cleared before the background pictures are in their stores.
        const bool frozen = TableLayout().DisplayFrozen;
        TableLayout().DisplayFrozen = true;
        AdjustTableLayout();
        TableLayout().DisplayFrozen = frozen;
        PaintBackgrounds();
    }

    // The background pictures as tiles of the window's and the mat's colour as the preferences
    // now have them.
    static void PaintBackgrounds() {
        TableLayoutState& s = TableLayout();
        s.picBackground = gdi::Surface(16, 16, static_cast<Color>(Prefs().MainTableColor));
        s.picTableCloth = gdi::Surface(16, 16, static_cast<Color>(Prefs().MatColor));
        s.MainEffectLoaded = true;
        s.TableEffectLoaded = true;
    }

    // Installs the watchers that note what is drawn (again, in place of any other's).
    void StartNoting() {
        WatchCrdBlt([this](const gdi::Surface& dest, int x, int y, int w, int h, int srcX, int srcY, std::uint32_t rop) {
            Note(cardsDrawn, CallText("CrdBlt", BoxName(dest), x, y, w, h, srcX, srcY, rop));
        });
        WatchBoxClears([this](const QString& clear) { Note(boxesCleared, clear); });
        WatchStatusBar(NotedAs([this](const QString& item) { Note(statusItems, item); }));
        WatchStatusLabels(NotedAs([this](const QString& label) { Note(statusLabels, label); }));
    }
    // Removes every watcher of the table's drawing: nothing is noted.
    static void StopNoting() {
        WatchCrdBlt({});
        WatchBoxClears({});
        WatchStatusBar({});
        WatchStatusLabels({});
    }

    // Forgets what was noted so far.
    void ForgetNotes() {
        for (QStringList* notes : {&cardsDrawn, &boxesCleared, &statusItems, &statusLabels}) notes->clear();
    }

    // The most notes a list keeps: a table that lives through many games (the headless games, a
    // benchmark) keeps the latest ones, so that it does not grow without end; a test sees them all.
    static constexpr qsizetype kNotesKept = 20000;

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

    static void Note(QStringList& notes, const QString& note) {
        if (notes.size() >= kNotesKept) notes.remove(0, kNotesKept / 2);
        notes << note;
    }

    QStringList cardsDrawn;
    QStringList boxesCleared;
    QStringList statusItems;
    QStringList statusLabels;
    Form form;
    PictureBox Table{form};
    PictureBox DiscardArea{form};
    PictureBox Upcard{form};
    PictureBox DeckBox{form};
    PictureBox OpponentArea{form};
    PictureBox PlayerArea{form};
    PictureBox picScoresheet{form};
    PictureBox picRules{form};
    PictureBox picBanner0{form};
    PictureBox picBanner1{form};
    PictureBox picStatusBar{form};
    PictureBox picTip{form};
    PictureBox picFloatCard{form};
    PictureBox picfloattemp{form};
};

// The copy of a card's face, and of the back in use, one card in size at (x, y) of a box, as
// `cardsDrawn` notes it.
inline QString FaceCopy(const QString& box, int x, int y, int card, std::uint32_t rop = gdi::rop::SrcCopy) {
    SetImageCoords(card);
    const TableLayoutLink& table = TheTableLayoutLink();
    return CallText("CrdBlt", box, x, y, table.cardWidth, table.cardHeight, CardDisplay().ImageSourceX, CardDisplay().ImageSourceY, rop);
}
inline QString BackCopy(const QString& box, int x, int y, std::uint32_t rop = gdi::rop::SrcCopy) {
    const TableLayoutLink& table = TheTableLayoutLink();
    return CallText("CrdBlt", box, x, y, table.cardWidth, table.cardHeight, BackSourceX(), BackSourceY(), rop);
}

}  // namespace rvz::testing
