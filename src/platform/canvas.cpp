#include "platform/canvas.h"

#include "platform/basic.h"
#include "platform/fonts.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace rvz {

namespace {

int Px(double v) {
    // Most places are whole pixels already; only a fraction needs the rounding.
    if (v >= -2147483648.0 && v <= 2147483647.0) {
        const int whole = static_cast<int>(v);
        if (whole == v) return whole;
    }
    return static_cast<int>(RoundHalfEven(v));
}

// The pixels from one corner to the other, both included, whichever way round they are given.
QRect Spanning(double x1, double y1, double x2, double y2) {
    const int ax = Px(x1), ay = Px(y1), bx = Px(x2), by = Px(y2);
    return QRect(QPoint(std::min(ax, bx), std::min(ay, by)), QPoint(std::max(ax, bx), std::max(ay, by)));
}

// A line of text as the pixels its drawing sets, for drawing it again without laying it out and
// rasterising it anew. Text is drawn without smoothing, so each pixel of it takes the fore colour
// or stays as it was: a text is a set of runs of pixels, found once by drawing it on a probe, and
// drawn again by filling the runs. A text whose probe shows any other pixel, or reaches the
// probe's edge, is drawn the ordinary way each time.
struct TextStamp {
    struct Run {
        int y, x0, x1;  // from the text's cell's top-left; x1 excluded
    };
    int width = 0;  // the text's width in its font
    bool usable = false;
    std::vector<Run> runs;
};

// What a stamp was made for besides its text: the font (by its number) and the drawing's resolution.
struct StampKey {
    int fontId;
    int dotsPerMeterX, dotsPerMeterY;
    qreal pixelRatio;
    bool operator==(const StampKey& other) const {
        return fontId == other.fontId && dotsPerMeterX == other.dotsPerMeterX &&
               dotsPerMeterY == other.dotsPerMeterY && pixelRatio == other.pixelRatio;
    }
};

// The texts whose stamps are kept; at that many they all go. A game draws a few hundred texts
// again and again, and some texts of its own (its scores, its number) it never draws again, so the
// kept stamps stay near what one game draws instead of filling with those of games long over.
constexpr std::size_t kStampsKept = 512;
constexpr QRgb kProbeGround = 0xFF000000u;
constexpr QRgb kProbeInk = 0xFFFFFFFFu;

// Draws the text on a probe as a canvas would at a cell's top-left, and reads back its pixels.
TextStamp MakeStamp(const StampKey& key, const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    TextStamp stamp;
    stamp.width = fonts::LineWidth(key.fontId, font, text);
    const int margin = 2 * std::max(1, metrics.height()) + 8;
    const int width = stamp.width + 2 * margin;
    const int height = metrics.height() + 2 * margin;
    QImage probe(width, height, QImage::Format_RGB32);
    probe.setDotsPerMeterX(key.dotsPerMeterX);
    probe.setDotsPerMeterY(key.dotsPerMeterY);
    probe.setDevicePixelRatio(key.pixelRatio);
    probe.fill(kProbeGround);
    {
        QPainter painter(&probe);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(margin, margin + metrics.ascent(), text);
    }
    const auto unusable = [&stamp] {
        stamp.runs.clear();
        return std::move(stamp);
    };
    // Most of the probe is its margin: a row of nothing but ground is passed over at once.
    const std::vector<QRgb> groundRow(static_cast<std::size_t>(width), kProbeGround);
    const std::size_t rowBytes = groundRow.size() * sizeof(QRgb);
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        if (std::memcmp(row, groundRow.data(), rowBytes) == 0) continue;
        for (int x = 0; x < width;) {
            if (row[x] == kProbeGround) {
                ++x;
                continue;
            }
            if (row[x] != kProbeInk || y == 0 || y == height - 1 || x == 0) return unusable();
            const int start = x;
            while (x < width && row[x] == kProbeInk) ++x;
            if (x == width) return unusable();
            stamp.runs.push_back({y - margin, start - margin, x - margin});
        }
    }
    stamp.usable = true;
    return stamp;
}

