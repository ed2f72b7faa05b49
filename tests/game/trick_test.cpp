/*
 * Runs EndTrick on tricks written straight into the shared game state and checks who wins, what is
 * scored and who acts next. The fixture deals equal hands, Trick appends a lead and a reply to the
 * played cards, and EndTrick works from that state, so a test sets its preferences and phase
 * before the call. The outcome is read from the game and score records and from the recorders of
 * drawing, animation, sound and the opponent's turn. A window that opens inside EndTrick is
 * answered by a callback queued beforehand. Other cases check the bare winner rule and the switch
 * to the play-out.
 */
#include "game/trick.h"
#include "model/cards.h"
#include "scoring/round_details.h"
#include "support/remark_record.h"

#include "core/system_box.h"
#include "human_meld_fixture.h"
#include "platform/forms.h"
#include "support/automode_recorder.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Played cards carry who played them in their units digit.
constexpr int ByOpponent(int card) { return card + 1; }
// Units digit 1 marks the opponent's cards and 2 the player's, so a recorded trick has to be
// compared through these helpers; a bare Card value would not match.
constexpr int ByPlayer(int card) { return card + 2; }

// A trick of the stock phase (hearts trumps) with five cards left in each hand.
class TrickTest : public HumanMeldGameTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, so that the values below override what it leaves.
        HumanMeldGameTest::SetUp();
        SetHand({Card(kClubs, kNine), Card(kClubs, kJack), Card(kDiamonds, kNine), Card(kDiamonds, kJack), Card(kSpades, kNine)});
        GameState& g = Game();
        // Both counts match the player's five cards. If OpponentHandCount differs, EndTrick stops
        // to show a misbalance box.
        g.OpponentCardCount = g.OpponentHandCount = 5;
        // Starts cleared, so the -1 expected after the player wins a stock trick is EndTrick's
        // doing.
        g.PlayerMayMeld = 0;
        g.PlayStatus = 3;
        // With AllTricks on, tricks of the stock phase score their card points; tests of the other
        // rule switch it off.
        Prefs().AllTricks = true;
    }
    // The leader's card, then the follower's, as the last two of the played cards.
    static void Trick(int leader, int led, int follower) {
        GameState& g = Game();
        g.TrickLeader = leader;
        const bool playerLeads = leader == kPlayerSide;
        // PlayedCount is raised before each write, so it ends on the follower's card with the
        // leader's one slot below.
        g.PlayedCards[++g.PlayedCount] = playerLeads ? ByPlayer(led) : ByOpponent(led);
        g.PlayedCards[++g.PlayedCount] = playerLeads ? ByOpponent(follower) : ByPlayer(follower);
    }
    // Sets the table to the moment before the final trick: the play-out phase with both hands
    // empty. The opponent's counts go to zero together with the player's hand, so the card totals
    // still agree.
    static void LastTrickOfTheRound() {
        GameState& g = Game();
        g.PlayPhase = 2;
        SetHand({});
        g.OpponentCardCount = g.OpponentHandCount = 0;
    }
    // The count doubles as the index of the newest entry, the first being number 1. Call this
    // after at least one trick has been recorded.
    static const ScoreEntry& LastEntry() { return Scores().ScoreEntries[Scores().ScoreEntryCount]; }
    // Card i of the review spread of one trick the opponent won, in a trick area of the stand-in's
    // size (a step of round(71 / 2.5) = 28).
    static QString SpreadCopy(int i, int card) {
        // Neighbouring copies lie 14 pixels apart, half of the 28-pixel step, so copy 1 starts at
        // x = 14.
        return FaceCopy(QStringLiteral("DiscardArea"), i * 14, CInt(DiscardArea().Height() / 2.0 - 80), card);
    }
};

// The rule takes the lead, the reply and the trump suit alone, so no fixture is needed. Equal
// cards go to the leader, whichever copy was led. Within a suit the ten ranks above the king and
// below the ace.
TEST(TrickWinnerTest, AFollowerWinsOnlyHigherInSuitOrWithATrump) {
    const struct {
        const char* name;
        int led;
        int follower;
        bool followerWins;
    } cases[] = {
        {"same suit, higher", Card(kSpades, kNine), Card(kSpades, kKing), true},
        {"same suit, lower", Card(kSpades, kAce), Card(kSpades, kTen), false},
        {"the ten beats the king", Card(kSpades, kKing), Card(kSpades, kTen), true},
        {"the two copies of a card", Card(kSpades, kKing, 1), Card(kSpades, kKing, 2), false},
        {"the other way round", Card(kSpades, kKing, 2), Card(kSpades, kKing, 1), false},
        {"a trump on a plain lead", Card(kSpades, kAce), Card(kHearts, kNine), true},
        {"an off-suit discard, however high", Card(kSpades, kNine), Card(kClubs, kAce), false},
        {"a plain card on a trump lead", Card(kHearts, kNine), Card(kSpades, kAce), false},
        {"a higher trump on a trump lead", Card(kHearts, kJack), Card(kHearts, kQueen), true},
        {"the eight beats the seven", Card(kDiamonds, kSeven), Card(kDiamonds, kEight), true},
    };
    // The name goes into the failure message, which would otherwise not tell which row of the
    // table failed.
    for (const auto& c : cases) EXPECT_EQ(FollowerWinsTrick(c.led, c.follower, kHearts), c.followerWins) << c.name;
}

TEST_F(TrickTest, TheWinnerIsTheLeaderOrTheFollowerAndItsCardIsNamedFirst) {
    Prefs().ShowEndTricks = false;
    // The opponent leads the king of spades, the player wins with a trump.
    Trick(kOpponentSide, Card(kSpades, kKing), Card(kHearts, kNine));
    EndTrick();
    EXPECT_EQ(Game().LastTrickWinner, kPlayerSide);
    EXPECT_EQ(LastEntry().Side, kPlayerSide);
    // CardA holds the winner's card and CardB the loser's, not the order of play: here the reply
    // comes first.
    EXPECT_EQ(LastEntry().CardA, ByPlayer(Card(kHearts, kNine)));
    EXPECT_EQ(LastEntry().CardB, ByOpponent(Card(kSpades, kKing)));
    // The player leads the second copy, the opponent plays the first: the leader keeps it.
    Trick(kPlayerSide, Card(kSpades, kKing, 2), Card(kSpades, kKing, 1));
    EndTrick();
    EXPECT_EQ(Game().LastTrickWinner, kPlayerSide);
    EXPECT_EQ(LastEntry().CardA, ByPlayer(Card(kSpades, kKing, 2)));
    // Two kings at 4 points each.
    EXPECT_EQ(LastEntry().Points, 8);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(TrickTest, TheWinnerOfAStockTrickMayMeldAndTakesFirst) {
    Trick(kOpponentSide, Card(kSpades, kKing), Card(kSpades, kTen));
    EndTrick();
    const GameState& g = Game();
    EXPECT_EQ(g.TrickLeader, kNoSide) << "set by the takes";
    // These flags hold -1 for yes and 0 for no, so test them against 0 and not against 1.
    EXPECT_EQ(g.PlayerMayMeld, -1);
    EXPECT_EQ(g.OpponentMayMeld, 0);
    EXPECT_EQ(g.WhoseTurn, kPlayerSide);
    // Status 2 means the player is to take a card; 3 means the player is to play one.
    EXPECT_EQ(g.PlayStatus, 2);
    EXPECT_EQ(g.PlayerTricks, 1);
    // King 4 plus ten 10.
    EXPECT_EQ(g.PlayerRoundScore, 14);
    EXPECT_EQ(LastEntry().Text, QStringLiteral("Trick"));
    EXPECT_EQ(g.TrickWinners[1], kPlayerSide);
    // The player's pile starts 16 above the middle of the area and the opponent's 80 above it,
    // both 18 from the left edge.
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("DiscardArea")).contains(BackCopy(QStringLiteral("DiscardArea"), 18, DiscardArea().Height() / 2 - 16)))
        << "the first card of the player's pile";
    EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearScoresheet"))) << "the score sheet is redrawn";
    // The opponent gets no turn inside EndTrick here, because the player, as winner, takes first.
    EXPECT_TRUE(CallsOf(TheOpponentDouble().calls, QStringLiteral("OpponentsTurn")).isEmpty());
    EXPECT_EQ(g.TurnCounter, 0) << "counted by the take in the stock phase";
}

