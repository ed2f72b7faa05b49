#include "platform/gdi.h"

#include "platform/basic.h"
#include "platform/folders.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace rvz::gdi {

namespace {

constexpr QRgb kRgbMask = 0x00FFFFFFu;
constexpr QRgb kOpaque = 0xFF000000u;
constexpr QRgb kWhiteRgb = 0xFFFFFFFFu;
constexpr QRgb kBlackRgb = 0xFF000000u;

int Luminance(int r, int g, int b) { return (299 * r + 587 * g + 114 * b + 500) / 1000; }

// The pixel word a surface stores for a colour; a monochrome surface keeps white for a colour of
// at least half luminance, else black.
QRgb PixelWord(Color c, bool monochrome) {
    const Color plain = ResolveColor(c);
    if (!monochrome) return ToRgb(plain);
    return Luminance(RedOf(plain), GreenOf(plain), BlueOf(plain)) >= 128 ? kWhiteRgb : kBlackRgb;
}

// The raster operation on 24-bit words; the common codes directly, any other through its
// truth table (pattern black).
QRgb Rop3(std::uint8_t code, QRgb s, QRgb d) {
    switch (code) {
    case 0xCC: return s;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d;
    case 0x33: return ~s;
    case 0x11: return ~(s | d);
    case 0xBB: return ~s | d;
    case 0x55: return ~d;
    case 0x00: return 0;
    case 0xFF: return ~QRgb{0};
    default: break;
    }
    const QRgb p = 0;
    QRgb result = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        const QRgb pm = (i & 4) ? p : ~p;
        const QRgb sm = (i & 2) ? s : ~s;
        const QRgb dm = (i & 1) ? d : ~d;
        result |= pm & sm & dm;
    }
    return result;
}

std::uint8_t RopCode(std::uint32_t rop) { return static_cast<std::uint8_t>((rop >> 16) & 0xFF); }

// A source pixel as the destination sees it, before the raster operation.
class Converter {
public:
    Converter(const Surface& src, const Surface& dst)
        : toMono_(!src.IsMonochrome() && dst.IsMonochrome()),
          fromMono_(src.IsMonochrome() && !dst.IsMonochrome()),
          srcBk_(ToRgb(ResolveColor(src.BkColor())) & kRgbMask),
          dstBk_(ToRgb(ResolveColor(dst.BkColor()))),
          dstText_(ToRgb(ResolveColor(dst.TextColor()))) {}

    QRgb operator()(QRgb s) const {
        if (toMono_) return (s & kRgbMask) == srcBk_ ? kWhiteRgb : kBlackRgb;
        if (fromMono_) return (s & kRgbMask) ? dstBk_ : dstText_;
        return s;
    }

private:
    bool toMono_, fromMono_;
    QRgb srcBk_, dstBk_, dstText_;
};

// The part of a w x h block at (x, y) of `dst` and at (sx, sy) of `src` that lies inside both.
struct Clip {
    int x, y, sx, sy, w, h;
};

bool ClipBlock(const QRect& dst, const QRect& src, Clip& c) {
    auto trimStart = [](int& a, int& b, int& size, int lowA, int lowB) {
        const int cut = std::max({0, lowA - a, lowB - b});
        a += cut;
        b += cut;
        size -= cut;
    };
    trimStart(c.x, c.sx, c.w, dst.left(), src.left());
    trimStart(c.y, c.sy, c.h, dst.top(), src.top());
    c.w = std::min({c.w, dst.right() + 1 - c.x, src.right() + 1 - c.sx});
    c.h = std::min({c.h, dst.bottom() + 1 - c.y, src.bottom() + 1 - c.sy});
    return c.w > 0 && c.h > 0;
}

// For each destination position along one axis, the source positions it covers with their
// weights (in units where one source pixel is `dstSize` long; the weights of one position add
// up to `srcSize`).
struct Span {
    int first = 0;
    std::vector<int> weights;
};

