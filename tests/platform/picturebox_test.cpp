#include "platform/picturebox.h"

#include "platform/events.h"
#include "platform/forms.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

class Table : public Form {
public:
    Table() { Box.Move(0, 0, 40, 30); }
    PictureBox Box{*this};
};

class PictureBoxTest : public ::testing::Test {
protected:
    void TearDown() override {
        UnloadAllForms();
        DoEvents();
    }
};

TEST_F(PictureBoxTest, KeepsItsDrawingAcrossHideAndShowAndReadsItBack) {
    Table& table = FormInstance<Table>();
    PictureBox& box = table.Box;
    box.SetBackColor(RGB(0, 128, 0));
    box.PSet(3, 4, RGB(255, 0, 0));
    box.FilledBox(10, 10, 12, 11, RGB(0, 0, 255));
    table.Show();
    box.Refresh();
    box.SetVisible(false);
    table.Hide();
    DoEvents();
    table.Show();
    box.SetVisible(true);
    EXPECT_EQ(box.Point(3, 4), RGB(255, 0, 0));
    EXPECT_EQ(box.Point(12, 11), RGB(0, 0, 255));
    EXPECT_EQ(box.Point(13, 11), RGB(0, 128, 0));
    EXPECT_EQ(box.Point(40, 0), gdi::kInvalidPixel);
    // What the window shows is the drawing.
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(11, 10), qRgb(0, 0, 255));
}

TEST_F(PictureBoxTest, SizedStepByStepItKeepsTheDrawingAndFillsWhatIsNew) {
    Table& table = FormInstance<Table>();
    PictureBox& box = table.Box;
    box.SetBackColor(RGB(0, 128, 0));
    box.PSet(3, 4, RGB(255, 0, 0));
    box.PSet(39, 29, RGB(0, 0, 255));
    // Sized step by step with nothing drawn meanwhile: the drawing goes from its size to the last
    // one, keeping what lies inside both.
    box.Move(0, 0, 20, 10);
    box.Move(0, 0, 60, 50);
    box.Move(0, 0, 50, 40);
    EXPECT_EQ(box.ScaleWidth(), 50);
    EXPECT_EQ(box.ScaleHeight(), 40);
    EXPECT_EQ(box.Point(3, 4), RGB(255, 0, 0));
    EXPECT_EQ(box.Point(39, 29), RGB(0, 0, 255));
    EXPECT_EQ(box.Point(49, 39), RGB(0, 128, 0));
    // Shrunk and drawn on, then grown: what lay outside the small size is gone.
    box.Move(0, 0, 20, 10);
    box.PSet(0, 0, RGB(0, 0, 255));
    box.Move(0, 0, 50, 40);
    EXPECT_EQ(box.Point(3, 4), RGB(255, 0, 0));
    EXPECT_EQ(box.Point(39, 29), RGB(0, 128, 0));
    EXPECT_EQ(box.Point(50, 0), gdi::kInvalidPixel);
    box.SetBackColor(RGB(1, 2, 3));
    EXPECT_EQ(box.Point(3, 4), RGB(1, 2, 3));
    EXPECT_EQ(box.Point(49, 39), RGB(1, 2, 3));
}

TEST_F(PictureBoxTest, AClearAndARefreshOfAHiddenBoxWaitForTheLastSize) {
    Table& table = FormInstance<Table>();
    PictureBox& box = table.Box;
    // Cleared with a picture larger than the box, then sized step by step: the picture shows
    // within the size the box had when it was cleared, the back colour everywhere else.
    box.SetBackColor(RGB(0, 128, 0));
    box.SetPicture(gdi::Surface(60, 50, RGB(7, 8, 9)));
    box.Move(0, 0, 20, 10);
    box.Move(0, 0, 50, 40);
    EXPECT_EQ(box.Point(30, 20), RGB(7, 8, 9));
    EXPECT_EQ(box.Point(45, 5), RGB(0, 128, 0));
    EXPECT_EQ(box.Point(5, 35), RGB(0, 128, 0));
    // A refresh while the window is hidden paints nothing: the drawing keeps what lies inside its
    // size and the last one, as when nothing happened between the sizes.
    box.PSet(45, 35, RGB(255, 0, 0));
    box.Move(0, 0, 20, 10);
    box.Refresh();
    box.Move(0, 0, 50, 40);
    EXPECT_EQ(box.Point(45, 35), RGB(255, 0, 0));
    // Shown, the box paints its drawing; cleared again at its size now, the picture covers it.
    table.Show();
    box.Refresh();
    EXPECT_EQ(box.grab().toImage().pixel(45, 35), qRgb(255, 0, 0));
    box.Cls();
    box.Refresh();
    EXPECT_EQ(box.grab().toImage().pixel(45, 35), qRgb(7, 8, 9));
    EXPECT_EQ(box.Point(49, 39), RGB(7, 8, 9));
}

