/*
 * Checks the reading of card design files: text lines of the form key = value that fill
 * S().CardLayout and may name a bitmap, whose size decides the card class. A test writes a layout
 * file under the test root, calls Read and looks at the returned flag, the layout values, the
 * loaded bitmap in S().Picture2, the message boxes and the error report. A refused file gives one
 * box and leaves the former design in force, so many tests load a good design first and check that
 * it survives. The range tests also draw the cards with MakeCardMap, to show that accepted numbers
 * can be drawn.
 */
#include "card_fixture.h"

#include "core/error_report.h"
#include "core/state.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/layout_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace rvz::testing {
namespace {

class LayoutFileTest : public CardTest {};

TEST_F(LayoutFileTest, EveryKeyIsReadWithTheClassSizesOfItsBitmap) {
    // Blanks around the key, the equals sign and the value are dropped, while the one inside Blue
    // Sky is kept. The lists fill arrays counted from 1, so the last of four items is at index 4.
    UseDesign(1, {QStringLiteral("DeckName = Blue Sky"), QStringLiteral("PipSuitX=15"), QStringLiteral(" PipSuitY = 14 "),
                  QStringLiteral("PicSuitX = 20"), QStringLiteral("PicSuitY = 11"), QStringLiteral("Corners = 4"),
                  QStringLiteral("CornerWidth = 12"), QStringLiteral("CornerHeight = 27"), QStringLiteral("CardIndSuitY = 15"),
                  QStringLiteral("CardIndNumY = 2"), QStringLiteral("CentPipAdjY = 1, 2, 3, 4"),
                  QStringLiteral("PicSuitSide = 1, 2, 3"), QStringLiteral("RightPicOffset = -1, -2, -3, -4"),
                  QStringLiteral("PictureSym = 1"), QStringLiteral("CardFrame = 1"), QStringLiteral("CardOverlay = 1, 4"),
                  QStringLiteral("FixedJokers = 1"), QStringLiteral("DeckSizeMake = 52")});
    const CardLayoutValues& l = S().CardLayout;
    EXPECT_EQ(l.ImageFile, QStringLiteral("Test1.bmp"));
    EXPECT_EQ(l.ImageFolder, Root().File(QStringLiteral("program/Cards/Images")));
    EXPECT_EQ(l.DeckName, QStringLiteral("Blue Sky"));
    EXPECT_EQ(l.DeckSizeMake, 52);
    EXPECT_EQ(l.PipSuitX, 15);
    EXPECT_EQ(l.PipSuitY, 14);
    EXPECT_EQ(l.PicSuitX, 20);
    EXPECT_EQ(l.PicSuitY, 11);
    EXPECT_EQ(l.Corners, 4);
    EXPECT_EQ(l.CornerWidth, 12);
    EXPECT_EQ(l.CornerHeight, 27);
    EXPECT_EQ(l.CardIndSuitY, 15);
    EXPECT_EQ(l.CardIndNumY, 2);
    EXPECT_EQ(l.CentPipAdjY[4], 4);
    EXPECT_EQ(l.PicSuitSide[3], 3);
    EXPECT_EQ(l.RightPicOffset[2], -2);
    EXPECT_EQ(l.PictureSym, 1);
    EXPECT_EQ(l.CardFrame, 1);
    EXPECT_EQ(l.CardOverlay[1], 1);
    EXPECT_EQ(l.CardOverlay[2], 4);
    EXPECT_EQ(l.FixedJokers, 1);
    // The class and the cell come from the bitmap, not from a key: 285 x 462 holds five columns of
    // 57 and six rows of 77.
    EXPECT_EQ(l.CardSizeClass, 1);
    EXPECT_EQ(l.DesignWidth, 285);
    EXPECT_EQ(l.DesignHeight, 462);
    EXPECT_EQ(l.DesignCellWidth, 57);
    EXPECT_EQ(l.DesignCellHeight, 77);
    EXPECT_EQ(l.GlyphSize, 13);
    EXPECT_EQ(S().Picture2.Pixel(0, 0), kTransparent);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(ReportedErrors().empty());
}

// One file's lines and what they leave in the layout values.
struct SyntaxCase {
    const char* name;
    QStringList lines;
    std::function<void(const CardLayoutValues&)> check;
};

TEST_F(LayoutFileTest, LineSyntax) {
    // The values are cleared before each case, so a field still at 0 shows that its key was not
    // taken. The read succeeds in all of them: a line with an unknown key or a comment is no
    // fault.
    const std::vector<SyntaxCase> cases = {
        {"keys are exact, case included", {QStringLiteral("pipsuitx = 5")},
         [](const CardLayoutValues& l) { EXPECT_EQ(l.PipSuitX, 0); }},
        {"a comment after blanks", {QStringLiteral("    ' PipSuitX = 5")},
         [](const CardLayoutValues& l) { EXPECT_EQ(l.PipSuitX, 0); }},
        {"tabs are no blanks: the key is another", {QStringLiteral("\tPipSuitX = 5")},
         [](const CardLayoutValues& l) { EXPECT_EQ(l.PipSuitX, 0); }},
        {"an integer key given a list takes its last item", {QStringLiteral("Corners = 2, 4")},
         [](const CardLayoutValues& l) { EXPECT_EQ(l.Corners, 4); }},
        {"the scratch list is kept from line to line",
         {QStringLiteral("RightPicOffset = 1, 2, 3, 4"), QStringLiteral("CentPipAdjY = 5, 6")},
         [](const CardLayoutValues& l) {
             // The second line has two items and overwrites just the first two places; 3 and 4 are
             // left over from the RightPicOffset line.
             EXPECT_EQ(l.CentPipAdjY[1], 5);
             EXPECT_EQ(l.CentPipAdjY[2], 6);
             EXPECT_EQ(l.CentPipAdjY[3], 3);
             EXPECT_EQ(l.CentPipAdjY[4], 4);
         }},
        {"a list key without a comma takes the scratch list as it is", {QStringLiteral("PicSuitSide = 3")},
         [](const CardLayoutValues& l) {
             // Without a comma the 3 never reaches the list. The zeros also show that the scratch
             // list starts empty for a new file, since an earlier case had filled it.
             for (int i = 1; i <= 3; ++i) EXPECT_EQ(l.PicSuitSide[i], 0);
         }},
        {"fractions round halves to even", {QStringLiteral("PipSuitX = 2.5"), QStringLiteral("PipSuitY = 3.5")},
         [](const CardLayoutValues& l) {
             // Both values lie halfway and go to the even neighbour; rounding halves up would make
             // the first one 3.
             EXPECT_EQ(l.PipSuitX, 2);
             EXPECT_EQ(l.PipSuitY, 4);
         }},
        {"the back names have no field, commas and all", {QStringLiteral("BackName1 = Blue, with stars")},
         [](const CardLayoutValues& l) { EXPECT_EQ(l.DeckName, QString()); }},
        {"an unknown key is skipped, whatever its value", {QStringLiteral("Colour = a, b, c, d, e, f")},
         [](const CardLayoutValues&) {}},
    };
    for (const SyntaxCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReportedErrors().clear();
        S().CardLayout = {};
        WriteLayout(QStringLiteral("Case.txt"), c.lines);
        EXPECT_TRUE(Read(QStringLiteral("Case.txt")));
        c.check(S().CardLayout);
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

TEST_F(LayoutFileTest, OnlyTheFirstEqualsSignSplits) {
    // The value is everything after the first equals sign, so a file name may hold another one.
    // The bitmap is saved under that name because the read loads it.
    SaveDesign(TestDesign(1), QStringLiteral("deck=2.bmp"));
    WriteLayout(QStringLiteral("Eq1.txt"), DesignLines(QStringLiteral("deck=2.bmp")));
    EXPECT_TRUE(Read(QStringLiteral("Eq1.txt")));
    EXPECT_EQ(S().CardLayout.ImageFile, QStringLiteral("deck=2.bmp"));
}

TEST_F(LayoutFileTest, LinesEndInCrLfCrOrLf) {
    for (const char* end : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(end);
        // Written as raw bytes to control the line ends and the encoding. The bytes E9 and 80 must
        // come back as é and the euro sign, as in Windows-1252; in Latin-1 the byte 80 would be a
        // control character. The file closes with a line end, which must not count as a faulty
        // empty line.
        Root().Write(QStringLiteral("program/Cards/Layouts/Ends.txt"),
                     QByteArray("PipSuitX = 7") + end + "PipSuitY = 8" + end + "DeckName = Caf\xE9 \x80" + end);
        EXPECT_TRUE(Read(QStringLiteral("Ends.txt")));
        EXPECT_EQ(S().CardLayout.PipSuitX, 7);
        EXPECT_EQ(S().CardLayout.PipSuitY, 8);
        EXPECT_EQ(S().CardLayout.DeckName, QStringLiteral("Caf\u00E9 \u20AC"));
    }
}

// A layout file the program cannot read is refused in the plain box naming the file and the line
// at fault; the previous design (values, bitmap) stays, and nothing goes to the error report.
TEST_F(LayoutFileTest, AMalformedLineRefusesTheDesignNamingItsFileAndLine) {
    // In turn: five items for a list of four, a comma in a plain text, a line without an equals
    // sign, a number above the 16-bit limit of 32767, a word for a number, and list items that are
    // no numbers.
    const QStringList lines = {
        QStringLiteral("CentPipAdjY = 1, 2, 3, 4, 5"), QStringLiteral("DeckName = Blue, Red"),
        QStringLiteral("PipSuitY"),                    QStringLiteral("PipSuitY = 40000"),
        QStringLiteral("PipSuitY = twelve"),           QStringLiteral("Corners = 2, x"),
        QStringLiteral("CardOverlay = 1, = 14"),       QStringLiteral("CardOverlay = 1, x"),
    };
    UseDesign(1, {QStringLiteral("PipSuitX = 15")});
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        boxes.clear();
        const QString path = WriteLayout(QStringLiteral("Bad.txt"), DesignLines(QStringLiteral("Test1.bmp"),
                                                                            {QStringLiteral("PipSuitX = 30"), line, QStringLiteral("PicSuitX = 20")}));
        EXPECT_FALSE(Read(QStringLiteral("Bad.txt")));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("The card design file\r\n") + path + QStringLiteral("\r\ncannot be read at line 4:\r\n") +
                                     line + QStringLiteral("\r\nso the design is not used."));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Cannot Use Card Design"));
        EXPECT_TRUE(ReportedErrors().empty());
        EXPECT_TRUE(S().LayoutUnreadable);
        // Not the 30 that was read before the fault.
        EXPECT_EQ(S().CardLayout.PipSuitX, 15) << "the previous design's values";
        EXPECT_EQ(S().CardLayout.ImageFile, QStringLiteral("Test1.bmp"));
        EXPECT_EQ(S().CardLayout.DesignCellWidth, 57);
    }
    // A long line is cut in the box.
    boxes.clear();
    // The box shows the first 60 characters of the line, here the 10 of the key part and 50 of the
    // 100 x, and then three dots.
    WriteLayout(QStringLiteral("Long.txt"), {QStringLiteral("Corners = ") + QString(100, QLatin1Char('x'))});
    EXPECT_FALSE(Read(QStringLiteral("Long.txt")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("line 1:\r\nCorners = ") + QString(50, QLatin1Char('x')) +
                                       QStringLiteral("...\r\n")));
    // A good file clears the mark.
    EXPECT_TRUE(Read(QStringLiteral("Test1.txt")));
    EXPECT_FALSE(S().LayoutUnreadable);
}

// A layout file that is missing, or anything in its place that is no ordinary file (a pipe, which
// is never waited on, a folder, a link to a device), is refused plainly.
TEST_F(LayoutFileTest, AMissingLayoutFileIsRefused) {
    const QString path = Root().File(QStringLiteral("program/Cards/Layouts/Nowhere1.txt"));
    // Each maker puts something else at the path and tells whether it managed to. Opening a pipe
    // without a writer would block, and /dev/zero has no end, so a plain open and read would hang
    // on these two.
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"missing", [] { return true; }},
        {"pipe", [&path] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"folder", [&path] { return QDir().mkpath(path + QStringLiteral("/inside")); }},
        {"link_to_dev_zero", [&path] { return QFile::link(QStringLiteral("/dev/zero"), path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Clears what the case before left. The first call takes a file, a pipe or the link
        // itself, the second a folder with its contents; on the first pass neither finds anything.
        QFile::remove(path);
        QDir(path).removeRecursively();
        ASSERT_TRUE(c.make());
        EXPECT_FALSE(Read(QStringLiteral("Nowhere1.txt")));
        ASSERT_EQ(boxes.size(), 1u);
        // No line is named here, since no line was read.
        EXPECT_EQ(boxes[0].text, QStringLiteral("The card design file\r\n") + path + QStringLiteral("\r\ncannot be read, so the design is not used."));
        EXPECT_TRUE(ReportedErrors().empty());
        EXPECT_TRUE(S().LayoutUnreadable);
    }
}

TEST_F(LayoutFileTest, TheClassComesFromTheBitmapNotTheFileName) {
    // The layout is called Big1, but its bitmap has the size of class 2, and that decides: cells
    // of 71 x 96 instead of 57 x 77.
    SaveDesign(TestDesign(2), QStringLiteral("Big.bmp"));
    WriteLayout(QStringLiteral("Big1.txt"), DesignLines(QStringLiteral("Big.bmp")));
    EXPECT_TRUE(Read(QStringLiteral("Big1.txt")));
    EXPECT_EQ(S().CardLayout.CardSizeClass, 2);
    EXPECT_EQ(S().CardLayout.DesignCellWidth, 71);
    EXPECT_EQ(S().CardLayout.DesignCellHeight, 96);
    EXPECT_EQ(S().CardLayout.GlyphSize, 16);
}

// A bitmap of no class size, one that is no picture and one that is missing: the plain box, and the
// previous design (values, folder, bitmap) stays.
TEST_F(LayoutFileTest, ARefusedDesignBitmapKeepsThePreviousDesign) {
    UseDesign(1, {QStringLiteral("PipSuitX = 15")});
    // Copying one row more than the image has gives a valid picture of 285 x 463, so it is refused
    // for its size alone.
    SaveDesign(TestDesign(1).copy(0, 0, 285, 463), QStringLiteral("Tall.bmp"));
    Root().Write(QStringLiteral("program/Cards/Images/Broken.bmp"), "not a picture");
    struct Refusal {
        QString image, text, title;
    };
    const std::vector<Refusal> refusals = {
        {QStringLiteral("Tall.bmp"), QStringLiteral("Image File dimensions are invalid!"), QStringLiteral("Zodazoda & Ruvuduz")},
        {QStringLiteral("Broken.bmp"), QStringLiteral("Image File dimensions are invalid!"), QStringLiteral("Zodazoda & Ruvuduz")},
        {QStringLiteral("Missing.bmp"), QStringLiteral("Image File not found!"), QStringLiteral("Cannot Find Image File")},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.image.toStdString());
        boxes.clear();
        // PipSuitX = 30 comes before the image line and must be dropped with the rest when the
        // bitmap is refused.
        WriteLayout(QStringLiteral("Other1.txt"),
                    {QStringLiteral("PipSuitX = 30"), QStringLiteral("ImageSource = Cards"),
                     QStringLiteral("ImageFile = ") + r.image});
        EXPECT_FALSE(Read(QStringLiteral("Other1.txt")));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, r.text);
        EXPECT_EQ(boxes[0].title, r.title);
        const CardLayoutValues& l = S().CardLayout;
        EXPECT_EQ(l.PipSuitX, 15);
        EXPECT_EQ(l.ImageFile, QStringLiteral("Test1.bmp"));
        EXPECT_EQ(l.DesignCellWidth, 57);
        // Still the bitmap of the first design, 462 high, and not the 463 of the tall one.
        EXPECT_EQ(S().Picture2.Height(), 462);
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

TEST_F(LayoutFileTest, AFileWithoutABitmapKeepsThePreviousBitmapAndClass) {
    UseDesign(2);
    WriteLayout(QStringLiteral("Plain1.txt"), {QStringLiteral("PipSuitX = 9")});
    EXPECT_TRUE(Read(QStringLiteral("Plain1.txt")));
    // The image name does not carry over from the design before, unlike the bitmap, its class and
    // its cell size.
    EXPECT_EQ(S().CardLayout.ImageFile, QString());
    EXPECT_EQ(S().CardLayout.CardSizeClass, 2);
    EXPECT_EQ(S().CardLayout.DesignCellWidth, 71);
    EXPECT_EQ(S().Picture2.Width(), 355);
}

TEST_F(LayoutFileTest, TheImageSourceMustComeBeforeTheImageFile) {
    QDir().mkpath(Root().File(QStringLiteral("program/Other/Images")));
    // The bitmap really exists in the folder that ImageSource names, so the refusal below is due
    // to the order of the lines alone.
    ASSERT_TRUE(TestDesign(1).save(Root().File(QStringLiteral("program/Other/Images/Late.bmp")), "BMP"));
    UseDesign(1);
    // The bitmap is looked for when its line is reached, in the folder known by then; the
    // ImageSource line after it comes too late.
    WriteLayout(QStringLiteral("Late1.txt"), {QStringLiteral("ImageFile = Late.bmp"), QStringLiteral("ImageSource = Other")});
    EXPECT_FALSE(Read(QStringLiteral("Late1.txt")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Image File not found!"));
}

// Each key's numbers the card can be drawn from, for a class-1 card (57 x 77): a number outside is
// refused as an unreadable line is, naming its line, and the previous design stays; one inside is
// taken, and every card of the design draws without an error.
TEST_F(LayoutFileTest, ANumberTheCardCannotBeDrawnFromRefusesTheDesign) {
    // Lies outside the 16-bit range, so the test drawable below holds for each number tried with
    // such a key.
    constexpr int kAny = 99999;  // no bound: every 16-bit value is taken
    const struct {
        const char* key;
        // Both ends are included. For the 57 x 77 cell, places run to 56 and 76, one less than the
        // cell, the corner sizes to 55 and 75, two less, and the shifts as far to the negative
        // side as to the positive.
        int low, high;
        // The line's value around the number (a list item).
        const char* before = "";
        const char* after = "";
    } keys[] = {
        {"PipSuitX", 0, 56},
        {"PicSuitX", 0, 56},
        {"PipSuitY", 0, 76},
        {"PicSuitY", 0, 76},
        {"CardIndSuitY", 0, 76},
        {"CardIndNumY", 0, 76},
        {"CornerWidth", 0, 55},
        {"CornerHeight", 0, 75},
        {"CentPipAdjY", -76, 76, "2, 2, ", ", 2"},
        {"RightPicOffset", -56, 56, "0, ", ", 0, 0"},
        {"Corners", -kAny, kAny},
        {"PictureSym", -kAny, kAny},
        {"CardFrame", -kAny, kAny},
        {"FixedJokers", -kAny, kAny},
        {"DeckSizeMake", -kAny, kAny},
        {"PicSuitSide", -kAny, kAny, "1, ", ", 3"},
        {"CardOverlay", -kAny, kAny, "", ", 4"},
    };
    UseDesign(1, {QStringLiteral("PipSuitX = 15")});
    for (const auto& k : keys) {
        QList<int> values = {-32768, -1, 0, 1, 32767};
        // Keys with a bound are also tried on both sides of each end, for PipSuitX at -1, 0, 56
        // and 57. Without a bound this would give numbers beyond 16 bits, which are refused for
        // another reason.
        if (k.low != -kAny) values << k.low - 1 << k.low << k.high << k.high + 1;
        for (const int value : values) {
            // The first arg call fills the key and the opening items together, the next two the
            // number and the closing items. CentPipAdjY with -77 becomes "CentPipAdjY = 2, 2, -77,
            // 2".
            const QString line = QStringLiteral("%1 = %2%3%4").arg(QLatin1String(k.key), QLatin1String(k.before)).arg(value).arg(QLatin1String(k.after));
            SCOPED_TRACE(line.toStdString());
            boxes.clear();
            ReportedErrors().clear();
            // The key's line among the standard design's numbers, the first line of the file.
            const QStringList lines = DesignLines(QStringLiteral("Test1.bmp"),
                                                  {QStringLiteral("PipSuitY = 14"), QStringLiteral("CornerWidth = 12"),
                                                   QStringLiteral("CornerHeight = 24"), QStringLiteral("CardIndSuitY = 14"),
                                                   QStringLiteral("PicSuitSide = 1, 1, 1"), QStringLiteral("Corners = 4"), line});
            const QString path = WriteLayout(QStringLiteral("Range1.txt"), lines);
            const bool drawable = value >= k.low && value <= k.high;
            // Stops the whole test on a mismatch, as the checks after it depend on which way the
            // read went.
            ASSERT_EQ(Read(QStringLiteral("Range1.txt")), drawable);
            if (drawable) {
                EXPECT_TRUE(boxes.empty());
                EXPECT_FALSE(S().LayoutUnreadable);
                // Drawing the cards is the proof that an accepted number is usable: a bad one
                // would leave an entry in the error report. The text after the check is evaluated
                // just when the check fails, so the index 0 is valid there.
                MakeCardMap(1);
                EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0].location.toStdString();
                // The accepted file has replaced the design, so the known one is loaded again for
                // the next value. A refused file needs no such step.
                UseDesign(1, {QStringLiteral("PipSuitX = 15")});
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QStringLiteral("The card design file\r\n") + path + QStringLiteral("\r\ncannot be read at line 9:\r\n") +
                                         line + QStringLiteral("\r\nso the design is not used."));
            EXPECT_EQ(boxes[0].title, QStringLiteral("Cannot Use Card Design"));
            EXPECT_TRUE(S().LayoutUnreadable);
            EXPECT_EQ(S().CardLayout.PipSuitX, 15) << "the previous design's values";
            // The refused file set 14 on an earlier line; 0 is what the former design had.
            EXPECT_EQ(S().CardLayout.PipSuitY, 0);
            EXPECT_TRUE(ReportedErrors().empty());
        }
    }
    // The first line at fault is named, and a key given again is judged by its last line.
    boxes.clear();
    WriteLayout(QStringLiteral("Twice1.txt"), DesignLines(QStringLiteral("Test1.bmp"),
                                                          {QStringLiteral("PipSuitX = 99"), QStringLiteral("PipSuitX = 20"),
                                                           QStringLiteral("CornerWidth = 60"), QStringLiteral("PipSuitY = -1")}));
    EXPECT_FALSE(Read(QStringLiteral("Twice1.txt")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("cannot be read at line 5:\r\nCornerWidth = 60\r\n"))) << boxes[0].text.toStdString();
}

// The bounds follow the class of the design bitmap: the largest card takes what the smallest
// refuses, and every card of a design at the edges of every bound draws without an error.
TEST_F(LayoutFileTest, EveryCardDrawsFromNumbersAtTheEdgesOfTheirBoundsInEveryClass) {
    for (int sizeClass = 1; sizeClass <= 4; ++sizeClass) {
        const DesignGeometry g = GeometryOfClass(sizeClass);
        const int w = g.cellWidth, h = g.cellHeight;
        // Places at their low or high edge, the shifts at the other, and all alike.
        for (const auto& [places, shifts] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 0}, std::pair{1, 1}}) {
            SCOPED_TRACE(::testing::Message() << "class " << sizeClass << ", places " << places << ", shifts " << shifts);
            // Gives the low bound for edge 0 and the high one for edge 1, as text for the file.
            const auto at = [](int edge, int low, int high) { return QString::number(edge ? high : low); };
            // A shift may go a whole cell less one pixel either way, for class 1 from -76 to 76
            // down and from -56 to 56 across.
            const QString dy = at(shifts, -(h - 1), h - 1), dx = at(shifts, -(w - 1), w - 1);
            ReportedErrors().clear();
            boxes.clear();
            // CardIndNumY takes the edge opposite to the other places, so that the number and the
            // suit of the index are also tried far apart. The corner sizes end at the cell less 2,
            // the places at the cell less 1.
            UseDesign(sizeClass, {QStringLiteral("PipSuitX = ") + at(places, 0, w - 1), QStringLiteral("PipSuitY = ") + at(places, 0, h - 1),
                                  QStringLiteral("PicSuitX = ") + at(places, 0, w - 1), QStringLiteral("PicSuitY = ") + at(places, 0, h - 1),
                                  QStringLiteral("CardIndSuitY = ") + at(places, 0, h - 1),
                                  QStringLiteral("CardIndNumY = ") + at(1 - places, 0, h - 1),
                                  QStringLiteral("CornerWidth = ") + at(places, 0, w - 2), QStringLiteral("CornerHeight = ") + at(places, 0, h - 2),
                                  QStringLiteral("CentPipAdjY = %1, %1, %1, %1").arg(dy),
                                  QStringLiteral("RightPicOffset = %1, %1, %1, %1").arg(dx), QStringLiteral("PicSuitSide = 3, 3, 3"),
                                  QStringLiteral("Corners = 4"), QStringLiteral("PictureSym = %1").arg(shifts)});
            EXPECT_TRUE(boxes.empty());
            MakeCardMap(1);
            EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0].location.toStdString();
        }
    }
    // A class-4 card takes a place a class-1 card has not.
    UseDesign(4, {QStringLiteral("PipSuitX = 100")});
    EXPECT_EQ(S().CardLayout.PipSuitX, 100);
    WriteLayout(QStringLiteral("Test1.txt"), DesignLines(QStringLiteral("Test1.bmp"), {QStringLiteral("PipSuitX = 100")}));
    EXPECT_FALSE(Read(QStringLiteral("Test1.txt")));
}

TEST_F(LayoutFileTest, FileNamesOfDesigns) {
    Core().ScoreboardFolder = QStringLiteral("/scores");
    // The class number is added to the design's name. A name ending in a blank and a star loses
    // that mark and leads to the CustomCards folder under the scoreboard folder.
    EXPECT_EQ(LayoutFilePath(QStringLiteral("Standard"), 2), Root().File(QStringLiteral("program/Cards/Layouts/Standard2.txt")));
    EXPECT_EQ(LayoutFilePath(QStringLiteral("Blue *"), 3), QStringLiteral("/scores/CustomCards/Layouts/Blue3.txt"));
    EXPECT_EQ(ClassOfBitmap(555, 894), 4);
    // The size must match a class exactly: one row more than 462 already gives 0, which stands for
    // no class.
    EXPECT_EQ(ClassOfBitmap(285, 463), 0);
}

}  // namespace
}  // namespace rvz::testing