TEST_F(TrickTest, AStockTrickScoresOnlyWithAllTricksAndThenEvenForNothing) {
    // The reply is neither in suit nor a trump, so the led nine holds, and two nines are worth
    // nothing.
    Trick(kOpponentSide, Card(kSpades, kNine), Card(kClubs, kNine));
    EndTrick();
    ASSERT_EQ(Scores().ScoreEntryCount, 1) << "a trick of no points is recorded";
    EXPECT_EQ(LastEntry().Points, 0);
    EXPECT_EQ(LastEntry().Side, kOpponentSide);

    // Ace and ten carry 21 card points, but with AllTricks off the stock trick is entered with 0
    // and the round score does not move.
    Prefs().AllTricks = false;
    Trick(kOpponentSide, Card(kSpades, kAce), Card(kSpades, kTen));
    EndTrick();
    ASSERT_EQ(Scores().ScoreEntryCount, 2) << "listed in the round's details all the same";
    EXPECT_EQ(LastEntry().Text, QStringLiteral("Trick"));
    EXPECT_EQ(LastEntry().Points, 0) << "it scores nothing";
    EXPECT_EQ(LastEntry().Side, kOpponentSide);
    EXPECT_EQ(Game().OpponentRoundScore, 0);
}

TEST_F(TrickTest, APlayOutTrickScoresWhenItHasPoints) {
    Prefs().AllTricks = false;
    // Setting the phase directly changes nothing else; SetPhase2 would also reset the trick counts
    // and speak a remark.
    Game().PlayPhase = 2;
    Trick(kPlayerSide, Card(kSpades, kNine), Card(kClubs, kNine));
    EndTrick();
    ASSERT_EQ(Scores().ScoreEntryCount, 1) << "listed, for nothing";
    EXPECT_EQ(LastEntry().Points, 0);
    EXPECT_EQ(Game().PlayerRoundScore, 0);
    Trick(kPlayerSide, Card(kSpades, kAce), Card(kSpades, kJack));
    EndTrick();
    ASSERT_EQ(Scores().ScoreEntryCount, 2);
    // Ace 11 plus jack 2: in the play-out the card points count although AllTricks is off.
    EXPECT_EQ(LastEntry().Points, 13);
    EXPECT_EQ(Game().PlayerRoundScore, 13);
}

// The round's details number every trick as it was played, those of no points too, and give the
// last trick's bonus the last trick's line; the totals are those of the scoring tricks.
TEST_F(TrickTest, TheRoundsDetailsListEveryTrickAndTheBonusOnTheLastTricksLine) {
    Prefs().AllTricks = false;
    Prefs().LastTrick = true;
    Prefs().ShowEndTricks = false;
    Trick(kPlayerSide, Card(kSpades, kAce), Card(kSpades, kTen));  // the stock phase: no points
    EndTrick();
    Game().PlayPhase = 2;
    Trick(kPlayerSide, Card(kDiamonds, kAce), Card(kDiamonds, kTen));
    EndTrick();
    // With the hands empty, the next EndTrick treats its trick as the last one, which brings the
    // bonus and the end-of-round window.
    LastTrickOfTheRound();
    Trick(kPlayerSide, Card(kSpades, kNine), Card(kClubs, kNine));
    QString details;
    // The window opens inside EndTrick, so its answer has to be queued first. The text is read
    // while the window is up, and unloading the window lets EndTrick go on.
    QueuedWindowAnswers().push_back([&](Form& window) {
        details = RoundDetailsText();
        window.Unload();
    });
    EndTrick();
    // The player's total is 0 + 21 + 0 for the three tricks and 10 for the last one, giving 31.
    // The 21 card points of the stock trick are left out, though it keeps its number 1.
    EXPECT_EQ(details, QStringLiteral("Opponent (0 points) :") + NewLine + QStringLiteral("    No points") + NewLine + NewLine +
                           QStringLiteral("Player (31 pts) :") + NewLine +
                           QStringLiteral("    0 for Ace of Spades over Ten (Trick 1)") + NewLine +
                           QStringLiteral("    21 for Ace of Diamonds over Ten (Trick 2)") + NewLine +
                           QStringLiteral("    0 for Nine of Spades over Nine of Clubs (Trick 3) + 10 for Last Trick"));
    EXPECT_EQ(Scores().RoundHistory(1, kRoundPlayerScore), 31) << "the round's total";
}

