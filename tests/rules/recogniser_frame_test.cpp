#include "rules/recogniser_frame.h"

#include "core/error_report.h"
#include "model/state.h"
#include "rules/meld_planning.h"
#include "rules/meld_table.h"
#include "rules/recognisers.h"
#include "rules/search_state.h"
#include "rules_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace rvz {
namespace {

using testing::Card;

using FrameTest = testing::RulesTest;

TEST_F(FrameTest, KeepValuesRoundHalvesToEven) {
    SetSide(kOpponentSide, {Card(kClubs, kAce), Card(kClubs, kKing), Card(kClubs, kQueen)});
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    s.CardKeepValue[1] = 3;
    s.CardKeepValue[2] = 2;
    s.CardHoldState[3] = kHoldLocked;
    // 25 points at 10 percent: 2.5 more.
    frame::Keep(std::array{1, 2, 0, 3}, 25, 10.0f);
    EXPECT_EQ(s.CardKeepValue[1], 6);
    EXPECT_EQ(s.CardKeepValue[2], 4);
    EXPECT_EQ(s.CardKeepValue[3], 2);  // 0 + 2.5
    EXPECT_EQ(s.CardHoldState[1], kHoldKept);
    EXPECT_EQ(s.CardHoldState[3], kHoldLocked);  // a prospect never unlocks a card
}

TEST_F(FrameTest, ChancesInSinglePrecision) {
    EXPECT_FLOAT_EQ(frame::AnyCopyChance(std::array{50, 50}), 75.0f);
    EXPECT_FLOAT_EQ(frame::AnyCopyChance(std::array{0, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(frame::AnyCopyChance(std::array{100, 20}), 100.0f);
    // Only the missing cards (slot 0) count, in the order given.
    EXPECT_FLOAT_EQ(frame::MissingChance(std::array{0, 4, 0}, std::array{40, 99, 50}), 20.0f);
    EXPECT_FLOAT_EQ(frame::MissingChance(std::array{3, 4}, std::array{10, 10}), 100.0f);
}

TEST_F(FrameTest, AProspectIsWeighedByWhatItLacks) {
    SetSide(kOpponentSide, {Card(kClubs, kAce), Card(kClubs, kKing)});
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    s.ProspectThreshold = 30;
    // Every card there: kept for a further copy (50 and 50: 75), whatever the threshold.
    EXPECT_FALSE(frame::WeighProspect(std::array{1, 2}, 20, std::array{10, 10}, std::array{50, 50}));
    EXPECT_EQ(s.CardKeepValue[1], 15);
    EXPECT_EQ(s.CardHoldState[2], kHoldKept);
    // A card missing: kept by the chance that it arrives, only above the threshold.
    EXPECT_FALSE(frame::WeighProspect(std::array{1, 0}, 20, std::array{99, 30}, std::array{0, 0}));
    EXPECT_EQ(s.CardKeepValue[1], 15);
    EXPECT_TRUE(frame::WeighProspect(std::array{0, 1}, 20, std::array{40, 0}, std::array{0, 0}));
    EXPECT_EQ(s.CardKeepValue[1], 23);
}

TEST_F(FrameTest, StockForTheMissingCards) {
    // (DeckSize - StockPointer - 5) / 2, exactly.
    struct Case {
        int stockPointer;
        int missing;
        bool allows;
    };
    const Case cases[] = {{42, 1, false}, {41, 1, true}, {40, 1, true}, {40, 2, false}, {39, 2, true}, {48, 0, false},
                          {43, 0, true}};
    for (const Case& c : cases) {
        Game().DeckSize = 48;
        Game().StockPointer = c.stockPointer;
        EXPECT_EQ(frame::StockAllows(c.missing), c.allows) << c.stockPointer << " " << c.missing;
    }
}

TEST_F(FrameTest, AFullPlanStopsTheSearchWithOneReport) {
    // 24 melds after the start entry fill the plan; the 25th is refused and reported once, and
    // the planner stops.
    std::vector<int> hand;
    for (int suit = 1; suit <= 4; ++suit) {
        for (int copy = 1; copy <= 2; ++copy) {
            hand.push_back(Card(suit, kQueen, copy));
            hand.push_back(Card(suit, kKing, copy));
        }
    }
    SetSide(kOpponentSide, hand);
    Analyse(5);
    MeldSearchState& s = MeldSearch();
    s.ScenarioCount = kMaxActionRecords - 1;
    EXPECT_TRUE(FoundMarriage(kClubs, 0, kAnyMeld));
    EXPECT_EQ(s.ScenarioCount, kMaxActionRecords);
    EXPECT_FALSE(FoundMarriage(kDiamonds, 0, kAnyMeld));
    EXPECT_TRUE(s.ScenarioFull);
    EXPECT_EQ(s.ScenarioCount, kMaxActionRecords);
    expectedErrors = 1;
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Melding:FoundMarriage (2, 0, -1)"));
    // Nothing more is recorded or reported until the plan starts afresh.
    EXPECT_FALSE(FoundMarriage(kSpades, 0, kAnyMeld));
    EXPECT_FALSE(FoundRoundhouse(kAnyMeld));
    EXPECT_EQ(ReportedErrors().size(), 1u);
    // The cards the refused meld would have used are untouched.
    EXPECT_EQ(s.CardHoldState[SlotOf(Card(kDiamonds, kQueen, 2))], kHoldFree);
    Analyse(5);
    EXPECT_FALSE(s.ScenarioFull);
    EXPECT_TRUE(FoundMarriage(kDiamonds, 0, kAnyMeld));
}

}  // namespace
}  // namespace rvz
