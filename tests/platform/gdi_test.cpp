/*
 * Checks block copies and picture loading in rvz::gdi against known pixels. The drawing tests fill
 * small surfaces with fixed patterns, run BitBlt or StretchBlt, and compare the result with values
 * worked out by hand or by a lambda. Source and Destination build the same pattern at each call,
 * so a second Destination() stands for what a surface held before a copy. The picture tests write
 * encoded or broken files into a temporary folder and load them by name. Pictures can be kept
 * between loads, so tests that need a fresh start, or that leave prepared or read-ahead pictures
 * behind, call ForgetPictures.
 */
#include "platform/gdi.h"

#include "platform/basic.h"
#include "support/temp_root.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace rvz::gdi {
namespace {

// 4 x 4 surfaces whose pixels all differ, in every bit pattern.
Surface Source() {
    // The formulas stay within one byte per channel: at x = 3, y = 3 red is 51, green is 240 - 21
    // = 219 and blue is 45 + 192 = 237. Larger factors or a larger surface could overflow a
    // channel.
    Surface s(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) s.SetPixel(x, y, RGB(16 * x + y, 0xF0 - 7 * y, 0x0F * x + 0x40 * y));
    return s;
}

Surface Destination() {
    // Columns change red and green, rows change blue only, from 0xC3 down to 195 - 51 = 144.
    Surface d(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) d.SetPixel(x, y, RGB(0x55 + x, 0x3C + 9 * x, 0xC3 - 17 * y));
    return d;
}

// One row of the table: the operation code given to BitBlt, and the same operation written as
// plain bit arithmetic on whole colours.
struct RopCase {
    const char* name;
    std::uint32_t rop;
    // Takes the source pixel first, then the destination pixel as it was before the copy.
    std::function<Color(Color, Color)> expected;
};

TEST(Gdi, EachRasterOperationGivesTheExactPixels) {
    // A complement also sets the bits above the 24 colour bits, while Pixel is expected to return
    // them clear. Without the mask, ~0 would be compared as all ones instead of 0xFFFFFF.
    const Color mask = 0xFFFFFF;
    const RopCase cases[] = {
        {"SrcCopy", rop::SrcCopy, [](Color s, Color) { return s; }},
        {"SrcPaint", rop::SrcPaint, [](Color s, Color d) { return s | d; }},
        {"SrcAnd", rop::SrcAnd, [](Color s, Color d) { return s & d; }},
        {"SrcInvert", rop::SrcInvert, [](Color s, Color d) { return s ^ d; }},
        {"SrcErase", rop::SrcErase, [=](Color s, Color d) { return s & ~d & mask; }},
        {"NotSrcCopy", rop::NotSrcCopy, [=](Color s, Color) { return ~s & mask; }},
        {"NotSrcErase", rop::NotSrcErase, [=](Color s, Color d) { return ~(s | d) & mask; }},
        {"MergePaint", rop::MergePaint, [=](Color s, Color d) { return (~s | d) & mask; }},
        {"DstInvert", rop::DstInvert, [=](Color, Color d) { return ~d & mask; }},
        {"Blackness", rop::Blackness, [](Color, Color) { return Color{0}; }},
        {"Whiteness", rop::Whiteness, [](Color, Color) { return Color{0xFFFFFF}; }},
        {"not xor (no short cut)", 0x00990066, [=](Color s, Color d) { return ~(s ^ d) & mask; }},
    };
    const Surface src = Source();
    for (const RopCase& c : cases) {
        // A new destination for each case, since the one before has been overwritten and the
        // results would otherwise build on each other.
        Surface dst = Destination();
        ASSERT_TRUE(BitBlt(dst, 0, 0, 4, 4, src, 0, 0, c.rop)) << c.name;
        const Surface before = Destination();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(dst.Pixel(x, y), c.expected(src.Pixel(x, y), before.Pixel(x, y)))
                    << c.name << " at " << x << "," << y;
    }
}

TEST(Gdi, ABlockLandsWhereAskedAndIsClippedToBothSurfaces) {
    const Surface src = Source();
    Surface dst = Destination();
    // The 2 x 2 block at (1, 1) of the source to (3, 2): only its left column fits.
    ASSERT_TRUE(BitBlt(dst, 3, 2, 2, 2, src, 1, 1, rop::SrcCopy));
    const Surface before = Destination();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Columns 3 and 4 were asked for, but the last column is 3; rows 2 and 3 both fit.
            const bool copied = x == 3 && (y == 2 || y == 3);
            // Destination (3, 2) takes source (1, 1) and (3, 3) takes (1, 2), hence the source row
            // y - 1. All other pixels must be untouched.
            EXPECT_EQ(dst.Pixel(x, y), copied ? src.Pixel(1, y - 1) : before.Pixel(x, y)) << x << "," << y;
        }
    // A block wholly outside changes nothing; a source block outside its surface copies nothing.
    EXPECT_FALSE(BitBlt(dst, 4, 0, 2, 2, src, 0, 0, rop::SrcCopy));
    // Source columns and rows run from 0 to 3, so (4, 4) leaves nothing to copy and the result is
    // false, whereas the partly clipped copy above gave true.
    EXPECT_FALSE(BitBlt(dst, 0, 0, 2, 2, src, 4, 4, rop::SrcCopy));
}

