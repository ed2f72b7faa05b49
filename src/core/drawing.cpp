#include "core/drawing.h"

#include "core/error.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/selector.h"
#include "core/state.h"
#include "platform/canvas.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"

namespace rvz {

namespace {

constexpr Color kShadow = RGB(96, 96, 96);

// The picture last loaded, at its natural size; kept until the next call.
gdi::Surface& Buffer() {
    static gdi::Surface buffer;
    return buffer;
}

}  // namespace

void Effect3D(Canvas& box, bool sunken, bool clearFirst) {
    try {
        const int w = CheckInt16(box.ScaleWidth() - 1);
        const int h = CheckInt16(box.ScaleHeight() - 1);
        if (clearFirst) box.FilledBox(0, 0, w, h, box.BackColor());
        if (Neighbours().prefs->No3D()) {
            box.Box(0, 0, w, h, kBlack);
        } else if (sunken) {
            box.Line(w, h, 0, h, kWhite);
            box.Line(w, h, w, 0, kWhite);
            box.Line(0, 0, w, 0, kBlack);
            box.Line(0, 0, 0, h, kBlack);
        } else {
            box.Line(0, 0, w, 0, kWhite);
            box.Line(0, 0, 0, h, kWhite);
            box.Line(w, h, 0, h, kShadow);
            box.Line(w, h, w, 0, kShadow);
        }
        box.SetCurrentY(0);
    } catch (...) {
        ReportCurrentError(Where("General:Effect3D", sunken, clearFirst));
    }
}

void PicfileToFloat(const QString& file, int width, int height, bool keepAspect) {
    try {
        const int inset = width / 15;
        if (!FileExists(file)) return;
        PictureBox* card = Neighbours().mainWindow->PicFloatCard();
        if (!card) return;
        // A picture that cannot be read is the user's file, not a failure of the program: the
        // card stays as it was.
        gdi::Surface loaded;
        try {
            loaded = gdi::LoadPicture(file);
        } catch (const RuntimeError&) {
            return;
        }
        if (loaded.IsNull()) return;
        Buffer() = loaded;
        const int pw = Buffer().Width();
        const int ph = Buffer().Height();
        card->SetWidth(width);
        card->SetHeight(height);
        card->FilledBox(0, 0, width - 1, height - 1, Neighbours().prefs->DialogBackColor());
        gdi::Surface& dc = card->Dc();
        if (keepAspect) {
            CoreState& s = Core();
            s.PicCropX = 0;
            s.PicCropY = 0;
            int bw = pw;
            int bh = ph;
            if (ph > static_cast<double>(pw) * height / width) {
                const double cut = static_cast<double>(pw) * height / width;
                bh = CInt(cut);
                s.PicCropY = CInt(ph - cut);
                if (s.PicCropY <= 1)
                    s.PicCropY = 0;
                else
                    s.PicCropRatio = CInt(cut / card->ScaleHeight());
            } else if (pw > static_cast<double>(ph) * width / height) {
                const double cut = static_cast<double>(ph) * width / height;
                bw = CInt(cut);
                s.PicCropX = CInt(pw - cut);
                if (s.PicCropX <= 1)
                    s.PicCropX = 0;
                else
                    s.PicCropRatio = CInt(cut / card->ScaleWidth());
            }
            MainWindowNeighbour& main = *Neighbours().mainWindow;
            const int panX = std::min(main.CustomBackPanX(), s.PicCropX);
            const int panY = std::min(main.CustomBackPanY(), s.PicCropY);
            main.SetCustomBackPan(panX, panY);
            dc.SetStretchMode(gdi::StretchMode::Halftone);
            if (Neighbours().prefs->CardFrame() && !SelectorShown()) {
                card->FilledBox(0, 0, width - 1, height - 1, kWhite);
                gdi::StretchBlt(dc, inset, inset, width - 2 * inset - 1, height - 2 * inset - 1, Buffer(), panX, panY,
                                bw, bh, gdi::rop::SrcCopy);
                card->Box(inset, inset, width - inset - 1, height - inset - 1, kBlack);
            } else {
                gdi::StretchBlt(dc, 0, 0, width, height, Buffer(), panX, panY, bw, bh, gdi::rop::SrcCopy);
            }
        } else {
            if (pw < card->ScaleWidth()) card->SetWidth(pw);
            if (ph < card->ScaleHeight()) card->SetHeight(ph);
            gdi::BitBlt(card->Dc(), 0, 0, width, height, Buffer(), 0, 0, gdi::rop::SrcCopy);
        }
        card->Refresh();
    } catch (...) {
        ReportCurrentError(Where("General:PicfileToFloat", file, width, height, keepAspect));
    }
}

}  // namespace rvz
