/*
 * Checks the drawing of 3D frames and the loading of a picture file onto the floating card, by
 * reading back single pixels. Effect3D is tried on a box of 5 by 4 pixels, small enough to compare
 * row by row. PicfileToFloat is given pictures written to the temporary root; it draws on the box
 * registered in TableBoxes and keeps its cut and pan offsets in Core, so the tests set the pan
 * before the call and read the clamped values after it.
 */
#include "core/drawing.h"
#include "core_fixture.h"

#include "display/table/boxes.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QImage>

#include <cstdlib>

#include <gtest/gtest.h>

namespace rvz {
namespace {

class DrawingTest : public testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        box = std::make_unique<PictureBox>(form);
        box->Move(0, 0, 5, 4);
        box->SetBackColor(RGB(0, 128, 0));
        // One red pixel inside the frame shows whether the interior was cleared or left alone.
        box->PSet(2, 2, RGB(255, 0, 0));
    }
    std::vector<Color> Row(int y) const {
        std::vector<Color> row;
        for (int x = 0; x < box->ScaleWidth(); ++x) row.push_back(box->Point(x, y));
        return row;
    }
    // Declared before the box, so that it is destroyed after the PictureBox built on it.
    Form form;
    std::unique_ptr<PictureBox> box;
};

constexpr Color G = RGB(0, 128, 0), W = kWhite, B = kBlack, S = RGB(96, 96, 96), R = RGB(255, 0, 0);

// Light falls from the top left: white along the top and left, grey along the bottom and right.
// The last argument is false, so the interior is not cleared and the red pixel stays.
TEST_F(DrawingTest, RaisedFrame) {
    Effect3D(*box, false, false);
    // The top-right and bottom-left corners keep their colour: lines stop short of their end.
    EXPECT_EQ(Row(0), (std::vector<Color>{W, W, W, W, G}));
    EXPECT_EQ(Row(1), (std::vector<Color>{W, G, G, G, S}));
    EXPECT_EQ(Row(2), (std::vector<Color>{W, G, R, G, S}));
    EXPECT_EQ(Row(3), (std::vector<Color>{G, S, S, S, S}));
}

// The sides change over: black at the top and left, white at the bottom and right. The clearing
// has painted the red pixel over with the back colour.
TEST_F(DrawingTest, SunkenFrameAfterClearing) {
    Effect3D(*box, true, true);
    EXPECT_EQ(Row(0), (std::vector<Color>{B, B, B, B, G}));
    EXPECT_EQ(Row(2), (std::vector<Color>{B, G, G, G, W})) << "cleared first";
    EXPECT_EQ(Row(3), (std::vector<Color>{G, W, W, W, W}));
}

// Without the 3D look the outline closes at all four corners, unlike the raised and sunken frames,
// and both values of the sunken flag give the same picture.
TEST_F(DrawingTest, No3DDrawsABlackOutlineEitherWay) {
    prefs.no3D = true;
    for (bool sunken : {false, true}) {
        Effect3D(*box, sunken, false);
        EXPECT_EQ(Row(0), (std::vector<Color>{B, B, B, B, B}));
        EXPECT_EQ(Row(2), (std::vector<Color>{B, G, R, G, B}));
        EXPECT_EQ(Row(3), (std::vector<Color>{B, B, B, B, B}));
    }
}

class PicfileTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        card = std::make_unique<PictureBox>(form);
        // 10 by 10 matches no size the tests ask for, so a changed size shows that a picture was
        // loaded.
        card->Move(0, 0, 10, 10);
        card->SetBackColor(RGB(1, 2, 3));
        TableBoxes().picFloatCard = card.get();
    }
    void TearDown() override {
        // TableBoxes holds a bare pointer to the card, which must be gone before the fixture frees
        // it.
        TableBoxes() = {};
        DrawingTest::TearDown();
    }
    // Writes a picture of one colour under the temporary root and returns its path. The size is
    // part of the name, so pictures of different sizes do not overwrite each other.
    QString Picture(int w, int h, QColor colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = Root().File(QStringLiteral("back%1x%2.png").arg(w).arg(h));
        image.save(path);
        return path;
    }
    std::unique_ptr<PictureBox> card;
};

// A card of 71 by 96 takes 100 * 71 / 96 = 74 of the 100 columns at full height, which leaves 26
// to cut. A pan beyond the cut is lowered to it: 40 becomes 26, and 3 becomes 0 because nothing is
// cut in height.
TEST_F(PicfileTest, APictureWiderThanTheCardIsCutAtTheRight) {
    Core().CustomBackPanX = 40;
    Core().CustomBackPanY = 3;
    EXPECT_TRUE(PicfileToFloat(Picture(100, 100, Qt::blue), 71, 96, true));
    EXPECT_EQ(card->ScaleWidth(), 71);
    EXPECT_EQ(card->ScaleHeight(), 96);
    EXPECT_EQ(Core().PicCropX, 26);  // 100 - 100 * 71 / 96
    EXPECT_EQ(Core().PicCropY, 0);
    EXPECT_EQ(Core().PicCropRatio, 1);
    EXPECT_EQ(Core().CustomBackPanX, 26) << "lowered to the cut";
    EXPECT_EQ(Core().CustomBackPanY, 0);
    EXPECT_EQ(card->Point(35, 48), RGB(0, 0, 255));
}