TEST(Gdi, ACopyWithinOneSurfaceReadsTheSourceBeforeWriting) {
    Surface row(4, 1);
    for (int x = 0; x < 4; ++x) row.SetPixel(x, 0, RGB(x + 1, 0, 0));
    // The row holds 1, 2, 3, 4 and its first three pixels move one to the right, giving 1, 1, 2,
    // 3. Copying in place from left to right would read pixels already written and give 1, 1, 1,
    // 1.
    ASSERT_TRUE(BitBlt(row, 1, 0, 3, 1, row, 0, 0, rop::SrcCopy));
    EXPECT_EQ(row.Pixel(0, 0), RGB(1, 0, 0));
    EXPECT_EQ(row.Pixel(1, 0), RGB(1, 0, 0));
    EXPECT_EQ(row.Pixel(2, 0), RGB(2, 0, 0));
    EXPECT_EQ(row.Pixel(3, 0), RGB(3, 0, 0));
}

TEST(Gdi, MonochromeCopiesConvertThroughBackgroundAndTextColours) {
    Surface colour(2, 1);
    const Color key = RGB(255, 0, 255);
    colour.SetPixel(0, 0, key);
    colour.SetPixel(1, 0, RGB(1, 2, 3));
    Surface mask = Surface::Monochrome(2, 1);
    // In a copy from colour to monochrome the source's background colour decides: pixels equal to
    // it become white, the others black. It must therefore be set before the copy.
    colour.SetBkColor(key);
    BitBlt(mask, 0, 0, 2, 1, colour, 0, 0, rop::SrcCopy);
    EXPECT_EQ(mask.Pixel(0, 0), kWhite);  // the background colour becomes 1
    EXPECT_EQ(mask.Pixel(1, 0), kBlack);

    Surface out(2, 1);
    out.SetBkColor(RGB(10, 20, 30));
    out.SetTextColor(RGB(40, 50, 60));
    // In the other direction the destination's colours count: white mask pixels take its
    // background colour, black ones its text colour.
    BitBlt(out, 0, 0, 2, 1, mask, 0, 0, rop::SrcCopy);
    EXPECT_EQ(out.Pixel(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(out.Pixel(1, 0), RGB(40, 50, 60));
}

// The transparent copy the card drawing makes of a design's glyphs: seven block copies through a
// monochrome mask leave the destination where the source has the key colour and take the source
// everywhere else, white included.
TEST(Gdi, TransparentCopyThroughAMask) {
    const Color key = RGB(0, 255, 0);
    Surface src = Source();
    // No green in Source() exceeds 0xF0, so only the three pixels set here equal the key.
    src.SetPixel(0, 0, key);
    src.SetPixel(2, 1, key);
    src.SetPixel(3, 3, key);
    src.SetPixel(1, 2, kWhite);
    Surface dst = Destination();
    const Surface before = Destination();

    Surface mask = Surface::Monochrome(4, 4);
    Surface image = Surface::CompatibleWith(dst, 4, 4);
    const Color old = src.SetBkColor(key);
    // The mask becomes white where the source has the key and black elsewhere. The source's
    // background colour is needed for this step only and is put back after it.
    BitBlt(mask, 0, 0, 4, 4, src, 0, 0, rop::SrcCopy);
    src.SetBkColor(old);
    // Image becomes a colour copy of the mask. The steps below need its untouched background and
    // text colours to turn mask white into white and mask black into black.
    BitBlt(image, 0, 0, 4, 4, mask, 0, 0, rop::SrcCopy);
    // MergePaint is ~s | d. Under white the destination stays as it is (0 | d); under black it
    // becomes white, ready for the final and.
    BitBlt(dst, 0, 0, 4, 4, image, 0, 0, rop::MergePaint);
    // The mask is inverted onto itself: black at the key pixels, white elsewhere.
    BitBlt(mask, 0, 0, 4, 4, mask, 0, 0, rop::NotSrcCopy);
    BitBlt(image, 0, 0, 4, 4, src, 0, 0, rop::SrcCopy);
    // Where the mask is black, image turns white; where it is white, image keeps the source pixel.
    BitBlt(image, 0, 0, 4, 4, mask, 0, 0, rop::MergePaint);
    // At key pixels this gives d & white = d, elsewhere white & s = s. A white source pixel, as at
    // (1, 2), passes like any other.
    BitBlt(dst, 0, 0, 4, 4, image, 0, 0, rop::SrcAnd);

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const Color s = src.Pixel(x, y);
            EXPECT_EQ(dst.Pixel(x, y), s == key ? before.Pixel(x, y) : s) << x << "," << y;
        }
}

TEST(Gdi, NearestStretchDoublesAndMirroredExtentsTurn) {
    Surface small(2, 2);
    small.SetPixel(0, 0, RGB(1, 0, 0));
    small.SetPixel(1, 0, RGB(2, 0, 0));
    small.SetPixel(0, 1, RGB(3, 0, 0));
    small.SetPixel(1, 1, RGB(4, 0, 0));

    Surface big(4, 4);
    big.SetStretchMode(StretchMode::ColorOnColor);
    ASSERT_TRUE(StretchBlt(big, 0, 0, 4, 4, small, 0, 0, 2, 2, rop::SrcCopy));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(big.Pixel(x, y), small.Pixel(x / 2, y / 2)) << x << "," << y;

    // Turned by 180 degrees into (1, 1)..(2, 2) of a 4 x 4 surface.
    Surface turned(4, 4, kWhite);
    // A negative extent runs left and up from the origin and leaves out the origin itself: from 3
    // with -2 it covers 2 and 1. Source (0, 0) lands at (2, 2) and source (1, 1) at (1, 1).
    ASSERT_TRUE(StretchBlt(turned, 1 + 2, 1 + 2, -2, -2, small, 0, 0, 2, 2, rop::SrcCopy));
    EXPECT_EQ(turned.Pixel(1, 1), RGB(4, 0, 0));
    EXPECT_EQ(turned.Pixel(2, 1), RGB(3, 0, 0));
    EXPECT_EQ(turned.Pixel(1, 2), RGB(2, 0, 0));
    EXPECT_EQ(turned.Pixel(2, 2), RGB(1, 0, 0));
    EXPECT_EQ(turned.Pixel(0, 0), kWhite);
    EXPECT_EQ(turned.Pixel(3, 3), kWhite);

    // Mirrored left to right only, through the source's extent this time.
    Surface mirrored(2, 2);
    // Starting at 2 with extent -2 reads source column 1, then 0, so the destination's left pixel
    // comes from (1, 0).
    ASSERT_TRUE(StretchBlt(mirrored, 0, 0, 2, 2, small, 2, 0, -2, 2, rop::SrcCopy));
    EXPECT_EQ(mirrored.Pixel(0, 0), RGB(2, 0, 0));
    EXPECT_EQ(mirrored.Pixel(1, 1), RGB(3, 0, 0));
}

TEST(Gdi, HalftoneAveragesAndColourfulnessMinus100GivesGrey) {
    Surface row(4, 1);
    row.SetPixel(0, 0, RGB(0, 0, 0));
    row.SetPixel(1, 0, RGB(100, 200, 50));
    row.SetPixel(2, 0, RGB(255, 255, 255));
    row.SetPixel(3, 0, RGB(255, 255, 255));
    Surface half(2, 1);
    half.SetStretchMode(StretchMode::Halftone);
    // Each destination pixel is the mean of two source pixels: black and (100, 200, 50) give (50,
    // 100, 25). A nearest copy would have returned one of the two unchanged.
    ASSERT_TRUE(StretchBlt(half, 0, 0, 2, 1, row, 0, 0, 4, 1, rop::SrcCopy));
    EXPECT_EQ(half.Pixel(0, 0), RGB(50, 100, 25));
    EXPECT_EQ(half.Pixel(1, 0), RGB(255, 255, 255));

    // A surface greyed onto itself in halftone mode: red's luminance is 76, olive's 104.
    Surface window(2, 1);
    window.SetPixel(0, 0, RGB(255, 0, 0));
    window.SetPixel(1, 0, RGB(100, 120, 30));
    window.SetStretchMode(StretchMode::Halftone);
    window.SetColorfulness(-100);
    // The size stays the same, yet the copy still has to go through the colour adjustment. The
    // expected greys fit the usual weights 0.299, 0.587 and 0.114: 29.9 + 70.44 + 3.42 = 103.76,
    // rounded to 104.
    ASSERT_TRUE(StretchBlt(window, 0, 0, 2, 1, window, 0, 0, 2, 1, rop::SrcCopy));
    EXPECT_EQ(window.Pixel(0, 0), RGB(76, 76, 76));
    EXPECT_EQ(window.Pixel(1, 0), RGB(104, 104, 104));
    EXPECT_EQ(AdjustColorfulness(RGB(100, 120, 30), -100), RGB(104, 104, 104));

    // Back to colourfulness 0 and a nearest mode: a same-size copy changes nothing.
    Surface again(2, 1, RGB(255, 0, 0));
    again.SetColorfulness(-100);
    again.SetStretchMode(StretchMode::BlackOnWhite);
    StretchBlt(again, 0, 0, 2, 1, again, 0, 0, 2, 1, rop::SrcCopy);
    // Red stays red although colourfulness is set to -100: the adjustment is not applied in
    // BlackOnWhite mode.
    EXPECT_EQ(again.Pixel(1, 0), RGB(255, 0, 0));
}

using PictureTest = rvz::testing::TempRootTest;

QByteArray Png(int w, int h, QRgb fill) {
    // A format with an alpha channel, because some tests pass a fully transparent fill.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(PictureTest, AWmfNameFindsThePictureBesideIt) {
    Root().Write(QStringLiteral("Cards/AllButts.png"), Png(3, 2, qRgb(10, 20, 30)));
    // Differs from the written file in letter case as well as in suffix; FindPicture must return
    // the name as it is on disk.
    const QString wanted = Root().File(QStringLiteral("cards/allbutts.wmf"));
    EXPECT_EQ(FindPicture(wanted), Root().File(QStringLiteral("Cards/AllButts.png")));
    const Surface s = LoadPicture(wanted);
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.Height(), 2);
    EXPECT_EQ(s.Pixel(2, 1), RGB(10, 20, 30));

    // A real file of the name itself wins; other names than .wmf are not looked up elsewhere.
    Root().Write(QStringLiteral("Cards/back.bmp.png"), Png(1, 1, qRgb(0, 0, 0)));
    // Nothing is named back.bmp, and back.bmp.png does not stand in for it, so the answer is an
    // empty string.
    EXPECT_EQ(FindPicture(Root().File(QStringLiteral("Cards/back.bmp"))), QString());
}

