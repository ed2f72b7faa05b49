// The block copies work on whole rows with one routine per raster operation. Here they are held
// against a model that takes the documented rules pixel by pixel: every ternary code, colour and
// monochrome surfaces both ways, blocks clipped at every edge, negative extents, copies within one
// surface overlapping in every direction, nearest and halftone stretching with colourfulness.
#include "platform/gdi.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace rvz::gdi {
namespace {

// Raster operations and colour comparisons here work on these 24 bits only; the top byte is kept
// out so that it cannot change a result.
constexpr QRgb kMask = 0x00FFFFFFu;
// The models set this top byte on each word they write, and Differs compares whole words, so a
// routine that leaves the byte unset fails the comparison.
constexpr QRgb kOpaque = 0xFF000000u;

// The ternary code's truth table with a black pattern, one bit at a time.
QRgb ModelRop(std::uint8_t code, QRgb s, QRgb d) {
    // Each bit pair selects one entry of the table, and with the pattern bit at 0 the index stays
    // within 0 to 3, so only the low four bits of the code count. For 0xCC the low four are 1100:
    // entries 2 and 3 are set, both with the source bit on, and the result is s. For 0x66 they are
    // 0110, which gives s xor d.
    QRgb out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const unsigned sb = (s >> bit) & 1u, db = (d >> bit) & 1u;
        const unsigned index = (sb << 1) | db;  // the pattern bit (4) is 0
        if ((code >> index) & 1u) out |= QRgb{1} << bit;
    }
    return out;
}

// Words are read as 32 bits on monochrome surfaces too. There is no bounds check, so the
// coordinates must already be known to lie in the image.
QRgb Word(const Surface& s, int x, int y) { return reinterpret_cast<const QRgb*>(s.Image().constScanLine(y))[x]; }
// The non-const scanLine detaches an image that shares its pixels, so a write here does not show
// through in a copy taken earlier.
void SetWord(Surface& s, int x, int y, QRgb w) { reinterpret_cast<QRgb*>(s.Image().scanLine(y))[x] = w; }

// A source word as the destination sees it.
QRgb ModelConvert(const Surface& src, const Surface& dst, QRgb s) {
    // Colour to monochrome: a pixel of the source's background colour becomes white and any other
    // becomes black. The source's colour decides here, not the destination's.
    if (!src.IsMonochrome() && dst.IsMonochrome())
        return (s & kMask) == (ToRgb(ResolveColor(src.BkColor())) & kMask) ? 0xFFFFFFFFu : 0xFF000000u;
    // Monochrome to colour: white takes the destination's background colour and black its text
    // colour, the reverse of the case above in whose colours are used.
    if (src.IsMonochrome() && !dst.IsMonochrome())
        return (s & kMask) != 0 ? ToRgb(ResolveColor(dst.BkColor())) : ToRgb(ResolveColor(dst.TextColor()));
    return s;
}

bool ModelBitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, std::uint32_t rop) {
    // A plain copy does not mirror: a negative extent is as empty as a zero one, and nothing is
    // written.
    if (w <= 0 || h <= 0) return false;
    const Surface from = src;  // read whole before anything is written
    // The ternary code sits in bits 16 to 23, so 0x00CC0020 gives 0xCC; the low word plays no part
    // in the result.
    const auto code = static_cast<std::uint8_t>(rop >> 16);
    bool wrote = false;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Clipping is per pixel against both surfaces, and a skipped pixel still uses up its
            // place in the block. For a 5 x 4 block put at -2,-1 from source 0,0, the destination
            // pixel 0,0 is reached at i = 2, j = 1 and so takes source pixel 2,1.
            if (!dst.Image().valid(x + i, y + j) || !from.Image().valid(sx + i, sy + j)) continue;
            const QRgb s = ModelConvert(src, dst, Word(from, sx + i, sy + j));
            SetWord(dst, x + i, y + j, kOpaque | (ModelRop(code, s, Word(dst, x + i, y + j)) & kMask));
            wrote = true;
        }
    // True only if at least one pixel was written; a block wholly outside either surface gives
    // false, just as an empty one does.
    return wrote;
}

