// The status bar's positions and button strip, the card sizes the layout offers, and the usable
// screen.
#include "core/error_report.h"
#include "core/state.h"
#include "display/table/boxes.h"
#include "display/table/card_sizes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/usable_screen.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "table_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Checks the positions SetButtonPositions works out from the bar's size, the preferences and the
// link and automatic modes. The link and automatic state is reset before and after each test: it
// decides whether there is a sixth button, and a leftover value would shift the group.
class StatusBarGeometryTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        ResetLinkState();
        ResetAutoState();
        // Must not be 0, at which SetButtonPositions leaves everything as it was. Starting from 4
        // also shows that the 3 expected without the meld field is worked out by the call.
        TableLayout().StatusFieldCount = 4;
        Prefs().DisplayMeldablePoints = false;
        Prefs().DealIndicator = true;
        // The bar as the layout gives it in an 800-pixel window.
        StatusBar().Move(-1, 535, 794, 26);
    }
    void TearDown() override {
        ResetLinkState();
        ResetAutoState();
        TableTest::TearDown();
    }
};

TEST_F(StatusBarGeometryTest, TheButtonsAreCentredOnTheWindowAndTheCountersShareTheRest) {
    SetButtonPositions();
    const TableLayoutState& s = TableLayout();
    EXPECT_EQ(s.ChatButtonIndex, 6);
    EXPECT_EQ(s.StatusButtonCount, 5);
    EXPECT_EQ(s.StatusFieldCount, 3);
    EXPECT_EQ(s.StatusButtonSize, 21);
    EXPECT_EQ(s.StatusStockLeft, 3);
    // Measured with the bar's own font and not written as a number, so the test holds whatever
    // font is in use. The two leading spaces belong to the deal marker.
    EXPECT_EQ(s.StatusStockWidth, StatusBar().TextWidth(QStringLiteral("  Stock:999")) + 2);
    EXPECT_EQ(s.StatusMessageLeft, s.StatusStockWidth + 6);
    // Five buttons take 24 pixels each, so the group starts at (800 - 120) / 2 = 340.
    EXPECT_EQ(s.StatusButtonsLeft, 340);
    EXPECT_EQ(s.StatusButtonsRight, 457);
    // 331 \ 3 = 110, one less because 457 + 3 x 112 reaches past 789.
    EXPECT_EQ(s.StatusCounterWidth, 109);
    // The fields advance by their width plus 3, here 109 + 3 = 112: 457 + 112 = 569, then 569 +
    // 112 = 681.
    EXPECT_EQ(s.StatusTrickLeft, 569);
    EXPECT_EQ(s.StatusCounter2Left, 681);
    EXPECT_EQ(s.StatusCounter2Left + s.StatusCounterWidth, 790);
    // The message field fills what is left between the stock field and the buttons, ending 2
    // pixels before them at 338.
    EXPECT_EQ(s.StatusMessageWidth, 340 - s.StatusMessageLeft - 2);
    // Drawn at the pitch of the button plus 2.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(s.StatusButtonsLeft + (i - 1) * (s.StatusButtonSize + 2), 340 + 23 * (i - 1));
}

TEST_F(StatusBarGeometryTest, FourFieldsPlaceTheMeldFieldAndThreeLeaveItsOldPlace) {
    Prefs().DisplayMeldablePoints = true;
    SetButtonPositions();
    const TableLayoutState& s = TableLayout();
    EXPECT_EQ(s.StatusFieldCount, 4);
    EXPECT_EQ(s.StatusCounterWidth, 81);  // 331 \ 4 = 82, one less because 457 + 4 x 84 reaches past 789
    EXPECT_EQ(s.StatusCounter1Left, s.StatusTrickLeft + s.StatusCounterWidth + 3);
    EXPECT_EQ(s.StatusCounter2Left, s.StatusCounter1Left + s.StatusCounterWidth + 3);
    // Kept to compare with after the switch to three fields, which must leave this position
    // untouched.
    const int meld = s.StatusCounter1Left;

    Prefs().DisplayMeldablePoints = false;
    SetButtonPositions();
    EXPECT_EQ(s.StatusCounter1Left, meld);
    // With three fields the second counter moves up beside the trick field, into the room the meld
    // field had.
    EXPECT_EQ(s.StatusCounter2Left, s.StatusTrickLeft + s.StatusCounterWidth + 3);
}