TEST_F(TrickTest, InThePlayOutTheWinnerLeadsAndThePlayersWinsWriteTheTurnFile) {
    GameState& g = Game();
    g.PlayPhase = 2;
    // Starts at 9 to show that a play-out trick adds one whoever wins it: 10 after the player's
    // win, 11 after the opponent's.
    g.TurnCounter = 9;
    Trick(kOpponentSide, Card(kSpades, kNine), Card(kSpades, kAce));
    EndTrick();
    EXPECT_EQ(g.TrickLeader, kPlayerSide);
    EXPECT_EQ(g.PlayStatus, 3);
    EXPECT_EQ(g.TurnCounter, 10);
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(17)")));
    EXPECT_EQ(TurnFiles().size(), 1);

    int leaderMeanwhile = 0;
    int actionMeanwhile = 0;
    // This callback runs within EndTrick, so it notes the leader and the action as the opponent
    // finds them when its turn begins.
    TheOpponentDouble().opponentsTurn = [&] {
        leaderMeanwhile = g.TrickLeader;
        actionMeanwhile = g.OpponentAction;
        return true;
    };
    // The queen beats the jack in suit, so the lead passes to the opponent, whose turn runs at
    // once.
    Trick(kPlayerSide, Card(kSpades, kJack), Card(kSpades, kQueen));
    EndTrick();
    EXPECT_EQ(leaderMeanwhile, kOpponentSide);
    // Action 3 goes with leading a card in the play-out; after a stock trick the opponent is given
    // 2, for the meld and the take.
    EXPECT_EQ(actionMeanwhile, 3);
    EXPECT_EQ(g.PlayStatus, 3) << "the player follows the opponent's lead";
    EXPECT_EQ(g.LastHandSlot, 0);
    EXPECT_EQ(g.TurnCounter, 11);
    EXPECT_EQ(TurnFiles().size(), 1) << "only after the player's wins";
}