// The source bit is taken as 0, so only entries 0 and 1 of the table matter. Code 0x55 has entry 0
// set and entry 1 clear, which inverts the destination; 0xCC has both clear, which leaves black.
bool ModelBitBltAlone(Surface& dst, int x, int y, int w, int h, std::uint32_t rop) {
    if (w <= 0 || h <= 0) return false;
    const auto code = static_cast<std::uint8_t>(rop >> 16);
    bool wrote = false;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (!dst.Image().valid(x + i, y + j)) continue;
            SetWord(dst, x + i, y + j, kOpaque | (ModelRop(code, 0, Word(dst, x + i, y + j)) & kMask));
            wrote = true;
        }
    return wrote;
}

// The part of source pixel k (0-based, along one axis) that destination pixel i covers, in units
// where a source pixel is dstSize long.
long long Cover(int i, int k, int dstSize, int srcSize) {
    // Both pixels are laid on a common line dstSize * srcSize long, which keeps the overlap a
    // whole number. Going from 6 pixels to 9, destination pixel 1 spans 6 to 12; source pixel 0
    // spans 0 to 9 and source pixel 1 spans 9 to 18, so each covers 3, an even mix. Pixels that do
    // not meet give 0.
    const long long lo = std::max(static_cast<long long>(i) * srcSize, static_cast<long long>(k) * dstSize);
    const long long hi = std::min(static_cast<long long>(i + 1) * srcSize, static_cast<long long>(k + 1) * dstSize);
    return std::max(0LL, hi - lo);
}

// The weights add up to 1000 and the 500 rounds to nearest, so white stays exactly 255.
int Lum(int r, int g, int b) { return (299 * r + 587 * g + 114 * b + 500) / 1000; }

bool ModelStretchBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh,
                     std::uint32_t rop) {
    // Only zero extents are empty here; negative ones are valid and mirror the picture.
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return false;
    const Surface from = src;
    // A negative extent runs back from its corner, so the block is turned into a top-left corner
    // and a positive size. With x = 8 and w = -7 it covers columns 1 to 7.
    const int dx0 = w < 0 ? x + w : x, dy0 = h < 0 ? y + h : y, dw = std::abs(w), dh = std::abs(h);
    const int sx0 = sw < 0 ? sx + sw : sx, sy0 = sh < 0 ? sy + sh : sy, sW = std::abs(sw), sH = std::abs(sh);
    // An axis is mirrored only when the two extents differ in sign; two negative extents cancel
    // out.
    const bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
    const auto code = static_cast<std::uint8_t>(rop >> 16);
    // The mode is the destination's. The modes other than Halftone share the nearest-pixel path
    // below.
    const bool halftone = dst.GetStretchMode() == StretchMode::Halftone;
    const auto inside = [&](int bx, int by) { return from.Image().valid(sx0 + bx, sy0 + by); };
    const auto pixel = [&](int bx, int by) { return ModelConvert(src, dst, Word(from, sx0 + bx, sy0 + by)); };
    bool wrote = false;
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i) {
            if (!dst.Image().valid(dx0 + i, dy0 + j)) continue;
            // The mirror changes which source position is looked up, not where the result is
            // written, so clipping of the destination is unaffected.
            const int ii = mirrorX ? dw - 1 - i : i, jj = mirrorY ? dh - 1 - j : j;
            QRgb value = 0;
            if (!halftone) {
                // Takes the source pixel under the centre of the destination pixel. From 6 to 9,
                // pixels 0, 1, 2 and 3 give 6/18, 18/18, 30/18 and 42/18, that is 0, 1, 1 and 2.
                // From 6 to 3 they give 1, 3 and 5. The result stays below sW because 2 * ii + 1
                // is less than 2 * dw.
                const int bx = static_cast<int>((2LL * ii + 1) * sW / (2LL * dw));
                const int by = static_cast<int>((2LL * jj + 1) * sH / (2LL * dh));
                // Where the source block leaves its surface, the destination pixel keeps its old
                // value rather than being combined with black.
                if (!inside(bx, by)) continue;
                value = pixel(bx, by);
            } else {
                long long r = 0, g = 0, b = 0, total = 0;
                for (int by = 0; by < sH; ++by)
                    for (int bx = 0; bx < sW; ++bx) {
                        // The area shared by two pixels is the product of their overlaps along
                        // each axis. Source pixels outside the surface add neither colour nor
                        // weight, so at an edge the average is taken over those that exist and
                        // does not darken.
                        const long long weight = Cover(ii, bx, dw, sW) * Cover(jj, by, dh, sH);
                        if (weight == 0 || !inside(bx, by)) continue;
                        // Conversion comes before averaging: a monochrome source blends the
                        // destination's text and background colours, and a colour source going to
                        // monochrome blends black and white.
                        const QRgb p = pixel(bx, by);
                        r += qRed(p) * weight;
                        g += qGreen(p) * weight;
                        b += qBlue(p) * weight;
                        total += weight;
                    }
                // No source pixel under this one exists; skipping also avoids a division by zero.
                if (total == 0) continue;
                // Rounds to nearest with halves going up: one half of 255 and one half of 0 give
                // 128, not 127.
                const auto average = [&](long long sum) { return static_cast<int>((sum + total / 2) / total); };
                const Color adjusted =
                    AdjustColorfulness(RGB(average(r), average(g), average(b)), dst.Colorfulness());
                // The average can be a grey, which a monochrome surface cannot hold, so it is cut
                // to black or white at 128 before the raster operation sees it.
                if (dst.IsMonochrome())
                    value = Lum(RedOf(adjusted), GreenOf(adjusted), BlueOf(adjusted)) >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
                else
                    value = ToRgb(adjusted);
            }
            // The raster operation comes last, on the scaled value and the destination's own
            // pixel.
            SetWord(dst, dx0 + i, dy0 + j, kOpaque | (ModelRop(code, value, Word(dst, dx0 + i, dy0 + j)) & kMask));
            wrote = true;
        }
    return wrote;
}

