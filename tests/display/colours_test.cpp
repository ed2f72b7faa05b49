/*
 * Checks how the table's colours reach its boxes, how the colour chooser loads and stores custom
 * colours, and what colour count is reported for a display depth. The chooser tests plan an answer
 * first and then call GetNewColor, which opens the dialog and runs that answer inside it. Custom
 * colours pass through three places: the stored settings, TableLayout().CustomColors and the
 * dialog's own swatches. The tests compare these after a confirmed and after a cancelled visit.
 */
#include "display/table/colours.h"

#include "core/error_report.h"
#include "display/cards/blitter.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "prefs/store.h"
#include "prefs/typed_access.h"
#include "support/call_record.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class ColoursTest : public TableTest {
protected:
    // The planned chooser answer and the colour depth live outside the fixture, so they would
    // carry over into the next test if they were not reset here.
    void TearDown() override {
        dialogs::ClearColorAnswer();
        screen::UseColorDepth(0);
        TableTest::TearDown();
    }
    static QString Program() { return QString::fromLatin1(kProgramSection); }
    static QString Stored(int index) {
        // The default "absent" lets a test tell a value that was deleted or never written from one
        // that is stored.
        return IniReadString(Program(), QStringLiteral("CustomColor%1").arg(index), QStringLiteral("absent"));
    }
    static void Store(int index, const QString& text) {
        RegistryWrite(ResolveSection(Program(), Program()), QStringLiteral("CustomColor%1").arg(index), text);
    }
    // The next chooser sets the custom colours given (index, colour) and is then confirmed on
    // `chosen`, or cancelled.
    static void AnswerChooser(std::vector<std::pair<int, Color>> custom, std::optional<Color> chosen,
                              dialogs::CustomColors* seen = nullptr) {
        // The answer runs later, inside GetNewColor, so the arguments are captured by value; what
        // seen points to must live until then.
        dialogs::AnswerNextColorChooser([=](QColorDialog& dialog) {
            if (seen)
                for (int i = 0; i < 16; ++i) (*seen)[i] = FromQColor(QColorDialog::customColor(i));
            // QColorDialog keeps custom colours per application, not per dialog, so rejecting the
            // dialog does not take these changes back.
            for (const auto& [i, c] : custom) QColorDialog::setCustomColor(i, ToQColor(c));
            if (chosen) {
                dialog.setCurrentColor(ToQColor(*chosen));
                dialog.accept();
            } else {
                dialog.reject();
            }
        });
    }
};

TEST_F(ColoursTest, TheBoxesTakeTheirColoursAndThePictureKeepsTheWindowsOwn) {
    PrefsState& p = Prefs();
    p.MainTableColor = 0x102030;
    p.MatColor = 0x405060;
    p.ScoresheetBackColor = 0x708090;
    p.ScoresheetTextColor = 0x0A0B0C;
    main->SetBackColor(0x111111);
    // The picture case must come first: it expects the 0x111111 set above, which the second round
    // replaces with 0x102030.
    for (const bool picture : {true, false}) {
        p.TableEffect = picture;
        ShowColors();
        EXPECT_EQ(main->BackColor(), picture ? 0x111111u : 0x102030u) << picture;
        const TableBoxSet& b = TableBoxes();
        for (PictureBox* box : {b.PlayerArea, b.OpponentArea, b.DeckBox, b.Upcard}) EXPECT_EQ(box->BackColor(), 0x102030u);
        for (PictureBox* box : {b.Table, b.DiscardArea}) EXPECT_EQ(box->BackColor(), 0x405060u);
        for (PictureBox* box : {b.picScoresheet, b.picRules}) {
            EXPECT_EQ(box->BackColor(), 0x708090u);
            EXPECT_EQ(box->ForeColor(), 0x0A0B0Cu);
        }
    }
}