std::vector<Span> AreaSpans(int dstSize, int srcSize) {
    std::vector<Span> spans(static_cast<std::size_t>(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        const long long begin = static_cast<long long>(i) * srcSize;
        const long long end = begin + srcSize;
        Span& span = spans[static_cast<std::size_t>(i)];
        span.first = static_cast<int>(begin / dstSize);
        for (long long k = span.first; k * dstSize < end && k < srcSize; ++k) {
            const long long lo = std::max(begin, k * dstSize);
            const long long hi = std::min(end, (k + 1) * dstSize);
            span.weights.push_back(static_cast<int>(hi - lo));
        }
    }
    return spans;
}

QImage Flatten(const QImage& image, Color background) {
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(ToQColor(background));
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

}  // namespace

Color ApplyRop(std::uint32_t rop, Color source, Color destination) {
    return static_cast<Color>(Rop3(RopCode(rop), source, destination) & 0xFFFFFF);
}

Color AdjustColorfulness(Color c, int colorfulness) {
    colorfulness = std::clamp(colorfulness, -100, 100);
    if (colorfulness == 0) return c & 0xFFFFFF;
    const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    const int y = Luminance(r, g, b);
    auto adjust = [&](int v) {
        const double out = y + (v - y) * (100.0 + colorfulness) / 100.0;
        return std::clamp(static_cast<int>(std::lround(out)), 0, 255);
    };
    return RGB(adjust(r), adjust(g), adjust(b));
}

// ---------------------------------------------------------------------------------------------
// Surface

Surface::Surface(int width, int height, Color fill)
    : image_(std::max(0, width), std::max(0, height), QImage::Format_RGB32) {
    Fill(fill);
}

Surface Surface::Monochrome(int width, int height) {
    Surface s(width, height, kBlack);
    s.monochrome_ = true;
    return s;
}

Surface Surface::CompatibleWith(const Surface& other, int width, int height) {
    return other.IsMonochrome() ? Monochrome(width, height) : Surface(width, height, kBlack);
}

Surface Surface::FromImage(const QImage& image, Color background) {
    Surface s;
    s.image_ = image.hasAlphaChannel() ? Flatten(image, background) : image.convertToFormat(QImage::Format_RGB32);
    return s;
}

Color Surface::Pixel(int x, int y) const {
    if (!image_.valid(x, y)) return kInvalidPixel;
    return FromRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

void Surface::SetPixel(int x, int y, Color c) {
    if (!image_.valid(x, y)) return;
    reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = PixelWord(c, monochrome_);
}

void Surface::Fill(Color c) {
    if (!image_.isNull()) FillRect(image_.rect(), c);
}

void Surface::FillRect(const QRect& r, Color c) {
    const QRect area = r.intersected(image_.rect());
    if (area.isEmpty()) return;
    const QRgb word = PixelWord(c, monochrome_);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(row + area.left(), row + area.right() + 1, word);
    }
}

void Surface::Resize(int width, int height, Color fill) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height()) return;
    // Each pixel is written once: the part both sizes share is copied, only the rest is filled.
    QImage resized(width, height, QImage::Format_RGB32);
    const int w = std::min(width, Width()), h = std::min(height, Height());
    const QRgb word = PixelWord(fill, monochrome_);
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(resized.scanLine(y));
        int from = 0;
        if (y < h) {
            std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), w, row);
            from = w;
        }
        std::fill(row + from, row + width, word);
    }
    image_ = std::move(resized);
}

void Surface::ResizeDiscarding(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height()) return;
    image_ = QImage(width, height, QImage::Format_RGB32);
}

Color Surface::SetBkColor(Color c) { return std::exchange(bkColor_, c); }
Color Surface::SetTextColor(Color c) { return std::exchange(textColor_, c); }
StretchMode Surface::SetStretchMode(StretchMode mode) { return std::exchange(stretchMode_, mode); }
int Surface::SetColorfulness(int colorfulness) { return std::exchange(colorfulness_, std::clamp(colorfulness, -100, 100)); }

// ---------------------------------------------------------------------------------------------
// Block copies

bool BitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, std::uint32_t rop) {
    Clip c{x, y, sx, sy, w, h};
    if (w <= 0 || h <= 0 || !ClipBlock(dst.Rect(), src.Rect(), c)) return false;
    // Within one surface the source is read whole before anything is written.
    const bool same = &dst == &src;
    const QImage sourceCopy = same ? src.Image().copy(c.sx, c.sy, c.w, c.h) : QImage();
    const QImage& from = same ? sourceCopy : src.Image();
    const int fromX = same ? 0 : c.sx, fromY = same ? 0 : c.sy;

    const Converter convert(src, dst);
    const std::uint8_t code = RopCode(rop);
    // The plain copy and the AND of two surfaces of one kind (the card blitter's copies) take a
    // loop of their own; they give what the general loop gives.
    const bool sameKind = src.IsMonochrome() == dst.IsMonochrome();
    for (int j = 0; j < c.h; ++j) {
        const QRgb* s = reinterpret_cast<const QRgb*>(from.constScanLine(fromY + j)) + fromX;
        QRgb* d = reinterpret_cast<QRgb*>(dst.Image().scanLine(c.y + j)) + c.x;
        if (sameKind && code == 0xCC) {
            for (int i = 0; i < c.w; ++i) d[i] = kOpaque | (s[i] & kRgbMask);
        } else if (sameKind && code == 0x88) {
            for (int i = 0; i < c.w; ++i) d[i] = kOpaque | (s[i] & d[i] & kRgbMask);
        } else {
            for (int i = 0; i < c.w; ++i) d[i] = kOpaque | (Rop3(code, convert(s[i]), d[i]) & kRgbMask);
        }
    }
    return true;
}

bool BitBlt(Surface& dst, int x, int y, int w, int h, std::uint32_t rop) {
    const QRect area = QRect(x, y, w, h).intersected(dst.Rect());
    if (w <= 0 || h <= 0 || area.isEmpty()) return false;
    const std::uint8_t code = RopCode(rop);
    for (int j = area.top(); j <= area.bottom(); ++j) {
        QRgb* d = reinterpret_cast<QRgb*>(dst.Image().scanLine(j));
        for (int i = area.left(); i <= area.right(); ++i) d[i] = kOpaque | (Rop3(code, 0, d[i]) & kRgbMask);
    }
    return true;
}

