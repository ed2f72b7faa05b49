// The fixture of the card-image tests: a temporary root with a program folder, fresh core,
// preference and card state, the plain boxes answered and noted, and test designs whose cells and
// glyphs each have a colour of their own, so a drawn card tells where each of its pixels came
// from.
#pragma once

#include "display/cards/card_state.h"
#include "display/neighbours.h"
#include "platform/color.h"
#include "platform/gdi.h"
#include "support/offscreen_table.h"
#include "support/qstring_print.h"
#include "support/temp_root.h"
#include "support/main_window_double.h"
#include "support/prefs_window_stand_in.h"

#include <QImage>
#include <QStringList>

#include <optional>
#include <vector>

namespace rvz::testing {

inline constexpr Color kTransparent = RGB(255, 0, 255);
inline constexpr Color kMarker = RGB(0, 255, 255);

// The colour of design cell (column, row) and of glyph cell (row, column) of a test design.
constexpr Color CellColor(int column, int row) { return RGB(20 + 40 * column, 20 + 30 * row, 60); }
constexpr Color GlyphColor(int row, int column) { return RGB(100 + 5 * row, 10 + 60 * column, 200); }

// A design bitmap of a size class: every cell one colour, the glyph strip transparent but for its
// glyph cells, each filled with its own colour; the key colours at (0, 0) and (1, 0).
QImage TestDesign(int sizeClass);
// Marks a glyph cell of a design narrow (the marker colour in its top-right pixel).
void MakeNarrow(QImage& design, int sizeClass, int row, int column);

class CardTest : public TempRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Box {
        QString text;
        QString title;
    };
    // The plain boxes shown, in order (each answered "OK").
    std::vector<Box> boxes;

    // Saves a picture into the program folder's Cards/Images.
    void SaveDesign(const QImage& design, const QString& name);
    // Writes a layout file (lines ending in CR LF) into the program folder's Cards/Layouts; its path.
    QString WriteLayout(const QString& name, const QStringList& lines);
    // The lines of a layout file naming a design bitmap of the program's Cards/Images.
    static QStringList DesignLines(const QString& image, const QStringList& more = {});
    // Reads a layout file of the program folder as the build does.
    bool Read(const QString& name);
    // A test design of a class saved as "Test<class>.bmp" with its layout file "Test<class>.txt"
    // holding the given lines after ImageSource and ImageFile; the layout is read.
    void UseDesign(int sizeClass, const QStringList& lines = {});

    static CardDisplayState& S() { return CardDisplay(); }
    static Color Canvas(int x, int y) { return CardDisplay().Picture1.Pixel(x, y); }
};

// With the neighbours the card display talks to: fresh table-layout and hand-display seams, the
// preferences window's lists, the main window, the card areas off-screen; fresh game state and hand
// geometry; message boxes recorded (support/message_recorder.h) and the plain boxes closed.
class CardDisplayTest : public CardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the program's design "Standard" into the test's program folder.
    void CopyStandardDesign();
    // A test design as a program design of that name in the given classes (its bitmaps
    // "<name><class>.bmp" and layout files "<name><class>.txt" with the given lines).
    void MakeDesign(const QString& name, std::initializer_list<int> classes, const QStringList& lines = {});
    // The same as the player's own design in the scoreboard folder (its bitmaps in the program's).
    void MakeOwnDesign(const QString& name, std::initializer_list<int> classes, const QStringList& lines = {});

    PrefsWindowStandIn prefsWindow;
    MainWindowDouble mainWindow;
    // The card areas the display draws into, with the copies of the card blitter noted.
    std::optional<OffScreenTable> cardAreas;
};

}  // namespace rvz::testing