TEST_F(PictureTest, APictureReadAgainIsTheFileAsItIsNow) {
    const QString file = Root().File(QStringLiteral("again.png"));
    Root().Write(QStringLiteral("again.png"), Png(3, 2, qRgb(10, 20, 30)));
    Surface first = LoadPicture(file);
    first.SetPixel(0, 0, RGB(1, 1, 1));  // the caller's own copy
    EXPECT_EQ(LoadPicture(file).Pixel(0, 0), RGB(10, 20, 30));
    // Rewritten (another size of file and a later time): the new picture.
    Root().Write(QStringLiteral("again.png"), Png(5, 4, qRgb(40, 50, 60)));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    // Both writes can fall within the same clock step, so the time is moved 10 seconds ahead to
    // make the change certain to show. Qt sets file times only on an open file.
    written.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    written.close();
    const Surface second = LoadPicture(file);
    EXPECT_EQ(second.Width(), 5);
    EXPECT_EQ(second.Pixel(4, 3), RGB(40, 50, 60));
}

// A prepared picture is drawn into once, in place, and kept prepared: read again it is neither
// decoded nor prepared again; another preparation reads the file afresh.
TEST_F(PictureTest, APreparedPictureIsPreparedOnceInPlaceAndKeptSo) {
    const QString file = Root().File(QStringLiteral("design.png"));
    Root().Write(QStringLiteral("design.png"), Png(4, 3, qRgb(10, 20, 30)));
    int prepared = 0;
    bool inPlace = true;
    const auto mark = [&](Color colour) {
        // The colour is captured by value because mark's parameter is gone once mark returns; the
        // counter and the flag belong to the test and are shared by reference.
        return [&, colour](Surface& picture) {
            ++prepared;
            // QImage copies shared pixels on the first write, so an address that is the same after
            // SetPixel shows that no one else held them.
            const uchar* held = picture.Image().constBits();
            picture.SetPixel(0, 0, colour);
            inPlace = inPlace && picture.Image().constBits() == held;
        };
    };
    for (bool readFirst : {true, false}) {
        SCOPED_TRACE(readFirst);
        // Starts each round with nothing kept; otherwise the second would find the picture
        // prepared by the first and the count would stay 0.
        ForgetPictures();
        prepared = 0;
        // As the card design is read: first plainly (for its size), then prepared.
        Surface design = readFirst ? LoadPicture(file) : Surface();
        // Lets go of the plain picture before the prepared load. Still held during that load, its
        // pixels would be shared, and drawing would go to a copy.
        design = Surface();
        design = LoadPreparedPicture(file, 1, mark(RGB(1, 2, 3)));
        EXPECT_EQ(design.Pixel(0, 0), RGB(1, 2, 3));
        EXPECT_EQ(design.Pixel(3, 2), RGB(10, 20, 30));
        EXPECT_TRUE(inPlace);
        const Surface again = LoadPreparedPicture(file, 1, mark(RGB(1, 2, 3)));
        // Equal addresses mean both surfaces share one set of pixels, not merely equal colours.
        EXPECT_EQ(again.Image().constBits(), design.Image().constBits());
        // A plain load also returns the picture as prepared, not the colour in the file.
        EXPECT_EQ(LoadPicture(file).Pixel(0, 0), RGB(1, 2, 3));
        EXPECT_EQ(prepared, 1);
    }
    // The number 2 marks another preparation, so the file is read again and the count, reset in
    // the last round, goes from 1 to 2.
    EXPECT_EQ(LoadPreparedPicture(file, 2, mark(RGB(7, 8, 9))).Pixel(0, 0), RGB(7, 8, 9));
    EXPECT_EQ(prepared, 2);
    ForgetPictures();
}

