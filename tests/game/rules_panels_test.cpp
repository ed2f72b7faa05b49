/*
 * Checks the text, marking, fitting and drawing of the panel that lists the rule and scoring
 * options in force. The tests set options through Prefs() and Game(), then either compare the
 * lists that RulesPageLines(), ScoringPageLines() and FitPanelLines() return, or call ShowRules()
 * and ShowScorePanel() and read pixels back from a picture box. The fixture registers that box in
 * TableBoxes().picRules before each test, and its helpers reach the box through the same pointer.
 * Options stay set until changed, so a test with several steps switches off what the next step
 * must not see.
 */
#include "game/rules_panels.h"

#include "model/cards.h"
#include "platform/events.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "support/game_fixture.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace rvz {

// GoogleTest finds this through argument-dependent lookup, so it stays in rvz beside PanelLine and
// outside the unnamed namespace below. A failed comparison then prints "Suit Adjust" (marked)
// instead of raw bytes.
void PrintTo(const PanelLine& line, std::ostream* os) { *os << '"' << line.text.toStdString() << (line.marked ? "\" (marked)" : "\""); }

namespace {

// Builds the expected list with every line unmarked; a test that expects a mark sets it
// afterwards. Plain({}) gives an empty list.
std::vector<PanelLine> Plain(std::initializer_list<const char*> texts) {
    std::vector<PanelLine> lines;
    for (const char* text : texts) lines.push_back({QString::fromUtf8(text), false});
    return lines;
}

class RulesPanelWindow : public Form {
public:
    // Runs after picRules has been constructed with this form. At 110 by 150 the last pixel is
    // (109, 149), the corner the frame test reads.
    RulesPanelWindow() { picRules.Move(0, 0, 110, 150); }
    PictureBox picRules{*this};
};

class RulesPanelTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // With clubs as trumps and RedRovavuzi off the suit adjustment is unmarked, so a test that
        // wants a marked line changes one of the two.
        Game().TrumpSuit = kClubs;
        Prefs().DixPlus = false;  // on by default
        TableBoxes().picRules = &FormInstance<RulesPanelWindow>().picRules;
    }
    void TearDown() override {
        // The forms go, and the pending events are run, before the base fixture is torn down: the
        // reverse of the order in SetUp().
        UnloadAllForms();
        DoEvents();
        GameTest::TearDown();
    }
    static PictureBox& Panel() { return *TableBoxes().picRules; }
    // QImage::copy() copies the pixels, so a picture kept from one page does not change when the
    // panel is drawn again.
    static QImage Drawing() { return Panel().Dc().Image().copy(); }
    // Pixels inside the frame that are of a colour, or (without one) that differ from the back.
    static int Pixels(std::optional<Color> color = std::nullopt) {
        PictureBox& panel = Panel();
        // The back colour is sampled in the middle column, three rows up from the bottom edge (row
        // 147 of 150). The count without a colour is only meaningful while no text reaches that
        // spot.
        const Color back = panel.Point(panel.ScaleWidth() / 2, panel.ScaleHeight() - 3);
        int count = 0;
        // Starts at 1 and stops one short of each edge, so the frame's own black and white pixels
        // are not counted.
        for (int y = 1; y < panel.ScaleHeight() - 1; ++y) {
            for (int x = 1; x < panel.ScaleWidth() - 1; ++x) {
                const Color pixel = panel.Point(x, y);
                count += (color ? pixel == *color : pixel != back) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(RulesPanelTest, TheRulesPageListsTheOptionsInForce) {
    PrefsState& p = Prefs();
    EXPECT_EQ(RulesPageLines(), Plain({})) << "the game's name alone";

    p.DixPlus = true;
    EXPECT_EQ(RulesPageLines(), Plain({"Multi-Meld Dix"}));
    // DixPlus is still on here, which shows that the wider option replaces its line instead of
    // adding a second one.
    p.MultiMeld = true;
    EXPECT_EQ(RulesPageLines(), Plain({"Multi-Meld All"})) << "multi-melding all includes the dix";
    p.DixPlus = p.MultiMeld = false;

    p.DoubleSequence = true;
    EXPECT_EQ(RulesPageLines(), Plain({"Double Flush"}));
    // DoubleSequence alone reads "Double Flush"; once CommonSequence joins it, the same option is
    // worded "Double Seq." and follows "Sequence".
    p.CommonSequence = true;
    EXPECT_EQ(RulesPageLines(), Plain({"Sequence", "Double Seq."}));
    p.DoubleSequence = p.CommonSequence = false;

    p.MustOverTrump = true;
    EXPECT_TRUE(RulesPageLines().empty()) << "only a part of the overplay rule";
    p.MustOverPlay = true;
    EXPECT_EQ(RulesPageLines(), Plain({"Overtrump"}));
    p.MustOverTrump = false;
    EXPECT_EQ(RulesPageLines(), Plain({"Overplay"}));
    p.MustOverPlay = false;

    p.GameType = 1;
    p.RedefBezique = p.RedRovavuzi = true;
    // Only the texts are compared below, because RedRovavuzi also marks the first line and Plain()
    // builds unmarked ones.
    ASSERT_EQ(RulesPageLines().size(), 2u);
    EXPECT_EQ(RulesPageLines()[0].text, QStringLiteral("Suit Adjust"));
    EXPECT_EQ(RulesPageLines()[1].text, QStringLiteral("Red Rorizid"));
}

TEST_F(RulesPanelTest, EveryRuleInItsPlace) {
    // Sixteen options give sixteen lines, in the page's order and not the order they are set in.
    // MultiMeld and MustOverTrump stay off because each would change the wording of another line.
    PrefsState& p = Prefs();
    p.GameType = 2;
    p.RedefBezique = p.RedRovavuzi = p.DixMeld = p.DixPlus = p.DoubleRovavuzi = p.GrandBinokel = true;
    p.DoubleMarriage = p.Roundhouse = p.CommonSequence = p.DoubleSequence = p.DoubleSet = p.NoHandReq = true;
    p.LiberalReMelding = p.NeedNotTrump = p.Stock64 = p.MustOverPlay = true;
    std::vector<PanelLine> expected = Plain({"Suit Adjust", "Red Binokel", "Must Meld Dix", "Multi-Meld Dix", "Double Binokel",
                                             "Grand Binokel", "Double Marriage", "Roundhouse", "Sequence", "Double Seq.",
                                             "Double Set", "No Hand Req.", "Liberal Remelds", "Need Not Trump", "64 Cards",
                                             "Overplay"});
    expected[0].marked = true;  // the rovavuzi queen is the queen of hearts
    EXPECT_EQ(RulesPageLines(), expected);
}

TEST_F(RulesPanelTest, TheSuitAdjustmentIsMarkedWhenItMovesTheRovavuzi) {
    Prefs().RedefBezique = true;
    const struct {
        int trumps;
        bool redRovavuzi;
        bool marked;
    } cases[] = {{kClubs, false, false}, {kHearts, false, false}, {kDiamonds, false, true}, {kSpades, false, true},
                 {kClubs, true, true}};
    for (const auto& c : cases) {
        Game().TrumpSuit = c.trumps;
        Prefs().RedRovavuzi = c.redRovavuzi;
        // Stops the test before the index below can read from an empty list.
        ASSERT_FALSE(RulesPageLines().empty());
        EXPECT_EQ(RulesPageLines()[0].marked, c.marked) << c.trumps << " " << c.redRovavuzi;
    }
}

TEST_F(RulesPanelTest, TheScoringPageAndWhetherItHasAnythingToShow) {
    PrefsState& p = Prefs();
    EXPECT_TRUE(RulesActive());
    EXPECT_FALSE(ScoresActive());
    EXPECT_TRUE(ScoringPageLines().empty());
    p.DoubleSet1000 = true;
    EXPECT_FALSE(ScoresActive()) << "not one of the scoring options counted";
    EXPECT_EQ(ScoringPageLines(), Plain({"Double Set 1000"}));
    // DoubleSet1000 remains on throughout, but it was just shown not to count, so each pass proves
    // that its one option is enough by itself.
    for (bool* option : {&p.DixDealt, &p.LastTrick, &p.BrisqueScores, &p.SimpleScoring, &p.ScoreByRound, &p.Penalty,
                         &p.ScoreDifferences, &p.NoKnock, &p.AllTricks}) {
        *option = true;
        EXPECT_TRUE(ScoresActive());
        *option = false;
    }
    p.AllTricks = p.Penalty = p.ScoreByRound = p.SimpleScoring = p.ScoreDifferences = p.DixDealt = p.LastTrick = true;
    p.BrisqueScores = p.NoKnock = true;
    EXPECT_EQ(ScoringPageLines(), Plain({"All Tricks", "Trick Penalty", "Score Rounds", "Simplified", "Differences",
                                         "Double Set 1000", "Dix Dealt", "Last Trick", "Brisques", "No Knocking"}));
}

TEST_F(RulesPanelTest, TheRulesPageIsDrawnFramedAndShown) {
    Scoresheet().SetFontSize(10);
    Game().ScorePanelShown = true;
    Panel().SetVisible(false);
    ShowRules();
    EXPECT_TRUE(Panel().Visible());
    EXPECT_FALSE(Game().ScorePanelShown) << "a hidden panel is given the rules page";
    EXPECT_EQ(Panel().FontSize(), 10) << "the size is put back after the smaller lines";
    EXPECT_EQ(Panel().Point(0, 0), kBlack) << "sunken frame";
    EXPECT_EQ(Panel().Point(109, 149), kWhite);
    EXPECT_GT(Pixels(), 20) << "the heading and the game's name";
    EXPECT_EQ(Pixels(RGB(0, 128, 0)), 0);

    Prefs().RedefBezique = true;
    Game().TrumpSuit = kSpades;
    ShowRules();
    EXPECT_GT(Pixels(RGB(0, 128, 0)), 0) << "the marked line is green";
    EXPECT_EQ(Panel().ForeColor(), kButtonText) << "the colour is put back";
    EXPECT_FALSE(Panel().FontBold());
}

// A panel narrower than a line or shorter than the list, as a small window with large cards leaves
// it: the lines are printed smaller until none runs past the frame.
TEST_F(RulesPanelTest, TheOptionLinesShrinkToFitThePanel) {
    PrefsState& p = Prefs();
    const struct {
        const char* what;
        int width, height;
        bool many;
    } cases[] = {
        {"a line wider than the panel", 70, 150, false},
        {"a list taller than the panel", 110, 170, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scoresheet().SetFontSize(10);
        p.GameType = 2;
        // DixPlus is on in both cases: it is the single line of the narrow case and one of the
        // thirteen in the tall case.
        p.DixPlus = true;
        p.RedefBezique = p.RedRovavuzi = p.DixMeld = p.DoubleRovavuzi = p.GrandBinokel = p.DoubleMarriage = c.many;
        p.Roundhouse = p.CommonSequence = p.DoubleSequence = p.DoubleSet = p.NoHandReq = p.NeedNotTrump = c.many;
        Panel().Move(0, 0, c.width, c.height);
        DoEvents();
        ShowRules();
        PictureBox& panel = Panel();
        // Sampled near the top right corner, since a long list may put text where Pixels() takes
        // its sample.
        const Color back = panel.Point(panel.ScaleWidth() - 3, 1);
        // The column and the row just inside the right and bottom edges of the frame.
        const int right = panel.ScaleWidth() - 2, bottom = panel.ScaleHeight() - 2;
        int inkAtTheEdges = 0;
        for (int y = 1; y <= bottom; ++y) inkAtTheEdges += panel.Point(right, y) != back;
        for (int x = 1; x <= right; ++x) inkAtTheEdges += panel.Point(x, bottom) != back;
        EXPECT_EQ(inkAtTheEdges, 0) << "nothing printed against the right or bottom frame";
        EXPECT_GT(Pixels(), 20) << "the lines are still there";
        EXPECT_EQ(panel.FontSize(), 10) << "the size is put back after the smaller lines";
    }
}

// At every card size the table gives the panel (its width, the room under the game's name and the
// master font's size), on a small window and a large one, the option lines stay legible (9
// pixels or more, narrowed no further than 80 %) and each stands whole: none wider than the
// panel, none below it; a list too long shows the lines that fit, the last of them "...".
TEST_F(RulesPanelTest, EveryOptionLineIsLegibleAndWholeAtEveryCardSize) {
    PrefsState& p = Prefs();
    p.RedefBezique = p.RedRovavuzi = p.DixMeld = p.MultiMeld = p.DoubleRovavuzi = p.GrandBinokel = p.DoubleMarriage = true;
    p.Roundhouse = p.CommonSequence = p.DoubleSequence = p.DoubleSet = p.NoHandReq = p.LiberalReMelding = true;
    p.NeedNotTrump = p.Stock64 = p.MustOverPlay = true;
    Game().TrumpSuit = kSpades;  // the suits' adjustment is marked, in bold
    const std::vector<PanelLine> lines = RulesPageLines();
    ASSERT_EQ(lines.size(), 16u) << "every line the rules page has";
    // If a line is at least as tall as its pixel size, sixteen lines of 9 pixels need 144, so the
    // rooms of 56 and 110 must drop some and reach the "..." check.
    const struct {
        const char* what;
        int width;
        double room, size;
    } cases[] = {
        {"58 or 72, 640 x 480", 73, 56, 9},     {"58 or 72, 800 x 600", 73, 190, 9},
        {"90, 800 x 600", 91, 110, 11.25},      {"90, 1024 x 768", 91, 300, 11.25},
        {"112, 1024 x 768", 113, 150, 14.0625}, {"112, 1280 x 1024", 113, 400, 14.0625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QFont font = UnsmoothedFont(fonts::Make(QStringLiteral("Arial"), c.size));
        const PanelLines shown = FitPanelLines(lines, font, c.width, c.room);
        EXPECT_GE(QFontInfo(shown.font).pixelSize(), 9);
        // AnyStretch is 0 in Qt and means no narrowing was asked for, so it has to be accepted
        // apart from the limit of 80.
        EXPECT_TRUE(shown.font.stretch() == QFont::AnyStretch || shown.font.stretch() >= 80) << shown.font.stretch();
        ASSERT_FALSE(shown.lines.empty());
        double height = 0;
        for (std::size_t i = 0; i < shown.lines.size(); ++i) {
            const PanelLine& line = shown.lines[i];
            // Marked lines are measured in bold, which is usually wider; the copy keeps shown.font
            // as it is for the next line.
            QFont lineFont = shown.font;
            lineFont.setBold(line.marked);
            EXPECT_LE(fonts::TextWidth(lineFont, line.text), c.width - 4) << line.text.toStdString();
            height += fonts::TextHeight(lineFont, line.text);
            if (i + 1 < shown.lines.size() || shown.lines.size() == lines.size()) {
                EXPECT_EQ(line, lines[i]);
            }
        }
        EXPECT_LE(height, c.room);
        if (shown.lines.size() < lines.size()) {
            EXPECT_EQ(shown.lines.back().text, QStringLiteral("..."));
        }
    }
}

TEST_F(RulesPanelTest, TheCommandFlipsBetweenThePages) {
    // Gives the scoring page a line and makes ScoresActive() true.
    Prefs().AllTricks = true;
    ShowScorePanel();
    EXPECT_TRUE(Game().ScorePanelShown);
    const QImage scoring = Drawing();
    // With the panel up, ShowRules() draws whichever page ScorePanelShown selects, so flipping
    // means changing the flag and calling it again.
    ShowRules();
    EXPECT_EQ(Drawing(), scoring) << "the scoring page stays up";

    Game().ScorePanelShown = false;  // the Rules/Bonuses command
    ShowRules();
    EXPECT_FALSE(Game().ScorePanelShown);
    EXPECT_NE(Drawing(), scoring);

    Game().ScorePanelShown = true;  // and back
    ShowRules();
    EXPECT_TRUE(Game().ScorePanelShown);
    EXPECT_EQ(Drawing(), scoring);
}

TEST_F(RulesPanelTest, HidingThePanelThroughEitherPage) {
    Prefs().NoRulesPanel = true;
    Game().ScorePanelShown = true;
    Panel().SetVisible(false);
    ShowRules();
    EXPECT_FALSE(Panel().Visible());
    EXPECT_TRUE(Game().ScorePanelShown) << "hidden through the rules page: the flag stays";

    // The same call now takes the other path: the flag survived the first half, and the panel is
    // visible.
    Panel().SetVisible(true);
    ShowRules();  // visible with the flag set: the scoring page hides it
    EXPECT_FALSE(Panel().Visible());
    EXPECT_FALSE(Game().ScorePanelShown) << "hidden through the scoring page: the flag is cleared";
}

TEST_F(RulesPanelTest, WithoutAPanelNothingIsDrawn) {
    // Both calls must return with the flag untouched and no error reported. Panel() dereferences
    // this pointer, so it cannot be used from here on.
    TableBoxes().picRules = nullptr;
    Game().ScorePanelShown = true;
    ShowRules();
    ShowScorePanel();
    EXPECT_TRUE(Game().ScorePanelShown);
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz
