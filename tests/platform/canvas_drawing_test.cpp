// A canvas draws a text it drew before again from the pixels that drawing set, without laying it
// out anew. Here its prints are held against the toolkit's own text drawing, pixel for pixel: faces
// and styles, sizes, texts with descenders, accents, tabs and several lines, places partly or
// wholly off the drawing, transparent and filled backgrounds, colours, and the same text printed
// twice (the second time from what was kept). Its lines, level and upright ones filled at once,
// are held against Bresenham's line pixel by pixel.
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

namespace rvz {
namespace {

class Sheet : public Form {
public:
    Sheet() { Box.Move(0, 0, 160, 70); }
    PictureBox Box{*this};
};

// What the canvas's print gives, drawn by the toolkit: each line at the print position, its cell
// first filled when the font is not transparent.
QImage Expected(const QImage& before, const QFont& font, Color fore, Color back, bool transparent, double x, double y,
                const QString& text) {
    QImage image = before.copy();
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ToQColor(fore));
    const QFontMetrics metrics(font);
    // Each line's place is rounded (halves to even) from the print position.
    const QStringList lines = fonts::Lines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            x = 0;
            y += metrics.height();
        }
        const QRect cell(static_cast<int>(std::lrint(x)), static_cast<int>(std::lrint(y)),
                         metrics.horizontalAdvance(lines[i]), metrics.height());
        if (!transparent) painter.fillRect(cell, ToQColor(back));
        painter.drawText(cell.left(), cell.top() + metrics.ascent(), lines[i]);
    }
    return image;
}

