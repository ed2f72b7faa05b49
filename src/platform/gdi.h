// Raster drawing in place of the Windows graphics calls the card drawing is written against:
// surfaces (a device context with its bitmap), block copies with raster operations, stretched
// copies in two stretch modes, colour adjustment, monochrome masks and picture loading.
// Every operation works on our own pixel loops, so its result is exact and the same everywhere.
//
// A surface holds 24-bit colour pixels, or black-and-white ones when it is monochrome (a mask).
// Like a device context it carries a background and a text colour, a stretch mode and a colour
// adjustment; copies between a colour and a monochrome surface convert through them:
//   colour -> monochrome: a source pixel equal to the source's background colour becomes white
//                         (1), every other pixel black (0);
//   monochrome -> colour: white becomes the destination's background colour, black its text colour.
//
// Rectangles are given by a corner and a size and cover [x, x + w) by [y, y + h). Copies are
// clipped to both surfaces: a destination pixel with no source pixel behind it is left alone.
#pragma once

#include "platform/color.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace rvz::gdi {

// Raster operations: the ternary codes of the platform, whose third byte tells for each
// combination of pattern, source and destination bit the result bit. The codes that use a pattern
// see a black one.
namespace rop {
inline constexpr std::uint32_t SrcCopy = 0x00CC0020;     // D = S
inline constexpr std::uint32_t SrcPaint = 0x00EE0086;    // D = S | D
inline constexpr std::uint32_t SrcAnd = 0x008800C6;      // D = S & D
inline constexpr std::uint32_t SrcInvert = 0x00660046;   // D = S ^ D
inline constexpr std::uint32_t SrcErase = 0x00440328;    // D = S & ~D
inline constexpr std::uint32_t NotSrcCopy = 0x00330008;  // D = ~S
inline constexpr std::uint32_t NotSrcErase = 0x001100A6; // D = ~(S | D)
inline constexpr std::uint32_t MergePaint = 0x00BB0226;  // D = ~S | D
inline constexpr std::uint32_t DstInvert = 0x00550009;   // D = ~D
inline constexpr std::uint32_t Blackness = 0x00000042;   // D = 0
inline constexpr std::uint32_t Whiteness = 0x00FF0062;   // D = 1
}  // namespace rop

// The result of a raster operation on one pixel (24 bits each).
Color ApplyRop(std::uint32_t rop, Color source, Color destination);

// How a stretched copy picks its colours: the first three take the nearest source pixel;
// Halftone averages the source pixels each destination pixel covers (weighted by the part of
// them it covers) and then applies the destination's colour adjustment.
enum class StretchMode { BlackOnWhite = 1, WhiteOnBlack = 2, ColorOnColor = 3, Halftone = 4 };

// The colour a colourfulness from -100 (grey) to 100 (twice as colourful) makes of a colour:
// each component moves away from or towards the colour's luminance, Y = 0.299 R + 0.587 G +
// 0.114 B rounded; results are rounded and kept within 0..255.
Color AdjustColorfulness(Color c, int colorfulness);

// The colour GetPixel answers outside a surface.
inline constexpr Color kInvalidPixel = 0xFFFFFFFFu;

class Surface {
public:
    // An empty surface (no pixels).
    Surface() = default;
    // A colour surface filled with one colour.
    Surface(int width, int height, Color fill = kWhite);
    // A monochrome surface, all black (0), like a new mask bitmap.
    static Surface Monochrome(int width, int height);
    // A surface like `other` (colour or monochrome), of the given size, filled black.
    static Surface CompatibleWith(const Surface& other, int width, int height);
    // A colour surface of a picture; transparent parts are laid on `background`.
    static Surface FromImage(const QImage& image, Color background = kWhite);

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    QRect Rect() const { return image_.rect(); }
    bool IsNull() const { return image_.isNull(); }
    bool IsMonochrome() const { return monochrome_; }

