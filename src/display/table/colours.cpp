/*
 * Carries the colours held in the preferences over to the window and its boxes, and lets the
 * player choose new ones. ShowColors only sets back and text colours; RedisplayColors calls it
 * first and then has each part of the table drawn again, so that the drawing uses the new colours.
 * GetNewColor stands apart from both: it returns a colour and stores the custom swatches, and
 * applying the result is left to its caller.
 */
#include "display/table/colours.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "display/cards/stock_display.h"
#include "display/cards/trick_display.h"
#include "display/cards/hand_drawing.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "platform/basic.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "prefs/state.h"
#include "prefs/store.h"
#include "prefs/typed_access.h"

#include <cmath>

namespace rvz {

namespace {

QString CustomColorName(int index) { return QStringLiteral("CustomColor") + QString::number(index); }

// A stored custom colour: the decimal text of its 32-bit value; anything else is no colour.
Color ReadCustomColor(int index) {
    const QString text = IniReadString(QString::fromLatin1(kProgramSection), CustomColorName(index), {});
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // GetNewColor stores a swatch as a signed int, so a value with its top bit set comes back
    // negative. Both spellings are accepted for that reason: -1 and 4294967295 stand for the same
    // 32 bits. Text that is missing, not a number or outside this range gives the empty swatch.
    if (!ok || value < INT32_MIN || value > UINT32_MAX) return kNoCustomColor;
    return static_cast<Color>(value);
}

void PaintBack(PictureBox* box, int colour) {
    // A box not registered yet is skipped, so the colours can be applied before all the boxes
    // exist; TableBox() would raise an error instead.
    if (box) box->SetBackColor(static_cast<Color>(colour));
}

}  // namespace

void ShowColors() {
    try {
        const PrefsState& p = Prefs();
        const TableBoxSet& boxes = TableBoxes();
        PaintBack(boxes.Table, p.MatColor);
        PaintBack(boxes.DiscardArea, p.MatColor);
        if (Form* main = Neighbours().mainWindow->MainForm(); main && !p.TableEffect)
            main->SetBackColor(static_cast<Color>(p.MainTableColor));
        for (PictureBox* box : {boxes.PlayerArea, boxes.OpponentArea, boxes.DeckBox, boxes.Upcard})
            PaintBack(box, p.MainTableColor);
        for (PictureBox* box : {boxes.picScoresheet, boxes.picRules}) {
            if (!box) continue;
            box->SetBackColor(static_cast<Color>(p.ScoresheetBackColor));
            box->SetForeColor(static_cast<Color>(p.ScoresheetTextColor));
        }
    } catch (...) {
        ReportCurrentError(Where("Colorset:ShowColors"));
    }
}

void RedisplayColors() {
    try {
        // Must come before the drawing below, which clears the boxes to the back colours set here.
        ShowColors();
        CheckMainEffect(1, -1, -1);
        if (Form* main = Neighbours().mainWindow->MainForm()) main->Refresh();
        CheckTableEffect(1);
        ShowDeck();
        ShowDiscard();
        TheTableLayoutLink().RedrawStatusBar(false);
        DisplayGameCounter();
        if (PictureBox* tricks = TableBoxes().DiscardArea) tricks->Refresh();
        ShowOpponent(1);
        ShowPlayer(true, 1);
        Neighbours().gameFlow->RedrawScoresheet();
        Neighbours().gameFlow->ShowRules();
    } catch (...) {
        ReportCurrentError(Where("Colorset:RedisplayColors"));
    }
}

Color GetNewColor(Color colour, int flags) {
    try {
        dialogs::CustomColors& custom = TableLayout().CustomColors;
        // Overwrites whatever an earlier chooser left in the shared array, so swatches changed
        // before a Cancel do not turn up again.
        for (int i = 0; i < 16; ++i) custom[i] = ReadCustomColor(i);
        // Modal to the whole program: a window given as its owner could be unloaded (and deleted)
        // while the chooser is up.
        const std::optional<Color> chosen = dialogs::ChooseColor(colour, custom);
        // Leaves before the batch is opened, so a Cancel writes nothing to the settings.
        if (!chosen) return colour;
        // One replace of the settings file for all sixteen. A swatch set back to no colour loses its
        // stored value, so that the old colour does not come back at the next use.
        registry::Batch batch;
        const QString section = QString::fromLatin1(kProgramSection);
        for (int i = 0; i < 16; ++i) {
            if (custom[i] == kNoCustomColor)
                RegistryDeleteValue(ResolveSection(section, section), CustomColorName(i));
            else
                IniWrite(section, CustomColorName(i), static_cast<int>(custom[i]), static_cast<int>(kNoCustomColor));
        }
        // Reached only when all sixteen swatches have gone through. A failure before this point is
        // reported and the caller gets its own colour back, as after a Cancel.
        batch.Commit();
        return *chosen;
    } catch (...) {
        ReportCurrentError(Where("Colorset:GetNewColor", colour, flags));
    }
    return colour;
}

// The count is a double because a depth of 32 gives 4294967296, more than a 32-bit int can hold; a
// depth of 24 gives 16777216. A failure is reported and answers 0.
double GetSysColors() {
    try {
        // A colour display of one plane.
        return std::pow(2.0, screen::ColorDepth());
    } catch (...) {
        ReportCurrentError(Where("Colorset:GetSysColors"));
    }
    return 0;
}

void SetControl2D(Label& control) {
    try {
        control.SetBackColor(static_cast<Color>(Prefs().DialogBackColor));
        control.SetBorderStyle(0);
    } catch (...) {
        ReportCurrentError(Where("Layout:SetControl2D", control.Caption()));
    }
}

}  // namespace rvz
