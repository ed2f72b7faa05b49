#include "platform/gdi.h"

#include "platform/basic.h"
#include "platform/folders.h"
#include "platform/image_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The raster operation on 24-bit words. With the pattern black, the ternary code's low four bits
// are the whole truth table: bit 0 gives the result for (S, D) = (0, 0), bit 1 for (0, 1), bit 2
// for (1, 0) and bit 3 for (1, 1).
template <unsigned F>
inline QRgb RopOf(QRgb s, QRgb d) {
    QRgb r = 0;
    if constexpr ((F & 1u) != 0) r |= ~s & ~d;
    if constexpr ((F & 2u) != 0) r |= ~s & d;
    if constexpr ((F & 4u) != 0) r |= s & ~d;
    if constexpr ((F & 8u) != 0) r |= s & d;
    return r;
}

unsigned RopFunction(std::uint32_t rop) { return (rop >> 16) & 0x0Fu; }

// One row of a copy: n destination words through the operation with n source words. The loops
// are plain word arithmetic, so that the compiler runs them over whole vectors; the plain copy
// comes out as a row copy.
using RowOp = void (*)(QRgb* d, const QRgb* s, int n);
// The same with no source (the operations that use none see black).
using DstRowOp = void (*)(QRgb* d, int n);

template <unsigned F>
void RowWith(QRgb* d, const QRgb* s, int n) {
    for (int i = 0; i < n; ++i) d[i] = kOpaque | (RopOf<F>(s[i], d[i]) & kRgbMask);
}

template <unsigned F>
void RowAlone(QRgb* d, int n) {
    for (int i = 0; i < n; ++i) d[i] = kOpaque | (RopOf<F>(0, d[i]) & kRgbMask);
}

template <std::size_t... F>
constexpr std::array<RowOp, sizeof...(F)> RowOpsWith(std::index_sequence<F...>) {
    return {&RowWith<F>...};
}
template <std::size_t... F>
constexpr std::array<DstRowOp, sizeof...(F)> RowOpsAlone(std::index_sequence<F...>) {
    return {&RowAlone<F>...};
}

// A block of rows of n words set to one word, and the operations taken a whole block at a time
// (the rest row by row): the plain copy and the AND. No call per row.
void FillBlockPlain(uchar* d, qsizetype stride, int n, int h, QRgb word) {
    for (int j = 0; j < h; ++j, d += stride) std::fill_n(reinterpret_cast<QRgb*>(d), n, word);
}

using FillBlockOp = void (*)(uchar* d, qsizetype stride, int n, int h, QRgb word);

template <unsigned F>
void BlockPlain(uchar* d, qsizetype dStride, const uchar* s, qsizetype sStride, int w, int h) {
    for (int j = 0; j < h; ++j, d += dStride, s += sStride) RowWith<F>(reinterpret_cast<QRgb*>(d), reinterpret_cast<const QRgb*>(s), w);
}

using BlockOp = void (*)(uchar* d, qsizetype dStride, const uchar* s, qsizetype sStride, int w, int h);

#if defined(__GNUC__) && defined(__x86_64__)
// The same loops for processors with 256-bit vectors, chosen at run time.
template <unsigned F>
__attribute__((target("avx2"))) void RowWithWide(QRgb* d, const QRgb* s, int n) {
    for (int i = 0; i < n; ++i) d[i] = kOpaque | (RopOf<F>(s[i], d[i]) & kRgbMask);
}

template <unsigned F>
__attribute__((target("avx2"))) void RowAloneWide(QRgb* d, int n) {
    for (int i = 0; i < n; ++i) d[i] = kOpaque | (RopOf<F>(0, d[i]) & kRgbMask);
}

template <std::size_t... F>
constexpr std::array<RowOp, sizeof...(F)> WideRowOpsWith(std::index_sequence<F...>) {
    return {&RowWithWide<F>...};
}
template <std::size_t... F>
constexpr std::array<DstRowOp, sizeof...(F)> WideRowOpsAlone(std::index_sequence<F...>) {
    return {&RowAloneWide<F>...};
}

