/*
 * Rescales the table after a change of card size and keeps one font in step across the window and
 * its text boxes. CheckCardBounds leads: it works out the card's dimensions, scales the font size
 * and bar height held in TableLayout(), settles the face held in Prefs(), has SetMasterFont apply
 * both, and moves the boxes that depend on the card before the full layout. The two scaled values
 * stay unrounded between calls, so they are changed by a factor and not read back from the screen.
 */
#include "display/table/master_font.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/system.h"
#include "display/cards/hand_layout.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/font_list.h"
#include "display/table/layout_state.h"
#include "display/table/table_geometry.h"
#include "display/table/table_link.h"
#include "platform/basic.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "prefs/state.h"

#include <cmath>

namespace rvz {

namespace {

const QString kSmallFonts = QStringLiteral("Small Fonts");

// The replacement lives in a function-local static, so once set it lasts for the whole run; while
// it is empty, SmallestSize asks the font database.
std::function<double(const QString&)>& SmallestFontSizeHook() {
    static std::function<double(const QString&)> hook;
    return hook;
}

// The size a face really takes when a smaller one is asked for.
double SmallestSize(const QString& face) {
    return SmallestFontSizeHook() ? SmallestFontSizeHook()(face) : fonts::SmallestPointSize(face);
}

void ApplyFont(Canvas& surface, const QString& name, double size) {
    surface.SetFontName(name);
    surface.SetFontSize(size);
    surface.SetFontBold(false);
    surface.SetFontItalic(false);
}

void TellFontCannotShrink() {
    MainWindowNeighbour& window = *Neighbours().mainWindow;
    if (window.IntroShowing()) window.UnloadIntro();
    SoundBell();
    const QString text = QStringLiteral(
        "To correctly adjust font sizes for good appearance at your resolution setting,\n"
        "This program needs to use the \"Small Fonts\" and \"MS Sans Serif\" fonts.\n"
        "\n"
        "Because either or both of these have been removed from your system,\n"
        "or because non-TrueType fonts have been disabled, this is not possible.\n"
        "\n"
        "Please rectify the installation of these fonts for proper display of text.");
    ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Error - Cannot adjust font"));
}

}  // namespace

void UseSmallestFontSize(std::function<double(const QString&)> smallest) { SmallestFontSizeHook() = std::move(smallest); }

// The steps are powers of 1.25, so a change and its way back cancel out: class 1 to 3 gives
// 1.5625, 3 to 1 gives 0.64, and their product is 1. A jump of more than two classes counts as
// two.
double CardScaleFactor(int newClass, int oldClass) {
    const int change = newClass - oldClass;
    if (change == 0) return 1;
    if (change == 1) return 1.25;
    if (change >= 2) return 1.5625;
    if (change == -1) return 0.8;
    return 0.64;
}

// table.cardSize must already hold the new size; the two classes only tell how far the font, the
// bar and the banners have to grow or shrink. Call it once per change, because a second call with
// the same classes multiplies the stored values again.
void CheckCardBounds(int newClass, int oldClass) {
    try {
        const double factor = CardScaleFactor(newClass, oldClass);
        TableLayoutLink& table = TheTableLayoutLink();
        TableLayoutState& s = TableLayout();
        PrefsState& p = Prefs();
        // Height is four thirds of the cell and width one pixel less than it: a cardSize of 72
        // gives 96 by 71, one of 90 gives 120 by 89.
        table.cardHeight = CInt(CheckInt16(static_cast<long long>(table.cardSize) * 96) / 72.0);
        table.cardWidth = table.cardSize - 1;
        SetPlayerStagger(100);
        s.MasterFontSize *= factor;

        PictureBox& bar = StatusBar();
        // The new size is tested against the face the bar has now, since SetMasterFont has not yet
        // applied another.
        if (s.MasterFontSize < SmallestSize(bar.FontName())) {
            if (!p.MasterFontName.isEmpty() && LegalFontName(kSmallFonts)) {
                p.MasterFontName = kSmallFonts;
            } else {
                // The empty name makes SetMasterFont below look for a preferred face, so the table
                // can still get a font after the message.
                p.MasterFontName.clear();
                TellFontCannotShrink();
            }
        } else if (p.MasterFontName == kSmallFonts) {
            // The new size fits, so a Small Fonts choice left from a smaller card size gives way
            // to a preferred face.
            p.MasterFontName = PreferredMasterFont(QStringLiteral("Tahoma"));
        }

        // Zero means that no height has been recorded: the first call starts from the bar's real
        // height, later ones go on from the unrounded value.
        if (s.StatusBarHeight == 0) s.StatusBarHeight = bar.Height();
        s.StatusBarHeight *= factor;
        // Rounds to the nearest pixel, with an exact half going down. A height of 18 scaled by
        // 1.25 is 22.5 and shows as 22, while the stored 22.5 times 0.8 leads back to 18.
        bar.Move(bar.Left(), bar.Top(), bar.Width(), static_cast<int>(std::floor(s.StatusBarHeight + 0.49)));
        // The size is also set directly because SetMasterFont touches nothing when it finds no
        // usable face.
        bar.SetFontSize(s.MasterFontSize);
        if (Form* main = Neighbours().mainWindow->MainForm()) main->SetFontSize(s.MasterFontSize);
        SetMasterFont();

        const int w = table.cardWidth, h = table.cardHeight;
        DeckBox().Move(DeckBox().Left(), DeckBox().Top(), w, h);
        PictureBox& upcard = Upcard();
        const PictureBox& mat = TableMat();
        // The card sticks out above the mat by about a third of its height: with h at 96 its top
        // lies 30 pixels above the mat's.
        upcard.Move(upcard.Left(), CInt(mat.Top() + 2 - h / 3.0), w, h);
        OpponentArea().Move(OpponentArea().Left(), OpponentArea().Top(), OpponentArea().Width(), h);
        PictureBox& discard = DiscardArea();
        // Two card heights and 2 pixels, centred on the mat: h of 96 gives 194, and on a mat 400
        // high the area starts 103 below the mat's top.
        const int discardHeight = CheckInt16(2LL * h + 2);
        discard.Move(mat.Left() + 2, CInt((mat.Height() - discardHeight) / 2.0 + mat.Top()),
                     std::max(0, CInt((w + mat.Width()) / 2.0 - 2)), discardHeight);
        ClearDiscard(true);
        const TableLayoutInputs in = CurrentTableLayoutInputs();
        PlayerArea().Move(1, PlayerArea().Top(), std::max(0, CInt(in.FW - 2.0 * in.CX - 2)), PlayerBandHeight());
        for (int i = 0; i <= 1; ++i) {
            PictureBox& banner = Banner(i);
            banner.Move(banner.Left(), banner.Top(), CInt(banner.Width() * factor), CInt(banner.Height() * factor));
        }
        Scoresheet().SetFontSize(s.MasterFontSize);
        RulesPanel().SetFontSize(s.MasterFontSize);
        // The reset to defaults and the restore after safe mode lay the table out themselves.
        if (!p.PrefsReloading) AdjustTableLayout();
    } catch (...) {
        ReportCurrentError(Where("Layout:CheckCardBounds", newClass, oldClass));
    }
}

void SetMasterFont() {
    try {
        PrefsState& p = Prefs();
        if (p.MasterFontName.isEmpty() || !LegalFontName(p.MasterFontName)) {
            p.MasterFontName = PreferredMasterFont(p.MasterFontName);
            // PreferredMasterFont does not test its last resort, so the name is checked again
            // before any font is changed. The stored name has been replaced by then, even if this
            // returns.
            if (!LegalFontName(p.MasterFontName)) return;
        }
        const double size = TableLayout().MasterFontSize;
        if (Form* main = Neighbours().mainWindow->MainForm()) ApplyFont(*main, p.MasterFontName, size);
        const TableBoxSet& boxes = TableBoxes();
        for (PictureBox* box : {boxes.picStatusBar, boxes.picScoresheet, boxes.picRules})
            if (box) ApplyFont(*box, p.MasterFontName, size);
    } catch (...) {
        ReportCurrentError(Where("Layout:SetMasterFont"));
    }
}

// After an error it returns what had been picked so far, possibly an empty string, so the result
// needs a LegalFontName check before use.
QString PreferredMasterFont(const QString& fallback) {
    QString name;
    try {
        for (const char* preferred : {"Tahoma", "Arial", "MS Sans Serif"}) {
            if (LegalFontName(QLatin1String(preferred))) return QLatin1String(preferred);
        }
        name = LegalFontName(fallback) ? fallback : GetSystemDefaultFontName();
        if (name.isEmpty() || !LegalFontName(name)) name = QStringLiteral("MS Shell Dlg");
    } catch (...) {
        ReportCurrentError(Where("Layout:PreferredMasterFont", fallback));
    }
    return name;
}

// Compares the size the face would really take for half the wanted size with the full size. For 12
// the half is 6: a face that stops at 8 gives 8 and true, one that stops at 14 gives false. An
// error also gives false.
bool CanShrinkNames(double size) {
    bool can = false;
    try {
        PictureBox& sheet = Scoresheet();
        const double oldSize = sheet.FontSize();
        // A copy and not a reference, because the sheet's font name is changed before this one is
        // put back.
        const QString oldName = sheet.FontName();
        const QString& master = Prefs().MasterFontName;
        if (!master.isEmpty()) sheet.SetFontName(master);
        sheet.SetFontSize(size / 2);
        // The size the face really takes.
        const double taken = std::max(size / 2, SmallestSize(sheet.FontName()));
        can = taken <= size;
        sheet.SetFontSize(oldSize);
        sheet.SetFontName(oldName);
    } catch (...) {
        ReportCurrentError(Where("Layout:CanShrinkNames", size));
    }
    return can;
}

}  // namespace rvz
