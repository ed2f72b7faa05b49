/*
 * Checks the advice given to the player, both as text and speech and as the plan of actions behind
 * it. Some tests write a plan straight into the shared MeldSearch() state and read back the text,
 * the points and the win verdict. Others set up a position in Game() and Prefs(), let PrepareHint
 * choose a card and a plan, and then have ComposeHint turn the result into words. The two calls
 * belong in that order, because composing reads what preparing left in MeldSearch(). Expected
 * texts are compared down to their line breaks and spaces, so a change of layout shows up here as
 * well as a change of advice.
 */
#include "rules/hint.h"
#include "support/remark_record.h"

#include "core/state.h"
#include "model/state.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "rules/scenario.h"
#include "rules/search_state.h"
#include "rules_fixture.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rvz {
namespace {

using testing::Card;
using testing::PlanRecord;

const QString kIndent(10, QLatin1Char(' '));

// The cards of the tests; trumps are hearts and the nine of hearts is the dix.
const int kQueenOfSpades = Card(kSpades, kQueen);
const int kJackOfDiamonds = Card(kDiamonds, kJack);
const int kNineOfClubs = Card(kClubs, kNine);
const int kTenOfClubs = Card(kClubs, kTen);
const int kJackOfClubs = Card(kClubs, kJack);
const int kAceOfDiamonds = Card(kDiamonds, kAce);
const int kNineOfHearts = Card(kHearts, kNine);

class HintTest : public testing::RulesTest {
protected:
    // The status bar form of the meld text drops the indent, so it is switched off before each
    // test; the one test that wants it turns it on itself. Remarks are recorded so that a test can
    // compare the speech with the remark texts.
    void SetUp() override {
        RulesTest::SetUp();
        MeldSearch().StatusMeldHint = false;
        testing::RecordRemarks();
    }

    // The plan HintMeldString reads: the start entry, then these melds.
    static void SetPlan(const std::vector<PlanRecord>& melds) {
        // Plan entries count from 1 and the start entry is included in ScenarioCount, so a plan
        // with one meld has a count of 2 and the meld sits in entry 2.
        MeldSearchState& s = MeldSearch();
        s.ScenarioCount = 1;
        s.Scenario[1].Fill(0);
        s.Scenario[1][kRecType] = kPlanStart;
        for (const PlanRecord& meld : melds) {
            ActionRecord& r = s.Scenario[++s.ScenarioCount];
            // Cleared first, so that cards from a longer meld of an earlier plan do not linger in
            // the places this one leaves unused.
            r.Fill(0);
            r[kRecType] = meld.type;
            r[kRecCardCount] = static_cast<int>(meld.cards.size());
            // Card places within a record count from 1, the vector from 0.
            for (int i = 0; i < static_cast<int>(meld.cards.size()); ++i) RecordCard(r, i + 1) = meld.cards[i];
            r[kRecPoints] = meld.points;
        }
    }

    // The player to take a card after winning the trick, free to meld, holding these cards.
    void PlayerTakes(const std::vector<int>& hand) {
        // Sets the most permissive case. Tests that limit the right to meld must change
        // LastTrickWinner or PlayerMayMeld after this call, since it overwrites both.
        GameState& g = Game();
        SetSide(kPlayerSide, hand);
        g.PlayStatus = kStatusPlayerTakes;
        g.LastTrickWinner = kPlayerSide;
        // -1 leaves melding open; the tests use 0 for no meld at all and 1 when only a dix may
        // still follow.
        g.PlayerMayMeld = -1;
    }

    // The advice at the top skill, composed.
    static HintAdvice Advice(int mode = kHintAdvice) {
        // The last argument tells whether the plan is for an automatic player. With false, the
        // taking of the card stays out of the plan and is left to the player.
        HintAdvice advice = PrepareHint(mode, 5, false);
        ComposeHint(advice);
        return advice;
    }