bool StretchBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return false;
    const bool mirrorX = (w < 0) != (sw < 0);
    const bool mirrorY = (h < 0) != (sh < 0);
    const int dx0 = w < 0 ? x + w : x, dy0 = h < 0 ? y + h : y;
    const int dw = std::abs(w), dh = std::abs(h);
    const int sx0 = sw < 0 ? sx + sw : sx, sy0 = sh < 0 ? sy + sh : sy;
    const int sW = std::abs(sw), sH = std::abs(sh);

    // The source block is read whole first (a copy onto its own surface is allowed); the part of
    // it outside the source surface is never used.
    const QImage block = src.Image().copy(sx0, sy0, sW, sH);
    const QRect inside = QRect(sx0, sy0, sW, sH).intersected(src.Rect()).translated(-sx0, -sy0);
    const Converter convert(src, dst);
    const std::uint8_t code = RopCode(rop);
    const auto pixelAt = [&](int bx, int by) { return convert(reinterpret_cast<const QRgb*>(block.constScanLine(by))[bx]); };

    // For each destination column and row, the block column and row it shows before mirroring.
    const auto sourceOf = [](int i, int mirrored, int dstSize) { return mirrored ? dstSize - 1 - i : i; };
    const bool halftone = dst.GetStretchMode() == StretchMode::Halftone;
    const std::vector<Span> spansX = AreaSpans(halftone ? dw : 0, sW);
    const std::vector<Span> spansY = AreaSpans(halftone ? dh : 0, sH);

    // The colour a destination pixel takes from the block; false when no source pixel lies behind it.
    const auto sample = [&](int ii, int jj, QRgb& value) {
        if (!halftone) {
            const int bx = static_cast<int>((2LL * ii + 1) * sW / (2LL * dw));
            const int by = static_cast<int>((2LL * jj + 1) * sH / (2LL * dh));
            if (!inside.contains(bx, by)) return false;
            value = pixelAt(bx, by);
            return true;
        }
        const Span& spanX = spansX[static_cast<std::size_t>(ii)];
        const Span& spanY = spansY[static_cast<std::size_t>(jj)];
        long long r = 0, g = 0, b = 0, total = 0;
        for (std::size_t v = 0; v < spanY.weights.size(); ++v) {
            const int by = spanY.first + static_cast<int>(v);
            for (std::size_t u = 0; u < spanX.weights.size(); ++u) {
                const int bx = spanX.first + static_cast<int>(u);
                if (!inside.contains(bx, by)) continue;
                const long long weight = static_cast<long long>(spanX.weights[u]) * spanY.weights[v];
                const QRgb p = pixelAt(bx, by);
                r += qRed(p) * weight;
                g += qGreen(p) * weight;
                b += qBlue(p) * weight;
                total += weight;
            }
        }
        if (total == 0) return false;
        const auto average = [total](long long sum) { return static_cast<int>((sum + total / 2) / total); };
        value = PixelWord(AdjustColorfulness(RGB(average(r), average(g), average(b)), dst.Colorfulness()),
                          dst.IsMonochrome());
        return true;
    };

    const QRect target = QRect(dx0, dy0, dw, dh).intersected(dst.Rect());
    bool wrote = false;
    for (int ty = target.top(); ty <= target.bottom(); ++ty) {
        const int jj = sourceOf(ty - dy0, mirrorY, dh);
        QRgb* row = reinterpret_cast<QRgb*>(dst.Image().scanLine(ty));
        for (int tx = target.left(); tx <= target.right(); ++tx) {
            QRgb value;
            if (!sample(sourceOf(tx - dx0, mirrorX, dw), jj, value)) continue;
            row[tx] = kOpaque | (Rop3(code, value, row[tx]) & kRgbMask);
            wrote = true;
        }
    }
    return wrote;
}

// ---------------------------------------------------------------------------------------------
// Pictures

QString FindPicture(const QString& path) {
    if (path.trimmed().isEmpty()) return {};
    const QString resolved = folders::ResolveCase(path);
    if (QFileInfo(resolved).isFile()) return resolved;
    const QString native = folders::NativePath(path);
    if (!native.endsWith(QStringLiteral(".wmf"), Qt::CaseInsensitive)) return {};
    const QString stem = native.left(native.size() - 4);
    for (const char* ending : {".png", ".bmp", ".jpg", ".jpeg", ".svg"}) {
        const QString candidate = folders::ResolveCase(stem + QLatin1String(ending));
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return {};
}

Surface LoadPicture(const QString& path, Color background) {
    const QString file = FindPicture(path);
    if (file.isEmpty()) Raise(err::FileNotFound);
    QImage image;
    if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(file);
        const QSize size = renderer.defaultSize();
        if (renderer.isValid() && !size.isEmpty()) {
            image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
        }
    } else {
        QImageReader reader(file);
        reader.setDecideFormatFromContent(true);
        image = reader.read();
    }
    if (image.isNull()) Raise(err::InvalidPicture);
    return Surface::FromImage(image, background);
}

}  // namespace rvz::gdi
