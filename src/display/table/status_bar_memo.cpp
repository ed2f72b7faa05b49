/*
 * Recognises a status bar field that was drawn before and copies its pixels instead of drawing it
 * again. A look starts from OfBar and gains its labels through Label; Find then searches for an
 * equal look, and Shown and Put work on the picture it returns. After a real drawing, Keep must
 * run while the bar still holds the result, because it copies the pixels from there.
 */
#include "display/table/status_bar_memo.h"

#include "audio/state.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "platform/fonts.h"
#include "platform/picturebox.h"

#include <cstring>
#include <utility>

namespace rvz {

FieldLook FieldLook::OfBar() {
    const PictureBox& bar = StatusBar();
    const QImage& image = bar.Dc().Image();
    FieldLook look;
    look.buttonSize = TableLayout().StatusButtonSize;
    look.dotsPerMeterX = image.dotsPerMeterX();
    look.dotsPerMeterY = image.dotsPerMeterY();
    look.fontEpoch = fonts::FontEpoch();
    look.font = bar.CanvasFont();
    look.foreColor = bar.ForeColor();
    look.backColor = bar.BackColor();
    look.fontTransparent = bar.FontTransparent();
    look.cutAtStart = Audio().SpokenCommandKind != 0;
    return look;
}

FieldLook& FieldLook::Label(int style, int left, int right, Color ground, const QString& text) {
    // A third label makes at() throw instead of writing past the array of two.
    labels.at(static_cast<std::size_t>(labelCount++)) = {style, left, right, ground, text};
    return *this;
}

bool FieldPicture::Shown() const {
    const QImage& image = std::as_const(StatusBar()).Dc().Image();
    // Four bytes a pixel holds because Keep accepts only 32-bit pixels and Find wants the bar's
    // format unchanged: a field 60 pixels wide compares 240 bytes a row.
    const std::size_t bytes = static_cast<std::size_t>(rect.width()) * 4;
    for (int y = 0; y < rect.height(); ++y) {
        const uchar* shown = image.constScanLine(rect.top() + y) + static_cast<std::ptrdiff_t>(rect.left()) * 4;
        if (std::memcmp(shown, pixels.constScanLine(y), bytes) != 0) return false;
    }
    return true;
}

// Changes the pixels only; refreshing the bar is left to the caller.
void FieldPicture::Put() const {
    PictureBox& bar = StatusBar();
    QImage& image = bar.Dc().Image();
    const std::size_t bytes = static_cast<std::size_t>(rect.width()) * 4;
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(image.scanLine(rect.top() + y) + static_cast<std::ptrdiff_t>(rect.left()) * 4, pixels.constScanLine(y), bytes);
}

// The pointer leads into the kept vectors, so use it before the next Keep or Clear.
const FieldPicture* FieldPictures::Find(const FieldLook& look) const {
    if (look.labelCount == 0) return nullptr;
    const auto found = kept_.find(look.labels[0].text);
    if (found == kept_.end()) return nullptr;
    const QImage& image = std::as_const(StatusBar()).Dc().Image();
    for (const auto& [kept, picture] : found->second) {
        // Only a picture that lies on the bar as it is now.
        if (kept == look) return image.format() == picture.pixels.format() && image.rect().contains(picture.rect) ? &picture : nullptr;
    }
    return nullptr;
}

void FieldPictures::Keep(const FieldLook& look, const QRect& rect) {
    const QImage& image = std::as_const(StatusBar()).Dc().Image();
    // Only whole rectangles of the bar, in its 32-bit pixels.
    if (look.labelCount == 0 || rect.isEmpty() || !image.rect().contains(rect) || image.depth() != 32) return;
    // Must come before the reference below is taken, since clearing would leave it dangling.
    if (kept_.size() >= kTextsKept) kept_.clear();
    auto& looks = kept_[look.labels[0].text];
    for (auto& [kept, picture] : looks) {
        // An equal look is overwritten, so each look has one entry and Find can stop at its first
        // match.
        if (kept == look) {
            picture = {rect, image.copy(rect)};
            return;
        }
    }
    looks.emplace_back(look, FieldPicture{rect, image.copy(rect)});
}

}  // namespace rvz