    // No king or queen, no four of a kind and no nine of hearts, so nothing here can be melded.
    // The second hand has exactly one meld, the queen of spades with the jack of diamonds.
    const std::vector<int> kNoMelds{kNineOfClubs, kTenOfClubs, kJackOfClubs, kAceOfDiamonds, Card(kSpades, kTen)};
    const std::vector<int> kRovavuziHand{kQueenOfSpades, kJackOfDiamonds, kNineOfClubs, kTenOfClubs, kAceOfDiamonds};
};

// The game type changes only the names: the same rovavuzi record reads "Rovavuzi" in game 0 and
// "Rorizid" in game 1, and a sequence becomes a "Family" in game 2.
TEST_F(HintTest, EachMeldHasItsLineWithItsPoints) {
    struct Case {
        int game;
        PlanRecord meld;
        const char* line;
    };
    const int kingOfClubs = Card(kClubs, kKing);
    const int kingOfDiamonds = Card(kDiamonds, kKing);
    const int kingOfSpades = Card(kSpades, kKing);
    const int kingOfHearts = Card(kHearts, kKing);
    // Many records carry a single card, which is enough to name the suit. Lines ending in an open
    // bracket leave out the points, because these come from MeldPointScore; the check of the
    // ending covers the rest. The flush record holds 110, and its line shows this as 150 less 40.
    const Case cases[] = {
        {0, {kRovavuzi, {kQueenOfSpades, kJackOfDiamonds}, 40}, "Rovavuzi  (40 points)"},
        {1, {kRovavuzi, {kQueenOfSpades, kJackOfDiamonds}, 40}, "Rorizid  (40 points)"},
        {0, {kDix, {kNineOfHearts}, 10}, "Dix (10 points)"},
        {0, {kExchangedDix, {kNineOfHearts}, 10}, "Exchanged Dix (10 points)"},
        {0, {kMarriage, {kingOfClubs, Card(kClubs, kQueen)}, 20}, "Club Marriage (20 points)"},
        {0, {kMarriage, {kingOfDiamonds, Card(kDiamonds, kQueen)}, 20}, "Diamond Marriage (20 points)"},
        {0, {kMarriage, {kingOfSpades, kQueenOfSpades}, 20}, "Spade Marriage (20 points)"},
        {0, {kMarriage, {kingOfHearts, Card(kHearts, kQueen)}, 20}, "Heart Marriage (20 points)"},
        {0, {kRoyalMarriage, {kingOfHearts, Card(kHearts, kQueen)}, 40}, "Royal Marriage (40 points)"},
        {0, {kFlush, {Card(kHearts, kAce)}, 110}, "Flush (150-40=110 points)"},
        {0, {kFourKings, {kingOfClubs}, 80}, "Eighty Kings (80 points)"},
        {0, {kFourJacks, {kJackOfClubs}, 40}, "Forty Jacks (40 points)"},
        {2, {kFourAces, {kAceOfDiamonds}, MeldPointScore(kFourAces)}, "Four Aces ("},
        {0, {kSequence, {kAceOfDiamonds}, MeldPointScore(kSequence)}, "Diamond Sequence ("},
        {2, {kSequence, {kAceOfDiamonds}, MeldPointScore(kSequence)}, "Diamond Family ("},
        {0, {kDoubleSequence, {kNineOfClubs}, MeldPointScore(kDoubleSequence)}, "Club Double Sequence ("},
        {1, {kDoubleFlush, {kNineOfHearts}, MeldPointScore(kDoubleFlush)}, "Double Royal Sequence ("},
        {0, {kDoubleRovavuzi, {kQueenOfSpades}, MeldPointScore(kDoubleRovavuzi)}, "Double Rovavuzi ("},
        {0, {kDoubleMarriage, {kingOfSpades}, MeldPointScore(kDoubleMarriage)}, "Double Spade Marriage ("},
        {0, {kEightAces, {kAceOfDiamonds}, MeldPointScore(kEightAces)}, "Eight Aces ("},
        {0, {kRoundhouse, {kingOfClubs}, MeldPointScore(kRoundhouse)}, "RoundHouse ("},
        {2, {kGrandBinokel, {kQueenOfSpades}, MeldPointScore(kGrandBinokel)}, "Grand Binokel ("},
    };
    for (const Case& c : cases) {
        Prefs().GameType = c.game;
        SetPlan({c.meld});
        const QString text = HintMeldString(kHintAnalysis);
        EXPECT_TRUE(text.startsWith(NewLine + kIndent + QString::fromUtf8(c.line))) << c.line << ": " << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" points)"))) << c.line;
        // The points must equal this one meld's, so the sum has to start afresh with every call
        // and not run on from the case before.
        EXPECT_EQ(MeldSearch().HintMeldPoints, c.meld.points) << c.line;
    }
}

TEST_F(HintTest, TheMeldTextAddsUpThePlanAndNamesNoActionsOrGivenUpDixes) {
    Prefs().Stock64 = true;
    // The start entry between the two melds stands for an action that is no meld. It must add
    // neither a line nor points, which leaves 10 + 40 = 50.
    SetPlan({{kDix, {Card(kHearts, kSeven)}, 10}, {kPlanStart, {}, 0}, {kRovavuzi, {kQueenOfSpades, kJackOfDiamonds}, 40}});
    EXPECT_EQ(HintMeldString(kHintAnalysis),
              NewLine + kIndent + QStringLiteral("Dix (10 points)") + NewLine + kIndent + QStringLiteral("Rovavuzi  (40 points)"));
    EXPECT_EQ(MeldSearch().HintMeldPoints, 50);

    // For the status bar's meld field: no indent, and no break before the first line.
    MeldSearch().StatusMeldHint = true;
    EXPECT_EQ(HintMeldString(kHintAdvice), QStringLiteral("Dix (10 points)") + NewLine + QStringLiteral("Rovavuzi  (40 points)"));
}

// The goal lies at 1000: 900 from earlier rounds, 60 from this one and 40 for the planned rovavuzi
// just reach it. NoKnock outweighs AutoKnock, and the analysis never speaks of the knock even when
// the points suffice.
TEST_F(HintTest, MeldsThatReachTheGoalEndWithTheKnock) {
    struct Case {
        const char* options;
        bool autoKnock;
        bool noKnock;
        int mode;
        const char* last;  // the last line, none when empty
    };
    const Case cases[] = {
        {"knock", false, false, kHintAdvice, "... and knock!"},
        {"automatic knock", true, false, kHintAdvice, "... and win the game!"},
        {"no knock", false, true, kHintAdvice, ""},
        {"no knock, automatic knock", true, true, kHintAdvice, ""},
        {"the analysis", false, false, kHintAnalysis, ""},
    };
    const QString meldLine = NewLine + kIndent + QStringLiteral("Rovavuzi  (40 points)");
    GameState& g = Game();
    g.PlayerGameTotal = 900;
    g.PlayerRoundScore = 60;
    for (const Case& c : cases) {
        Prefs().AutoKnock = c.autoKnock;
        Prefs().NoKnock = c.noKnock;
        SetPlan({{kRovavuzi, {kQueenOfSpades, kJackOfDiamonds}, 40}});
        const QString last = QString::fromUtf8(c.last);
        EXPECT_EQ(HintMeldString(c.mode), last.isEmpty() ? meldLine : meldLine + NewLine + NewLine + last) << c.options;
        // The verdict goes with the last line. The cases without one follow cases that set it to
        // true, so a plan with melds must also be able to take the verdict back.
        EXPECT_EQ(MeldSearch().HintMeldsWinGame, !last.isEmpty()) << c.options;
    }

    // A point short of the goal.
    Prefs().NoKnock = false;
    // 900 + 59 + 40 = 999, so neither the knock line nor the verdict may appear.
    g.PlayerRoundScore = 59;
    SetPlan({{kRovavuzi, {kQueenOfSpades, kJackOfDiamonds}, 40}});
    EXPECT_EQ(HintMeldString(kHintAdvice), meldLine);
    EXPECT_FALSE(MeldSearch().HintMeldsWinGame);
}

// With no melds the points are reset to 0, but the win verdict is not touched. After such a call
// HintMeldsWinGame still tells of an earlier plan, so code that reads it has to take care of the
// old value itself.
TEST_F(HintTest, APlanWithoutMeldsGivesNoTextAndKeepsTheLastVerdict) {
    MeldSearch().HintMeldsWinGame = true;
    MeldSearch().HintMeldPoints = 70;
    SetPlan({});
    // QString treats a null and an empty string as equal here, so this asks only that there is no
    // text.
    EXPECT_EQ(HintMeldString(kHintAdvice), QString());
    EXPECT_TRUE(MeldSearch().HintMeldsWinGame);
    EXPECT_EQ(MeldSearch().HintMeldPoints, 0);
}