// The frame is a white band 4 pixels wide with a black line inside it. On a card of 71 by 96 the
// line runs through column and row 4, and on the far sides through column 66 and row 91, leaving
// columns 67 to 70 white.
TEST_F(PicfileTest, TheCardFrameOfAStandardCard) {
    prefs.cardFrame = true;
    PicfileToFloat(Picture(71, 96, Qt::blue), 71, 96, true);
    EXPECT_EQ(Core().PicCropX, 0);
    EXPECT_EQ(Core().PicCropY, 0);
    EXPECT_EQ(card->Point(0, 0), kWhite);
    EXPECT_EQ(card->Point(3, 50), kWhite);
    EXPECT_EQ(card->Point(4, 4), kBlack);
    EXPECT_EQ(card->Point(66, 91), kBlack);
    EXPECT_EQ(card->Point(67, 50), kWhite);
    EXPECT_EQ(card->Point(30, 40), RGB(0, 0, 255));
}

// 142 by 192 is exactly twice the card, so nothing is cut and the ratio set beforehand stays. In
// the second picture, 97 rows against the 96 needed leave a single row over.
TEST_F(PicfileTest, ASameAspectPictureIsNotCutAndKeepsTheRatio) {
    Core().PicCropRatio = 7;
    PicfileToFloat(Picture(142, 192, Qt::red), 71, 96, true);
    EXPECT_EQ(Core().PicCropX, 0);
    EXPECT_EQ(Core().PicCropY, 0);
    EXPECT_EQ(Core().PicCropRatio, 7);
    // A one-pixel cut counts as none.
    PicfileToFloat(Picture(71, 97, Qt::red), 71, 96, true);
    EXPECT_EQ(Core().PicCropY, 0);
}

// With the aspect flag off the picture is not stretched; the card takes its size of 30 by 40
// instead of the 71 by 96 asked for.
TEST_F(PicfileTest, WithoutTheAspectASmallPictureShrinksTheCard) {
    PicfileToFloat(Picture(30, 40, Qt::green), 71, 96, false);
    EXPECT_EQ(card->ScaleWidth(), 30);
    EXPECT_EQ(card->ScaleHeight(), 40);
    EXPECT_EQ(card->Point(29, 39), RGB(0, 255, 0));
}

TEST_F(PicfileTest, ALargePictureIsReadOnlyAsFarAsTheCardNeedsIt) {
    // Green at the left, blue from column 740: the card's shape cut at the left is all green.
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 740; ++x) image.setPixel(x, y, qRgb(0, 255, 0));
    const QString path = Root().File(QStringLiteral("large.jpg"));
    image.save(path, "JPG", 95);
    // JPEG changes colours slightly, so each of the three colour bytes may be off by less than 24.
    const auto near = [](Color c, Color expected) {
        const int tolerance = 24;
        return std::abs(static_cast<int>(c & 0xFF) - static_cast<int>(expected & 0xFF)) < tolerance &&
               std::abs(static_cast<int>((c >> 8) & 0xFF) - static_cast<int>((expected >> 8) & 0xFF)) < tolerance &&
               std::abs(static_cast<int>((c >> 16) & 0xFF) - static_cast<int>((expected >> 16) & 0xFF)) < tolerance;
    };
    ASSERT_TRUE(PicfileToFloat(path, 71, 96, true));
    // 1000 - 1000 * 71 / 96 = 260, counted in the file's own columns even if the picture was read
    // at a smaller size.
    EXPECT_EQ(Core().PicCropX, 260);  // the offsets stay the picture's own pixels
    EXPECT_TRUE(near(card->Point(5, 48), RGB(0, 255, 0)));
    EXPECT_TRUE(near(card->Point(60, 48), RGB(0, 255, 0)));
    Core().CustomBackPanX = 260;
    ASSERT_TRUE(PicfileToFloat(path, 71, 96, true));
    EXPECT_TRUE(near(card->Point(5, 48), RGB(0, 255, 0)));
    // One card column covers about 10.4 picture columns, so column 65 shows about 260 + 677 = 937,
    // in the blue part; column 5 shows about 312, still green.
    EXPECT_TRUE(near(card->Point(65, 48), RGB(0, 0, 255))) << "panned to the right edge";
    // Unscaled, the top-left corner.
    ASSERT_TRUE(PicfileToFloat(path, 71, 96, false));
    EXPECT_EQ(card->ScaleWidth(), 71);
    // Scaled and panned by 260, this column would come from about 989 and be blue. Unscaled, it is
    // the picture's own column 70, which is green.
    EXPECT_TRUE(near(card->Point(70, 95), RGB(0, 255, 0)));
}

// Both failures are told by the return value alone: the card keeps its size and colour, and no
// error is reported.
TEST_F(PicfileTest, AMissingOrUnreadableFileLeavesTheCardAlone) {
    EXPECT_FALSE(PicfileToFloat(Root().File(QStringLiteral("none.bmp")), 71, 96, true));
    Root().Write(QStringLiteral("broken.bmp"), "not a picture");
    EXPECT_FALSE(PicfileToFloat(Root().File(QStringLiteral("broken.bmp")), 71, 96, true));
    EXPECT_EQ(card->ScaleWidth(), 10);
    EXPECT_EQ(card->Point(5, 5), RGB(1, 2, 3));
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz
