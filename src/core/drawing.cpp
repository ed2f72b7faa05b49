#include "core/drawing.h"

#include "core/error.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/selector.h"
#include "core/state.h"
#include "platform/canvas.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace rvz {

namespace {

constexpr Color kShadow = RGB(96, 96, 96);

// The picture last loaded, as much of it as the card needed; kept until the next call.
gdi::Surface& Buffer() {
    static gdi::Surface buffer;
    return buffer;
}

// The part of the picture in Buffer() that the card shows when fitted with its aspect kept, in the
// picture's own pixels, and the buffer's pixels per picture pixel (it may hold the picture decoded
// smaller).
struct VisiblePart {
    int width = 0;
    int height = 0;
    double scaleX = 1;
    double scaleY = 1;
};

VisiblePart& Visible() {
    static VisiblePart part;
    return part;
}

// Reads what the card needs of a picture: a photograph of millions of pixels takes long to decode
// whole for a card of 71 x 96. Without keepAspect only the top-left corner of the card's size is
// read; with it the whole picture, decoded smaller where the format can (a JPEG), though never
// below twice the card's size. `natural` is the picture's own size. A file that is no readable
// picture throws, as gdi::LoadPicture does.
gdi::Surface ReadForCard(const QString& file, int width, int height, bool keepAspect, QSize& natural) {
    const QString found = gdi::FindPicture(file);
    if (found.isEmpty()) Raise(err::FileNotFound);
    QImageReader reader(found);
    reader.setDecideFormatFromContent(true);
    natural = reader.size();
    if (found.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) || natural.isEmpty()) {
        gdi::Surface whole = gdi::LoadPicture(file);
        natural = whole.Rect().size();
        return whole;
    }
    if (!keepAspect) {
        reader.setClipRect(QRect(0, 0, std::min(width, natural.width()), std::min(height, natural.height())));
    } else {
        // The part the card shows spans the picture's width or its height.
        const double shrink = std::max(2.0 * width / natural.width(), 2.0 * height / natural.height());
        if (shrink < 1)
            reader.setScaledSize(QSize(std::max(1, static_cast<int>(std::ceil(natural.width() * shrink))),
                                       std::max(1, static_cast<int>(std::ceil(natural.height() * shrink)))));
    }
    const QImage image = reader.read();
    if (image.isNull()) Raise(err::InvalidPicture);
    return gdi::Surface::FromImage(image);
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

bool PicfileToFloat(const QString& file, int width, int height, bool keepAspect) {
    bool drawn = false;
    try {
        const int inset = width / 15;
        if (!FileExists(file)) return false;
        PictureBox* card = Neighbours().mainWindow->PicFloatCard();
        if (!card) return false;
        // A picture that cannot be read is the user's file, not a failure of the program: the
        // card stays as it was.
        gdi::Surface loaded;
        QSize natural;
        try {
            loaded = ReadForCard(file, width, height, keepAspect, natural);
        } catch (const RuntimeError&) {
            return false;
        }
        if (loaded.IsNull()) return false;
        Buffer() = loaded;
        // Sizes and offsets are the picture's own pixels; the buffer may hold it decoded smaller.
        const int pw = natural.width();
        const int ph = natural.height();
        const double fx = static_cast<double>(Buffer().Width()) / pw;
        const double fy = static_cast<double>(Buffer().Height()) / ph;
        const auto inBufferX = [fx](int v) { return static_cast<int>(std::lround(v * fx)); };
        const auto inBufferY = [fy](int v) { return static_cast<int>(std::lround(v * fy)); };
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
            Visible() = VisiblePart{bw, bh, fx, fy};
            const int panX = std::min(s.CustomBackPanX, s.PicCropX);
            const int panY = std::min(s.CustomBackPanY, s.PicCropY);
            s.CustomBackPanX = panX;
            s.CustomBackPanY = panY;
            dc.SetStretchMode(gdi::StretchMode::Halftone);
            if (Neighbours().prefs->CardFrame() && !SelectorShown()) {
                card->FilledBox(0, 0, width - 1, height - 1, kWhite);
                gdi::StretchBlt(dc, inset, inset, width - 2 * inset - 1, height - 2 * inset - 1, Buffer(), inBufferX(panX),
                                inBufferY(panY), inBufferX(bw), inBufferY(bh), gdi::rop::SrcCopy);
                card->Box(inset, inset, width - inset - 1, height - inset - 1, kBlack);
            } else {
                gdi::StretchBlt(dc, 0, 0, width, height, Buffer(), inBufferX(panX), inBufferY(panY), inBufferX(bw),
                                inBufferY(bh), gdi::rop::SrcCopy);
            }
        } else {
            if (pw < card->ScaleWidth()) card->SetWidth(pw);
            if (ph < card->ScaleHeight()) card->SetHeight(ph);
            gdi::BitBlt(card->Dc(), 0, 0, width, height, Buffer(), 0, 0, gdi::rop::SrcCopy);
        }
        card->Refresh();
        drawn = true;
    } catch (...) {
        ReportCurrentError(Where("General:PicfileToFloat", file, width, height, keepAspect));
    }
    return drawn;
}

void DrawPannedPicture(Canvas& target, int width, int height) {
    const VisiblePart& part = Visible();
    if (Buffer().IsNull() || part.width <= 0 || part.height <= 0) return;
    const CoreState& s = Core();
    const auto x = [&part](int v) { return static_cast<int>(std::lround(v * part.scaleX)); };
    const auto y = [&part](int v) { return static_cast<int>(std::lround(v * part.scaleY)); };
    gdi::Surface& dc = target.Dc();
    dc.SetStretchMode(gdi::StretchMode::Halftone);
    gdi::StretchBlt(dc, 0, 0, width, height, Buffer(), x(s.CustomBackPanX), y(s.CustomBackPanY), x(part.width),
                    y(part.height), gdi::rop::SrcCopy);
}

}  // namespace rvz
