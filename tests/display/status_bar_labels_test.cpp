/*
 * Checks how labels are painted on the status bar and how their captions are cut to fit. The
 * drawing tests call ShowPressLabel on the fixture's bar and read pixels back, so they judge the
 * picture left there; FitCaption is compared with OneAtATime, a slow reference that drops one
 * character per step. The frames of raised labels also depend on shared state (hover zone,
 * automatic modes, start click), which has to be set before the drawing call. The last test covers
 * ShowLabels, which hides the banners, the scoresheet and the bar together.
 */
#include "status_bar_fixture.h"

#include "audio/state.h"
#include "core/error_report.h"
#include "display/table/status_bar_labels.h"
#include "display/table/table_link.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <vector>

namespace rvz::testing {
namespace {

// Unlike kBarBack, kGrey and kWhite, so a pixel read back tells fill, frame and untouched bar
// apart.
constexpr Color kGround = RGB(10, 20, 30);
constexpr Color kGrey = RGB(128, 128, 128);

// The caption as one character at a time shortens it.
FittedCaption OneAtATime(const Canvas& bar, QString text, int width, bool fromStart) {
    FittedCaption result{text};
    // Only a caption strictly narrower than the field stays whole: in a field of 100 pixels one of
    // 99 stays, one of 100 is cut.
    if (text.isEmpty() || bar.TextWidth(text) < width) return result;
    const QString dots = QStringLiteral("...");
    if (fromStart) {
        while (!text.isEmpty() && bar.TextWidth(dots + text) >= width) {
            // Summed over single characters, not measured on the cut part as a whole: kerning can
            // make the two differ, and the test compares the sums as equal doubles.
            result.markShift += bar.TextWidth(text.left(1));
            text.remove(0, 1);
        }
        // The dots take up part of the room the cut words left. With 60 pixels cut and dots 9 wide
        // the mark moves left by 51.
        result.markShift -= bar.TextWidth(dots);
        result.text = dots + text;
    } else {
        while (!text.isEmpty() && bar.TextWidth(text + dots) >= width) text.chop(1);
        result.text = text + dots;
    }
    // When the dots alone fill the field, the loops above have used up the whole text and just the
    // dots are left.
    result.clipped = bar.TextWidth(dots) >= width;
    return result;
}

// The bounding box of the pixels of a colour inside a rectangle of the bar.
QRect PixelsOf(Color colour, const QRect& area) {
    // A null rectangle joined with another gives the other, so the first match sets the box;
    // without a match the result is empty, which callers check.
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (StatusBar().Point(x, y) == colour) found |= QRect(x, y, 1, 1);
    return found;
}

using StatusBarLabelTest = StatusBarTest;

TEST_F(StatusBarLabelTest, EachStyleDrawsItsGroundAndFrame) {
    // The label spans (10, 3) to (60, 17); lines stop short of their end, boxes cover both corners.
    struct Case {
        const char* name;
        int style;
        int fill;
        bool live;
        std::vector<std::pair<QPoint, Color>> pixels;
    };
    // The corners pin where the white lines end. Raised, (60, 3) and (10, 17) are grey beside the
    // white top and left; sunken, (60, 17) is white while those two are grey.
    const std::vector<Case> cases{
        {"raised, live: grey outline, white top and left", 0, 1, true,
         {{{30, 3}, kWhite}, {{10, 10}, kWhite}, {{60, 3}, kGrey}, {{60, 10}, kGrey}, {{30, 17}, kGrey}, {{10, 17}, kGrey},
          {{30, 10}, kGround}}},
        {"raised, nothing live: flat", 1, 1, false,
         {{{30, 3}, kGround}, {{10, 10}, kGround}, {{60, 17}, kGround}, {{30, 10}, kGround}, {{61, 10}, kBarBack}}},
        {"sunken field: grey outline, white bottom and right", 4, 1, false,
         {{{10, 3}, kGrey}, {{30, 3}, kGrey}, {{10, 10}, kGrey}, {{10, 17}, kGrey}, {{30, 17}, kWhite}, {{60, 17}, kWhite},
          {{60, 10}, kWhite}, {{60, 3}, kGrey}, {{30, 10}, kGround}}},
        {"sunken outline only: the inside stays", 2, 4, true,
         {{{10, 3}, kGrey}, {{60, 10}, kWhite}, {{30, 17}, kWhite}, {{30, 10}, kBarBack}}},
        {"pressed action button", 5, 1, false, {{{10, 3}, kGrey}, {{60, 10}, kWhite}, {{30, 10}, kGround}}},
        {"any other style as 2", 77, 1, true, {{{10, 3}, kGrey}, {{60, 10}, kWhite}, {{30, 10}, kGround}}},
    };
    for (const Case& c : cases) {
        // Without a fresh bar the outline-only case would find kGround at (30, 10), left by the
        // case before, where it expects kBarBack.
        BlankBar();
        // A hover zone other than 0 is enough to give a raised label its frame; styles 4 and 5 are
        // framed with the zone at 0 too.
        TableLayout().StatusHoverZone = c.live ? 1 : 0;
        // A top of 2 and a size of 16 give rows 3 to 17: both edges lie one pixel lower than the
        // numbers passed.
        ShowPressLabel(c.style, 10, 60, 2, 16, kGround, c.fill, QString());
        for (const auto& [point, colour] : c.pixels)
            EXPECT_EQ(StatusBar().Point(point.x(), point.y()), colour) << c.name << " at " << point.x() << ", " << point.y();
    }
    // Each reason makes the bar live.
    const auto framed = [] {
        BlankBar();
        ShowPressLabel(0, 10, 60, 2, 16, kGround, 1, QString());
        return StatusBar().Point(30, 3) == kWhite;
    };
    // The last case left the zone at 1, which would frame the label whatever the modes say.
    TableLayout().StatusHoverZone = 0;
    AutoState().AutoPlayMode = true;
    EXPECT_FALSE(framed()) << "AutoPlay chosen but not playing";
    AutoState().AutoActive = true;
    EXPECT_TRUE(framed()) << "AutoPlay runs";
    ResetAutoState();
    TableLayout().AwaitingStartClick = true;
    EXPECT_TRUE(framed()) << "the start button waits";
    TableLayout().AwaitingStartClick = false;
    AutoState().TutorialMode = true;
    EXPECT_TRUE(framed()) << "the tutorial runs";
}

TEST_F(StatusBarLabelTest, SpokenWordsAreYellowUpToTheMark) {
    PictureBox& bar = StatusBar();
    bar.SetForeColor(kWhite);
    Audio().SpokenCommandKind = 3;
    // The mark is a distance from the start of the words, not a bar coordinate; the second check
    // below adds the field's left edge, 10.
    Audio().SpokenCommandMark = bar.TextWidth(QStringLiteral("aa "));
    ShowPressLabel(41, 10, 200, 2, 16, kGround, 1, QStringLiteral("aa aa"));
    EXPECT_EQ(bar.Point(11, 4), kBarYellow) << "before the mark";
    EXPECT_EQ(bar.Point(10 + Audio().SpokenCommandMark + 1, 4), kGround) << "from the mark to the end of the words";
    EXPECT_EQ(bar.Point(10 + bar.TextWidth(QStringLiteral("aa aa")) + 2, 4), kBarYellow) << "the empty rest of the field";
}

TEST_F(StatusBarLabelTest, TheActionButtonsCaptionPressedIsOnePixelRightAndAtTheTop) {
    PictureBox& bar = StatusBar();
    const TableLayoutState& s = TableLayout();
    // With five buttons of 21 pixels from x 340 the label ends at 340 + 105 + 10 = 455.
    const int right = s.StatusButtonsLeft + s.StatusButtonSize * s.StatusButtonCount + 10;
    const QRect area(s.StatusButtonsLeft, 3, right - s.StatusButtonsLeft, 20);
    ShowPressLabel(1, s.StatusButtonsLeft, right, 2, s.StatusButtonSize, kWhite, 1, QStringLiteral("Deal"));
    // Text is black by the fixture, ground and frame are not, so the black pixels are the
    // caption's.
    const QRect raised = PixelsOf(kBlack, area);
    ShowPressLabel(5, s.StatusButtonsLeft, right, 2, s.StatusButtonSize, kWhite, 1, QStringLiteral("Deal"));
    const QRect pressed = PixelsOf(kBlack, area);
    ASSERT_FALSE(raised.isEmpty());
    EXPECT_EQ(pressed.left(), raised.left() + 1);
    // Raised, centred on the label (y from 3 to 22); pressed, at y 4.
    const int centred = 3 + (22 - 3 - bar.TextHeight(QStringLiteral("Hg"))) / 2;
    // Comparing the tops as a difference cancels the space above the glyphs. A text 15 pixels high
    // has centred = 3 + 4 / 2 = 5, so the difference is -1.
    EXPECT_EQ(pressed.top() - raised.top(), 4 - centred);
    // Centred on the whole action button by the caption without its blanks.
    const double expectedLeft = s.StatusButtonsLeft + (5 * 21 + 10 - bar.TextWidth(QStringLiteral("Deal"))) / 2.0;
    BlankBar();
    ShowPressLabel(1, s.StatusButtonsLeft, right, 2, s.StatusButtonSize, kWhite, 1, QStringLiteral(" Deal "));
    const QRect blanks = PixelsOf(kBlack, area);
    // Placed as without them (centred by the whole caption it would stand a blank further left).
    EXPECT_NEAR(blanks.left() - raised.left(), bar.TextWidth(QStringLiteral(" ")), 1) << "printed blanks and all";
    EXPECT_NEAR(raised.left(), expectedLeft, 3) << "the glyph's own bearing aside";
}

TEST_F(StatusBarLabelTest, ACaptionThatDoesNotFitIsShortenedAsOneCharacterAtATimeWould) {
    const PictureBox& bar = StatusBar();
    const QString text = QStringLiteral("The opponent melds a royal marriage and plays the ace of hearts");
    const int whole = bar.TextWidth(text);
    EXPECT_EQ(FitCaption(bar, text, whole + 1, false).text, text) << "narrower than the field: as it stands";
    const FittedCaption exact = FitCaption(bar, text, whole, false);
    EXPECT_TRUE(exact.text.endsWith(QStringLiteral("..."))) << "exactly as wide as the field is shortened";
    // Widths here must stay above that of the dots alone, or the strict comparison below could not
    // hold.
    for (const int width : {whole, 200, 100, 37, 25}) {
        for (const bool fromStart : {false, true}) {
            const FittedCaption fitted = FitCaption(bar, text, width, fromStart);
            const FittedCaption expected = OneAtATime(bar, text, width, fromStart);
            EXPECT_EQ(fitted.text, expected.text) << width << (fromStart ? " from the start" : "");
            EXPECT_DOUBLE_EQ(fitted.markShift, expected.markShift) << width;
            EXPECT_LT(bar.TextWidth(fitted.text), width) << width;
            EXPECT_TRUE(fromStart ? fitted.text.startsWith(QStringLiteral("...")) : fitted.text.endsWith(QStringLiteral("...")));
        }
    }
    // Spoken words keep their last words; the mark moves left by what was cut less "...".
    const FittedCaption spoken = FitCaption(bar, QStringLiteral("play the queen of spades"), 90, true);
    EXPECT_TRUE(spoken.text.endsWith(QStringLiteral("of spades")));
    // The fitted text is three dots and the kept tail. If it is "...of spades", 12 characters, 9
    // were kept of 24, so the first 15 are what was cut.
    const QString cut = QStringLiteral("play the queen of spades").chopped(spoken.text.size() - 3);
    double widths = 0;
    for (const QChar ch : cut) widths += bar.TextWidth(QString(ch));
    EXPECT_DOUBLE_EQ(spoken.markShift, widths - bar.TextWidth(QStringLiteral("...")));
}

TEST_F(StatusBarLabelTest, AFieldNoWiderThanTheDotsShowsThemClippedWithoutAHang) {
    PictureBox& bar = StatusBar();
    const int dots = bar.TextWidth(QStringLiteral("..."));
    for (const bool spoken : {false, true}) {
        const FittedCaption fitted = FitCaption(bar, QStringLiteral("Take a card."), dots, spoken);
        EXPECT_EQ(fitted.text, QStringLiteral("..."));
        EXPECT_TRUE(fitted.clipped);
    }
    // Nothing beyond the field's right edge changes.
    bar.FilledBox(0, 0, bar.ScaleWidth(), bar.ScaleHeight(), RGB(1, 2, 3));
    // The ground (1, 2, 3) is nearly black but not kBlack, so the searches below match caption
    // pixels alone.
    bar.SetForeColor(kBlack);
    ShowPressLabel(4, 100, 102, 2, 16, kGround, 1, QStringLiteral("Take a card."));
    // Columns 103 to 162 and 0 to 99 are searched; the field's own, 100 to 102, are left out, as
    // parts of the dots may show there.
    EXPECT_TRUE(PixelsOf(kBlack, QRect(103, 0, 60, 26)).isEmpty());
    EXPECT_TRUE(PixelsOf(kBlack, QRect(0, 0, 100, 26)).isEmpty());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(StatusBarLabelTest, TheLabelsAreHiddenAndShownTogetherUnlessFrozen) {
    // Shown first, since a box hidden from the start would pass the checks below without
    // ShowLabels doing anything.
    for (PictureBox* box : {TableBoxes().picBanner[0], TableBoxes().picBanner[1], TableBoxes().picScoresheet,
                            TableBoxes().picStatusBar})
        box->SetVisible(true);
    TableLayout().DisplayFrozen = true;
    ShowLabels(false);
    EXPECT_TRUE(StatusBar().Visible()) << "frozen: nothing changes";
    TableLayout().DisplayFrozen = false;
    ShowLabels(false);
    EXPECT_FALSE(Banner(0).Visible());
    EXPECT_FALSE(Banner(1).Visible());
    EXPECT_FALSE(Scoresheet().Visible());
    EXPECT_FALSE(StatusBar().Visible());
    EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearScoresheet")));
}

}  // namespace
}  // namespace rvz::testing