// The stamps made lately, by text, each with what it was made for. The font's number is of the
// current generation of numbers.
const TextStamp& StampOf(int fontId, const QFont& font, const QString& text, const QImage& target) {
    static std::unordered_map<QString, std::vector<std::pair<StampKey, TextStamp>>> stamps;
    static std::uint64_t generation = 0;
    if (const std::uint64_t now = fonts::FontGeneration(); now != generation || stamps.size() >= kStampsKept) {
        stamps.clear();
        generation = now;
    }
    const StampKey key{fontId, target.dotsPerMeterX(), target.dotsPerMeterY(), target.devicePixelRatio()};
    std::vector<std::pair<StampKey, TextStamp>>& made = stamps[text];
    for (const auto& [madeFor, stamp] : made)
        if (madeFor == key) return stamp;
    made.emplace_back(key, MakeStamp(key, font, text));
    return made.back().second;
}

}  // namespace

QFont UnsmoothedFont(QFont font) {
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

Canvas::Canvas(QWidget& view) : view_(view), font_(UnsmoothedFont(fonts::Make(QString(), 0))) {}

void Canvas::ResizeCanvas(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    screen_.reset();
}

gdi::Surface& Canvas::Persistent() const {
    SettleSize();
    if (clearOwed_) {
        // Every pixel is painted next: what the image held is not kept.
        clearOwed_ = false;
        image_.ResizeDiscarding(width_, height_);
        image_.Fill(backColor_);
        if (!picture_.IsNull())
            gdi::BitBlt(image_, 0, 0, std::min(picture_.Width(), clearWidth_), std::min(picture_.Height(), clearHeight_),
                        picture_, 0, 0, gdi::rop::SrcCopy);
    } else if (image_.Width() != width_ || image_.Height() != height_) {
        image_.Resize(width_, height_, backColor_);
    }
    return image_;
}

void Canvas::ClearLater() {
    SettleSize();
    clearOwed_ = true;
    clearWidth_ = width_;
    clearHeight_ = height_;
}

gdi::Surface& Canvas::Target() {
    if (autoRedraw_) return Persistent();
    if (!screen_) screen_ = Persistent();
    return *screen_;
}

// Qt paints the whole view once for any number of requests before the paint: a request stands
// until the view is painted (or moved, resized, hidden or shown, which paints it anew).
void Canvas::Changed() {
    if (updateAsked_) return;
    updateAsked_ = true;
    view_.update();
}

void Canvas::DropScreenDrawing() {
    if (screen_) {
        screen_.reset();
        view_.update();
    }
}

void Canvas::SetBackColor(Color c) {
    backColor_ = c;
    ClearLater();
    screen_.reset();
    Changed();
}

void Canvas::SetAutoRedraw(bool on) {
    if (autoRedraw_ == on) return;
    autoRedraw_ = on;
    if (on) DropScreenDrawing();
}

void Canvas::SetCanvasFont(const QFont& font) {
    font_ = UnsmoothedFont(font);
    printFont_.generation = 0;
}

// A property already set explicitly to the same value leaves the font as it is, and its measures
// kept.
void Canvas::SetFontName(const QString& name) {
    QFont named = font_;
    named.setFamily(fonts::ResolveFaceName(name));
    if (named == font_ && named.resolveMask() == font_.resolveMask()) return;
    font_ = named;
    printFont_.generation = 0;
}
void Canvas::SetFontSize(double points) {
    if (points <= 0) return;
    if ((font_.resolveMask() & QFont::SizeResolved) && font_.pointSizeF() == points) return;
    font_.setPointSizeF(points);
    printFont_.generation = 0;
}
void Canvas::SetFontBold(bool on) {
    if ((font_.resolveMask() & QFont::WeightResolved) && font_.weight() == (on ? QFont::Bold : QFont::Normal)) return;
    font_.setBold(on);
    printFont_.generation = 0;
}
void Canvas::SetFontItalic(bool on) {
    if ((font_.resolveMask() & QFont::StyleResolved) && font_.style() == (on ? QFont::StyleItalic : QFont::StyleNormal))
        return;
    font_.setItalic(on);
    printFont_.generation = 0;
}
void Canvas::SetFontUnderline(bool on) {
    if ((font_.resolveMask() & QFont::UnderlineResolved) && font_.underline() == on) return;
    font_.setUnderline(on);
    printFont_.generation = 0;
}

const Canvas::PrintFont& Canvas::Measures() const {
    if (const std::uint64_t now = fonts::FontGeneration(); printFont_.generation != now) {
        const int id = fonts::FontId(font_);
        // Numbering the font may have begun a new generation of numbers.
        printFont_ = {fonts::FontGeneration(), id, fonts::LineHeight(id), fonts::Ascent(id)};
    }
    return printFont_;
}

void Canvas::Cls() {
    if (autoRedraw_)
        ClearLater();
    else
        screen_ = Persistent();
    currentX_ = currentY_ = 0;
    Changed();
}

void Canvas::Line(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    gdi::Surface& s = Target();
    const Color c = ResolveColor(color.value_or(foreColor_));
    // Bresenham from the start point; the end point itself is not drawn. A level or upright line
    // is the run of pixels Bresenham gives, filled at once.
    int x = Px(x1), y = Px(y1);
    const int xe = Px(x2), ye = Px(y2);
    if (y == ye || x == xe) {
        const QRect run = y == ye ? (x < xe ? QRect(x, y, xe - x, 1) : QRect(xe + 1, y, x - xe, 1))
                                  : (y < ye ? QRect(x, y, 1, ye - y) : QRect(x, ye + 1, 1, y - ye));
        s.FillRect(run, c);
        currentX_ = x2;
        currentY_ = y2;
        Changed();
        return;
    }
    const int dx = std::abs(xe - x), dy = -std::abs(ye - y);
    const int stepX = x < xe ? 1 : -1, stepY = y < ye ? 1 : -1;
    int error = dx + dy;
    while (x != xe || y != ye) {
        s.SetPixel(x, y, c);
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            error += dx;
            y += stepY;
        }
    }
    currentX_ = x2;
    currentY_ = y2;
    Changed();
}