TEST_F(TrickTest, TheOpponentWinningAStockTrickMeldsAndTakesAtOnce) {
    GameState& g = Game();
    // Set beforehand, so that EndTrick is seen to withdraw the player's right to meld when the
    // opponent wins.
    g.PlayerMayMeld = -1;
    bool mayMeld = false;
    int action = 0;
    TheOpponentDouble().opponentsTurn = [&] {
        // Both flags are sampled during the turn, since the right to meld must have changed sides
        // before the opponent acts.
        mayMeld = g.OpponentMayMeld != 0 && g.PlayerMayMeld == 0;
        action = g.OpponentAction;
        return true;
    };
    Trick(kPlayerSide, Card(kSpades, kNine), Card(kHearts, kNine));
    EndTrick();
    EXPECT_TRUE(mayMeld);
    EXPECT_EQ(action, 2);
    EXPECT_EQ(g.PlayStatus, 2) << "the player takes next";
    EXPECT_EQ(AnimationCalls().last(), QStringLiteral("AutoMouseToDeck"));
    EXPECT_EQ(g.OpponentTricks, 1);
    EXPECT_EQ(g.TrickWinners[1], kOpponentSide);
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("DiscardArea")).contains(BackCopy(QStringLiteral("DiscardArea"), 18, DiscardArea().Height() / 2 - 80)))
        << "the first card of the opponent's pile";

    // The opponent's turn ended the round and a new one began: the player plays.
    TheOpponentDouble().opponentsTurn = [&] {
        // A changed RoundNumber is the sign that the round ended during the turn. The status then
        // becomes 3, to play, instead of 2, to take.
        ++g.RoundNumber;
        return true;
    };
    Trick(kPlayerSide, Card(kSpades, kNine), Card(kHearts, kNine));
    EndTrick();
    EXPECT_EQ(g.PlayStatus, 3);

    // A turn cut short leaves the status to whoever cut it.
    g.PlayStatus = 5;
    TheOpponentDouble().opponentsTurn = [] { return false; };
    Trick(kPlayerSide, Card(kSpades, kNine), Card(kHearts, kNine));
    EndTrick();
    EXPECT_EQ(g.PlayStatus, 5);
}

// A win asks for a remark chosen by the winner and by whether that side also won the trick before.
// The player's two wins give 54 and 55, the opponent's two give 52 and 53, SetPhase2 adds 51, and
// the player's first win after it is back at 54.
TEST_F(TrickTest, ASecondWinInARowHasItsOwnRemarkUntilThePlayOut) {
    for (int i = 0; i < 2; ++i) {
        Trick(kOpponentSide, Card(kSpades, kNine), Card(kSpades, kAce));
        EndTrick();
    }
    Trick(kPlayerSide, Card(kSpades, kNine), Card(kSpades, kAce));
    EndTrick();
    Trick(kPlayerSide, Card(kSpades, kNine), Card(kSpades, kAce));
    EndTrick();
    SetPhase2();
    Trick(kOpponentSide, Card(kSpades, kNine), Card(kSpades, kAce));
    EndTrick();
    EXPECT_EQ(CallsOf(testing::RemarkCalls(), QStringLiteral("GetRandomText")),
              (QStringList{QStringLiteral("GetRandomText(54)"), QStringLiteral("GetRandomText(55)"), QStringLiteral("GetRandomText(52)"),
                           QStringLiteral("GetRandomText(53)"), QStringLiteral("GetRandomText(51)"),
                           QStringLiteral("GetRandomText(54)")}));
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(1, %1)").arg(testing::Remark(53)))) << "the opponent's voice";
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, %1)").arg(testing::Remark(55)))) << "the host's voice";
}

