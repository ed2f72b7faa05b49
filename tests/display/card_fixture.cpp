/*
 * Prepares and clears away the surroundings of the card tests and produces their designs and
 * layout files. CardTest sets up the temporary root first, since the folders and paths that follow
 * hang on it, then resets the shared state and installs an answerer for plain boxes;
 * CardDisplayTest adds the table, the neighbours and the off-screen card areas on top. The
 * tear-downs undo this from the outside in, leaving the temporary root until last. The design
 * helpers only write files, except UseDesign, which also reads the layout.
 */
#include "card_fixture.h"

#include "core/error_report.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/system_box.h"
#include "display/cards/layout_file.h"
#include "display/table/table_link.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "prefs/state.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>

namespace rvz::testing {

namespace {
void Fill(QImage& image, int x, int y, int w, int h, Color c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) image.setPixel(i, j, ToRgb(c));
}
}  // namespace

QImage TestDesign(int sizeClass) {
    const DesignGeometry g = GeometryOfClass(sizeClass);
    const int w = g.cellWidth, h = g.cellHeight, m = g.glyphSize + 1;
    // A new QImage has undefined pixels; the loop below covers all 6 x 5 cells, so none stays that
    // way.
    QImage design(5 * w, 6 * h, QImage::Format_RGB32);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 5; ++column) Fill(design, column * w, row * h, w, h, CellColor(column, row));
    // The order of filling matters: the strip is laid over the four upper cells of the last
    // column, then the glyphs over the strip. With 57 x 77 cells and 13-pixel glyphs the last
    // glyph ends at x = 283, y = 293, inside the strip's 285 x 308.
    Fill(design, 4 * w, 0, w, 4 * h, kTransparent);
    for (int row = 0; row <= 20; ++row)
        for (int column = 0; column <= 3; ++column)
            Fill(design, 4 * w + 1 + column * m, 1 + row * m, g.glyphSize, g.glyphSize, GlyphColor(row, column));
    // The key colours go in last, because filling cell (0, 0) would paint over them.
    design.setPixel(0, 0, ToRgb(kTransparent));
    design.setPixel(1, 0, ToRgb(kMarker));
    return design;
}

void MakeNarrow(QImage& design, int sizeClass, int row, int column) {
    const DesignGeometry g = GeometryOfClass(sizeClass);
    const int m = g.glyphSize + 1;
    // For 57-pixel cells and 13-pixel glyphs, row 16, column 0 gives x = 228 + 1 + 12 = 241 and y
    // = 1 + 16 * 14 = 225.
    design.setPixel(4 * g.cellWidth + 1 + column * m + g.glyphSize - 1, 1 + row * m, ToRgb(kMarker));
}

void CardTest::SetUp() {
    TempRootTest::SetUp();
    QDir().mkpath(Root().File(QStringLiteral("program/Cards/Images")));
    QDir().mkpath(Root().File(QStringLiteral("program/Cards/Layouts")));
    folders::Reset();
    ResetCore();
    ResetPrefs();
    ResetCardDisplay();
    // Set after ResetCore so that the reset cannot undo it; MakeOwnDesign writes its layouts below
    // this same folder.
    Core().ScoreboardFolder = Root().File(QStringLiteral("documents/scores"));
    ReportedErrors().clear();
    boxes.clear();
    // The answerer holds a pointer to this fixture, so TearDown has to remove it before the
    // fixture goes. Text and title are noted before the click that closes the box; any other kind
    // of form fails the test and is not clicked.
    SetModalAnswerer([this](Form& form) {
        auto* box = dynamic_cast<SystemBoxForm*>(&form);
        ASSERT_NE(box, nullptr) << "only the plain box is expected";
        boxes.push_back({box->lblText.Caption(), box->Caption()});
        box->cmdFirst.Click();
    });
}

void CardTest::TearDown() {
    ClearModalAnswers();
    ResetCardDisplay();
    ResetPrefs();
    ResetCore();
    TempRootTest::TearDown();
}

void CardTest::SaveDesign(const QImage& design, const QString& name) {
    // BMP keeps each pixel's exact colour, which the tests rely on when they compare single
    // pixels.
    ASSERT_TRUE(design.save(Root().File(QStringLiteral("program/Cards/Images/") + name), "BMP"));
}