void Canvas::Box(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    gdi::Surface& s = Target();
    const Color c = color.value_or(foreColor_);
    const QRect r = Spanning(x1, y1, x2, y2);
    s.FillRect(QRect(r.topLeft(), r.topRight()), c);
    s.FillRect(QRect(r.bottomLeft(), r.bottomRight()), c);
    s.FillRect(QRect(r.topLeft(), r.bottomLeft()), c);
    s.FillRect(QRect(r.topRight(), r.bottomRight()), c);
    currentX_ = x2;
    currentY_ = y2;
    Changed();
}

void Canvas::FilledBox(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    Target().FillRect(Spanning(x1, y1, x2, y2), color.value_or(foreColor_));
    currentX_ = x2;
    currentY_ = y2;
    Changed();
}

void Canvas::PSet(double x, double y, std::optional<Color> color) {
    Target().SetPixel(Px(x), Px(y), color.value_or(foreColor_));
    currentX_ = x;
    currentY_ = y;
    Changed();
}

Color Canvas::Point(double x, double y) const { return Dc().Pixel(Px(x), Px(y)); }

void Canvas::Print(const QString& text, bool newLine) {
    gdi::Surface& s = Target();
    const PrintFont& measures = Measures();
    const int lineHeight = measures.height;
    const QRgb ink = ToRgb(ResolveColor(foreColor_));
    QImage& image = s.Image();
    const int w = image.width(), h = image.height();
    // The pixels are fetched (and the image detached) once, at the first run of ink.
    uchar* bits = nullptr;
    qsizetype stride = 0;
    const auto printLine = [&](const QString& line) {
        const int width = line.isEmpty() ? fonts::LineWidth(measures.id, font_, line) : 0;
        const TextStamp* stamp = line.isEmpty() ? nullptr : &StampOf(measures.id, font_, line, image);
        const QRect cell(Px(currentX_), Px(currentY_), stamp ? stamp->width : width, lineHeight);
        if (!fontTransparent_) s.FillRect(cell, backColor_);
        if (stamp && stamp->usable) {
            for (const TextStamp::Run& run : stamp->runs) {
                const int y = cell.top() + run.y;
                if (y < 0 || y >= h) continue;
                const int x0 = std::max(0, cell.left() + run.x0), x1 = std::min(w, cell.left() + run.x1);
                if (x0 >= x1) continue;
                if (!bits) {
                    bits = image.bits();
                    stride = image.bytesPerLine();
                }
                std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + x0, x1 - x0, ink);
            }
        } else if (stamp) {
            QPainter painter(&image);
            painter.setFont(font_);
            painter.setPen(ToQColor(foreColor_));
            painter.drawText(cell.left(), cell.top() + measures.ascent, line);
        }
        return cell.width();
    };
    if (fonts::IsOneLine(text)) {
        currentX_ += printLine(text);
    } else {
        const QStringList lines = fonts::Lines(text);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                currentX_ = 0;
                currentY_ += lineHeight;
            }
            const int width = printLine(lines[i]);
            if (i == lines.size() - 1) currentX_ += width;
        }
    }
    if (newLine) {
        currentX_ = 0;
        currentY_ += lineHeight;
    }
    Changed();
}