TEST_F(HintTest, TakingACardWithNothingToMeld) {
    PlayerTakes(kNoMelds);
    const HintAdvice advice = Advice();
    EXPECT_EQ(advice.text, NewLine + QStringLiteral("Nothing to meld. Take a card."));
    EXPECT_EQ(advice.speech, QStringLiteral("You can only take a card"));
    EXPECT_TRUE(advice.onlyTake);
    // Taking a card picks nothing from the hand, and the empty slot says so.
    EXPECT_EQ(advice.card, kEmptySlot);
}

TEST_F(HintTest, TakingACardWithARovavuziInHand) {
    for (int game : {0, 1}) {
        Prefs().GameType = game;
        PlayerTakes(kRovavuziHand);
        const HintAdvice advice = Advice();
        const QString name = game == 0 ? QStringLiteral("Rovavuzi") : QStringLiteral("Rorizid");
        EXPECT_EQ(advice.text, NewLine + QStringLiteral("You could meld:") + NewLine + kIndent + name + QStringLiteral("  (40 points)"))
            << game;
        EXPECT_FALSE(advice.onlyTake);
        EXPECT_EQ(advice.speech, testing::RemarkTexts().value(20));
        // "Do It" would lay the rovavuzi and leave the take to the player.
        const MeldSearchState& s = MeldSearch();
        // Two entries, the start and the rovavuzi: no take is planned, in contrast to the plan of
        // an automatic player.
        ASSERT_EQ(s.ScenarioCount, 2);
        EXPECT_EQ(s.Scenario[1][kRecType], kPlanStart);
        EXPECT_EQ(Plan(2), (PlanRecord{kRovavuzi, {kJackOfDiamonds, kQueenOfSpades}, 40}));
    }
}

TEST_F(HintTest, AnAutomaticPlayersPlanBeginsWithTheTake) {
    PlayerTakes(kRovavuziHand);
    PrepareHint(kHintAdvice, 5, true);
    EXPECT_EQ(MeldSearch().Scenario[1][kRecType], kTakeCard);
}

// Runs the same three knock options through the whole path, with a plan found by the search and
// not written by hand. The game total of 960 and the rovavuzi's 40 make 1000.
TEST_F(HintTest, MeldsThatWinTheGameAdviseTheKnock) {
    struct Case {
        bool autoKnock;
        bool noKnock;
        const char* last;
    };
    const Case cases[] = {{false, false, "... and knock!"}, {true, false, "... and win the game!"}, {false, true, ""}};
    for (const Case& c : cases) {
        Prefs().AutoKnock = c.autoKnock;
        Prefs().NoKnock = c.noKnock;
        PlayerTakes(kRovavuziHand);
        Game().PlayerGameTotal = 960;
        const QString meld = NewLine + QStringLiteral("You could meld:") + NewLine + kIndent + QStringLiteral("Rovavuzi  (40 points)");
        const QString last = QString::fromUtf8(c.last);
        EXPECT_EQ(Advice().text, last.isEmpty() ? meld : meld + NewLine + NewLine + last) << c.last;
    }
}

// The hand holds a rovavuzi each time, so it is the turn and not the cards that rules out the
// meld. These texts start without the line break that precedes "Nothing to meld."
TEST_F(HintTest, TakingACardWhenTheTurnGivesNoMeld) {
    struct Case {
        const char* situation;
        int lastTrickWinner;
        int mayMeld;
        const char* text;
    };
    const Case cases[] = {
        {"the opponent won the trick", kOpponentSide, 0, "Opponent won trick.  Take a card."},
        {"a meld was laid this turn", kPlayerSide, 0, "Nothing meldable now. Take a card."},
        {"only a dix may follow", kPlayerSide, 1, "Nothing meldable now. Take a card."},
    };
    for (const Case& c : cases) {
        PlayerTakes(kRovavuziHand);
        Game().LastTrickWinner = c.lastTrickWinner;
        Game().PlayerMayMeld = c.mayMeld;
        const HintAdvice advice = Advice();
        EXPECT_EQ(advice.text, QString::fromUtf8(c.text)) << c.situation;
        EXPECT_TRUE(advice.onlyTake) << c.situation;
        EXPECT_EQ(advice.speech, QStringLiteral("You can only take a card")) << c.situation;
    }
}