// Pictures read ahead on another thread: a load takes them as their files are when it comes
// (in any spelling of the name), laid on the background it asks for.
TEST_F(PictureTest, APictureReadAheadIsTheFileAsItIsWhenLoaded) {
    Root().Write(QStringLiteral("ahead.png"), Png(3, 2, qRgb(10, 20, 30)));
    Root().Write(QStringLiteral("Cards/Buttons.png"), Png(2, 2, qRgba(0, 0, 0, 0)));
    Root().Write(QStringLiteral("changed.png"), Png(1, 1, qRgb(1, 2, 3)));
    // The list holds a name in other letter case with a .wmf suffix and a file that does not
    // exist; the missing one must not raise an error here.
    ReadPicturesAhead({Root().File(QStringLiteral("ahead.png")), Root().File(QStringLiteral("cards/buttons.wmf")),
                       Root().File(QStringLiteral("missing.png")), Root().File(QStringLiteral("changed.png"))});
    const Surface ahead = LoadPicture(Root().File(QStringLiteral("AHEAD.PNG")));
    EXPECT_EQ(ahead.Width(), 3);
    EXPECT_EQ(ahead.Pixel(2, 1), RGB(10, 20, 30));
    EXPECT_EQ(LoadPicture(Root().File(QStringLiteral("Cards/buttons.wmf")), RGB(7, 8, 9)).Pixel(1, 1), RGB(7, 8, 9));

    // Rewritten after it was asked for (another size of file and a later time): the new picture.
    Root().Write(QStringLiteral("changed.png"), Png(5, 4, qRgb(40, 50, 60)));
    // By now the other thread may already have read the 1 x 1 picture. The load below must notice
    // that the file has changed since and not return that one.
    QFile written(Root().File(QStringLiteral("changed.png")));
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    written.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    written.close();
    const Surface changed = LoadPicture(Root().File(QStringLiteral("changed.png")));
    EXPECT_EQ(changed.Width(), 5);
    EXPECT_EQ(changed.Pixel(4, 3), RGB(40, 50, 60));
    ForgetPictures();
}