// The plain copy (by far the commonest) and the masking AND of the card drawing, two vectors a
// turn; the last few words of a row are one more vector ending at the row's end, which takes some
// words a second time. Both give the same word again when taken twice (the source and the
// destination rows never overlap).
template <unsigned F>
__attribute__((target("avx2"), always_inline)) inline __m256i Words8(const QRgb* s, const QRgb* d, __m256i opaque) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    if constexpr (F == 8) v = _mm256_and_si256(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d)));
    return _mm256_or_si256(v, opaque);
}

template <unsigned F>
__attribute__((target("avx2"), always_inline)) inline __m128i Words4(const QRgb* s, const QRgb* d, __m128i opaque) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    if constexpr (F == 8) v = _mm_and_si128(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
    return _mm_or_si128(v, opaque);
}

template <unsigned F>
__attribute__((target("avx2"), always_inline)) inline void RowAvx2(QRgb* d, const QRgb* s, int n) {
    static_assert(F == 8 || F == 12);
    if (n < 8) {
        if (n >= 4) {
            const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
            const __m128i head = Words4<F>(s, d, opaque);
            const __m128i tail = Words4<F>(s + n - 4, d + n - 4, opaque);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), head);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), tail);
            return;
        }
        for (int i = 0; i < n; ++i) d[i] = kOpaque | (RopOf<F>(s[i], d[i]) & kRgbMask);
        return;
    }
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i a = Words8<F>(s + i, d + i, opaque);
        const __m256i b = Words8<F>(s + i + 8, d + i + 8, opaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), b);
    }
    if (i + 8 <= n) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Words8<F>(s + i, d + i, opaque));
        i += 8;
    }
    if (i < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 8), Words8<F>(s + n - 8, d + n - 8, opaque));
}

template <unsigned F>
__attribute__((target("avx2"))) void RowWide(QRgb* d, const QRgb* s, int n) {
    RowAvx2<F>(d, s, n);
}

// A whole block at once: no call per row.
template <unsigned F>
__attribute__((target("avx2"))) void BlockWide(uchar* d, qsizetype dStride, const uchar* s, qsizetype sStride, int w, int h) {
    for (int j = 0; j < h; ++j, d += dStride, s += sStride) RowAvx2<F>(reinterpret_cast<QRgb*>(d), reinterpret_cast<const QRgb*>(s), w);
}

bool WideVectors() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

// A block of rows of n words set to one word, the same way, in one call (a one-pixel line down
// the side of a box is a block too).
__attribute__((target("avx2"))) void FillBlockWide(uchar* d, qsizetype stride, int n, int h, QRgb word) {
    if (n < 8) {
        for (int j = 0; j < h; ++j, d += stride) std::fill_n(reinterpret_cast<QRgb*>(d), n, word);
        return;
    }
    const __m256i v = _mm256_set1_epi32(static_cast<int>(word));
    for (int j = 0; j < h; ++j, d += stride) {
        auto* to = reinterpret_cast<__m256i*>(d);
        int i = 0;
        for (; i + 16 <= n; i += 16, to += 2) {
            _mm256_storeu_si256(to, v);
            _mm256_storeu_si256(to + 1, v);
        }
        if (i + 8 <= n) {
            _mm256_storeu_si256(to, v);
            i += 8;
        }
        if (i < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(reinterpret_cast<QRgb*>(d) + n - 8), v);
    }
}

FillBlockOp FillBlock() {
    static const FillBlockOp fill = WideVectors() ? &FillBlockWide : &FillBlockPlain;
    return fill;
}

BlockOp BlockOf(unsigned function) {
    static const bool wide = WideVectors();
    if (function == RopFunction(rop::SrcCopy)) return wide ? &BlockWide<12> : &BlockPlain<12>;
    if (function == RopFunction(rop::SrcAnd)) return wide ? &BlockWide<8> : &BlockPlain<8>;
    return nullptr;
}

