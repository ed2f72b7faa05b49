/*
 * Draws the card back previews and the file selector's thumbnail, and fills the card design,
 * notation and sound controls of the preferences window. Built-in backs are copied from card
 * pictures already in memory. Pictures from files take a detour: PicfileToFloat loads them into
 * the main window's PicFloatCard, and from there they are stretched into the preview or thumbnail.
 * That picture box is shared, so each load must be followed by its copy before another file is
 * loaded. The sound controls go through one table that ties each option button to its slot in
 * DialogSoundFiles.
 */
#include "ui/options_pictures.h"

#include "core/drawing.h"
#include "core/error.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/selector.h"
#include "core/state.h"
#include "display/cards/blitter.h"
#include "display/cards/card_state.h"
#include "display/cards/design_lists.h"
#include "display/cards/glyphs.h"
#include "display/table/table_link.h"
#include "platform/forms.h"
#include "platform/gdi.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "ui/config.h"
#include "ui/options_appearance.h"
#include "ui/options_state.h"

#include <algorithm>
#include <array>

namespace rvz {

namespace {

struct SoundButton {
    const char* caption;
    int slot;
};
// The row number is the button's index, and the slots follow a different order: button 0, "Start
// Up", uses slot 4, while slot 0 belongs to button 7, "Win Game". Each slot from 0 to 10 appears
// once, so a new row needs a slot of its own.
constexpr std::array<SoundButton, 11> kSoundButtons = {{{"Start Up", 4},
                                                        {"Shuffle", 6},
                                                        {"Place Card", 7},
                                                        {"Exit", 5},
                                                        {"Lose Round", 3},
                                                        {"Win Round", 2},
                                                        {"Lose Game", 1},
                                                        {"Win Game", 0},
                                                        {"Knock", 8},
                                                        {"Welcome", 9},
                                                        {"Goodbye", 10}}};

// Both public lookups come through here and catch nothing, so a button outside 0 to 10 raises the
// error in their caller.
const SoundButton& ButtonRow(int button) {
    if (button < 0 || button >= static_cast<int>(kSoundButtons.size())) Raise(err::SubscriptOutOfRange);
    return kSoundButtons[static_cast<std::size_t>(button)];
}

// The thumbnail's largest size, and its border on each side.
constexpr int kThumbWidth = 72;
constexpr int kThumbHeight = 96;
// Taken off width and height once, covering both sides together: a thumbnail of 72 by 96 leaves 68
// by 92 for the picture.
constexpr int kThumbBorders = 4;

}  // namespace

QString SoundButtonCaption(int button) { return QString::fromLatin1(ButtonRow(button).caption); }
int SoundSlotOfButton(int button) { return ButtonRow(button).slot; }

void ShowStandardBack(int back) {
    try {
        PictureBox& box = FormInstance<Config>().CardBack[0];
        const int b = back < 7 ? back : back - 6;
        const CardDisplayState& cards = CardDisplay();
        const TableLayoutLink& table = TheTableLayoutLink();
        const int w = table.cardWidth;
        const int h = table.cardHeight;
        // The card images' backs lie in the fifth row at the cells' pitch; the design's back
        // picture holds backs 1 and 2 in its fifth row and backs 3 to 6 in its sixth.
        const gdi::Surface& source = cards.AltCardBacksApplied ? cards.CardImages : cards.CardBackImages;
        // Column 0 and 1 are skipped, so back 1 starts two cells in.
        int sx = (b + 1) * table.cardSize;
        int sy = 4 * h;
        if (!cards.AltCardBacksApplied) {
            // Back 1 is read from x = 2w and back 2 from 3w in the fifth row; backs 3 to 6 start
            // again at x = 0 in the sixth, so back 6 is also at 3w.
            sx = b <= 2 ? (b + 1) * w : (b - 3) * w;
            sy = b <= 2 ? 4 * h : 5 * h;
        }
        box.Cls();
        if (!source.IsNull()) {
            gdi::Surface& dc = box.Dc();
            dc.SetStretchMode(gdi::StretchMode::Halftone);
            gdi::StretchBlt(dc, 0, 0, kBackPreviewWidth, kBackPreviewHeight, source, sx, sy, w, h, gdi::rop::SrcCopy);
        }
        // Drawn after the picture, which would otherwise cover it. The far corner is one less than
        // the size to keep the outline inside the preview.
        box.Box(0, 0, kBackPreviewWidth - 1, kBackPreviewHeight - 1, kBlack);
        box.Refresh();
    } catch (...) {
        ReportCurrentError(Where("Options:ShowStandardBack", back));
    }
}

void ShowCustomBack() {
    try {
        PictureBox& box = FormInstance<Config>().CardBack[1];
        // Cleared before the checks, so that an early return does not leave the previous picture
        // standing.
        box.Cls();
        const QString& file = Options().DialogCustomCardFile;
        if (file.isEmpty() || !FileExists(file)) return;
        const TableLayoutLink& table = TheTableLayoutLink();
        const int w = table.cardWidth;
        const int h = table.cardHeight;
        // Asks for the picture cut to the card's shape, at the table's card size; the stretch to
        // preview size comes afterwards.
        if (!PicfileToFloat(file, w, h, true)) return;
        PictureBox* card = Neighbours().mainWindow->PicFloatCard();
        if (!card) return;
        gdi::Surface& dc = box.Dc();
        dc.SetStretchMode(gdi::StretchMode::Halftone);
        gdi::StretchBlt(dc, 0, 0, kBackPreviewWidth, kBackPreviewHeight, card->Dc(), 0, 0, w, h, gdi::rop::SrcCopy);
        // Trimming follows the stretch, so the edge is worked out at the preview's own size and is
        // not scaled with the picture.
        TrimCard(dc, kBackPreviewWidth, kBackPreviewHeight, RGB(0xC0, 0xC0, 0xC0));
        box.Refresh();
    } catch (...) {
        // The preview is the player's picture: whatever goes wrong leaves it as far as it got.
    }
}

void LoadCardDesignConfig() {
    OptionsState& o = Options();
    // Saved before the lists are filled and put back after the catch block, so the caller's value
    // also returns when loading fails.
    const bool loading = o.ConfigLoading;
    try {
        LoadCardDesignCombo(CardDisplay().CardLayout.CardSizeClass);
    } catch (...) {
        ReportCurrentError(Where("Options:LoadCardDesignConfig"));
    }
    // The lists' filler quietens the handlers for its own time only; a caller filling the whole
    // window keeps them quiet.
    o.ConfigLoading = loading;
}

void LoadCardLangConfig() {
    try {
        ComboBox& list = FormInstance<Config>().cboCardLang;
        list.Clear();
        for (const QString& notation : kCardLangs) list.AddItem(notation);
        const QString& chosen = Prefs().CardLang;
        for (int i = 0; i < list.ListCount(); ++i) {
            // The comparison is exact, letter case included, and nothing is selected unless it
            // succeeds.
            if (list.List(i) == chosen) {
                list.SetListIndex(i);
                break;
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Options:LoadCardLangConfig"));
    }
}

void InitSoundPanel() {
    try {
        Config& c = FormInstance<Config>();
        OptionsState& o = Options();
        // All eleven slots are filled, not just the one shown, and before the text box is set, so
        // the box does not start out blank.
        for (int slot = 0; slot <= 10; ++slot)
            if (o.DialogSoundFiles[slot].isEmpty()) o.DialogSoundFiles[slot] = QString::fromLatin1(kNoFile);
        c.optSound[0].SetValue(true);
        // The text comes from the slot of button 0, which is slot 4, and not from slot 0.
        c.txtSoundFileName.SetText(o.DialogSoundFiles[SoundSlotOfButton(0)]);
    } catch (...) {
        ReportCurrentError(Where("Options:InitSoundPanel"));
    }
}

void MainEffectDefine() {
    try {
        DefineBackgroundPicture(QStringLiteral("Main Effect"), Prefs().TableEffectFile);
    } catch (...) {
        ReportCurrentError(Where("Options:MainEffectDefine"));
    }
}

// Meant to be called in pairs: the answer from locking is kept by the caller and handed back as
// applyEnabled on unlocking. While locking, applyEnabled has no effect.
bool SetConfigButtonsLocked(bool locked, bool applyEnabled) {
    if (!FormLoaded<Config>()) return false;
    Config& c = FormInstance<Config>();
    // Read before the buttons change, since locking disables Apply too.
    const bool applyWas = c.cmdApply.Enabled();
    c.Command3.SetEnabled(!locked);
    c.cmdOK.SetEnabled(!locked);
    c.cmdCancel.SetEnabled(!locked);
    c.cmdApply.SetEnabled(!locked && applyEnabled);
    c.optnum[0].SetEnabled(!locked);
    return applyWas;
}

// Takes its input from the selector's own controls: Label2 holds the file, and the window caption
// decides whether it is treated as a card back. The hint goes to Label3.
void GetSelectorPic() {
    try {
        Selector& selector = FormInstance<Selector>();
        PictureBox& thumb = selector.Picture1;
        const QString file = selector.Label2.Caption();
        const TableLayoutLink& table = TheTableLayoutLink();
        PictureBox* card = Neighbours().mainWindow->PicFloatCard();
        const bool present = !file.isEmpty() && FileExists(file);
        // The caption text acts as the mode switch, so rewording "Custom Card" where it is set
        // would turn off cutting and the adjust hints.
        const bool cardBack = selector.Caption().contains(QStringLiteral("Custom Card"));
        int w = kThumbWidth;
        int h = kThumbHeight;
        bool drawn = false;
        // Cleared first, because a picture that needs no hint would otherwise keep the one of the
        // picture before it.
        selector.Label3.SetCaption({});
        if (present && card) {
            drawn = PicfileToFloat(file, table.cardWidth, table.cardHeight, cardBack);
            if (drawn && cardBack) {
                // The picture was cut to the card's shape: it can be moved by dragging it.
                if (Core().PicCropX >= 1)
                    selector.Label3.SetCaption(QStringLiteral("(Horiz. Adjust)"));
                else if (Core().PicCropY >= 1)
                    selector.Label3.SetCaption(QStringLiteral("(Vert. Adjust)"));
            } else if (drawn) {
                // At most card-sized, smaller where the picture is.
                h = std::min(card->Height(), kThumbHeight);
                // Each dimension is limited on its own: a loaded picture of 50 by 200 gets a
                // thumbnail of 50 by 96.
                w = std::min(card->Width(), kThumbWidth);
            }
        }
        // This also replaces the empty hint when the file exists but there is no PicFloatCard to
        // load it into.
        if (present && !drawn) selector.Label3.SetCaption(QStringLiteral("(Cannot read this picture)"));

        // Centred on the frame, halfway between its top and the Cancel button.
        const int left = selector.Frame2.Left() + selector.Frame2.Width() / 2 - w / 2;
        // What the thumbnail leaves free is split evenly above and below. With the frame's top at
        // 20, Cancel at 220 and a height of 96, the margin is 52 and the thumbnail's top is 220 -
        // 52 - 96 = 72, which is 52 below the frame's top.
        const int margin = (selector.cmdCancel.Top() - selector.Frame2.Top() - h) / 2;
        // Moved and resized before drawing, since the stretch below fills the new size. An
        // unreadable picture gets the full 72 by 96, cleared.
        thumb.Move(left, selector.cmdCancel.Top() - margin - h, w, h);
        thumb.Cls();
        if (drawn) {
            gdi::Surface& dc = thumb.Dc();
            dc.SetStretchMode(gdi::StretchMode::Halftone);
            // The whole of PicFloatCard is the source, so a picture larger than the thumbnail is
            // scaled down to fit.
            gdi::StretchBlt(dc, 0, 0, w - kThumbBorders, h - kThumbBorders, card->Dc(), 0, 0, card->Width(), card->Height(),
                            gdi::rop::SrcCopy);
        }
        thumb.Refresh();
    } catch (...) {
        ReportCurrentError(Where("Options:GetSelectorPic"));
    }
}

}  // namespace rvz