TEST(SurfaceResize, KeepsTheSharedPartAndFillsTheRest) {
    gdi::Surface s(4, 3, RGB(9, 9, 9));
    s.SetPixel(3, 2, RGB(255, 0, 0));
    s.Resize(6, 2, RGB(0, 0, 255));
    EXPECT_EQ(s.Width(), 6);
    EXPECT_EQ(s.Height(), 2);
    EXPECT_EQ(s.Pixel(3, 1), RGB(9, 9, 9));
    EXPECT_EQ(s.Pixel(4, 0), RGB(0, 0, 255));
    s.Resize(6, 4, RGB(0, 255, 0));
    EXPECT_EQ(s.Pixel(0, 3), RGB(0, 255, 0));
    EXPECT_EQ(s.Pixel(5, 1), RGB(0, 0, 255));
    gdi::Surface mask = gdi::Surface::Monochrome(2, 2);
    mask.Resize(3, 3, RGB(200, 200, 200));
    EXPECT_EQ(mask.Pixel(2, 2), kWhite);
    EXPECT_EQ(mask.Pixel(1, 1), kBlack);
}

TEST_F(PictureBoxTest, LinesStopShortOfTheirEndAndBoxesCoverBothCorners) {
    PictureBox& box = FormInstance<Table>().Box;
    box.SetBackColor(kWhite);
    box.Line(1, 1, 5, 1, kBlack);
    EXPECT_EQ(box.Point(1, 1), kBlack);
    EXPECT_EQ(box.Point(4, 1), kBlack);
    EXPECT_EQ(box.Point(5, 1), kWhite);
    EXPECT_EQ(box.CurrentX(), 5);
    box.Box(10, 10, 13, 12, RGB(9, 9, 9));
    EXPECT_EQ(box.Point(13, 12), RGB(9, 9, 9));
    EXPECT_EQ(box.Point(10, 12), RGB(9, 9, 9));
    EXPECT_EQ(box.Point(11, 11), kWhite);  // an outline only
    box.Cls();
    EXPECT_EQ(box.Point(1, 1), kWhite);
    EXPECT_EQ(box.CurrentX(), 0);
}

TEST_F(PictureBoxTest, PrintMovesTheCurrentPosition) {
    PictureBox& box = FormInstance<Table>().Box;
    box.SetBackColor(kWhite);
    box.SetForeColor(kBlack);
    const int h = box.TextHeight(QStringLiteral("Hg"));
    box.Print(QStringLiteral("Guest: "), false);
    EXPECT_EQ(box.CurrentX(), box.TextWidth(QStringLiteral("Guest: ")));
    EXPECT_EQ(box.CurrentY(), 0);
    box.Print(QStringLiteral("hello"));
    EXPECT_EQ(box.CurrentX(), 0);
    EXPECT_EQ(box.CurrentY(), h);
    EXPECT_EQ(box.TextHeight(QStringLiteral("a\r\nb")), 2 * h);
    // Text is drawn in exactly the fore colour: no smoothed pixels in between.
    bool ink = false, other = false;
    for (int y = 0; y < 2 * h && y < box.ScaleHeight(); ++y)
        for (int x = 0; x < box.ScaleWidth(); ++x) {
            const Color c = box.Point(x, y);
            ink = ink || c == kBlack;
            other = other || (c != kBlack && c != kWhite);
        }
    EXPECT_TRUE(ink);
    EXPECT_FALSE(other);
}

TEST_F(PictureBoxTest, WithoutAutoRedrawDrawingReachesTheScreenOnly) {
    Table& table = FormInstance<Table>();
    PictureBox& box = table.Box;
    box.SetBackColor(RGB(200, 0, 0));
    table.Show();
    box.SetAutoRedraw(false);
    box.FilledBox(0, 0, 39, 29, RGB(90, 90, 90));
    EXPECT_EQ(box.Point(5, 5), RGB(90, 90, 90));
    EXPECT_EQ(box.grab().toImage().pixel(5, 5), qRgb(90, 90, 90));
    box.SetAutoRedraw(true);
    EXPECT_EQ(box.Point(5, 5), RGB(200, 0, 0));
    EXPECT_EQ(box.grab().toImage().pixel(5, 5), qRgb(200, 0, 0));
}

TEST_F(PictureBoxTest, AutoSizeTakesThePicturesSizeAndClsShowsThePictureAgain) {
    PictureBox& box = FormInstance<Table>().Box;
    box.SetAutoSize(true);
    gdi::Surface picture(7, 5, RGB(1, 2, 3));
    box.SetPicture(picture);
    EXPECT_EQ(box.Width(), 7);
    EXPECT_EQ(box.ScaleHeight(), 5);
    box.PSet(1, 1, kWhite);
    box.Cls();
    EXPECT_EQ(box.Point(1, 1), RGB(1, 2, 3));
}

}  // namespace
}  // namespace rvz