std::string FirstDifference(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return "at " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

class CanvasDrawingTest : public ::testing::Test {
protected:
    void TearDown() override { UnloadAllForms(); }
};

TEST_F(CanvasDrawingTest, PrintsMatchTheToolkitsTextDrawingPixelForPixel) {
    Sheet& sheet = FormInstance<Sheet>();
    PictureBox& box = sheet.Box;
    struct Face {
        const char* name;
        double size;
        bool bold, italic, underline;
    };
    const Face faces[] = {
        {"MS Sans Serif", 0, false, false, false}, {"Arial", 12, true, false, false},
        {"Times New Roman", 14, false, true, false}, {"Courier New", 9, false, false, true},
        {"Arial", 7, true, true, true},           {"Times New Roman", 22, true, false, false},
    };
    const QString texts[] = {QStringLiteral("Stock: 12"), QStringLiteral("gyp jQ|"), QStringLiteral("Zodazoda & Ruvuduz"),
                             QStringLiteral("\u00c9t\u00e9 \u00e0 K\u00f6ln"), QStringLiteral("a\tb"),
                             QStringLiteral("Game 7\r\nYou - Me\nlast"), QStringLiteral(" ")};
    struct Place {
        double x, y;
    };
    const Place places[] = {{3, 2}, {-9, -5}, {150, 60}, {0.5, 1.5}, {-400, 10}, {40, 69}};
    for (const Face& face : faces)
        for (const QString& text : texts)
            for (const Place& place : places)
                for (const bool transparent : {true, false})
                    for (int time = 0; time < 2; ++time) {
                        box.SetBackColor(RGB(30, 90, 30));
                        box.SetFontName(QString::fromLatin1(face.name));
                        if (face.size > 0) box.SetFontSize(face.size);
                        box.SetFontBold(face.bold);
                        box.SetFontItalic(face.italic);
                        box.SetFontUnderline(face.underline);
                        box.SetFontTransparent(transparent);
                        box.SetForeColor(time == 0 ? RGB(255, 255, 0) : kButtonText);
                        box.FilledBox(20, 5, 60, 30, RGB(200, 10, 10));
                        const QImage before = box.Dc().Image().copy();
                        box.SetCurrentX(place.x);
                        box.SetCurrentY(place.y);
                        box.Print(text);
                        const QImage expected = Expected(before, box.CanvasFont(), box.ForeColor(), box.BackColor(),
                                                         transparent, place.x, place.y, text);
                        ASSERT_EQ(FirstDifference(box.Dc().Image(), expected), "")
                            << face.name << " " << face.size << (face.bold ? " bold" : "")
                            << (face.italic ? " italic" : "") << (face.underline ? " underlined" : "") << " \""
                            << text.toStdString() << "\" at " << place.x << "," << place.y
                            << (transparent ? "" : " filled") << (time == 0 ? " first" : " again");
                    }
}

// Without smoothing, the letters of a word stand apart and evenly: at the size of the rules panel's
// option lines on the small card sizes (10 pixels), "Cards" is five letters, not "C ards" (the
// lighter hinting made for smoothed text ran "ard" together beside wide gaps).
TEST_F(CanvasDrawingTest, TheLettersOfAPrintedWordStandApart) {
    PictureBox& box = FormInstance<Sheet>().Box;
    box.SetBackColor(kWhite);
    box.SetForeColor(kBlack);
    box.SetFontName(QStringLiteral("Arial"));
    box.SetFontSize(7.2);
    box.SetCurrentX(4);
    box.SetCurrentY(4);
    box.Print(QStringLiteral("Cards"));
    int letters = 0;
    bool inLetter = false;
    for (int x = 0; x < box.ScaleWidth(); ++x) {
        bool ink = false;
        for (int y = 0; y < box.ScaleHeight() && !ink; ++y) ink = box.Point(x, y) == kBlack;
        if (ink && !inLetter) ++letters;
        inLetter = ink;
    }
    EXPECT_EQ(letters, 5);
}

// A canvas keeps what it measured of its font and a number for it among the fonts in use; when so
// many other fonts were used that every font is numbered anew, a canvas that printed before prints
// and measures in its own font still, not in whichever font took its old number.
class TwoSheets : public Form {
public:
    TwoSheets() {
        First.Move(0, 0, 160, 70);
        Second.Move(0, 80, 160, 70);
    }
    PictureBox First{*this};
    PictureBox Second{*this};
};

TEST_F(CanvasDrawingTest, PrintsStayTrueToTheFontWhenFontsAreNumberedAnew) {
    TwoSheets& sheets = FormInstance<TwoSheets>();
    const QString text = QStringLiteral("Score 120");
    const auto printAndCheck = [&](PictureBox& box, const std::string& what) {
        box.SetBackColor(RGB(30, 90, 30));
        const QImage before = box.Dc().Image().copy();
        box.SetCurrentX(4);
        box.SetCurrentY(3);
        box.Print(text, false);
        const QFontMetrics metrics(box.CanvasFont());
        EXPECT_EQ(box.TextWidth(text), metrics.horizontalAdvance(text)) << what;
        EXPECT_EQ(box.TextHeight(text), metrics.height()) << what;
        EXPECT_EQ(box.CurrentX(), 4 + metrics.horizontalAdvance(text)) << what;
        const QImage expected =
            Expected(before, box.CanvasFont(), box.ForeColor(), box.BackColor(), true, 4, 3, text);
        ASSERT_EQ(FirstDifference(box.Dc().Image(), expected), "") << what;
    };
    sheets.First.SetFontName(QStringLiteral("Arial"));
    sheets.First.SetFontSize(10);
    printAndCheck(sheets.First, "first box before");
    sheets.Second.SetFontName(QStringLiteral("Times New Roman"));
    // More sizes than fonts are numbered at once, each printed and measured.
    for (int size = 5; size < 90; ++size) {
        sheets.Second.SetFontSize(size);
        sheets.Second.SetFontBold(size % 2 == 0);
        printAndCheck(sheets.Second, "second box at " + std::to_string(size));
    }
    printAndCheck(sheets.First, "first box after");
    // The same property set again, or set back, changes nothing but what it says.
    sheets.First.SetFontBold(false);
    sheets.First.SetFontSize(10);
    sheets.First.SetFontName(QStringLiteral("Arial"));
    printAndCheck(sheets.First, "first box with its font set again");
    sheets.First.SetFontBold(true);
    printAndCheck(sheets.First, "first box bold");
    sheets.First.SetFontBold(false);
    printAndCheck(sheets.First, "first box bold and back");
}

// What is kept of measured and drawn texts is dropped when the application's font changes.
TEST_F(CanvasDrawingTest, AnotherApplicationFontIsAnotherEpochOfTheKeptTexts) {
    const QFont before = QGuiApplication::font();
    const std::uint64_t epoch = fonts::FontEpoch();
    QFont larger = before;
    larger.setPointSizeF(before.pointSizeF() + 3);
    QApplication::setFont(larger);
    EXPECT_NE(fonts::FontEpoch(), epoch);
    QApplication::setFont(before);
}

TEST_F(CanvasDrawingTest, LinesAreBresenhamsWithoutTheirEndPoint) {
    Sheet& sheet = FormInstance<Sheet>();
    PictureBox& box = sheet.Box;
    const auto expected = [](QImage image, int x, int y, int xe, int ye, QRgb c) {
        const int dx = std::abs(xe - x), dy = -std::abs(ye - y), sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
        int error = dx + dy;
        while (x != xe || y != ye) {
            if (image.valid(x, y)) image.setPixel(x, y, c);
            const int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y += sy;
            }
        }
        return image;
    };
    struct Ends {
        double x1, y1, x2, y2;
    };
    const Ends lines[] = {{2, 3, 50, 3},   {50, 3, 2, 3},     {7, 1, 7, 60},    {7, 60, 7, 1},    {-20, 5, 300, 5},
                          {5, -9, 5, 200}, {10, 10, 10, 10},  {3, 4, 40, 29},   {40, 29, 3, 4},   {0.5, 2.5, 9.5, 2.5},
                          {159, 0, 159, 69}, {0, 69, 159, 69}, {20, 20, 21, 20}, {20, 20, 19, 20}, {-5, 80, 170, -10}};
    for (const Ends& l : lines) {
        box.SetBackColor(RGB(30, 90, 30));
        const QImage before = box.Dc().Image().copy();
        box.Line(l.x1, l.y1, l.x2, l.y2, RGB(250, 0, 7));
        const auto px = [](double v) { return static_cast<int>(std::lrint(v)); };
        const QImage want = expected(before, px(l.x1), px(l.y1), px(l.x2), px(l.y2), qRgb(250, 0, 7));
        EXPECT_EQ(FirstDifference(box.Dc().Image(), want), "") << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2;
    }
}

}  // namespace
}  // namespace rvz