// Surfaces of every bit pattern (a fixed sequence), and monochrome ones of black and white.
Surface Noise(int w, int h, unsigned seed, bool monochrome = false) {
    Surface s = monochrome ? Surface::Monochrome(w, h) : Surface(w, h);
    // Unsigned arithmetic wraps by definition, so a seed gives the same surface on each run and a
    // failure can be repeated.
    std::uint32_t v = seed * 2654435761u + 1u;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            // The upper 24 bits are used because the low bits of such a sequence repeat after a
            // short period.
            const QRgb rgb = v >> 8;
            SetWord(s, x, y, monochrome ? ((v >> 13) & 1u ? 0xFFFFFFFFu : 0xFF000000u) : kOpaque | rgb);
        }
    return s;
}

// Equal words, or the first difference.
std::string Differs(const Surface& a, const Surface& b) {
    // The loop runs over the size of a, so b must be at least as large. An empty string means
    // equal, which is what the tests compare with.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (Word(a, x, y) != Word(b, x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(Word(a, x, y)) +
                       " against " + std::to_string(Word(b, x, y));
    return {};
}

// One size serves both surfaces: x, y is the corner on the destination and sx, sy the corner on
// the source.
struct Block {
    int x, y, w, h, sx, sy;
};

// Blocks on a 9 x 7 destination from a 6 x 5 source: inside, clipped at each edge of either
// surface, from negative corners, empty and negative extents, wholly outside.
const Block kBlocks[] = {
    {1, 1, 4, 3, 1, 1},  {0, 0, 6, 5, 0, 0},   {6, 4, 5, 5, 0, 0},  {-2, -1, 5, 4, 0, 0}, {2, 3, 6, 5, -2, -3},
    {3, 2, 9, 9, 3, 2},  {0, 0, 1, 1, 5, 4},   {4, 0, 3, 7, 2, 0},  {8, 6, 3, 3, 5, 4},   {1, 1, 0, 3, 0, 0},
    {1, 1, 3, 0, 0, 0},  {5, 5, -3, 2, 0, 0},  {5, 5, 2, -3, 0, 0}, {9, 0, 2, 2, 0, 0},   {0, 7, 2, 2, 0, 0},
    {0, 0, 2, 2, 6, 0},  {0, 0, 2, 2, -2, -2},
};