TEST_F(ColoursTest, RedisplayRepaintsTheTableInItsOrder) {
    Prefs().MatColor = 0x336699;
    Game().DeckSize = 48;
    // With 10 of 48 cards gone there is still a stock to draw.
    Game().StockPointer = 10;
    QStringList calls;
    WatchStatusBar(NotedAs([&calls](const QString& call) { calls << call; }));
    WatchCrdBlt([&calls](const gdi::Surface& dest, int, int, int, int, int, int, std::uint32_t) {
        // Copies to other boxes are ignored; the order of the stock against the status bar is what
        // counts here.
        if (&dest == &TableBoxes().DeckBox->Dc()) calls << QStringLiteral("stock drawn");
    });
    RedisplayColors();
    // Both watchers refer to the local list calls, so they are taken off before it goes out of
    // scope.
    WatchCrdBlt({});
    WatchStatusBar({});
    EXPECT_EQ(TableBoxes().Table->BackColor(), 0x336699u);
    EXPECT_GE(calls.count(QStringLiteral("stock drawn")), 1);
    EXPECT_LT(calls.lastIndexOf(QStringLiteral("stock drawn")), calls.indexOf(QStringLiteral("RedrawStatusBar(False)")));
    // Needed for the next check: indexOf gives -1 for a missing call, which would count as earlier
    // than anything.
    EXPECT_TRUE(calls.contains(QStringLiteral("RedrawStatusBar(False)")));
    EXPECT_LT(calls.indexOf(QStringLiteral("RedrawStatusBar(False)")), calls.indexOf(QStringLiteral("DisplayGameCounter")));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ColoursTest, TheChooserStartsFromTheStoredCustomColours) {
    Store(0, QStringLiteral("255"));
    // Text that is no number must end as an empty swatch, just like a value that is missing.
    Store(3, QStringLiteral("blue"));      // not a number
    dialogs::CustomColors seen{};
    AnswerChooser({}, std::nullopt, &seen);
    EXPECT_EQ(GetNewColor(0x123456, 3), 0x123456u) << "cancelled: the starting colour";
    EXPECT_EQ(seen[0], 0x0000FFu);
    EXPECT_EQ(seen[3], kNoCustomColor);
    EXPECT_EQ(seen[7], kNoCustomColor) << "absent";
}

TEST_F(ColoursTest, AConfirmedChoiceStoresTheCustomColoursAndACancelledOneNothing) {
    Store(2, QStringLiteral("4660"));
    Store(9, QStringLiteral("99"));
    // Cancelled: nothing stored, the colours changed during the visit kept until the next use.
    AnswerChooser({{1, 0x00FF00}, {2, kNoCustomColor}}, std::nullopt);
    EXPECT_EQ(GetNewColor(0x000080, 3), 0x000080u);
    // The cancelled visit leaves its mark in memory only: slot 1 is green here while the stored
    // settings still lack it.
    EXPECT_EQ(TableLayout().CustomColors[1], 0x00FF00u);
    EXPECT_EQ(Stored(1), QStringLiteral("absent"));
    EXPECT_EQ(Stored(2), QStringLiteral("4660"));

    // Confirmed: the colours as decimal text; a swatch set back to no colour loses its value.
    AnswerChooser({{1, 0x00FF00}, {2, kNoCustomColor}}, 0xABCDEF);
    EXPECT_EQ(GetNewColor(0x000080, 3), 0xABCDEFu);
    // Stored in decimal: 0x00FF00 is written as 65280.
    EXPECT_EQ(Stored(1), QString::number(0x00FF00));
    EXPECT_EQ(Stored(2), QStringLiteral("absent"));
    // Slot 9 was not touched in the dialog and comes out as it went in; slot 4, never given a
    // colour, gets no entry.
    EXPECT_EQ(Stored(9), QStringLiteral("99"));
    EXPECT_EQ(Stored(4), QStringLiteral("absent"));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ColoursTest, TheDisplaysColoursAreTwoToItsBitsPerPixel) {
    const struct {
        int bits;
        double colours;
    } cases[] = {{4, 16}, {8, 256}, {16, 65536}, {24, 16777216}};
    for (const auto& c : cases) {
        screen::UseColorDepth(c.bits);
        EXPECT_EQ(GetSysColors(), c.colours) << c.bits;
        // The same figure has to come through the link, so that both routes agree at each depth.
        EXPECT_EQ(TheTableLayoutLink().GetSysColors(), c.colours) << "the preference store's view";
    }
}

TEST_F(ColoursTest, AFlatLabelTakesTheDialogColourAndLosesItsBorder) {
    Form dialog;
    Label label(dialog);
    // Starts with a border, so the 0 below proves that SetControl2D removed it.
    label.SetBorderStyle(1);
    Prefs().DialogBackColor = 0x00AA00;
    SetControl2D(label);
    EXPECT_EQ(label.BackColor(), 0x00AA00u);
    EXPECT_EQ(label.BorderStyle(), 0);
}

}  // namespace
}  // namespace rvz::testing