TEST_F(HintTest, TheHintNeverOpensTheRightToMeld) {
    // The player leads the next trick and may not meld before it; the card choice plans as after
    // a won trick, but the player's own right stays as it was.
    GameState& g = Game();
    SetSide(kPlayerSide, kRovavuziHand);
    g.PlayStatus = kStatusPlayerPlays;
    g.TrickLeader = kPlayerSide;
    g.PlayedCount = 0;
    for (int skill : {2, 5}) {
        // Set again on each pass, so that a change made at one skill cannot hide or cause one at
        // the next.
        g.PlayerMayMeld = 0;
        HintAdvice advice = PrepareHint(kHintAdvice, skill, false);
        EXPECT_EQ(g.PlayerMayMeld, 0) << skill;
        // Which card is best may differ with the skill, so the test asks only that it comes from
        // the hand.
        EXPECT_NE(std::find(kRovavuziHand.begin(), kRovavuziHand.end(), advice.card), kRovavuziHand.end()) << skill;
        ComposeHint(advice);
        EXPECT_TRUE(advice.text.startsWith(QStringLiteral("You could play"))) << advice.text.toStdString();
        // "Do It" plays the card first; the melds follow only when the trick is won.
        EXPECT_EQ(MeldSearch().Scenario[1][kRecType], kPlayCard);
        // The advised card and the planned one must agree, or the text would name one card while
        // the plan plays another.
        EXPECT_EQ(RecordCard(MeldSearch().Scenario[1], 1), advice.card);
    }
}

TEST_F(HintTest, TheDixPlayedForTheGoalEndsTheAdviceWithTheKnock) {
    // The opponent led the ace of trumps; the dix played now brings the player to the goal. A low
    // skill on an odd turn plans no melds, so the advice has nothing to meld.
    GameState& g = Game();
    // The dix is worth 10, so 990 is just enough for it to reach 1000 without any meld.
    g.PlayerGameTotal = 990;
    g.RoundNumber = 1;
    g.TurnCounter = 2;
    g.TrickLeader = kOpponentSide;
    g.PlayedCards[1] = Card(kHearts, kAce);
    g.PlayedCount = 1;
    g.PlayStatus = kStatusPlayerPlays;
    SetSide(kPlayerSide, {Card(kClubs, kAce), kNineOfHearts});
    HintAdvice advice = PrepareHint(kHintAdvice, 1, false);
    ComposeHint(advice);
    EXPECT_EQ(advice.card, kNineOfHearts);
    EXPECT_EQ(MeldSearch().PlayIntent, kIntentDixForGoal);
    // "Nothing to meld." goes with the line breaks before it.
    EXPECT_EQ(advice.text, QStringLiteral("You could play: ") + NewLine + kIndent + QStringLiteral("Nine of Hearts") + NewLine +
                               NewLine + QStringLiteral("... and knock!"));
    // The verdict is true although no meld is planned: it covers a dix played for the goal as
    // well.
    EXPECT_TRUE(MeldSearch().HintMeldsWinGame);
}

TEST_F(HintTest, ADixPlayLeftOverFromAnEarlierChoiceDoesNotTurnTheTakeIntoAKnock) {
    // Near the goal, while the player is to take a card: no card is chosen, so the computer's
    // last intent to play a dix for the goal is not the player's.
    PlayerTakes(kNoMelds);
    // A dix would bring 995 to 1005, so the score alone does not keep the knock away; it must be
    // absent because no card was chosen.
    Game().PlayerGameTotal = 995;
    MeldSearch().PlayIntent = kIntentDixForGoal;
    const HintAdvice advice = Advice();
    EXPECT_FALSE(advice.text.contains(QStringLiteral("knock"))) << advice.text.toStdString();
    EXPECT_TRUE(advice.text.contains(QStringLiteral("Take a card."))) << advice.text.toStdString();
    EXPECT_FALSE(MeldSearch().HintMeldsWinGame);
}

