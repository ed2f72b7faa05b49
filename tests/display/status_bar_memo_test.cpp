// A field of the status bar asked for with a look drawn before is not drawn again: the picture
// that drawing left is copied back, or nothing is done when the bar shows it already. Either way
// the bar ends pixel for pixel as a full drawing would leave it, and the watchers see every field
// asked for.
#include "status_bar_fixture.h"

#include "audio/state.h"
#include "core/state.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_labels.h"
#include "model/state.h"
#include "platform/picturebox.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace rvz::testing {
namespace {

using StatusFieldMemoTest = StatusBarTest;

// Whether a call changed any pixel of the bar: every drawing call detaches the bar's pixels, which
// gives them a new key, so an unchanged key means nothing was drawn.
qint64 BarKey() { return StatusBar().Dc().Image().cacheKey(); }
QImage BarPixels() { return StatusBar().Dc().Image().copy(); }

// Puts pixels back onto the bar.
void PutBack(const QImage& pixels) {
    gdi::Surface& dc = StatusBar().Dc();
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) dc.Image().setPixel(x, y, pixels.pixel(x, y));
}

void GameInPlay() {
    GameState& g = Game();
    g.PlayPhase = 1;
    g.DeckSize = 48;
    g.StockPointer = 20;
    g.RoundNumber = 2;
    g.TurnCounter = 7;
    g.TrumpSuit = 3;
    g.NoRoundInPlay = false;
    g.PlayerGameTotal = 300;
    g.OpponentGameTotal = 400;
    g.StatusDisplayText = QStringLiteral("Take a card.");
}

constexpr int kCodes[] = {10, 14, 15, 16, 17};

TEST_F(StatusFieldMemoTest, AFieldAskedForAgainUnchangedIsNotDrawnAgainButStillNoted) {
    ForgetStatusFields();
    GameInPlay();
    Prefs().DealIndicator = true;
    for (const int code : kCodes) {
        DrawButtonDown(code);
        cardAreas->statusLabels.clear();
        const qint64 key = BarKey();
        DrawButtonDown(code);
        EXPECT_EQ(BarKey(), key) << code << ": drawn again";
        EXPECT_EQ(Labels().size(), 1) << code << ": its label is noted all the same";
    }
}