TEST_F(PictureTest, TransparencyLiesOnTheBackgroundAndBadFilesRaiseErrors) {
    Root().Write(QStringLiteral("clear.png"), Png(2, 2, qRgba(0, 0, 0, 0)));
    EXPECT_EQ(LoadPicture(Root().File(QStringLiteral("clear.png")), RGB(7, 8, 9)).Pixel(0, 0), RGB(7, 8, 9));

    Root().Write(QStringLiteral("logo.svg"),
                 "<svg xmlns='http://www.w3.org/2000/svg' width='6' height='4'>"
                 "<rect width='6' height='4' fill='#0000ff'/></svg>");
    // The size in pixels comes from the drawing's own width and height attributes.
    const Surface svg = LoadPicture(Root().File(QStringLiteral("logo.svg")));
    EXPECT_EQ(svg.Width(), 6);
    EXPECT_EQ(svg.Pixel(3, 2), RGB(0, 0, 255));

    Root().Write(QStringLiteral("broken.bmp"), "not a picture");
    for (const auto& [name, number] : {std::pair{"missing.bmp", err::FileNotFound}, std::pair{"broken.bmp", err::InvalidPicture}}) {
        try {
            LoadPicture(Root().File(QString::fromLatin1(name)));
            // Reached only when the load did not throw, which would otherwise go unnoticed.
            ADD_FAILURE() << name;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), number) << name;
        }
    }
}

}  // namespace
}  // namespace rvz::gdi