// The rows top..bottom of the trick area's right column (a card's width from its right edge, where
// the winner's column lies) show the mat, and nothing round them does.
::testing::AssertionResult ClearedToTheMat(int top, int bottom) {
    const PictureBox& area = DiscardArea();
    const Color mat = static_cast<Color>(Prefs().MatColor);
    const int column = area.Width() - 71;
    for (int y = 0; y < area.Height(); ++y) {
        // Three samples a row bracket the column: the pixel just left of it, its first pixel and
        // the area's last. They show a box that starts too early or too late, or stops short of
        // the edge.
        for (const int x : {column - 1, column, area.Width() - 1}) {
            const bool inside = x >= column && y >= top && y <= bottom;
            // Fails when colour and position disagree either way: mat outside the rows, or
            // something else inside them. The area must have been filled with another colour
            // beforehand.
            if ((area.Point(x, y) == mat) != inside)
                return ::testing::AssertionFailure() << "at " << x << ", " << y;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(TrickTest, TheTrickFliesToTheWinnerOrIsClearedWithoutAnimation) {
    // This colour has to differ from the mat's. It is filled in just before EndTrick, so mat
    // pixels found afterwards were painted by that call.
    const auto clean = [] { DiscardArea().Dc().Fill(RGB(1, 2, 3)); };
    const int height = DiscardArea().Height();
    Prefs().MatEffect = false;  // the mat's colour: a filled box, both corners included
    // Switched on so that the false found after the trick is EndTrick's work.
    TheTableLayoutLink().SetCanUndo(true);
    Trick(kPlayerSide, Card(kSpades, kNine), Card(kSpades, kAce));
    clean();
    EndTrick();
    // The argument is 5 when the opponent wins the trick and 10 when the player does.
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("FloatCardToTrick(5)")));
    EXPECT_FALSE(TableLayout().CanUndo) << "the opponent's win ends undo";
    // With the height as bottom, each row counts as inside, so the column is checked down its full
    // length.
    EXPECT_TRUE(ClearedToTheMat(0, height)) << "the trick gathered from the whole column";
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("DiscardArea")), QStringList{BackCopy(QStringLiteral("DiscardArea"), 18, height / 2 - 80)})
        << "only the pile card: no face drawn";
    Trick(kPlayerSide, Card(kSpades, kAce), Card(kSpades, kNine));
    EndTrick();
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("FloatCardToTrick(10)")));

    Prefs().NoAnimation = true;
    TheTableLayoutLink().SetCanUndo(true);
    // Forgets the drawings of the animated tricks, so that a match below belongs to this one.
    cardAreas->cardsDrawn.clear();
    Trick(kPlayerSide, Card(kSpades, kNine), Card(kSpades, kAce));
    clean();
    EndTrick();
    // NotSrcCopy copies the face with its colours inverted, which makes the highlight. It lies at
    // the top of the winner's column, 71 from the right edge.
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("DiscardArea"))
                    .contains(FaceCopy(QStringLiteral("DiscardArea"), DiscardArea().Width() - 71, 0, ByOpponent(Card(kSpades, kAce)), gdi::rop::NotSrcCopy)))
        << "the winning card highlighted";
    EXPECT_FALSE(TableLayout().CanUndo) << "the opponent's win ends undo without animation too";
    EXPECT_TRUE(ClearedToTheMat(0, height)) << "the whole column";
}

TEST_F(TrickTest, TheTutorialTrackGetsTheTricksCards) {
    AutoState().TutorialMode = true;
    Trick(kOpponentSide, Card(kSpades, kNine), Card(kSpades, kAce));
    EndTrick();
    const AutoModeRecorder& autoModes = RecordedAutoModes();
    ASSERT_EQ(autoModes.scenarioTrackCount, 1);
    const ActionRecord& record = autoModes.scenarioTrack[1];
    EXPECT_EQ(record[kRecType], 101);
    EXPECT_EQ(record[kRecSide], kPlayerSide);
    // Fields 4 and 5 hold the winner's card and then the loser's, in the order of CardA and CardB,
    // with the side digits kept.
    EXPECT_EQ(record[4], ByPlayer(Card(kSpades, kAce)));
    EXPECT_EQ(record[5], ByOpponent(Card(kSpades, kNine)));
    EXPECT_TRUE(autoModes.calls.contains(QStringLiteral("DescribeScenarioTrack(1)")));
}

TEST_F(TrickTest, TheLastTrickScoresTenAndEndsTheRound) {
    Prefs().LastTrick = true;
    Prefs().ShowEndTricks = true;
    LastTrickOfTheRound();
    Trick(kPlayerSide, Card(kSpades, kNine), Card(kSpades, kAce));
    // The round as the end-of-round window finds it.
    bool ended = false;
    // Expectations inside the callback count for nothing if it does not run, so the flag makes a
    // missing window fail the test.
    QueuedWindowAnswers().push_back([&](Form& window) {
        ended = true;
        // Nine and ace give 11, and the bonus of 10 is already added when the window opens.
        EXPECT_EQ(Game().OpponentRoundScore, 21);
        EXPECT_EQ(LastEntry().Text, QStringLiteral("Last Trick"));
        EXPECT_EQ(LastEntry().Points, 10);
        EXPECT_EQ(LastEntry().Side, kOpponentSide);
        EXPECT_TRUE(CallsOf(TheOpponentDouble().calls, QStringLiteral("OpponentsTurn")).isEmpty()) << "nothing left to lead";
        window.Unload();
    });
    EndTrick();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(RecordedAutoModes().calls.contains(QStringLiteral("AddScenarioTrack(5, 111)")));
    // Copy 1 of the spread is the loser's card, here the nine that the player led.
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("DiscardArea")).contains(SpreadCopy(1, ByPlayer(Card(kSpades, kNine)))))
        << "the last trick left face up";
    EXPECT_EQ(Scores().RoundHistory(1, kRoundOpponentScore), 21) << "the round recorded";
}