// Fills the sorted hand directly and skips PrepareHint, so only the wording is tested. Locked
// cards are listed as meldable and free ones as playable; a group with no cards reads "[none]".
TEST_F(HintTest, TheHandAnalysisListsTheCardsByWhatTheyServe) {
    // Seven meldable cards, none kept, one free.
    GameState& g = Game();
    g.PlayStatus = kStatusPlayerPlays;
    MeldSearchState& s = MeldSearch();
    const std::vector<int> meldable{Card(kClubs, kNine), Card(kClubs, kTen), Card(kClubs, kJack), Card(kClubs, kQueen),
                                    Card(kClubs, kKing), Card(kClubs, kAce), Card(kDiamonds, kNine)};
    s.TestHandCount = 0;
    for (int card : meldable) {
        s.TestHand[++s.TestHandCount] = card;
        s.CardHoldState[s.TestHandCount] = kHoldLocked;
    }
    // An empty slot marked free must be passed over, or it would turn up among the playable cards.
    s.TestHand[++s.TestHandCount] = kEmptySlot;
    s.CardHoldState[s.TestHandCount] = kHoldFree;
    s.TestHand[++s.TestHandCount] = kAceOfDiamonds;
    s.CardHoldState[s.TestHandCount] = kHoldFree;

    HintAdvice advice;
    advice.mode = kHintAnalysis;
    ComposeHint(advice);
    const QString more = NewLine + QString(24, QLatin1Char(' '));
    EXPECT_EQ(advice.text, QStringLiteral("Cards in Hand: ") + NewLine +
                               QStringLiteral("        Meldable: Nine of Clubs, Ten of Clubs, Jack of Clubs") + more +
                               QStringLiteral("Queen of Clubs, King of Clubs, Ace of Clubs, Nine of Diamonds") + NewLine +
                               QStringLiteral("        Holdable: [none]") + NewLine +
                               QStringLiteral("        Playable:  Ace of Diamonds") + NewLine + NewLine +
                               QStringLiteral("Nothing to meld."));
    EXPECT_EQ(advice.speech, QStringLiteral("Hand analysis"));
}

TEST_F(HintTest, TheHandAnalysisNamesEveryMeldAndChoosesNoCard) {
    SetSide(kPlayerSide, kRovavuziHand);
    Game().PlayStatus = kStatusPlayerPlays;
    // The right to meld is closed, yet the rovavuzi must still be listed, since the analysis looks
    // at what the hand contains. The last check makes sure the right is still closed afterwards.
    Game().PlayerMayMeld = 0;
    MeldSearch().AnalysisOnly = true;
    const HintAdvice advice = Advice(kHintAnalysis);
    // The flag lives in the shared search state and is not passed to the call, so it is taken back
    // once the advice is made.
    MeldSearch().AnalysisOnly = false;
    EXPECT_EQ(advice.card, kEmptySlot);
    EXPECT_TRUE(advice.text.startsWith(QStringLiteral("Cards in Hand: ") + NewLine +
                                       QStringLiteral("        Meldable: Queen of Spades, Jack of Diamonds")))
        << advice.text.toStdString();
    EXPECT_TRUE(advice.text.endsWith(QStringLiteral("Melding Opportunities:") + NewLine + kIndent +
                                     QStringLiteral("Rovavuzi  (40 points)")))
        << advice.text.toStdString();
    EXPECT_FALSE(MeldSearch().HintMeldsWinGame);
    EXPECT_EQ(Game().PlayerMayMeld, 0);
}

TEST_F(HintTest, TheKeptPlanComesBackWithAllItsCards) {
    MeldSearchState& s = MeldSearch();
    // A double flush takes ten cards, two of each of five, which makes it a good test that a long
    // record is kept whole. The numbers are all different, so a lost or displaced card would show.
    SetPlan({{kDoubleFlush, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 300}});
    HoldPlayerScenario();
    // The plan is replaced by one with only the start entry, so the count of 2 below can come only
    // from the recovery.
    SetPlan({});
    RecoverPlayerScenario();
    ASSERT_EQ(s.ScenarioCount, 2);
    EXPECT_EQ(Plan(2), (PlanRecord{kDoubleFlush, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 300}));
}

}  // namespace
}  // namespace rvz
