#include "scoring/score_sheet.h"

#include "display/table/layout_state.h"
#include "display/table/master_font.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "scoring_fixture.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace rvz {

void PrintTo(const SheetItem& item, std::ostream* os) { *os << "{" << item.kind << ", " << item.left << ", " << item.right << "}"; }

namespace testing {
namespace {

constexpr int kRoomy = 20;
const SheetItem kHeading{kSheetHeading, 0, 0};
const SheetItem kBlackRule{kSheetBlackRule, 0, 0};

class ScoreSheetTest : public ScoringTest {
protected:
    static void PlayRounds(std::initializer_list<std::pair<int, int>> rounds) {
        for (const auto& [player, opponent] : rounds) {
            AddRoundToScoreboard(player, opponent);
            Game().PlayerGameTotal += player;
            Game().OpponentGameTotal += opponent;
        }
    }
    static void MeldPoints(int player, int opponent) {
        Game().PlayerRoundMeldPoints = player;
        Game().OpponentRoundMeldPoints = opponent;
    }
};

TEST_F(ScoreSheetTest, NoRoundPlayedShowsTheHeadingAlone) {
    Game().NoRoundInPlay = false;
    Game().PlayPhase = 1;
    EXPECT_EQ(ScoresheetItems(kRoomy), std::vector<SheetItem>{kHeading});
    Game().PlayPhase = 2;
    Game().PlayerRoundScore = 34;
    Game().OpponentRoundScore = 11;
    EXPECT_EQ(ScoresheetItems(kRoomy), (std::vector<SheetItem>{kHeading, {kSheetRoundPoints, 34, 11}}));
}

TEST_F(ScoreSheetTest, RoundsTotalsAndMeldPointsStandInTheirOrder) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> rounds;
        int playerMelds;
        int opponentMelds;
        bool decided;
        std::vector<SheetItem> items;
    } cases[] = {
        {"first round with melds", {}, 40, 0, false, {kHeading, {kSheetMeldRow, 40, 0}}},
        {"one round", {{240, 160}}, 0, 0, false, {kHeading, {kSheetRoundRow, 240, 160}}},
        {"two rounds",
         {{240, 160}, {100, 300}},
         0,
         0,
         false,
         {kHeading, {kSheetRoundRow, 240, 160}, {kSheetRoundRow, 100, 300}, kBlackRule, {kSheetTotalRow, 340, 460}}},
        {"one round and melds",
         {{240, 160}},
         20,
         60,
         false,
         {kHeading, {kSheetRoundRow, 240, 160}, {kSheetMeldRow, 20, 60}, kBlackRule, {kSheetMeldRow, 260, 220}}},
        {"two rounds and melds",
         {{240, 160}, {100, 300}},
         20,
         0,
         false,
         {kHeading, {kSheetRoundRow, 240, 160}, {kSheetRoundRow, 100, 300}, kBlackRule, {kSheetTotalRow, 340, 460},
          {kSheetMeldRow, 20, 0}, kBlackRule, {kSheetMeldRow, 360, 460}}},
        {"a decided game",
         {{640, 160}, {400, 300}},
         0,
         0,
         true,
         {kHeading, {kSheetRoundRow, 640, 160}, {kSheetRoundRow, 400, 300}, kBlackRule, {kSheetFinalTotal, 1040, 460},
          {kSheetTextRule, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScores();
        ResetGame();
        for (const auto& round : c.rounds) PlayRounds({round});
        MeldPoints(c.playerMelds, c.opponentMelds);
        Game().GameDecided = c.decided;
        EXPECT_EQ(ScoresheetItems(kRoomy), c.items);
    }
}

TEST_F(ScoreSheetTest, RoundsThatDoNotFitAreCarriedForward) {
    PlayRounds({{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}});
    EXPECT_EQ(ScoresheetItems(3), (std::vector<SheetItem>{kHeading, {kSheetCarriedForward, 60, 6}, {kSheetRoundRow, 40, 4},
                                                          {kSheetRoundRow, 50, 5}, kBlackRule, {kSheetTotalRow, 150, 15}}));
    EXPECT_EQ(ScoresheetItems(5)[1], (SheetItem{kSheetRoundRow, 10, 1})) << "five rows fit";
    // A sheet too low for a round row still shows one, and sums no further than the rounds played.
    for (const int rows : {1, 0, -4}) {
        EXPECT_EQ(ScoresheetItems(rows),
                  (std::vector<SheetItem>{kHeading, {kSheetCarriedForward, 150, 15}})) << rows;
    }
}

TEST_F(ScoreSheetTest, SumsOfLargeRoundsDoNotOverflow) {
    for (int r = 0; r < kMaxRounds; ++r) AddRoundToScoreboard(2'000'000'000, -2'000'000'000);
    const std::vector<SheetItem> items = ScoresheetItems(2);
    EXPECT_EQ(items[1], (SheetItem{kSheetCarriedForward, 79LL * 2'000'000'000, -79LL * 2'000'000'000}));
}

TEST_F(ScoreSheetTest, TheRoundsPointsShowWhenScoringByRoundOrAllTricks) {
    Game().NoRoundInPlay = false;
    Game().PlayPhase = 1;
    Game().PlayerRoundScore = 50;
    Game().PlayerRoundMeldPoints = 20;
    for (const bool byRound : {false, true}) {
        Prefs().ScoreByRound = byRound;
        Prefs().AllTricks = !byRound;
        EXPECT_EQ(ScoresheetItems(kRoomy).back(), (SheetItem{kSheetRoundPoints, 30, 0}));
    }
}

// Waiting for the next deal the round scores still hold the finished round, already written in its
// row: the foot of the sheet shows the round to come, which has no points yet (as after a restart).
TEST_F(ScoreSheetTest, BetweenRoundsTheRoundsPointsAreNone) {
    Prefs().AllTricks = true;
    PlayRounds({{60, 370}});
    Game().NoRoundInPlay = true;
    Game().PlayPhase = 1;
    Game().PlayerRoundScore = 60;
    Game().OpponentRoundScore = 370;
    EXPECT_EQ(ScoresheetItems(kRoomy), (std::vector<SheetItem>{kHeading, {kSheetRoundRow, 60, 370}, {kSheetRoundPoints, 0, 0}}));
}

TEST_F(ScoreSheetTest, TheNamesFollowThePreferencesAndTheLink) {
    PrefsState& p = Prefs();
    p.OpponentSkill = 3;
    p.ScoresheetNames = false;
    p.ScoresheetYouMe = false;
    using Names = std::pair<QString, QString>;
    EXPECT_EQ(ScoresheetNames(), (Names{QStringLiteral("Me"), QStringLiteral("You")}));
    p.ScoresheetNames = true;
    EXPECT_EQ(ScoresheetNames(), (Names{QStringLiteral(" Fred"), QStringLiteral(" Expert")}));
    LinkState().OnlineGame = true;
    EXPECT_EQ(ScoresheetNames(), (Names{QStringLiteral(" Fred"), QStringLiteral("Online")}));
    LinkState().PeerPlayerName = QStringLiteral("Anna");
    EXPECT_EQ(ScoresheetNames(), (Names{QStringLiteral(" Fred"), QStringLiteral("Anna")}));
    p.ScoresheetYouMe = true;
    EXPECT_EQ(ScoresheetNames(), (Names{QStringLiteral("You"), QStringLiteral("Me")}));
}

// The sheet drawn into a panel on a form, as the table will place it.
class DrawnSheetTest : public ScoreSheetTest {
protected:
    void SetUp() override {
        ScoreSheetTest::SetUp();
        PlaceSheet();
    }
    // A fresh panel on a fresh form, in the tests' colours.
    void PlaceSheet() {
        TableBoxes().picScoresheet = nullptr;
        sheet.reset();
        form = std::make_unique<Form>();
        sheet = std::make_unique<PictureBox>(*form);
        sheet->Move(0, 0, 160, 300);
        sheet->SetBackColor(kWhite);
        sheet->SetVisible(false);
        Prefs().ScoresheetTextColor = static_cast<int>(RGB(0, 0, 0));
        Prefs().MeldScoreColor = static_cast<int>(RGB(200, 0, 0));
        TableBoxes().picScoresheet = sheet.get();
        ForgetScoresheetDrawing();
    }
    void TearDown() override {
        TableBoxes().picScoresheet = nullptr;
        sheet.reset();
        form.reset();
        ScoreSheetTest::TearDown();
    }
    // The rows of the panel with a pixel of the colour.
    std::vector<int> RowsWith(Color colour) const {
        std::vector<int> rows;
        for (int y = 0; y < sheet->ScaleHeight(); ++y) {
            for (int x = 2; x < sheet->ScaleWidth() - 2; ++x) {
                if (sheet->Point(x, y) == colour) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }

    std::unique_ptr<Form> form;
    std::unique_ptr<PictureBox> sheet;
};

TEST_F(DrawnSheetTest, ARedrawDrawsTheSheetAndShowsThePanel) {
    PlayRounds({{240, 160}, {100, 300}});
    MeldPoints(40, 0);
    RedrawScoresheet();
    EXPECT_TRUE(sheet->Visible());
    EXPECT_FALSE(RowsWith(RGB(200, 0, 0)).empty()) << "the meld rows in their colour";
    EXPECT_GT(RowsWith(kBlack).size(), 20u);
    EXPECT_EQ(sheet->Point(sheet->ScaleWidth() / 2, sheet->ScaleHeight() - 3), kBlack) << "the divider reaches the foot";
    EXPECT_TRUE(ReportedErrors().empty());
}

// A value wider than its half of a narrow sheet is printed smaller, whole: the sign of -32768
// shows (the sheet differs from one with 32768), and nothing of it reaches the other half.
TEST_F(DrawnSheetTest, AWideValueShowsWholeInItsHalf) {
    const auto draw = [this](int player, int opponent) {
        PlaceSheet();
        sheet->Move(0, 0, 80, 300);
        ResetScores();
        Game().PlayerGameTotal = Game().OpponentGameTotal = 0;
        PlayRounds({{player, opponent}});  // one round: no total row
        RedrawScoresheet();
        return sheet->grab().toImage();
    };
    const int half = 40;
    const QImage negative = draw(-32768, 120);
    const QImage positive = draw(32768, 120);
    EXPECT_NE(negative.copy(0, 0, half - 1, negative.height()), positive.copy(0, 0, half - 1, positive.height()))
        << "the player's minus shows";
    const QImage negativeRight = draw(120, -32768);
    const QImage positiveRight = draw(120, 32768);
    EXPECT_EQ(negativeRight.copy(0, 0, half - 1, negativeRight.height()), positiveRight.copy(0, 0, half - 1, positiveRight.height()))
        << "the opponent's value stays in its half";
    EXPECT_NE(negativeRight, positiveRight) << "the opponent's minus shows";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DrawnSheetTest, AFrozenDisplayDrawsButDoesNotShow) {
    TableLayout().DisplayFrozen = true;
    RedrawScoresheet();
    EXPECT_FALSE(sheet->Visible());
}

TEST_F(DrawnSheetTest, WithoutTheHandwritingFontTheColoursStay) {
    Prefs().HandwriteScores = true;
    PlayRounds({{240, 160}});
    RedrawScoresheet();
    EXPECT_TRUE(RowsWith(RGB(0, 0, 128)).empty()) << "no \"Farrowdale\" font: no handwriting blue";
    EXPECT_EQ(sheet->ForeColor(), kBlack);
}

TEST_F(DrawnSheetTest, ALongNameAsksWhetherTheNamesMayShrink) {
    Prefs().ScoresheetNames = true;
    Core().PlayerName = QStringLiteral("Wwwwwwww");
    sheet->Move(0, 0, 60, 300);
    // The table layout's answer reads the smallest size the sheet's font takes.
    int asked = 0;
    UseSmallestFontSize([&asked](const QString&) {
        ++asked;
        return 1.0;
    });
    RedrawScoresheet();
    UseSmallestFontSize({});
    EXPECT_GT(asked, 0);
    EXPECT_TRUE(ReportedErrors().empty());
}

// At every card size the table gives the sheet (its width and the master font's size), the names
// of the heading are legible (9 pixels or more, narrowed no further than 80 %) and whole: the
// player's name and every skill's, each within its half. The longest name a player may have (eight
// letters, shown with a capital first: "W" and seven of the widest small letter, or eight letters of
// a wide script) is broken over lines where one line cannot hold it; every line fits its half.
TEST_F(DrawnSheetTest, TheNamesAreLegibleAndWholeAtEveryCardSize) {
    Prefs().ScoresheetNames = true;
    const struct {
        int card, width;
        double size;
    } cases[] = {{58, 73, 9}, {72, 73, 9}, {90, 91, 11.25}, {112, 113, 14.0625}};
    for (const auto& c : cases) {
        const QFont font = UnsmoothedFont(fonts::Make(QStringLiteral("Arial"), c.size));
        const QFontMetrics metrics(font);
        QChar widest = QLatin1Char('w');
        for (const QChar letter : QStringLiteral("abcdefghijklmnopqrstuvwxyz"))
            if (metrics.horizontalAdvance(letter) > metrics.horizontalAdvance(widest)) widest = letter;
        const QStringList players{QStringLiteral("Alice"), QStringLiteral("Wwwwmmmm"), QStringLiteral("W") + QString(7, widest),
                                  QString(8, QChar(0x9F8D))};
        for (const QString& player : players) {
            Core().PlayerName = player;
            for (int skill = 0; skill <= 5; ++skill) {
                Prefs().OpponentSkill = skill;
                SCOPED_TRACE(QStringLiteral("cards of %1, %2 and %3").arg(c.card).arg(player, SkillNames(skill)).toStdString());
                const SheetNames shown = ScoresheetNamesShown(font, c.width);
                EXPECT_GE(QFontInfo(shown.font).pixelSize(), 9);
                EXPECT_TRUE(shown.font.stretch() == QFont::AnyStretch || shown.font.stretch() >= 80) << shown.font.stretch();
                EXPECT_EQ(shown.left.trimmed(), player);
                EXPECT_EQ(shown.right.trimmed(), SkillNames(skill));
                for (const QStringList& lines : {shown.leftLines, shown.rightLines}) {
                    for (const QString& line : lines) EXPECT_LE(fonts::TextWidth(shown.font, line), c.width / 2.0) << line.toStdString();
                }
                if (player == QLatin1String("Alice")) {
                    EXPECT_EQ(shown.leftLines.size(), 1);
                }
            }
        }
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// The names stand clear of the panel's sunken edge, a name that only just fits as well as one
// broken over lines, and the round rows under a heading of several lines keep clear of the foot's
// round points, whatever the panel's height leaves over.
TEST_F(DrawnSheetTest, LongNamesStayClearOfTheEdgeAndTheRowsStayApart) {
    Prefs().ScoresheetNames = true;
    Prefs().ScoreByRound = true;
    for (int i = 0; i < 30; ++i) PlayRounds({{10 + i, 20 + i}});
    const QFont font = UnsmoothedFont(fonts::Make(QStringLiteral("Arial"), 9));
    bool broken = false;
    for (const QString& player : {QStringLiteral("Wwww"), QStringLiteral("Wwwwm"), QStringLiteral("Wwwwmm"), QStringLiteral("Wwwwmmm"),
                                  QStringLiteral("Wwwwmmmm")}) {
        for (int height = 260; height < 300; height += 3) {
            SCOPED_TRACE(QStringLiteral("%1 on a sheet %2 high").arg(player).arg(height).toStdString());
            Core().PlayerName = player;
            sheet->Move(0, 0, 73, height);
            sheet->SetCanvasFont(font);
            RedrawScoresheet();
            broken = broken || ScoresheetNamesShown(sheet->CanvasFont(), sheet->ScaleWidth()).leftLines.size() > 1;
            // The rules across the sheet: under "Game", and under the names.
            std::vector<int> rules;
            for (int y = 0; y < sheet->ScaleHeight(); ++y) {
                if (sheet->Point(10, y) == kBlack && sheet->Point(sheet->ScaleWidth() / 4, y) == kBlack &&
                    sheet->Point(sheet->ScaleWidth() - 10, y) == kBlack)
                    rules.push_back(y);
            }
            ASSERT_GE(rules.size(), 2u);
            // The frame's width: the ink from the edge on the row under the names' rule, where no
            // text stands; the column after it is blank beside the names.
            int frame = 0;
            while (frame < sheet->ScaleWidth() && sheet->Point(frame, rules[1] + 1) == kBlack) ++frame;
            for (int y = rules[0] + 1; y < rules[1]; ++y) {
                EXPECT_NE(sheet->Point(frame, y), kBlack) << "the name touches the edge on row " << y;
            }
            // The foot's round points stand apart from the rows above them: the lowest band of ink
            // is no taller than a line.
            const auto inked = [&](int y) {
                for (int x = frame + 1; x < sheet->ScaleWidth() / 2 - 2; ++x)
                    if (sheet->Point(x, y) == kBlack) return true;
                return false;
            };
            int y = sheet->ScaleHeight() - frame - 1;
            while (y > 0 && !inked(y)) --y;
            const int bottom = y;
            while (y > 0 && inked(y)) --y;
            EXPECT_LE(bottom - y, sheet->TextHeight(QStringLiteral("Hg"))) << "the foot's band runs from " << y + 1 << " to " << bottom;
        }
    }
    EXPECT_TRUE(broken) << "the longest name is broken over lines";
    EXPECT_TRUE(ReportedErrors().empty());
}

// What a redraw leaves on the panel: its pixels and the print position, font and colour.
struct SheetShot {
    QImage pixels;
    double x = 0;
    double y = 0;
    QFont font;
    Color fore = 0;
    bool operator==(const SheetShot&) const = default;
};

void PrintTo(const SheetShot& shot, std::ostream* os) {
    *os << shot.pixels.width() << " x " << shot.pixels.height() << " at (" << shot.x << ", " << shot.y << ") in "
        << shot.font.toString().toStdString() << ", colour " << shot.fore;
}

// A redraw costs what changed: it puts back the last redraw's picture or its heading. Along a
// sequence of changes (a row's value, a row more or less, the heading's texts, the colours and
// font, the panel's size, a scribble over the panel, a frozen display) every redraw must leave
// the panel as a redraw drawn anew leaves it.
TEST_F(DrawnSheetTest, ARedrawLeavesWhatADrawingAnewLeaves) {
    struct Step {
        const char* name;
        std::function<void()> change;
        bool changesPixels = true;
    };
    const Step steps[] = {
        {"the first redraw", [] {}},
        {"nothing changed", [] {}, false},
        {"the player's meld", [] { MeldPoints(40, 0); }},
        {"the opponent's meld", [] { MeldPoints(40, 60); }},
        {"a round ends", [] {
             PlayRounds({{240, 160}});
             MeldPoints(0, 0);
         }},
        {"the round's points show", [] {
             Game().NoRoundInPlay = false;
             Game().PlayPhase = 2;
             Game().PlayerRoundScore = 10;
         }},
        {"one trick's points", [] { Game().OpponentRoundScore = 20; }},
        {"one digit of a trick's points", [] { Game().OpponentRoundScore = 21; }},
        {"a meld late in the round", [] { MeldPoints(0, 20); }},
        {"a trick after it", [] { Game().PlayerRoundScore = 30; }},
        {"a meld above the trick's points", [] { MeldPoints(0, 60); }},
        {"nothing changed again", [] {}, false},
        {"a second round", [] {
             PlayRounds({{100, 300}});
             Game().PlayPhase = 1;
         }},
        {"a meld under the totals", [] { MeldPoints(0, 20); }},
        {"scribbled over", [this] { sheet->FilledBox(10, 40, 120, 120, RGB(0, 200, 0)); }, false},
        {"the games won hidden", [] { Prefs().SheetScores = false; }},
        {"a bold font left behind", [this] { sheet->SetFontBold(true); }},
        {"the games won show", [] {
             Prefs().SheetScores = true;
             Scores().PlayerGamesWon = 3;
         }},
        {"another game number", [] { Game().GameNumber = 12; }},
        {"the names", [] {
             Prefs().ScoresheetNames = true;
             Core().PlayerName = QStringLiteral("Anna");
         }},
        {"the text colour", [] { Prefs().ScoresheetTextColor = static_cast<int>(RGB(0, 100, 0)); }},
        {"the meld colour", [] { Prefs().MeldScoreColor = static_cast<int>(RGB(0, 0, 200)); }},
        {"a larger font", [this] { sheet->SetFontSize(sheet->FontSize() + 3); }},
        {"the panel's colour", [this] { sheet->SetBackColor(RGB(255, 255, 200)); }},
        {"a flat frame", [this] { prefsDouble.no3D = true; }},
        {"resized", [this] { sheet->Move(0, 0, 200, 240); }},
        {"names shrunk on a narrow panel", [this] {
             Core().PlayerName = QStringLiteral("Wwwwwwwwww");
             sheet->Move(0, 0, 90, 240);
         }},
        {"nothing changed on it", [] {}, false},
        {"rounds carried forward", [] {
             MeldPoints(0, 0);
             PlayRounds({{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}, {60, 6}, {70, 7}});
         }},
        {"undone back a round", [] {
             --Scores().RoundCount;
             Game().PlayerGameTotal -= 70;
             Game().OpponentGameTotal -= 7;
         }},
        {"a frozen display draws over the panel", [] {
             TableLayout().DisplayFrozen = true;
             MeldPoints(20, 0);
         }},
        {"thawed", [] { TableLayout().DisplayFrozen = false; }},
        {"the game decided", [] {
             MeldPoints(0, 0);
             Game().GameDecided = true;
         }},
    };
    const PrefsState prefs = Prefs();
    // Every step's redraw, from a fresh panel and state; `anew` forgets the last redraw first.
    const auto play = [&](bool anew) {
        ResetScores();
        ResetGame();
        Prefs() = prefs;
        Core().PlayerName = QStringLiteral("Fred");
        prefsDouble.no3D = false;
        TableLayout().DisplayFrozen = false;
        PlaceSheet();
        ForgetScoresheetDrawing();
        std::vector<SheetShot> shots;
        for (const Step& step : steps) {
            step.change();
            if (anew) ForgetScoresheetDrawing();
            RedrawScoresheet();
            shots.push_back({sheet->Dc().Image().copy(), sheet->CurrentX(), sheet->CurrentY(), sheet->CanvasFont(),
                             sheet->ForeColor()});
        }
        return shots;
    };
    const std::vector<SheetShot> redrawn = play(false);
    const std::vector<SheetShot> drawnAnew = play(true);
    ASSERT_EQ(redrawn.size(), drawnAnew.size());
    for (std::size_t i = 0; i < redrawn.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        EXPECT_EQ(redrawn[i], drawnAnew[i]);
        if (i > 0 && redrawn[i].pixels.size() == redrawn[i - 1].pixels.size()) {
            EXPECT_EQ(redrawn[i].pixels != redrawn[i - 1].pixels, steps[i].changesPixels) << "whether the step shows";
        }
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// A redraw that changes nothing puts back the very pixels the panel showed, so that the panel is
// not painted again.
TEST_F(DrawnSheetTest, AnUnchangedRedrawShowsTheSamePixels) {
    PlayRounds({{240, 160}, {100, 300}});
    RedrawScoresheet();
    const qint64 shown = sheet->Dc().Image().cacheKey();
    RedrawScoresheet();
    EXPECT_EQ(sheet->Dc().Image().cacheKey(), shown);
    MeldPoints(20, 0);
    RedrawScoresheet();
    EXPECT_NE(sheet->Dc().Image().cacheKey(), shown);
}

}  // namespace
}  // namespace testing
}  // namespace rvz