// The codes of the card drawing and the masks, and every other one in steps that reach each truth
// table and each pattern bit.
std::vector<std::uint32_t> Rops() {
    std::vector<std::uint32_t> rops = {rop::SrcCopy, rop::SrcPaint, rop::SrcAnd,      rop::SrcInvert,
                                       rop::SrcErase, rop::NotSrcCopy, rop::NotSrcErase, rop::MergePaint,
                                       rop::DstInvert, rop::Blackness, rop::Whiteness};
    // 7 and 16 have no common factor, so the first sixteen multiples already end in sixteen
    // different low halves, which are the entries in use while the pattern is black.
    for (std::uint32_t code = 0; code < 256; code += 7) rops.push_back(code << 16);
    return rops;
}

TEST(GdiRows, BlockCopiesMatchThePixelModelForEveryCodeKindAndClip) {
    struct Kinds {
        bool fromMono, toMono;
    };
    for (const Kinds kinds : {Kinds{false, false}, Kinds{false, true}, Kinds{true, false}, Kinds{true, true}}) {
        Surface src = Noise(6, 5, 1, kinds.fromMono);
        // A background that some source pixels have, so that the mask conversion makes both words.
        src.SetBkColor(src.IsMonochrome() ? kWhite : FromRgb(Word(src, 2, 1)));
        // Noise words rarely repeat, so copying the pixel gives the background colour a second
        // place, in another row and column.
        SetWord(src, 4, 3, Word(src, 2, 1));
        for (const std::uint32_t rop : Rops())
            for (const Block& b : kBlocks) {
                // The destination is made anew for each case, so a wrong result cannot carry over
                // into the next one.
                Surface dst = Noise(9, 7, 2, kinds.toMono);
                dst.SetBkColor(RGB(12, 200, 77));
                dst.SetTextColor(RGB(250, 3, 99));
                Surface model = dst;
                // Copies of a QImage share pixels until one detaches. The model gets its own
                // buffer before the routine runs, since sharing could make both sides change
                // together and hide a difference.
                model.Image().detach();
                const bool wrote = BitBlt(dst, b.x, b.y, b.w, b.h, src, b.sx, b.sy, rop);
                const bool modelWrote = ModelBitBlt(model, b.x, b.y, b.w, b.h, src, b.sx, b.sy, rop);
                const std::string where = "rop " + std::to_string(rop >> 16) + " block " + std::to_string(b.x) + "," +
                                          std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h) +
                                          " from " + std::to_string(b.sx) + "," + std::to_string(b.sy) +
                                          (kinds.fromMono ? " mono" : " colour") + (kinds.toMono ? "->mono" : "->colour");
                ASSERT_EQ(wrote, modelWrote) << where;
                ASSERT_EQ(Differs(dst, model), "") << where;
            }
    }
}

TEST(GdiRows, CopiesWithinOneSurfaceOverlapInEveryDirection) {
    for (const std::uint32_t rop : Rops())
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                for (const bool mono : {false, true}) {
                    Surface s = Noise(9, 7, 3, mono);
                    Surface model = s;
                    model.Image().detach();
                    // The 5 x 4 block starts at 2,1 and moves up to three pixels each way, so the
                    // far moves also clip: at dx = -3 it begins in column -1, and at dx = 3 it
                    // ends in column 9, one past the edge.
                    const bool wrote = BitBlt(s, 2 + dx, 1 + dy, 5, 4, s, 2, 1, rop);
                    // The model may be its own source because it reads from a copy taken at the
                    // start; otherwise a move to the right would read pixels it had just written.
                    const bool modelWrote = ModelBitBlt(model, 2 + dx, 1 + dy, 5, 4, model, 2, 1, rop);
                    const std::string where = "rop " + std::to_string(rop >> 16) + " moved by " +
                                              std::to_string(dx) + "," + std::to_string(dy) + (mono ? " mono" : "");
                    ASSERT_EQ(wrote, modelWrote) << where;
                    ASSERT_EQ(Differs(s, model), "") << where;
                }
}