QString CardTest::WriteLayout(const QString& name, const QStringList& lines) {
    const QString relative = QStringLiteral("program/Cards/Layouts/") + name;
    Root().Write(relative, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return Root().File(relative);
}

QStringList CardTest::DesignLines(const QString& image, const QStringList& more) {
    return QStringList{QStringLiteral("ImageSource = Cards"), QStringLiteral("ImageFile = ") + image} + more;
}

bool CardTest::Read(const QString& name) {
    S().ActiveLayoutFile = Root().File(QStringLiteral("program/Cards/Layouts/") + name);
    return GetParameters();
}

// Only the layout is read here. The bitmap lies on disk until a test calls CreateCards.
void CardTest::UseDesign(int sizeClass, const QStringList& lines) {
    const QString stem = QStringLiteral("Test") + QString::number(sizeClass);
    SaveDesign(TestDesign(sizeClass), stem + QStringLiteral(".bmp"));
    WriteLayout(stem + QStringLiteral(".txt"), DesignLines(stem + QStringLiteral(".bmp"), lines));
    ASSERT_TRUE(Read(stem + QStringLiteral(".txt")));
}

void CardDisplayTest::SetUp() {
    CardTest::SetUp();
    TheTableLayoutLink() = TableLayoutLink{};
    ResetTableLayout();
    ResetGame();
    ResetHandGeometry();
    cardAreas.emplace();
    // The neighbours are plain pointers to members of this fixture; TearDown resets them while the
    // members still exist.
    DisplayNeighbours().prefsDialog = &prefsWindow;
    Neighbours().mainWindow = &mainWindow;
    Core().PlayerName = QStringLiteral("Fred");
    // The program's normal pointer, which the start button's wait puts up.
    QDir().mkpath(Root().File(QStringLiteral("program/cursors")));
    QFile::copy(QStringLiteral(RVZ_ASSETS "/cursors/mousepoint.png"), Root().File(QStringLiteral("program/cursors/mousepoint.png")));
    RecordMessageBoxes();
}

void CardDisplayTest::TearDown() {
    cardAreas.reset();
    ClearModalAnswers();
    ResetDisplayNeighbours();
    ResetNeighbours();
    TheTableLayoutLink() = TableLayoutLink{};
    ResetTableLayout();
    CardTest::TearDown();
}

void CardDisplayTest::CopyStandardDesign() {
    const QString assets = QStringLiteral(RVZ_ASSETS "/cards/");
    for (int sizeClass = 1; sizeClass <= 4; ++sizeClass) {
        const QString n = QString::number(sizeClass);
        // QFile::copy does not overwrite, so a second call in the same test would fail here.
        ASSERT_TRUE(QFile::copy(assets + QStringLiteral("images/Standard") + n + QStringLiteral(".bmp"),
                                Root().File(QStringLiteral("program/Cards/Images/Standard") + n + QStringLiteral(".bmp"))));
        ASSERT_TRUE(QFile::copy(assets + QStringLiteral("layouts/Standard") + n + QStringLiteral(".txt"),
                                Root().File(QStringLiteral("program/Cards/Layouts/Standard") + n + QStringLiteral(".txt"))));
    }
}

// Unlike UseDesign this reads nothing, so a test can lay down several designs and leave the choice
// to the code under test.
void CardDisplayTest::MakeDesign(const QString& name, std::initializer_list<int> classes, const QStringList& lines) {
    for (const int sizeClass : classes) {
        const QString stem = name + QString::number(sizeClass);
        SaveDesign(TestDesign(sizeClass), stem + QStringLiteral(".bmp"));
        WriteLayout(stem + QStringLiteral(".txt"), DesignLines(stem + QStringLiteral(".bmp"), lines));
    }
}

void CardDisplayTest::MakeOwnDesign(const QString& name, std::initializer_list<int> classes, const QStringList& lines) {
    for (const int sizeClass : classes) {
        const QString stem = name + QString::number(sizeClass);
        SaveDesign(TestDesign(sizeClass), stem + QStringLiteral(".bmp"));
        const QStringList all = DesignLines(stem + QStringLiteral(".bmp"), lines);
        // WriteLayout is bound to the program folder, hence the direct write. The ImageSource line
        // stays "Cards", in keeping with the bitmap saved among the program's images.
        Root().Write(QStringLiteral("documents/scores/CustomCards/Layouts/") + stem + QStringLiteral(".txt"),
                     (all.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }
}

}  // namespace rvz::testing
