#include "model/parameters.h"

#include "model/link_state.h"
#include "platform/folders.h"
#include "support/game_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

namespace rvz {
namespace {

class ParametersTest : public testing::GameTest {
protected:
    static void SetRound(int row, int player, int opponent) {
        ScoreState& s = Scores();
        s.RoundHistory(row, kRoundPlayerScore) = player;
        s.RoundHistory(row, kRoundOpponentScore) = opponent;
        s.RoundCount = row;
    }
};

TEST_F(ParametersTest, PackAndHandSizes) {
    EXPECT_EQ(GetStockSize(), 48);
    EXPECT_EQ(GetDealSize(), 12);
    Prefs().Stock64 = true;
    Prefs().Deal8 = true;
    EXPECT_EQ(GetStockSize(), 64);
    EXPECT_EQ(GetDealSize(), 8);
    Prefs().Deal16 = true;
    EXPECT_EQ(GetDealSize(), 16) << "16 wins when both are on";
}

TEST_F(ParametersTest, TheGoalRisesOnlyWhileBothTotalsHaveReachedIt) {
    const struct {
        bool goal1500;
        bool goal2000;
        int player;
        int opponent;
        int goal;
    } cases[] = {
        {false, false, 999, 1200, 1000}, {false, false, 1000, 1000, 1250}, {false, false, 1600, 1300, 1500},
        {false, false, 0, 0, 1000},      {true, false, 1300, 1300, 1500},  {false, true, 1300, 1300, 2000},
        {true, true, 0, 0, 2000},        {false, false, 1750, 1800, 2000},
    };
    for (const auto& c : cases) {
        Prefs().Goal1500 = c.goal1500;
        Prefs().Goal2000 = c.goal2000;
        EXPECT_EQ(GetPointsGoal(c.player, c.opponent), c.goal) << c.player << " " << c.opponent;
    }
}

TEST_F(ParametersTest, GamesAlternateAndTheHostSwaps) {
    EXPECT_EQ(WhoStartsGame(1), kPlayerSide);
    EXPECT_EQ(WhoStartsGame(2), kOpponentSide);
    EXPECT_EQ(WhoStartsGame(3), kPlayerSide);
    LinkState().OnlineGame = true;
    LinkState().OnlineRole = 2;
    EXPECT_EQ(WhoStartsGame(1), kPlayerSide) << "the guest leads game 1 at the guest";
    LinkState().OnlineRole = 1;
    EXPECT_EQ(WhoStartsGame(1), kOpponentSide) << "and at the host";
    EXPECT_EQ(WhoStartsGame(2), kPlayerSide);
}

// With "LoserStarts" the loser of the scoreboard's last finished game leads the next (level totals
// are the opponent's win, so the player leads after them), the player when none is finished. The
// work file of finished games, which the close deletes, is not asked: missing, it reports nothing.
TEST_F(ParametersTest, TheLoserOfTheLastGameLeads) {
    Prefs().LoserStarts = true;
    const struct {
        int lastWinner;
        int leader;
    } cases[] = {{kPlayerSide, kOpponentSide}, {kOpponentSide, kPlayerSide}, {kNoSide, kPlayerSide}};
    for (const auto& c : cases) {
        Scores().LastGameWinner = c.lastWinner;
        EXPECT_EQ(WhoStartsGame(3), c.leader) << c.lastWinner;
        EXPECT_EQ(WhoStartsGame(2), c.leader) << c.lastWinner;
    }
    Scores().LastGameWinner = kPlayerSide;
    EXPECT_EQ(WhoStartsGame(1), kPlayerSide) << "game 1 alternates without looking back";
    EXPECT_FALSE(QFile::exists(folders::Join(Core().WorkFolder, QStringLiteral("rovavuzi.tmp"))));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ParametersTest, OnlineTheLoserRuleNamesTheSamePersonOnBothCopies) {
    Prefs().LoserStarts = true;
    LinkState().OnlineGame = true;
    // The host's own player won the last game; the guest's scoreboard records the same game the
    // other way round. Both must name the guest's person (the loser) as the leader.
    LinkState().OnlineRole = 1;
    Scores().LastGameWinner = kPlayerSide;
    EXPECT_EQ(WhoStartsGame(2), kOpponentSide) << "at the host the guest is the opponent";
    LinkState().OnlineRole = 2;
    Scores().LastGameWinner = kOpponentSide;
    EXPECT_EQ(WhoStartsGame(2), kPlayerSide) << "at the guest the guest is the player";
}

TEST_F(ParametersTest, RoundsAlternateFromTheGamesLeader) {
    Game().GameLeader = 0;
    EXPECT_EQ(WhoStartsRound(1), kOpponentSide) << "no leader counts as the opponent";
    Game().GameLeader = kPlayerSide;
    EXPECT_EQ(WhoStartsRound(1), kPlayerSide);
    EXPECT_EQ(WhoStartsRound(2), kOpponentSide);
    EXPECT_EQ(WhoStartsRound(5), kPlayerSide);
    Game().GameLeader = kOpponentSide;
    EXPECT_EQ(WhoStartsRound(1), kOpponentSide);
    EXPECT_EQ(WhoStartsRound(4), kPlayerSide);
}

TEST_F(ParametersTest, TheLoserOfTheLastRoundLeads) {
    Prefs().LoserStarts = true;
    Game().GameLeader = kPlayerSide;
    SetRound(3, 240, 160);
    EXPECT_EQ(WhoStartsRound(4), kOpponentSide);
    SetRound(3, 160, 240);
    EXPECT_EQ(WhoStartsRound(4), kPlayerSide);
    SetRound(3, 200, 200);
    EXPECT_EQ(WhoStartsRound(4), kOpponentSide) << "a level round: alternation";
    EXPECT_EQ(WhoStartsRound(1), kPlayerSide) << "round 1 never looks back";
}

TEST_F(ParametersTest, TheFirstOfflineGameOfAnAutomaticModeStartsWithThePlayer) {
    AutoState().AutoActive = true;
    Game().GameLeader = kPlayerSide;
    EXPECT_EQ(WhoStartsRound(1), kPlayerSide);
    EXPECT_EQ(Game().GameLeader, kOpponentSide);
    EXPECT_EQ(WhoStartsRound(2), kOpponentSide);
    Game().GameNumber = 2;
    EXPECT_EQ(WhoStartsRound(1), kOpponentSide) << "from game 2 the leader rules again";
}

// The sides that may have led a round, whatever "LoserStarts" and the automatic mode said when it
// was dealt: the leader WhoStartsRound names under each of them is one, and the other side only
// where some rule names it.
TEST_F(ParametersTest, ARoundMayBeLedOnlyByASideItsRulesName) {
    const struct {
        int game;
        int round;
        int gameLeader;
        int lastPlayer, lastOpponent;  // the scores of the round before (none in round 1)
        bool playerMay, opponentMay;
    } cases[] = {
        {2, 1, kPlayerSide, 0, 0, true, false},
        {2, 1, kOpponentSide, 0, 0, false, true},
        {2, 2, kPlayerSide, 200, 200, false, true},   // a level round: alternation alone
        {2, 2, kPlayerSide, 240, 160, false, true},   // the loser is the alternation's leader
        {2, 2, kPlayerSide, 160, 240, true, true},    // the loser, or the alternation's leader
        {2, 3, kOpponentSide, 160, 240, true, true},
        {1, 1, kPlayerSide, 0, 0, true, false},
        {1, 1, kOpponentSide, 0, 0, true, true},       // an automatic mode's first game
        {1, 2, kOpponentSide, 200, 200, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << " round " << c.round << " leader " << c.gameLeader);
        GameState& g = Game();
        g.GameNumber = c.game;
        g.RoundNumber = c.round;
        g.GameLeader = c.gameLeader;
        Scores().RoundCount = 0;
        if (c.round > 1) SetRound(c.round - 1, c.lastPlayer, c.lastOpponent);
        EXPECT_EQ(MayLeadRound(kPlayerSide, g, Scores()), c.playerMay);
        EXPECT_EQ(MayLeadRound(kOpponentSide, g, Scores()), c.opponentMay);
        EXPECT_FALSE(MayLeadRound(kNoSide, g, Scores()));
        EXPECT_FALSE(MayLeadRound(0, g, Scores()));
    }

    // Whatever the rules said at the deal, its leader may lead (the game's leader as the deal left it).
    for (const bool loserStarts : {false, true}) {
        for (const bool automatic : {false, true}) {
            for (const int game : {1, 2}) {
                for (const int leader : {kPlayerSide, kOpponentSide}) {
                    for (int round = 1; round <= 4; ++round) {
                        for (const auto& [player, opponent] : {std::pair{240, 160}, std::pair{160, 240}, std::pair{200, 200}}) {
                            Prefs().LoserStarts = loserStarts;
                            AutoState().AutoActive = automatic;
                            GameState& g = Game();
                            g.GameNumber = game;
                            g.RoundNumber = round;
                            g.GameLeader = leader;
                            Scores().RoundCount = 0;
                            for (int row = 1; row < round; ++row) SetRound(row, row % 2 == 0 ? opponent : player, row % 2 == 0 ? player : opponent);
                            const int dealt = WhoStartsRound(round);
                            EXPECT_TRUE(MayLeadRound(dealt, g, Scores()))
                                << loserStarts << automatic << " game " << game << " leader " << leader << " round " << round;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(ParametersTest, ADixIsFreeUnlessItMustBeMeldedWithoutTheExtra) {
    // DixMeld, DixPlus, free.
    const std::tuple<bool, bool, bool> cases[] = {{false, false, true}, {false, true, true}, {true, true, true}, {true, false, false}};
    for (const auto& [meld, plus, free] : cases) {
        Prefs().DixMeld = meld;
        Prefs().DixPlus = plus;
        EXPECT_EQ(DicesAreFree(), free) << meld << " " << plus;
    }
}

}  // namespace
}  // namespace rvz