TEST_F(StatusBarGeometryTest, BeforeStartUpSetsTheCountsNothingMoves) {
    TableLayoutState& s = TableLayout();
    s.StatusFieldCount = 0;
    // 12 here and 0 below are values that a real layout would replace, with 340 and 6, so they
    // show whether anything was written.
    s.StatusButtonsLeft = 12;
    s.ChatButtonIndex = 0;
    SetButtonPositions();
    EXPECT_EQ(s.StatusFieldCount, 0);
    EXPECT_EQ(s.StatusButtonsLeft, 12);
    EXPECT_EQ(s.ChatButtonIndex, 0);
}

TEST_F(StatusBarGeometryTest, TheDealMarkerMovesTheMessageFieldNotTheButtons) {
    SetButtonPositions();
    const TableLayoutState& s = TableLayout();
    const int withMarker = s.StatusMessageLeft;
    Prefs().DealIndicator = false;
    SetButtonPositions();
    // Without the marker the two leading spaces are not measured. The stock field narrows and the
    // message field moves left with it, while the buttons depend on the window's width alone.
    EXPECT_EQ(s.StatusStockWidth, StatusBar().TextWidth(QStringLiteral("Stock:999")) + 2);
    EXPECT_LT(s.StatusMessageLeft, withMarker);
    EXPECT_EQ(s.StatusButtonsLeft, 340);
    EXPECT_EQ(s.StatusTrickLeft, 569);
}

TEST_F(StatusBarGeometryTest, ASixthButtonShowsOnlineWaitingAsHostAndInAutoStep) {
    // An automatic session adds the sixth button only while neither the tutorial nor AutoPlay is
    // on. Being online or waiting as host adds it without a session.
    const struct {
        const char* what;
        bool online, host, session, tutorial, autoPlay;
        int buttons;
    } cases[] = {
        {"offline", false, false, false, false, false, 5},
        {"online", true, false, false, false, false, 6},
        {"waiting as host", false, true, false, false, false, 6},
        {"AutoStep", false, false, true, false, false, 6},
        {"tutorial", false, false, true, true, false, 5},
        {"AutoPlay", false, false, true, false, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets all five flags, so nothing carries over from the row before.
        LinkState().OnlineGame = c.online;
        LinkState().WaitingAsHost = c.host;
        AutoState().AutoSessionOn = c.session;
        AutoState().TutorialMode = c.tutorial;
        AutoState().AutoPlayMode = c.autoPlay;
        SetButtonPositions();
        // Six buttons start at (800 - 144) / 2 = 328, against 340 for five.
        EXPECT_EQ(TableLayout().StatusButtonCount, c.buttons);
        // The group stays centred on the window: (800 - 24 x buttons) / 2.
        EXPECT_EQ(TableLayout().StatusButtonsLeft, (800 - 24 * c.buttons) / 2);
    }
}

// The strip as the program ships it, loaded from the program folder.
class ButtonStripTest : public StatusBarGeometryTest {
protected:
    // Called by the tests that need the strip and not from SetUp, so that one test can run with
    // the file absent.
    void CopyStrip() {
        // QFile::copy does not create folders, so the path has to exist first.
        QDir().mkpath(Root().File(QStringLiteral("program/Cards")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RVZ_ASSETS "/cards/allbutts.png"),
                                Root().File(QStringLiteral("program/Cards/allbutts.png"))));
    }
    // The number of pixels of a rectangle of the strip that have a colour.
    static int Count(const gdi::Surface& s, QRect r, Color c) {
        int n = 0;
        // bottom() and right() of a QRect are its last row and column, hence <=: QRect(135, 0,
        // 100, 220) covers x 135 to 234 and y 0 to 219.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += s.Pixel(x, y) == c;
        return n;
    }
};

TEST_F(ButtonStripTest, TheStripLoadsAtItsSizeAndOnlyTheSetInUseTakesTheBarsColour) {
    CopyStrip();
    LoadButtons();
    gdi::Surface& strip = TableLayout().Buttons;
    ASSERT_EQ(strip.Width(), 310);
    ASSERT_EQ(strip.Height(), 297);
    const Color ground = strip.Pixel(2, 2);
    // Counted before the recolouring, to compare the neighbouring set with afterwards.
    const int large = Count(strip, QRect(135, 0, 100, 220), ground);

    const Color bar = RGB(12, 200, 34);
    StatusBar().SetBackColor(bar);
    StatusBar().Cls();
    Prefs().CardSizeCurrent.Fill(false);
    // Size 4 uses the set at offset 0, which is 135 pixels wide; the sets at 135 and 235 must keep
    // their ground.
    Prefs().CardSizeCurrent[4] = true;
    ColorButtons();
    EXPECT_EQ(ButtonSetInUse().offset, 0);
    EXPECT_EQ(strip.Pixel(2, 2), bar);
    EXPECT_EQ(Count(strip, QRect(0, 0, 135, 297), ground), 0);
    EXPECT_EQ(Count(strip, QRect(135, 0, 100, 220), ground), large);
    EXPECT_EQ(strip.Pixel(135 + 2, 2), ground);
    EXPECT_EQ(strip.Pixel(235 + 2, 2), ground);
}