const std::array<RowOp, 16>& RowOps() {
    static const std::array<RowOp, 16> ops = [] {
        if (!WideVectors()) return RowOpsWith(std::make_index_sequence<16>());
        std::array<RowOp, 16> wide = WideRowOpsWith(std::make_index_sequence<16>());
        wide[RopFunction(rop::SrcCopy)] = &RowWide<12>;
        wide[RopFunction(rop::SrcAnd)] = &RowWide<8>;
        return wide;
    }();
    return ops;
}
const std::array<DstRowOp, 16>& DstRowOps() {
    static const std::array<DstRowOp, 16> ops =
        WideVectors() ? WideRowOpsAlone(std::make_index_sequence<16>()) : RowOpsAlone(std::make_index_sequence<16>());
    return ops;
}
#else
const std::array<RowOp, 16>& RowOps() {
    static constexpr auto ops = RowOpsWith(std::make_index_sequence<16>());
    return ops;
}
const std::array<DstRowOp, 16>& DstRowOps() {
    static constexpr auto ops = RowOpsAlone(std::make_index_sequence<16>());
    return ops;
}

FillBlockOp FillBlock() { return &FillBlockPlain; }

BlockOp BlockOf(unsigned function) {
    if (function == RopFunction(rop::SrcCopy)) return &BlockPlain<12>;
    if (function == RopFunction(rop::SrcAnd)) return &BlockPlain<8>;
    return nullptr;
}
#endif

QRgb ApplyRopWord(std::uint32_t rop, QRgb s, QRgb d) {
    QRgb out = d;
    RowOps()[RopFunction(rop)](&out, &s, 1);
    return out;
}

// How a source pixel is seen by the destination, before the raster operation.
class Converter {
public:
    Converter(const Surface& src, const Surface& dst)
        : toMono_(!src.IsMonochrome() && dst.IsMonochrome()),
          fromMono_(src.IsMonochrome() && !dst.IsMonochrome()) {
        if (toMono_) srcBk_ = ToRgb(ResolveColor(src.BkColor())) & kRgbMask;
        if (fromMono_) {
            dstBk_ = ToRgb(ResolveColor(dst.BkColor()));
            dstText_ = ToRgb(ResolveColor(dst.TextColor()));
        }
    }

    // Whether the source is seen as it stands.
    bool Plain() const { return !toMono_ && !fromMono_; }

    QRgb operator()(QRgb s) const {
        if (toMono_) return (s & kRgbMask) == srcBk_ ? kWhiteRgb : kBlackRgb;
        if (fromMono_) return (s & kRgbMask) ? dstBk_ : dstText_;
        return s;
    }

    // A row of n source words as the destination sees them.
    void Row(QRgb* out, const QRgb* s, int n) const {
        if (toMono_) {
            const QRgb key = srcBk_;
            for (int i = 0; i < n; ++i) out[i] = (s[i] & kRgbMask) == key ? kWhiteRgb : kBlackRgb;
        } else if (fromMono_) {
            const QRgb bk = dstBk_, text = dstText_;
            for (int i = 0; i < n; ++i) out[i] = (s[i] & kRgbMask) ? bk : text;
        } else {
            std::copy_n(s, n, out);
        }
    }

private:
    bool toMono_, fromMono_;
    QRgb srcBk_ = 0, dstBk_ = 0, dstText_ = 0;
};

// Direct access to a surface's pixel rows: one look-up of the pixels, then row arithmetic.
class Rows {
public:
    explicit Rows(QImage& image) : bits_(image.bits()), stride_(image.bytesPerLine()) {}
    QRgb* operator[](int y) const { return reinterpret_cast<QRgb*>(bits_ + static_cast<std::ptrdiff_t>(y) * stride_); }
    qsizetype Stride() const { return stride_; }

private:
    uchar* bits_;
    qsizetype stride_;
};

