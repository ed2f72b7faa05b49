#include "scoring/score_sheet.h"

#include "display/table/master_font.h"
#include "model/link_state.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "scoring_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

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
    Game().PlayPhase = 1;
    Game().PlayerRoundScore = 50;
    Game().PlayerRoundMeldPoints = 20;
    for (const bool byRound : {false, true}) {
        Prefs().ScoreByRound = byRound;
        Prefs().AllTricks = !byRound;
        EXPECT_EQ(ScoresheetItems(kRoomy).back(), (SheetItem{kSheetRoundPoints, 30, 0}));
    }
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
        form = std::make_unique<Form>();
        sheet = std::make_unique<PictureBox>(*form);
        sheet->Move(0, 0, 160, 300);
        sheet->SetBackColor(kWhite);
        sheet->SetVisible(false);
        Prefs().ScoresheetTextColor = static_cast<int>(RGB(0, 0, 0));
        Prefs().MeldScoreColor = static_cast<int>(RGB(200, 0, 0));
        TableBoxes().picScoresheet = sheet.get();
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

}  // namespace
}  // namespace testing
}  // namespace rvz