TEST_F(ButtonStripTest, AgreeingColoursLeaveTheStripAlone) {
    CopyStrip();
    LoadButtons();
    gdi::Surface& strip = TableLayout().Buttons;
    StatusBar().SetBackColor(strip.Pixel(235 + 2, 2));
    StatusBar().Cls();
    Prefs().CardSizeCurrent.Fill(false);
    Prefs().CardSizeCurrent[2] = true;
    // A deep copy, so that a change made to the strip cannot reach it.
    const QImage before = strip.Image().copy();
    ColorButtons();
    EXPECT_EQ(strip.Image(), before);
}

TEST_F(ButtonStripTest, AStripThatCannotBeLoadedIsReportedAndLeftEmpty) {
    // CopyStrip was not called, so there is no file to load.
    LoadButtons();
    EXPECT_TRUE(TableLayout().Buttons.IsNull());
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors().back().location, QStringLiteral("Layout:LoadButtons"));
    ReportedErrors().clear();
    // The positions are still computed; the buttons are drawn without images.
    SetButtonPositions();
    EXPECT_EQ(TableLayout().StatusButtonsLeft, 340);
}

// The strip as shipped holds every set to its grid: each cell the buttons and the round field
// take has pixels of its own, and the four trump signs differ.
TEST(ButtonStripPicture, EveryCellTheButtonsTakeHoldsAnImage) {
    const QImage strip(QStringLiteral(RVZ_ASSETS "/cards/allbutts.png"));
    // Has to hold before pixels are read, since the coordinates below are only valid in a picture
    // of this size.
    ASSERT_EQ(strip.size(), QSize(310, 297));
    // (column, row): the icon buttons in play and in an automatic mode, the trump signs.
    const QPoint cells[] = {{2, 0}, {1, 0}, {0, 0}, {0, 10}, {1, 10}, {3, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2},
                            {0, 4}, {1, 4}, {3, 4}, {4, 2}, {4, 1}, {3, 5}, {1, 5}, {4, 3}, {4, 4}, {2, 5},
                            {0, 5}, {4, 5}, {2, 1}, {2, 2}, {2, 3}, {2, 4}};
    // The cell pitch is the image's side plus 2, and a set is five columns wide: 5 x 27 = 135 and
    // 5 x 20 = 100 give the next offsets, 135 and 235, and 5 x 15 = 75 ends at the strip's 310.
    const struct {
        int offset, cell, side;
    } sets[] = {{0, 27, 25}, {135, 20, 18}, {235, 15, 13}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.offset);
        const QRgb ground = strip.pixel(set.offset + 2, 2);
        for (const QPoint cell : cells) {
            // The image starts one pixel inside its cell. Column 2, row 1 of the middle set is
            // read from x 135 + 40 + 1 = 176 and y 20 + 1 = 21, over 18 x 18 pixels. One pixel
            // unlike the ground is enough.
            int drawn = 0;
            for (int y = 0; y < set.side; ++y)
                for (int x = 0; x < set.side; ++x)
                    drawn += strip.pixel(set.offset + cell.x() * set.cell + 1 + x, cell.y() * set.cell + 1 + y) != ground;
            EXPECT_GT(drawn, 0) << "column " << cell.x() << ", row " << cell.y();
        }
        QList<QImage> signs;
        for (int row = 1; row <= 4; ++row)
            signs << strip.copy(set.offset + 2 * set.cell + 1, row * set.cell, set.side, set.side);
        // Starting b after a compares each pair once, six in all, and never a sign with itself.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) EXPECT_NE(signs[a], signs[b]) << a << " " << b;
    }
}

class CardSizesTest : public TableTest {};

TEST_F(CardSizesTest, TheTwoSmallSizesShareAClass) {
    // 89 and 91 lie on either side of 90 and get codes 1 and 3, so code 2 is not a range reaching
    // to its neighbours.
    const struct {
        int size, code;
    } cases[] = {{58, 1}, {72, 1}, {89, 1}, {90, 2}, {112, 3}, {91, 3}};
    for (const auto& c : cases) EXPECT_EQ(CardSizeCode(c.size), c.code) << c.size;
}