class ConstRows {
public:
    explicit ConstRows(const QImage& image) : bits_(image.constBits()), stride_(image.bytesPerLine()) {}
    const QRgb* operator[](int y) const {
        return reinterpret_cast<const QRgb*>(bits_ + static_cast<std::ptrdiff_t>(y) * stride_);
    }
    qsizetype Stride() const { return stride_; }

private:
    const uchar* bits_;
    qsizetype stride_;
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
    return static_cast<Color>(ApplyRopWord(rop, source, destination) & 0xFFFFFF);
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
    const Rows rows(image_);
    FillBlock()(reinterpret_cast<uchar*>(rows[area.top()] + area.left()), rows.Stride(), area.width(), area.height(), word);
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
    const Converter convert(src, dst);
    const RowOp apply = RowOps()[RopFunction(rop)];
    const Rows to(dst.Image());
    const ConstRows from(src.Image());
    // Within one surface every source row is read before it is written: the rows go from the far
    // side when the block moves down, and each row passes through a buffer.
    const bool same = &dst == &src;
    if (convert.Plain() && !same) {
        if (const BlockOp block = BlockOf(RopFunction(rop))) {
            block(reinterpret_cast<uchar*>(to[c.y] + c.x), to.Stride(), reinterpret_cast<const uchar*>(from[c.sy] + c.sx), from.Stride(),
                  c.w, c.h);
            return true;
        }
        for (int j = 0; j < c.h; ++j) apply(to[c.y + j] + c.x, from[c.sy + j] + c.sx, c.w);
        return true;
    }
    std::vector<QRgb> row(static_cast<std::size_t>(c.w));
    const bool upward = same && c.y > c.sy;
    for (int k = 0; k < c.h; ++k) {
        const int j = upward ? c.h - 1 - k : k;
        convert.Row(row.data(), from[c.sy + j] + c.sx, c.w);
        apply(to[c.y + j] + c.x, row.data(), c.w);
    }
    return true;
}

bool BitBlt(Surface& dst, int x, int y, int w, int h, std::uint32_t rop) {
    const QRect area = QRect(x, y, w, h).intersected(dst.Rect());
    if (w <= 0 || h <= 0 || area.isEmpty()) return false;
    const DstRowOp apply = DstRowOps()[RopFunction(rop)];
    const Rows to(dst.Image());
    for (int j = area.top(); j <= area.bottom(); ++j) apply(to[j] + area.left(), area.width());
    return true;
}

namespace {

// The word halftone stretching stores for an average colour: the destination's colourfulness
// applied (as AdjustColorfulness does), then the surface's kind of pixel.
class HalftoneWord {
public:
    explicit HalftoneWord(const Surface& dst) : colorfulness_(dst.Colorfulness()), monochrome_(dst.IsMonochrome()) {}

    QRgb operator()(int r, int g, int b) const {
        if (colorfulness_ != 0) {
            const int y = Luminance(r, g, b);
            const auto adjust = [&](int v) {
                const double out = y + (v - y) * (100.0 + colorfulness_) / 100.0;
                return std::clamp(static_cast<int>(std::lround(out)), 0, 255);
            };
            r = adjust(r);
            g = adjust(g);
            b = adjust(b);
        }
        if (monochrome_) return Luminance(r, g, b) >= 128 ? kWhiteRgb : kBlackRgb;
        return kOpaque | (static_cast<QRgb>(r) << 16) | (static_cast<QRgb>(g) << 8) | static_cast<QRgb>(b);
    }

private:
    int colorfulness_;
    bool monochrome_;
};

}  // namespace