    // The pixels (32-bit words 0xFFRRGGBB); a monochrome surface holds only black and white.
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }

    // kInvalidPixel outside the surface.
    Color Pixel(int x, int y) const;
    // Ignored outside. On a monochrome surface a colour becomes white when its luminance is at
    // least half, else black.
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);
    void FillRect(const QRect& r, Color c);
    // New size; what lies inside both sizes is kept, the rest filled with `fill`.
    void Resize(int width, int height, Color fill = kWhite);
    // New size whose pixels are left undefined, for a caller that paints every one of them next.
    void ResizeDiscarding(int width, int height);

    // The device-context attributes. Each setter returns the value it replaces.
    Color BkColor() const { return bkColor_; }
    Color SetBkColor(Color c);
    Color TextColor() const { return textColor_; }
    Color SetTextColor(Color c);
    StretchMode GetStretchMode() const { return stretchMode_; }
    StretchMode SetStretchMode(StretchMode mode);
    int Colorfulness() const { return colorfulness_; }
    int SetColorfulness(int colorfulness);  // kept within -100..100

private:
    QImage image_;
    bool monochrome_ = false;
    Color bkColor_ = kWhite;
    Color textColor_ = kBlack;
    StretchMode stretchMode_ = StretchMode::BlackOnWhite;
    int colorfulness_ = 0;
};

// Copies the w x h block at (sx, sy) of src to (x, y) of dst through the raster operation. A
// copy within one surface reads the whole source block before it writes. False when nothing was
// copied (an empty or wholly clipped block).
bool BitBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, std::uint32_t rop);
// The operations that use no source (DstInvert, Blackness, Whiteness).
bool BitBlt(Surface& dst, int x, int y, int w, int h, std::uint32_t rop);

// Copies the sw x sh block at (sx, sy) of src onto the w x h block at (x, y) of dst, scaled in
// dst's stretch mode. A negative extent takes its block from the other side of the corner
// ([x + w, x) for w < 0); when the signs of w and sw (or h and sh) differ the copy is mirrored,
// so that StretchBlt(dst, x + w, y + h, -w, -h, src, sx, sy, w, h, rop::SrcCopy) turns a block by
// 180 degrees into [x, x + w) by [y, y + h).
bool StretchBlt(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, int sw, int sh,
                std::uint32_t rop);

// The file a picture name stands for, letter case ignored: the file itself, or, when a name ending
// in ".wmf" is missing, the same name ending in ".png", ".bmp", ".jpg", ".jpeg" or ".svg" (our own
// pictures are not metafiles). "" when there is none.
QString FindPicture(const QString& path);
// Loads a picture (BMP, PNG, JPEG, SVG at its natural size) with transparent parts laid on
// `background`. Raises error 53 when no file is found and 481 when it cannot be read. The last few
// pictures read are kept: a file read again with the same size and time of change is not decoded
// again.
Surface LoadPicture(const QString& path, Color background = kWhite);
// As LoadPicture, with `prepare` drawing into the picture once, when it is read: the picture kept
// for the file is then the prepared one (LoadPicture too returns it from then on), so that a file
// read again is neither decoded nor prepared again, and the preparation draws into the picture
// itself rather than into a copy, as long as the caller holds no other copy of it.
// `preparation` (not 0) names what `prepare` draws: a picture kept with another is read afresh.
Surface LoadPreparedPicture(const QString& path, int preparation, const std::function<void(Surface&)>& prepare,
                            Color background = kWhite);
// Forgets the pictures kept and read ahead, so that the next loads read their files.
void ForgetPictures();
// Starts reading pictures (named as LoadPicture takes them) on a thread of the application's
// pool, for a start that shows them shortly: a LoadPicture of one of their files then takes the
// decoded image (waiting for it if need be), when the file's size and time of change are still
// the ones it was read with; else it reads the file itself.
void ReadPicturesAhead(const QStringList& paths);

}  // namespace rvz::gdi