TEST_F(CardSizesTest, TheLayoutFilesOfTheOtherSizesDecide) {
    const QString program = QStringLiteral("program/Cards/Layouts/");
    const QString own = QStringLiteral("scores/CustomCards/Layouts/");
    QDir().mkpath(Root().File(program));
    QDir().mkpath(Root().File(own));
    Core().ScoreboardFolder = Root().File(QStringLiteral("scores"));
    // Creates an empty file: the check turns on the files being there and not on what they hold.
    auto touch = [&](const QString& path) {
        QFile f(Root().File(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // Size 2 is left out on purpose: its absence must not count, while a missing 4 does, as the
    // player's design shows below.
    for (const char* n : {"1", "3", "4"}) touch(program + QStringLiteral("Standard") + QLatin1String(n) + QStringLiteral(".txt"));
    for (const char* n : {"1", "3"}) touch(own + QStringLiteral("Mine") + QLatin1String(n) + QStringLiteral(".txt"));

    CheckPlusCards(QStringLiteral("Standard"));
    EXPECT_TRUE(TableLayout().CardLayoutsPresent);
    // A player's own design looks in the scoreboard folder under its name without " *".
    CheckPlusCards(QStringLiteral("Mine *"));
    EXPECT_FALSE(TableLayout().CardLayoutsPresent);
    touch(own + QStringLiteral("Mine4.txt"));
    CheckPlusCards(QStringLiteral("Mine *"));
    EXPECT_TRUE(TableLayout().CardLayoutsPresent);
    // Its name as a program design finds nothing.
    CheckPlusCards(QStringLiteral("Mine"));
    EXPECT_FALSE(TableLayout().CardLayoutsPresent);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(CardSizesTest, TheMenuMarksTheSizeCurrentAndAvailable) {
    PrefsState& p = Prefs();
    p.CardSizeAvailable.Fill(false);
    // The marks start set and the availability starts clear, so the test sees marks being removed
    // as well as availability being added.
    p.CardSizeCurrent.Fill(true);
    CheckmenuCards(1);
    for (int code = 1; code <= 4; ++code) {
        EXPECT_EQ(p.CardSizeCurrent[code], code == 1) << code;
        // Size 1 becomes current without being marked available, unlike size 3 below.
        EXPECT_FALSE(p.CardSizeAvailable[code]) << code;
    }
    CheckmenuCards(3);
    EXPECT_TRUE(p.CardSizeCurrent[3]);
    EXPECT_TRUE(p.CardSizeAvailable[3]);
    EXPECT_FALSE(p.CardSizeCurrent[1]);
    // 5 is none of the four sizes: every current mark goes, but the availability noted for size 3
    // stays.
    CheckmenuCards(5);
    for (int code = 1; code <= 4; ++code) EXPECT_FALSE(p.CardSizeCurrent[code]) << code;
    EXPECT_TRUE(p.CardSizeAvailable[3]);
}

class UsableScreenTest : public TableTest {};

TEST_F(UsableScreenTest, TheWorkAreaDecidesTheUsableScreen) {
    const int tx = TwipsPerPixelX();
    const int ty = TwipsPerPixelY();
    screen::UseScreen(QSize(1280, 1024), QRect(0, 0, 1280, 1024));
    // The height to width ratio is 1024 / 1280 = 0.8, so the result is 0.375 / 0.8 = 0.46875.
    EXPECT_DOUBLE_EQ(SetScreenRes(), 0.5 * 0.75 / (1024.0 / 1280.0));
    EXPECT_EQ(TableLayout().UsableScreenWidth, 1280);
    EXPECT_FLOAT_EQ(static_cast<float>(TableLayout().PresetScale), 0.5f);
    EXPECT_EQ(TableLayout().TaskBarAdjustX, 0);
    EXPECT_EQ(TableLayout().TaskBarAdjustY, 0);

    // A panel at the left and one at the bottom: measured by size alone.
    screen::UseScreen(QSize(1280, 1024), QRect(64, 0, 1216, 984));
    EXPECT_DOUBLE_EQ(RealScreenWidth(), 1216.0 * tx);
    EXPECT_DOUBLE_EQ(RealScreenHeight(), 984.0 * ty);
    // What the panels take, in twips: 1280 - 1216 = 64 pixels across and 1024 - 984 = 40 down.
    // They are up to date here although SetScreenRes has not run since the screen changed.
    EXPECT_EQ(TableLayout().TaskBarAdjustX, 64 * tx);
    EXPECT_EQ(TableLayout().TaskBarAdjustY, 40 * ty);
    // Measured afresh at every call; the width in pixels only by SetScreenRes.
    EXPECT_EQ(TableLayout().UsableScreenWidth, 1280);
    SetScreenRes();
    EXPECT_EQ(TableLayout().UsableScreenWidth, 1216);
}

}  // namespace
}  // namespace rvz::testing