TEST(GdiRows, OperationsWithoutSourceMatchThePixelModel) {
    for (const std::uint32_t rop : Rops())
        for (const Block& b : kBlocks)
            for (const bool mono : {false, true}) {
                Surface dst = Noise(9, 7, 4, mono);
                Surface model = dst;
                model.Image().detach();
                const bool wrote = BitBlt(dst, b.x, b.y, b.w, b.h, rop);
                // The model runs inside this assertion and must do so before the surfaces are
                // compared below. The block's sx and sy are not used here.
                ASSERT_EQ(wrote, ModelBitBltAlone(model, b.x, b.y, b.w, b.h, rop)) << (rop >> 16);
                ASSERT_EQ(Differs(dst, model), "") << "rop " << (rop >> 16) << " at " << b.x << "," << b.y;
            }
}

TEST(GdiRows, StretchedCopiesMatchThePixelModel) {
    struct Stretch {
        int x, y, w, h, sx, sy, sw, sh;
    };
    // Enlarged, shrunk, mirrored through either extent or both, clipped on both surfaces, a
    // source block partly outside its surface, one pixel to many and many to one.
    const Stretch stretches[] = {
        {0, 0, 9, 7, 0, 0, 6, 5},    {1, 1, 3, 2, 0, 0, 6, 5},    {8, 6, -7, -5, 0, 0, 6, 5}, {0, 0, 9, 7, 6, 0, -6, 5},
        {-3, -2, 9, 7, 0, 0, 6, 5},  {5, 4, 9, 7, 1, 1, 4, 3},    {0, 0, 9, 7, -2, -1, 6, 5}, {2, 2, 5, 4, 3, 2, 6, 5},
        {0, 0, 9, 7, 2, 2, 1, 1},    {3, 3, 1, 1, 0, 0, 6, 5},    {4, 0, -4, 7, 5, 5, 3, -4}, {0, 0, 7, 5, 0, 0, 7, 5},
        {0, 0, 0, 5, 0, 0, 6, 5},    {0, 0, 9, 7, 0, 0, 0, 5},    {9, 7, 3, 3, 0, 0, 6, 5},   {0, 0, 4, 4, 6, 5, 3, 3},
    };
    // The mode and colourfulness are set on the destination; the two flags choose the kind of each
    // surface.
    struct Mode {
        StretchMode mode;
        int colorfulness;
        bool toMono, fromMono;
    };
    const Mode modes[] = {
        {StretchMode::ColorOnColor, 0, false, false},  {StretchMode::BlackOnWhite, 0, true, false},
        {StretchMode::WhiteOnBlack, 0, false, true},   {StretchMode::Halftone, 0, false, false},
        {StretchMode::Halftone, -100, false, false},   {StretchMode::Halftone, 37, false, false},
        {StretchMode::Halftone, -45, true, false},     {StretchMode::Halftone, 0, false, true},
    };
    // The last code, 0x99, has entries 0 and 3 set, so a result bit is 1 where source and
    // destination bits agree.
    const std::uint32_t rops[] = {rop::SrcCopy, rop::SrcAnd, rop::SrcInvert, rop::NotSrcCopy, rop::MergePaint,
                                  0x00990066};
    for (const Mode& m : modes)
        for (const std::uint32_t rop : rops)
            for (const Stretch& t : stretches) {
                Surface src = Noise(6, 5, 5, m.fromMono);
                // The background is taken from a pixel of the source itself, so that the
                // conversion to monochrome finds at least one match.
                src.SetBkColor(FromRgb(Word(src, 1, 1)));
                Surface dst = Noise(9, 7, 6, m.toMono);
                dst.SetStretchMode(m.mode);
                dst.SetColorfulness(m.colorfulness);
                dst.SetBkColor(RGB(1, 2, 3));
                dst.SetTextColor(RGB(200, 100, 50));
                // Copied only after the mode, colourfulness and colours are set, because the model
                // reads them from its own destination.
                Surface model = dst;
                model.Image().detach();
                const bool wrote = StretchBlt(dst, t.x, t.y, t.w, t.h, src, t.sx, t.sy, t.sw, t.sh, rop);
                const bool modelWrote = ModelStretchBlt(model, t.x, t.y, t.w, t.h, src, t.sx, t.sy, t.sw, t.sh, rop);
                const std::string where = "mode " + std::to_string(static_cast<int>(m.mode)) + " colourfulness " +
                                          std::to_string(m.colorfulness) + " rop " + std::to_string(rop >> 16) +
                                          " to " + std::to_string(t.x) + "," + std::to_string(t.y) + " " +
                                          std::to_string(t.w) + "x" + std::to_string(t.h) + " from " +
                                          std::to_string(t.sx) + "," + std::to_string(t.sy) + " " +
                                          std::to_string(t.sw) + "x" + std::to_string(t.sh);
                ASSERT_EQ(wrote, modelWrote) << where;
                ASSERT_EQ(Differs(dst, model), "") << where;
            }
    // A surface stretched onto itself, as the grey-out does, and shifted over itself.
    for (const StretchMode mode : {StretchMode::Halftone, StretchMode::ColorOnColor})
        for (const Stretch& t : {Stretch{0, 0, 9, 7, 0, 0, 9, 7}, Stretch{1, 2, 7, 5, 0, 0, 4, 3},
                                 Stretch{8, 6, -6, -4, 1, 1, 8, 6}}) {
            Surface s = Noise(9, 7, 7);
            s.SetStretchMode(mode);
            // Counts only in the Halftone pass; the model's nearest-pixel path does not look at
            // colourfulness.
            s.SetColorfulness(-100);
            Surface model = s;
            model.Image().detach();
            ASSERT_EQ(StretchBlt(s, t.x, t.y, t.w, t.h, s, t.sx, t.sy, t.sw, t.sh, rop::SrcCopy),
                      ModelStretchBlt(model, t.x, t.y, t.w, t.h, model, t.sx, t.sy, t.sw, t.sh, rop::SrcCopy));
            ASSERT_EQ(Differs(s, model), "") << "onto itself, mode " << static_cast<int>(mode) << " at " << t.x;
        }
}