TEST_F(TrickTest, WithoutTheLastTrickBonusTheRoundEndsAtOnce) {
    Prefs().LastTrick = false;
    Prefs().ShowEndTricks = true;
    LastTrickOfTheRound();
    Trick(kOpponentSide, Card(kSpades, kNine), Card(kSpades, kAce));
    bool ended = false;
    QueuedWindowAnswers().push_back([&](Form& window) {
        ended = true;
        // The ace's 11 points stand alone, without the 10 for the last trick.
        EXPECT_EQ(Game().PlayerRoundScore, 11);
        EXPECT_NE(LastEntry().Text, QStringLiteral("Last Trick"));
        EXPECT_EQ(Game().TurnCounter, 0);
        window.Unload();
    });
    EndTrick();
    EXPECT_TRUE(ended);
    // ShowEndTricks is on here too, but with the bonus off the trick is not spread out.
    EXPECT_FALSE(cardAreas->DrawnInto(QStringLiteral("DiscardArea")).contains(SpreadCopy(1, ByOpponent(Card(kSpades, kNine)))));
    EXPECT_EQ(Scores().RoundHistory(1, kRoundPlayerScore), 11);
}

TEST_F(TrickTest, AnOddCardTotalIsToldAndTheTrickResolvedAllTheSame) {
    // OpponentCardCount and the player's hand stay at five, so the totals no longer agree.
    Game().OpponentHandCount = 4;
    QString told;
    // The box is modal, so its answer is queued before EndTrick. The cast to a reference throws if
    // another form comes up, and the caption is read before the click.
    AnswerNextModal([&](Form& form) {
        auto& box = dynamic_cast<SystemBoxForm&>(form);
        told = box.lblText.Caption();
        box.cmdFirst.Click();
    });
    Trick(kOpponentSide, Card(kSpades, kNine), Card(kSpades, kAce));
    EndTrick();
    EXPECT_EQ(told, QStringLiteral("Card misbalance:5/4"));
    EXPECT_EQ(Game().LastTrickWinner, kPlayerSide);
}

TEST_F(TrickTest, ThePlayOutBegins) {
    GameState& g = Game();
    // Non-zero values and a remembered side, so that the resets below are seen to happen.
    g.PlayerTricks = 7;
    g.OpponentTricks = 5;
    Game().LastTrickRemarkSide = kPlayerSide;
    SetPhase2();
    EXPECT_EQ(g.PlayPhase, 2);
    EXPECT_EQ(g.PlayerTricks, 0);
    EXPECT_EQ(g.OpponentTricks, 0);
    EXPECT_EQ(Game().LastTrickRemarkSide, kNoSide);
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, %1)").arg(testing::Remark(51))));
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("RemoveTricks")));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(13)")));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(15)")));
    EXPECT_TRUE(cardAreas->boxesCleared.contains(QStringLiteral("ClearScoresheet"))) << "the score sheet is redrawn";
    // This has to stay the last call recorded for the automatic modes; one more after it would
    // fail the test.
    EXPECT_EQ(RecordedAutoModes().calls.last(), QStringLiteral("AddScenarioTrack(999, 109)"));
}

}  // namespace
}  // namespace rvz::testing