int Canvas::TextWidth(const QString& text) const { return fonts::TextWidth(Measures().id, font_, text); }
int Canvas::TextHeight(const QString& text) const {
    const int lines = fonts::IsOneLine(text) ? 1 : static_cast<int>(fonts::Lines(text).size());
    return lines * Measures().height;
}

void Canvas::PaintPicture(const gdi::Surface& picture, int x, int y) {
    gdi::BitBlt(Target(), x, y, picture.Width(), picture.Height(), picture, 0, 0, gdi::rop::SrcCopy);
    Changed();
}

void Canvas::PaintPicture(const gdi::Surface& picture, int x, int y, int w, int h) {
    gdi::StretchBlt(Target(), x, y, w, h, picture, 0, 0, picture.Width(), picture.Height(), gdi::rop::SrcCopy);
    Changed();
}

void Canvas::SetPicture(const gdi::Surface& picture) {
    picture_ = picture;
    ClearLater();
    screen_.reset();
    Changed();
}

gdi::Surface& Canvas::Dc() {
    if (!autoRedraw_) Changed();
    return Target();
}

const gdi::Surface& Canvas::Dc() const { return autoRedraw_ || !screen_ ? Persistent() : *screen_; }

void Canvas::Refresh() {
    // A hidden view is not painted: its drawing takes a new size of the area when it is next drawn
    // on, read or shown, as after any other change of size.
    if (!view_.isVisible()) return;
    // Every drawing on a surface changes its pixels' identity (the image's cache key), so an
    // unchanged key on the same surface means the very pixels the view was painted from.
    const gdi::Surface& shown = screen_ ? *screen_ : Persistent();
    if (shownKey_ != 0 && shownFrom_ == &shown && shown.Image().cacheKey() == shownKey_ && view_.isVisible()) return;
    view_.repaint();
}

void Canvas::PaintCanvas(QPainter& painter, bool whole) const {
    updateAsked_ = false;
    const gdi::Surface& shown = screen_ ? *screen_ : Persistent();
    painter.drawImage(0, 0, shown.Image());
    shownFrom_ = &shown;
    shownKey_ = whole && !shown.IsNull() ? shown.Image().cacheKey() : 0;
}

}  // namespace rvz