// Plain copies and fills go over whole vectors of words and end with one that overlaps the words
// before it: every row width from one word to several vectors, at every start within a vector,
// with source words whose top byte is not set, and nothing written beside the block.
TEST(GdiRows, PlainCopiesAndFillsOfEveryWidthTouchOnlyTheirBlock) {
    Surface src = Noise(48, 3, 8);
    // Clears the top byte of every fifth word in the middle row. The model sets that byte in its
    // result, so a copy that moves words unchanged would differ.
    for (int x = 0; x < 48; x += 5) SetWord(src, x, 1, Word(src, x, 1) & kMask);
    for (int w = 1; w <= 40; ++w)
        for (int x = 0; x < 8; ++x) {
            const std::string where = "width " + std::to_string(w) + " at " + std::to_string(x);
            Surface dst = Noise(52, 4, 9);
            Surface model = dst;
            model.Image().detach();
            // The source starts at 7 - x, so the two start columns always differ by an odd number
            // and are not equally placed within a vector. The widest row ends at source column 46
            // and destination column 46, inside both surfaces, so nothing is clipped; row 0 and
            // the columns beside the block show any stray write.
            ASSERT_TRUE(BitBlt(dst, x, 1, w, 3, src, 7 - x, 0, rop::SrcCopy));
            ASSERT_TRUE(ModelBitBlt(model, x, 1, w, 3, src, 7 - x, 0, rop::SrcCopy));
            ASSERT_EQ(Differs(dst, model), "") << where;

            Surface filled = Noise(52, 4, 10);
            Surface expected = filled;
            expected.Image().detach();
            filled.FillRect(QRect(x, 1, w, 2), RGB(1, 2, 3));
            // The expected fill is written one word at a time over rows 1 and 2, leaving rows 0
            // and 3 as noise that FillRect must not touch.
            for (int j = 1; j < 3; ++j)
                for (int i = x; i < x + w; ++i) SetWord(expected, i, j, ToRgb(RGB(1, 2, 3)));
            ASSERT_EQ(Differs(filled, expected), "") << "fill " << where;
        }
}

}  // namespace
}  // namespace rvz::gdi