// Every field is drawn once, then something changes and the field is asked for again: it is drawn
// exactly when the change touches it, and the bar is then pixel for pixel what a full drawing
// (nothing remembered) over the same bar makes of it.
TEST_F(StatusFieldMemoTest, AChangeRedrawsTheFieldPixelForPixel) {
    const TableLayoutState& s = TableLayout();
    const struct {
        const char* what;
        int code;
        std::function<void()> change;
        bool redrawn;
    } cases[]{
        {"nothing", 17, [] {}, false},
        {"the trick", 17, [] { Game().TurnCounter = 8; }, true},
        {"back to a trick shown before", 17,
         [] {
             Game().TurnCounter = 8;
             DrawButtonDown(17);
             Game().TurnCounter = 7;
         },
         true},
        {"the dialog colour", 17, [] { Prefs().DialogBackColor = static_cast<int>(RGB(200, 220, 255)); }, true},
        {"the font's boldness", 17, [] { StatusBar().SetFontBold(true); }, true},
        {"the font's size", 14, [] { StatusBar().SetFontSize(StatusBar().FontSize() + 2); }, true},
        {"the text colour", 14, [] { StatusBar().SetForeColor(RGB(0, 0, 160)); }, true},
        {"the bar cleared", 16, [] { ClearStatusBar(); }, true},
        {"one pixel of the field", 16, [&s] { StatusBar().PSet(s.StatusButtonsRight + 30, 10, RGB(1, 2, 3)); }, true},
        {"the column beside the field", 17, [&s] { StatusBar().PSet(s.StatusTrickLeft - 1, 10, RGB(1, 2, 3)); }, false},
        {"its left edge", 17, [&s] { StatusBar().PSet(s.StatusTrickLeft, 10, RGB(1, 2, 3)); }, true},
        {"a pixel well away from it", 17, [&s] { StatusBar().PSet(s.StatusTrickLeft - 40, 10, RGB(1, 2, 3)); }, false},
        {"the counters cleared", 14, [] { RedrawCounters(); }, false},
        {"the bar's width", 17,
         [] {
             StatusBar().Move(0, 560, 700, 26);
             SetButtonPositions();
         },
         true},
        {"the bar narrowed under the field", 14, [] { StatusBar().Move(0, 560, 700, 26); }, true},
        {"the bar's height", 15,
         [] {
             StatusBar().Move(0, 560, 794, 30);
             SetButtonPositions();
         },
         true},
        {"the stock", 15, [] { Game().StockPointer = 22; }, true},
        {"the deal marker's half", 15, [] { Game().RoundNumber = 3; }, true},
        {"the deal marker off", 15, [] { Prefs().DealIndicator = false; }, true},
        {"the trump", 16, [] { Game().TrumpSuit = 1; }, true},
        {"the button images drawn anew", 16, [] { TableLayout().Buttons.SetPixel(270, 45, RGB(9, 9, 9)); }, true},
        {"the round over", 16, [] { Game().NoRoundInPlay = true; }, true},
        {"the message", 10, [] { Game().StatusDisplayText = QStringLiteral("Play a card."); }, true},
        {"a voice command heard", 10, [] { Audio().SpokenCommandKind = 1; }, true},
        {"the goal", 14,
         [] {
             Game().PlayerGameTotal = 1100;
             Game().OpponentGameTotal = 1200;
         },
         true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        GameInPlay();
        Prefs().DealIndicator = true;
        ForgetStatusFields();
        for (const int code : kCodes) DrawButtonDown(code);
        c.change();
        const QImage before = BarPixels();
        const qint64 key = BarKey();
        cardAreas->statusLabels.clear();
        DrawButtonDown(c.code);
        const QStringList noted = Labels();
        const QImage kept = BarPixels();
        EXPECT_EQ(BarKey() != key, c.redrawn) << c.what;

        PutBack(before);
        ForgetStatusFields();
        cardAreas->statusLabels.clear();
        DrawButtonDown(c.code);
        EXPECT_EQ(BarPixels(), kept) << c.what;
        EXPECT_EQ(noted, Labels()) << c.what;
        EXPECT_FALSE(noted.isEmpty()) << c.what;
    }
}

// The reach a label reports holds every pixel it set, whatever the bar held before: a label drawn
// on two grounds changes nothing outside it.
TEST_F(StatusFieldMemoTest, ALabelSetsNoPixelOutsideTheReachItReports) {
    PictureBox& bar = StatusBar();
    const int size = TableLayout().StatusButtonSize;
    const struct {
        int style;
        int left;
        int right;
        QString text;
        bool bold;
    } labels[]{
        {kLabelField, 40, 140, QStringLiteral("Trick:17"), false},
        {kLabelField, 40, 90, QStringLiteral("Wjgpq|y\u00c5\u00c7"), true},
        {kLabelField, 40, 140, QStringLiteral("Wjgpq|y\u00c5\u00c7_"), false},
        {kLabelField, 40, 120, QStringLiteral("A text much wider than its field"), false},
        {kLabelSpokenField, 40, 300, QStringLiteral("play the ace"), false},
        {kLabelActionDown, 340, 455, QStringLiteral("Deal "), true},
    };
    Audio().SpokenCommandMark = 30;
    for (const auto& l : labels) {
        bar.SetFontBold(l.bold);
        Audio().SpokenCommandKind = l.style == kLabelSpokenField ? 3 : 0;
        for (const Color ground : {RGB(1, 2, 3), RGB(250, 251, 252)}) {
            bar.FilledBox(0, 0, bar.ScaleWidth(), bar.ScaleHeight(), ground);
            const QRect reach = ShowPressLabel(l.style, l.left, l.right, 2, size, RGB(200, 200, 100), kLabelFilled, l.text);
            ASSERT_FALSE(reach.isEmpty()) << l.text.toStdString();
            for (int y = 0; y < bar.ScaleHeight(); ++y) {
                for (int x = 0; x < bar.ScaleWidth(); ++x) {
                    if (reach.contains(x, y)) continue;
                    ASSERT_EQ(bar.Point(x, y), ground) << l.text.toStdString() << " at " << x << ", " << y;
                }
            }
        }
    }
    bar.SetFontBold(false);
    Audio().SpokenCommandKind = 0;
    EXPECT_TRUE(ShowPressLabel(kLabelField, 300, 305, 2, size, RGB(200, 200, 100), kLabelFilled, QStringLiteral("clipped")).isEmpty())
        << "a caption clipped to its field reports no reach";
}

}  // namespace
}  // namespace rvz::testing
