#include "display/cards/card_areas.h"

#include "core/error.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "prefs/state.h"

#include <QRect>

namespace rvz {

namespace {

// The registered box whose device context is `dc`, and whether it is one of the given ones.
bool IsBox(const gdi::Surface& dc, std::initializer_list<PictureBox* TableBoxSet::*> which, PictureBox*& found) {
    for (PictureBox* TableBoxSet::*member : which) {
        PictureBox* box = TableBoxes().*member;
        if (box && &box->Dc() == &dc) {
            found = box;
            return true;
        }
    }
    return false;
}

// Repaints a whole area: the window background when the table shows its picture, else the back
// colour; the stored picture goes first.
void ClearArea(PictureBox& area) {
    if (!area.Picture().IsNull()) area.SetPicture(gdi::Surface());
    if (Prefs().TableEffect) {
        DrawBackground(area, 0, 0, area.ScaleWidth(), area.ScaleHeight(), TableLayout().picBackground);
    } else {
        area.Cls();
    }
}

// Shows what was drawn into an area; a failure is reported under the caller's location.
void RefreshArea(PictureBox& (*area)(), const char* location) {
    try {
        area().Refresh();
    } catch (...) {
        ReportCurrentError(Where(location));
    }
}

}  // namespace

void BoxClear(gdi::Surface& box, int x, int y, int w, int h, int colour) {
    try {
        const PrefsState& p = Prefs();
        PictureBox* area = nullptr;
        if (IsBox(box, {&TableBoxSet::PlayerArea, &TableBoxSet::OpponentArea, &TableBoxSet::DeckBox}, area) && p.TableEffect) {
            DrawBackground(*area, x, y, w, h, TableLayout().picBackground);
        } else if (IsBox(box, {&TableBoxSet::DiscardArea, &TableBoxSet::Table}, area) && p.MatEffect) {
            // The mat's own pattern starts at its origin; the trick area continues it.
            if (area == TableBoxes().Table)
                DrawBackgroundTable(x, y, w, h);
            else
                DrawBackground(*area, x, y, w, h, TableLayout().picTableCloth);
        } else {
            const QRect r = QRect(QPoint(x, y), QPoint(x + w, y + h)).normalized();
            box.FillRect(r, static_cast<Color>(colour));
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:BoxClear", 0, x, y, w, h, colour));
    }
}

void BlankPlayer(int x, int w) {
    try {
        PictureBox& area = PlayerArea();
        const int h = area.Height();
        if (Prefs().TableEffect) {
            DrawBackground(area, x, 0, w, h, TableLayout().picBackground);
        } else {
            area.FilledBox(x, 0, x + w, h, static_cast<Color>(Prefs().MainTableColor));
        }
    } catch (...) {
        ReportCurrentError(Where("Carddisp:BlankPlayer", x, w));
    }
}

void ClearPlayer(bool refresh) {
    try {
        if (TableLayout().DisplayFrozen) return;
        PictureBox& area = PlayerArea();
        ClearArea(area);
        if (refresh) area.Refresh();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ClearPlayer", refresh));
    }
}

void ClearOpponent() {
    try {
        if (TableLayout().DisplayFrozen) return;
        ClearArea(OpponentArea());
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ClearOpponent"));
    }
}

void RefreshPlayer() { RefreshArea(PlayerArea, "Carddisp:RefreshPlayer"); }

void PlayerRefresh() { RefreshArea(PlayerArea, "Carddisp:PlayerRefresh"); }

void RefreshOpponent() { RefreshArea(OpponentArea, "Carddisp:RefreshOpponent"); }

}  // namespace rvz