bool StretchBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return false;
    const bool mirrorX = (w < 0) != (sw < 0);
    const bool mirrorY = (h < 0) != (sh < 0);
    const int dx0 = w < 0 ? x + w : x, dy0 = h < 0 ? y + h : y;
    const int dw = std::abs(w), dh = std::abs(h);
    const int sx0 = sw < 0 ? sx + sw : sx, sy0 = sh < 0 ? sy + sh : sy;
    const int sW = std::abs(sw), sH = std::abs(sh);

    const QRect target = QRect(dx0, dy0, dw, dh).intersected(dst.Rect());
    if (target.isEmpty()) return false;
    // The block's columns and rows that lie inside the source surface; the rest is never used.
    const QRect inside = QRect(sx0, sy0, sW, sH).intersected(src.Rect()).translated(-sx0, -sy0);
    if (inside.isEmpty()) return false;
    // A stretch onto its own surface reads the source block whole first.
    const bool same = &dst == &src;
    const QImage block = same ? src.Image().copy(sx0, sy0, sW, sH) : QImage();
    const ConstRows blockRows(same ? block : src.Image());
    const int bx0 = same ? 0 : sx0, by0 = same ? 0 : sy0;
    const auto blockRow = [&](int by) { return blockRows[by0 + by] + bx0; };

    const Converter convert(src, dst);
    const RowOp apply = RowOps()[RopFunction(rop)];
    const Rows to(dst.Image());
    // For each destination column and row, the block column and row it shows before mirroring.
    const auto sourceOf = [](int i, bool mirrored, int dstSize) { return mirrored ? dstSize - 1 - i : i; };
    const int tw = target.width();
    std::vector<QRgb> values(static_cast<std::size_t>(tw));
    bool wrote = false;

    if (dst.GetStretchMode() != StretchMode::Halftone) {
        // The nearest source pixel: the one under each destination pixel's centre.
        std::vector<int> columns(static_cast<std::size_t>(tw));
        int firstCol = tw, lastCol = -1;
        for (int t = 0; t < tw; ++t) {
            const int ii = sourceOf(target.left() + t - dx0, mirrorX, dw);
            const int bx = static_cast<int>((2LL * ii + 1) * sW / (2LL * dw));
            const bool in = bx >= inside.left() && bx <= inside.right();
            columns[static_cast<std::size_t>(t)] = in ? bx : -1;
            if (in) {
                firstCol = std::min(firstCol, t);
                lastCol = t;
            }
        }
        if (lastCol < 0) return false;
        // The columns inside the source form one run (the mapping is monotonic).
        const int n = lastCol - firstCol + 1;
        for (int ty = target.top(); ty <= target.bottom(); ++ty) {
            const int jj = sourceOf(ty - dy0, mirrorY, dh);
            const int by = static_cast<int>((2LL * jj + 1) * sH / (2LL * dh));
            if (by < inside.top() || by > inside.bottom()) continue;
            const QRgb* s = blockRow(by);
            for (int t = firstCol; t <= lastCol; ++t) values[static_cast<std::size_t>(t)] = s[columns[static_cast<std::size_t>(t)]];
            convert.Row(values.data() + firstCol, values.data() + firstCol, n);
            apply(to[ty] + target.left() + firstCol, values.data() + firstCol, n);
            wrote = true;
        }
        return wrote;
    }

    // Halftone: each destination pixel averages the source pixels it covers, weighted by the part
    // of each it covers.
    const std::vector<Span> spansX = AreaSpans(dw, sW);
    const std::vector<Span> spansY = AreaSpans(dh, sH);
    const HalftoneWord word(dst);
    std::vector<QRgb> converted(static_cast<std::size_t>(sW));
    // The sums of a row, then its words.
    struct Sum {
        long long r = 0, g = 0, b = 0, total = 0;
    };
    std::vector<Sum> sums(static_cast<std::size_t>(tw));
    for (int ty = target.top(); ty <= target.bottom(); ++ty) {
        const Span& spanY = spansY[static_cast<std::size_t>(sourceOf(ty - dy0, mirrorY, dh))];
        std::fill(sums.begin(), sums.end(), Sum{});
        for (std::size_t v = 0; v < spanY.weights.size(); ++v) {
            const int by = spanY.first + static_cast<int>(v);
            if (by < inside.top() || by > inside.bottom()) continue;
            convert.Row(converted.data() + inside.left(), blockRow(by) + inside.left(), inside.width());
            const long long wy = spanY.weights[v];
            for (int t = 0; t < tw; ++t) {
                const Span& spanX = spansX[static_cast<std::size_t>(sourceOf(target.left() + t - dx0, mirrorX, dw))];
                Sum& sum = sums[static_cast<std::size_t>(t)];
                for (std::size_t u = 0; u < spanX.weights.size(); ++u) {
                    const int bx = spanX.first + static_cast<int>(u);
                    if (bx < inside.left() || bx > inside.right()) continue;
                    const long long weight = spanX.weights[u] * wy;
                    const QRgb p = converted[static_cast<std::size_t>(bx)];
                    sum.r += qRed(p) * weight;
                    sum.g += qGreen(p) * weight;
                    sum.b += qBlue(p) * weight;
                    sum.total += weight;
                }
            }
        }
        QRgb* row = to[ty] + target.left();
        for (int t = 0; t < tw; ++t) {
            const Sum& sum = sums[static_cast<std::size_t>(t)];
            if (sum.total == 0) continue;
            const auto average = [&](long long part) { return static_cast<int>((part + sum.total / 2) / sum.total); };
            const QRgb value = word(average(sum.r), average(sum.g), average(sum.b));
            apply(row + t, &value, 1);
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

namespace {

// The pictures read lately, each with the file's size and time of change and the colour its
// transparent parts were laid on: a picture read again unchanged (a card design's bitmap is read
// for its size, then for its cells) is not decoded again. The surfaces share their pixels until
// one is drawn on.
struct ReadPicture {
    QString file;
    qint64 size = -1;
    QDateTime changed;
    Color background = 0;
    Surface picture;
    // The preparation LoadPreparedPicture drew into it (0: none).
    int prepared = 0;
};

constexpr std::size_t kPicturesKept = 4;

std::vector<ReadPicture>& PicturesRead() {
    static std::vector<ReadPicture> pictures;
    return pictures;
}

// The decoded image of a picture file, its transparent parts still transparent: null when it
// cannot be read.
QImage DecodePicture(const QString& file) {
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
        image = imagefile::Read(file, true);
    }
    return image;
}

// A picture being read ahead on a thread of the pool: the file its name stands for (found
// first for every picture of the batch), the file's size and time of change taken before it was
// read, and the decoded image.
struct PictureAhead {
    QString path;
    bool found = false;
    QString file;
    qint64 size = -1;
    QDateTime changed;
    QImage image;
    bool done = false;
};

struct PicturesAhead {
    std::mutex lock;
    std::condition_variable progressed;
    std::vector<std::shared_ptr<PictureAhead>> pictures;
};

PicturesAhead& Ahead() {
    static PicturesAhead ahead;
    return ahead;
}

// The image read ahead for `file` when its size and time of change are still the ones it was read
// with; null when none was asked for it (or it went stale). Waits for a reading under way.
QImage TakeAhead(const QString& file, const QFileInfo& info) {
    PicturesAhead& ahead = Ahead();
    std::unique_lock<std::mutex> hold(ahead.lock);
    for (auto entry = ahead.pictures.begin(); entry != ahead.pictures.end(); ++entry) {
        const std::shared_ptr<PictureAhead> picture = *entry;
        ahead.progressed.wait(hold, [&picture] { return picture->found; });
        if (picture->file != file) continue;
        ahead.progressed.wait(hold, [&picture] { return picture->done; });
        ahead.pictures.erase(entry);
        if (picture->size != info.size() || picture->changed != info.lastModified()) return {};
        // Moved out: the reading thread's batch may still hold the entry, and a share of the image
        // would make the first drawing into the picture copy it.
        return std::move(picture->image);
    }
    return {};
}

}  // namespace

void ForgetPictures() {
    PicturesRead().clear();
    PicturesAhead& ahead = Ahead();
    std::unique_lock<std::mutex> hold(ahead.lock);
    ahead.progressed.wait(hold, [&ahead] {
        return std::all_of(ahead.pictures.begin(), ahead.pictures.end(), [](const auto& p) { return p->done; });
    });
    ahead.pictures.clear();
}

void ReadPicturesAhead(const QStringList& paths) {
    std::vector<std::shared_ptr<PictureAhead>> batch;
    for (const QString& path : paths) {
        auto picture = std::make_shared<PictureAhead>();
        picture->path = path;
        batch.push_back(picture);
    }
    {
        PicturesAhead& ahead = Ahead();
        const std::lock_guard<std::mutex> hold(ahead.lock);
        ahead.pictures.insert(ahead.pictures.end(), batch.begin(), batch.end());
    }
    // The pool's threads end before the application does, so the reading never outlives it.
    QThreadPool::globalInstance()->start([batch] {
        PicturesAhead& ahead = Ahead();
        for (const std::shared_ptr<PictureAhead>& picture : batch) {
            QString file;
            try {
                file = FindPicture(picture->path);
            } catch (...) {
                file.clear();
            }
            const std::lock_guard<std::mutex> hold(ahead.lock);
            picture->file = file;
            picture->found = true;
        }
        ahead.progressed.notify_all();
        for (const std::shared_ptr<PictureAhead>& picture : batch) {
            qint64 size = -1;
            QDateTime changed;
            QImage image;
            try {
                if (!picture->file.isEmpty()) {
                    const QFileInfo info(picture->file);
                    size = info.size();
                    changed = info.lastModified();
                    image = DecodePicture(picture->file);
                }
            } catch (...) {
                image = QImage();
            }
            {
                const std::lock_guard<std::mutex> hold(ahead.lock);
                picture->size = size;
                picture->changed = changed;
                picture->image = std::move(image);
                picture->done = true;
            }
            ahead.progressed.notify_all();
        }
    });
}

namespace {

// The picture of a file, prepared (`preparation` not 0) by `prepare`.
Surface PictureOf(const QString& path, Color background, int preparation, const std::function<void(Surface&)>* prepare) {
    const QString file = FindPicture(path);
    if (file.isEmpty()) Raise(err::FileNotFound);
    const QFileInfo info(file);
    std::vector<ReadPicture>& read = PicturesRead();
    for (auto kept = read.begin(); kept != read.end(); ++kept) {
        if (kept->file != file || kept->size != info.size() || kept->changed != info.lastModified() ||
            kept->background != background)
            continue;
        if (preparation != 0 && kept->prepared != 0 && kept->prepared != preparation) {
            // Prepared otherwise: read afresh.
            read.erase(kept);
            break;
        }
        std::rotate(read.begin(), kept, kept + 1);
        ReadPicture& entry = read.front();
        if (preparation != 0 && entry.prepared == 0) {
            // Taken out of the list while it is drawn into, so that (held nowhere else) it is not copied.
            Surface picture = std::move(entry.picture);
            try {
                (*prepare)(picture);
            } catch (...) {
                read.erase(read.begin());
                throw;
            }
            entry.picture = std::move(picture);
            entry.prepared = preparation;
        }
        return entry.picture;
    }
    QImage image = TakeAhead(file, info);
    if (image.isNull()) image = DecodePicture(file);
    if (image.isNull()) Raise(err::InvalidPicture);
    Surface picture = Surface::FromImage(image, background);
    image = QImage();
    if (preparation != 0) (*prepare)(picture);
    if (read.size() >= kPicturesKept) read.pop_back();
    read.insert(read.begin(), {file, info.size(), info.lastModified(), background, picture, preparation});
    return picture;
}

}  // namespace

Surface LoadPicture(const QString& path, Color background) { return PictureOf(path, background, 0, nullptr); }

Surface LoadPreparedPicture(const QString& path, int preparation, const std::function<void(Surface&)>& prepare, Color background) {
    if (preparation == 0) Raise(err::InvalidCall);
    return PictureOf(path, background, preparation, &prepare);
}

}  // namespace rvz::gdi
