#include "game/hint_action.h"

#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_moves.h"
#include "game/neighbours.h"
#include "human_meld_fixture.h"
#include "rules/hint.h"
#include "rules/meld_table.h"
#include "audio/state.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "support/automode_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace rvz::testing {
namespace {

const int kQueenOfSpades = Card(kSpades, kQueen);
const int kJackOfDiamonds = Card(kDiamonds, kJack);
const int kDrawnCard = Card(kClubs, kKing);
const std::vector<int> kNoMelds{Card(kClubs, kNine), Card(kClubs, kTen), Card(kClubs, kJack), Card(kDiamonds, kAce),
                                Card(kSpades, kTen)};
const std::vector<int> kRovavuziHand{kQueenOfSpades, kJackOfDiamonds, Card(kClubs, kNine), Card(kClubs, kTen),
                                     Card(kDiamonds, kAce)};

constexpr int kDoIt = 1;
constexpr int kNoThanks = 2;

// The player after winning a trick of the stock phase (hearts trumps, the jack of hearts turned
// up, 19 cards in the stock), the hand's row laid out from x = 10 in steps of 17, and the mouse
// procedures handing their clicks to the game.
class HintActionTest : public HumanMeldGameTest {
protected:
    void SetUp() override {
        HumanMeldGameTest::SetUp();
        GameState& g = Game();
        g.NoRoundInPlay = false;
        for (int i = 1; i < g.DeckSize; ++i) g.Deck[i] = Card(kClubs + (i % 4), kNine + (i % 6), 1 + i % 2);
        g.Deck[g.StockPointer] = kDrawnCard;
        g.LastTrickWinner = kPlayerSide;
        g.TrickLeader = kNoSide;
    }

    // The player leads the next trick and may not meld before it.
    static void PlayerLeads(const std::vector<int>& hand) {
        SetHand(hand);
        PlayerToLead();
    }

    static QStringList MouseCalls(const QString& name) { return CallsOf(AnimationCalls(), name); }

    // A click of the left button at x on the hand's row, as the window hands it to the mouse
    // procedures.
    static void ClickInHand(int x) {
        GameInputNeighbour& mouse = *GameNeighbours().input;
        const int y = TheTableLayoutLink().cardHeight - 2;
        mouse.PlayerMouseDown(1, 0, x, y);
        mouse.PlayerMouseUp(1, 0, x, y);
    }

    // The player, holding a rovavuzi and the card just taken, asks for the hint and presses "Do It".
    static void LayTheAdvisedRovavuzi() {
        SetHand(kRovavuziHand);
        Game().TakenCardHilite = true;
        Game().TakenCardSlot = 2;
        QueuedMessageAnswers().push_back(kDoIt);
        DoHint(kHintAdvice);

        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].message,
                  NewLine + QStringLiteral("You could meld:") + NewLine + QString(10, QLatin1Char(' ')) + QStringLiteral("Rovavuzi  (40 points)"));
        const GameState& g = Game();
        EXPECT_EQ(g.PlayerMeldType[1], kRovavuzi);
        EXPECT_EQ(GroupCards(1), (std::vector<int>{kJackOfDiamonds, kQueenOfSpades}));
        EXPECT_EQ(g.PlayerRoundScore, 40);
        EXPECT_EQ(g.PlayerMeldGroupCount, 0);
        EXPECT_FALSE(g.TakenCardHilite);
        EXPECT_EQ(g.TakenCardSlot, 0);
        EXPECT_EQ(g.StockPointer, 30) << "the take is left to the player";
        EXPECT_TRUE(ShownMessages().size() == 1) << "no refusal";
    }
};

TEST_F(HintActionTest, NothingToMeldAdvisesTheTakeAndDoItClicksTheStock) {
    SetHand(kNoMelds);
    QueuedMessageAnswers().push_back(kDoIt);
    DoHint(kHintAdvice);

    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& box = ShownMessages()[0];
    EXPECT_EQ(box.message, NewLine + QStringLiteral("Nothing to meld. Take a card."));
    EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz Hint"));
    EXPECT_EQ(box.buttons.mid(0, 2), (QStringList{QStringLiteral("Do It"), QStringLiteral("No Thanks")}));
    EXPECT_EQ(box.kind, 5);
    EXPECT_EQ(box.defaultAnswer, kDoIt);
    EXPECT_EQ(box.speech, QStringLiteral("You can only take a card"));

    // The stock is pressed and released: its card turns up and is taken.
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("FloatCardToDeck(False, True)")));
    const GameState& g = Game();
    EXPECT_EQ(g.StockPointer, 31);
    EXPECT_EQ(g.PlayerHandCount, 6);
    const std::vector<int> hand = HandCards();
    EXPECT_NE(std::find(hand.begin(), hand.end(), kDrawnCard), hand.end());
}

TEST_F(HintActionTest, TheTakeIsMadeWithTheSelectionCleared) {
    SetHand(kNoMelds);
    Highlight({Card(kClubs, kNine)});
    QueuedMessageAnswers().push_back(kDoIt);
    DoHint(kHintAdvice);
    EXPECT_EQ(Game().HiliteCount, 0);
    EXPECT_EQ(Game().PlayerHandCount, 6) << "the click on the stock is not refused for selected cards";
}

// "No Thanks", and the box closed by its close box though "Do It" is what Return answers.
TEST_F(HintActionTest, NoThanksOrTheBoxClosedLeavesTheGameAsItWas) {
    for (const bool closedWithoutAButton : {false, true}) {
        SCOPED_TRACE(closedWithoutAButton ? "closed without a button" : "No Thanks");
        SetHand(kRovavuziHand);
        Game().TakenCardHilite = true;
        Game().TakenCardSlot = 2;
        QueuedMessageAnswers().push_back(closedWithoutAButton ? 0 : kNoThanks);
        DoHint(kHintAdvice);
        ASSERT_FALSE(ShownMessages().empty());
        EXPECT_EQ(ShownMessages().back().defaultAnswer, kDoIt);
        const GameState& g = Game();
        EXPECT_EQ(HandCards(), kRovavuziHand);
        EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
        EXPECT_EQ(g.StockPointer, 30);
        EXPECT_EQ(g.PlayerMayMeld, -1);
        EXPECT_TRUE(g.TakenCardHilite) << "the taken card keeps its tint";
        EXPECT_TRUE(MouseCalls(QStringLiteral("PlayerMouseUp")).isEmpty());
    }
}

TEST_F(HintActionTest, DoItLaysTheAdvisedMeldCardByCard) {
    // Each card is dropped as it is selected: the first right of the hand, the next on the
    // meld's first card.
    LayTheAdvisedRovavuzi();
    EXPECT_EQ(MouseCalls(QStringLiteral("PlayerMouseUp")).size(), 4);
    EXPECT_EQ(AutoState().UndoDepth, 2) << "two drops, one undo step each";
}

TEST_F(HintActionTest, WithoutAnimationDoItSelectsTheMeldAndDropsItOnce) {
    Prefs().NoAnimation = true;
    LayTheAdvisedRovavuzi();
    EXPECT_EQ(MouseCalls(QStringLiteral("PlayerMouseUp")).size(), 3);
    EXPECT_EQ(AutoState().UndoDepth, 1) << "one drop";
}

TEST_F(HintActionTest, APressTheWindowRefusedMeanwhileDoesNotSwallowTheClicksOfDoIt) {
    // A click on the table or the hint button while "Do It" runs is refused and marked for its
    // release; the clicks "Do It" makes itself are not that release: the meld is laid whole, and
    // the window's release is still refused.
    AnimState().MouseDownRejected = true;
    LayTheAdvisedRovavuzi();
    EXPECT_EQ(Game().HiliteCount, 0);
    EXPECT_TRUE(AnimState().MouseDownRejected);
}

TEST_F(HintActionTest, AMeldWhoseLaterStepIsRefusedIsTakenBackWhole) {
    // The first card of the rovavuzi lies on the table when the next click is refused (here the
    // right to meld is gone by then): "Do It" leaves no unfinished meld and nothing selected.
    int releases = 0;
    WatchAnimation([&](const char* step, const QVariantList&) {
        if (QByteArray(step) == "PlayerMouseUp" && ++releases == 3) Game().PlayerMayMeld = 0;
    });
    SetHand(kRovavuziHand);
    QueuedMessageAnswers().push_back(kDoIt);
    DoHint(kHintAdvice);
    WatchAnimation({});
    const GameState& g = Game();
    ASSERT_GT(releases, 3);
    EXPECT_EQ(g.PlayerMeldGroupCount, 0);
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(g.HiliteCount, 0);
    EXPECT_EQ(HandCards(), kRovavuziHand);
    EXPECT_EQ(g.PlayerRoundScore, 0);
}

TEST_F(HintActionTest, WithAnUnfinishedMeldDoItTakesItBackAndCarriesTheAdviceOutWhole) {
    // The player laid one card of a meld and stopped: the hint is the hand's as ever, and "Do It"
    // first takes the unfinished meld back into the hand, as the undo button does, so the advised
    // meld is laid whole, or the card is taken, whether or not the advice uses that card.
    const int queenOfClubs = Card(kClubs, kQueen), queenOfDiamonds = Card(kDiamonds, kQueen), queenOfHearts = Card(kHearts, kQueen);
    const int kingOfHearts = Card(kHearts, kKing), nineOfClubs = Card(kClubs, kNine), aceOfDiamonds = Card(kDiamonds, kAce);
    struct Group {
        int type;
        std::vector<int> cards;
    };
    struct Case {
        const char* name;
        std::vector<int> hand;
        std::vector<int> meldLaid;  // a meld laid before, in the same turn
        QString advice;
        std::vector<Group> groups;  // none: the advice is the take
        int score;
    };
    const std::vector<Case> cases{
        {"the advice completes it",
         {queenOfClubs, queenOfDiamonds, queenOfHearts, kQueenOfSpades, nineOfClubs},
         {},
         QStringLiteral("Sixty Queens (60 points)"),
         {{kFourQueens, {queenOfClubs, queenOfDiamonds, kQueenOfSpades, queenOfHearts}}},
         60},
        {"the advice completes it with a card of the meld laid before",
         {queenOfClubs, queenOfDiamonds, queenOfHearts, kQueenOfSpades, kingOfHearts, nineOfClubs},
         {kingOfHearts, queenOfHearts},
         QStringLiteral("Sixty Queens (60 points)"),
         {{kRoyalMarriage, {kingOfHearts}}, {kFourQueens, {queenOfClubs, queenOfDiamonds, kQueenOfSpades, queenOfHearts}}},
         100},
        {"the advice is another meld",
         {queenOfClubs, kingOfHearts, queenOfHearts, nineOfClubs, aceOfDiamonds},
         {},
         QStringLiteral("Royal Marriage (40 points)"),
         {{kRoyalMarriage, {queenOfHearts, kingOfHearts}}},
         40},
        {"the advice is the take",
         {queenOfClubs, nineOfClubs, Card(kClubs, kTen), aceOfDiamonds, Card(kSpades, kTen)},
         {},
         QStringLiteral("Nothing to meld. Take a card."),
         {},
         0},
    };
    const auto rightOfTheRow = [] { return PlayerSlotX(Game().PlayerCardCount) + TheTableLayoutLink().cardSize + 4; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMeldSearch();
        ShownMessages().clear();
        GameState& g = Game();
        g.PlayerMeldStart.Fill(kNoGroup);
        g.PlayerMeldType.Fill(0);
        g.PlayerMeldUse.Fill(0);
        g.PlayerMeldGroupCount = 0;
        g.PlayerMeldedThisTurn = false;
        g.PlayerRoundScore = 0;
        g.StockPointer = 30;
        g.Deck[g.StockPointer] = kDrawnCard;
        g.PlayStatus = kStatusPlayerTakes;
        g.PlayerMayMeld = -1;
        Prefs().MultiMeld = !c.meldLaid.empty();
        AutoState().UndoDepth = 0;
        SetHand(c.hand);
        // The player's clicks: the meld's cards, then right of the row; then the queen of clubs
        // alone.
        for (int card : c.meldLaid) ClickInHand(GetPlayerX(card) + 1);
        if (!c.meldLaid.empty()) ClickInHand(rightOfTheRow());
        ClickInHand(GetPlayerX(queenOfClubs) + 1);
        ClickInHand(rightOfTheRow());
        ASSERT_NE(g.PlayerMeldGroupCount, 0) << "an unfinished meld lies on the table";
        ASSERT_EQ(GroupCards(g.PlayerMeldGroupCount), std::vector<int>{queenOfClubs});

        QueuedMessageAnswers().push_back(kDoIt);
        DoHint(kHintAdvice);

        ASSERT_EQ(ShownMessages().size(), 1u) << "the advice and no refusal";
        EXPECT_TRUE(ShownMessages()[0].message.contains(c.advice)) << ShownMessages()[0].message.toStdString();
        EXPECT_EQ(g.PlayerMeldGroupCount, 0) << "no unfinished meld is left";
        EXPECT_EQ(g.HiliteCount, 0) << "no card is left selected";
        int group = 0;
        for (const Group& expected : c.groups) {
            ++group;
            ASSERT_NE(g.PlayerMeldStart[group], kNoGroup) << "group " << group;
            EXPECT_EQ(g.PlayerMeldType[group], expected.type) << "group " << group;
            EXPECT_EQ(GroupCards(group), expected.cards) << "group " << group;
        }
        EXPECT_EQ(g.PlayerMeldStart[group + 1], kNoGroup) << "no group more";
        EXPECT_EQ(g.PlayerRoundScore, c.score);
        const std::vector<int> hand = HandCards();
        if (c.groups.empty()) {
            EXPECT_EQ(g.StockPointer, 31) << "the card is taken";
            EXPECT_NE(std::find(hand.begin(), hand.end(), queenOfClubs), hand.end());
            EXPECT_NE(std::find(hand.begin(), hand.end(), kDrawnCard), hand.end());
        } else {
            EXPECT_EQ(g.StockPointer, 30) << "the take is left to the player";
        }
    }
}

TEST_F(HintActionTest, AMeldThatTakesTheLastCardsOfTheHandIsLaidWhole) {
    // Four queens lie on the table; the hand part holds the king of spades and the jack of
    // diamonds, a grand binokel with the queen of spades of the table. Laid card by card, the meld
    // would empty the hand part before its last card, and the meld area dissolves as the hand part
    // empties, the meld under way with it: "Do It" lays it whole all the same.
    const int queenOfClubs = Card(kClubs, kQueen), queenOfDiamonds = Card(kDiamonds, kQueen), queenOfHearts = Card(kHearts, kQueen);
    const int kingOfSpades = Card(kSpades, kKing);
    Prefs().GrandBinokel = true;
    Prefs().MultiMeld = true;
    GameState& g = Game();
    g.PlayStatus = kStatusPlayerTakes;
    SetHand({queenOfClubs, queenOfDiamonds, kQueenOfSpades, queenOfHearts, kingOfSpades, kJackOfDiamonds});
    for (int card : {queenOfClubs, queenOfDiamonds, kQueenOfSpades, queenOfHearts}) ClickInHand(GetPlayerX(card) + 1);
    ClickInHand(PlayerSlotX(g.PlayerCardCount) + TheTableLayoutLink().cardSize + 4);
    ASSERT_EQ(g.PlayerMeldType[1], kFourQueens);
    ASSERT_EQ(HandCards(), (std::vector<int>{kJackOfDiamonds, kingOfSpades}));
    const int score = g.PlayerRoundScore;

    QueuedMessageAnswers().push_back(kDoIt);
    DoHint(kHintAdvice);
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_TRUE(ShownMessages().back().message.contains(QStringLiteral("Grand Binokel"))) << ShownMessages().back().message.toStdString();
    EXPECT_EQ(g.PlayerRoundScore, score + MeldPointScore(kGrandBinokel));
    EXPECT_EQ(g.PlayerMeldGroupCount, 0) << "no unfinished meld is left";
    EXPECT_EQ(g.HiliteCount, 0);
}

TEST_F(HintActionTest, AutomaticPlayTakesWithoutAMessage) {
    AutoState().AutoActive = true;
    AutoState().AutoPlayerSkill = 3;
    SetHand(kRovavuziHand);
    DoHint(kHintAdvice);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(MeldSearch().SkillInEffect, 3);
    const GameState& g = Game();
    EXPECT_EQ(g.StockPointer, 31);
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup) << "melds planned behind a take are not laid";
    EXPECT_EQ(RecordedAutoModes().scenarioTrackCount, 1);
}

TEST_F(HintActionTest, AStoppedAutomaticModeDoesNothingMore) {
    AutoState().AutoActive = true;
    AutoState().AutoPlayMode = true;
    AutoState().AutoSessionOn = false;
    SetHand(kNoMelds);
    DoHint(kHintAdvice);
    EXPECT_EQ(Game().StockPointer, 30);
    EXPECT_EQ(Game().PlayerHandCount, 5);
}

TEST_F(HintActionTest, DoItPlaysTheAdvisedCard) {
    PlayerLeads(kNoMelds);
    QueuedMessageAnswers().push_back(kDoIt);
    DoHint(kHintAdvice);
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("You could play"))) << ShownMessages()[0].message.toStdString();
    const GameState& g = Game();
    ASSERT_EQ(g.PlayedCount, 1);
    const int played = g.PlayedCards[1] / 10 * 10;
    EXPECT_NE(std::find(kNoMelds.begin(), kNoMelds.end(), played), kNoMelds.end());
    EXPECT_EQ(g.PlayerHandCount, 4);
    EXPECT_TRUE(ShownMessages()[0].message.contains(DescribeCard(played)));
    EXPECT_EQ(MouseCalls(QStringLiteral("MouseOnPlayer")), QStringList{QStringLiteral("MouseOnPlayer(3, 0, 0)")});
    EXPECT_EQ(AnimState().MouseDownCard / 10 * 10, played);
}

TEST_F(HintActionTest, DoItTakesTheTrickAndThenMelds) {
    // The opponent led the nine of clubs; the ten of clubs takes the trick, and the rovavuzi
    // follows once it is won.
    SetHand(kRovavuziHand);
    GameState& g = Game();
    const std::vector<int> opponent{Card(kDiamonds, kNine), Card(kSpades, kNine), Card(kSpades, kAce), Card(kHearts, kTen)};
    for (int i = 0; i < 4; ++i) g.OpponentCards[i + 1] = opponent[i];
    g.OpponentCardCount = g.OpponentHandCount = 4;
    g.PlayStatus = kStatusPlayerPlays;
    g.TrickLeader = kOpponentSide;
    g.LastTrickWinner = kOpponentSide;
    g.PlayedCards[1] = Card(kClubs, kNine, 2) + 1;
    g.PlayedCount = 1;
    g.PlayerMayMeld = 0;
    QueuedMessageAnswers().push_back(kDoIt);
    DoHint(kHintAdvice);

    ASSERT_EQ(ShownMessages().size(), 1u);
    const QString indent(10, QLatin1Char(' '));
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("You could play (taking trick): ") + NewLine + indent +
                                              QStringLiteral("Ten of Clubs") + NewLine + NewLine + QStringLiteral("And then meld:") +
                                              NewLine + indent + QStringLiteral("Rovavuzi  (40 points)"));
    EXPECT_EQ(g.PlayedCards[2] / 10, Card(kClubs, kTen) / 10);
    EXPECT_EQ(g.LastTrickWinner, kPlayerSide);
    EXPECT_EQ(g.PlayerMeldType[1], kRovavuzi);
    EXPECT_EQ(GroupCards(1), (std::vector<int>{kJackOfDiamonds, kQueenOfSpades}));
    EXPECT_EQ(g.PlayStatus, kStatusPlayerTakes);
}

TEST_F(HintActionTest, ACardThePlayerKeepsAfterAWarningEndsDoIt) {
    // Leading with the last trick won and only a rovavuzi in hand, the player is warned that the
    // advised card could still serve a meld and keeps it: no trick was won, so nothing is melded
    // and nothing refused.
    PlayerLeads({kQueenOfSpades, kJackOfDiamonds});
    Prefs().CheckMeldablePlay = true;
    QueuedMessageAnswers().push_back(kDoIt);
    QueuedMessageAnswers().push_back(2);
    DoHint(kHintAdvice);
    const GameState& g = Game();
    ASSERT_EQ(ShownMessages().size(), 2u) << "the hint and the warning, nothing more";
    EXPECT_TRUE(ShownMessages()[1].message.endsWith(QStringLiteral("Are you sure you want to play it?")));
    EXPECT_EQ(g.PlayedCount, 0);
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(g.PlayerHandCount, 2);
}

TEST_F(HintActionTest, WhereThePlayerHasAMoveTheHintNamesItAndDoItMakesIt) {
    // Positions of the play-out (the stock taken) and takes: the advice names a card the player
    // holds and may play, or the take, and "Do It" makes that move. Some are positions the card
    // choice misreads (the hands' counts left behind by a move taken back only in part), where it
    // named no card of his.
    const int aceOfClubs = Card(kClubs, kAce), tenOfSpades = Card(kSpades, kTen), nineOfDiamonds = Card(kDiamonds, kNine);
    const int aceOfSpades = Card(kSpades, kAce), tenOfHearts = Card(kHearts, kTen), kingOfClubs = Card(kClubs, kKing);
    struct Case {
        const char* position;
        std::vector<int> hand;
        std::vector<int> opponent;
        int led;  // the opponent's card in the trick; 0: the player leads
        // The hands' counts one too high, as a move taken back only in part leaves them.
        bool playerCountHigh;
        bool opponentCountHigh;
        std::vector<int> allowed;  // the cards the player may play
        bool take;
    };
    const std::vector<Case> cases{
        {"the last trick, leading", {aceOfClubs}, {tenOfHearts}, 0, false, false, {aceOfClubs}, false},
        {"the last trick, following", {tenOfSpades}, {}, Card(kDiamonds, kJack), false, false, {tenOfSpades}, false},
        {"the last but one, following suit", {aceOfSpades, nineOfDiamonds}, {kingOfClubs}, Card(kDiamonds, kKing), false, false,
         {nineOfDiamonds}, false},
        {"the last trick, leading, the player's count too high", {aceOfSpades}, {tenOfHearts}, 0, true, false, {aceOfSpades}, false},
        {"the last trick, leading, the opponent's count too high", {aceOfClubs}, {tenOfHearts}, 0, false, true, {aceOfClubs}, false},
        {"the last trick, following, both counts too high", {Card(kClubs, kQueen, 2)}, {}, Card(kSpades, kKing, 2), true, true,
         {Card(kClubs, kQueen, 2)}, false},
        {"a take with the stock phase over", {aceOfClubs, tenOfSpades}, {tenOfHearts}, 0, false, false, {}, true},
    };
    Audio().SpeechData.SpeechModeType = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ResetMeldSearch();
        ShownMessages().clear();
        AnimationCalls().clear();
        GameState& g = Game();
        SetHand(c.hand);
        g.OpponentCards.Fill(kEmptySlot);
        for (std::size_t i = 0; i < c.opponent.size(); ++i) g.OpponentCards[static_cast<int>(i) + 1] = c.opponent[i];
        g.OpponentCardCount = static_cast<int>(c.opponent.size());
        g.OpponentHandCount = g.OpponentCardCount + (c.opponentCountHigh ? 1 : 0);
        g.PlayerHandCount += c.playerCountHigh ? 1 : 0;
        g.PlayPhase = 2;
        g.StockPointer = c.take ? g.DeckSize : g.DeckSize + 1;
        g.Deck[g.DeckSize] = kDrawnCard;
        g.PlayerMayMeld = 0;
        if (c.take) {
            g.PlayStatus = kStatusPlayerTakes;
            g.LastTrickWinner = kPlayerSide;
            g.PlayerMayMeld = -1;
            g.PlayedCount = 0;
        } else if (c.led == 0) {
            PlayerToLead();
        } else {
            g.PlayStatus = kStatusPlayerPlays;
            g.TrickLeader = kOpponentSide;
            g.PlayedCards[1] = c.led + 2;
            g.PlayedCount = 1;
        }
        const int bells = Core().BellsRung;
        const std::int32_t deal = g.DealCounter;
        QueuedMessageAnswers().push_back(kDoIt);
        DoHint(kHintAdvice);

        // The advice, and no refusal (the last trick's end deals the next round, with its box).
        ASSERT_FALSE(ShownMessages().empty());
        EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz Hint"));
        for (std::size_t i = 1; i < ShownMessages().size(); ++i) EXPECT_TRUE(ShownMessages()[i].title.startsWith(QStringLiteral("Game "))) << ShownMessages()[i].message.toStdString();
        EXPECT_EQ(Core().BellsRung, bells);
        const QString advice = ShownMessages()[0].message;
        if (c.take) {
            EXPECT_TRUE(advice.endsWith(QStringLiteral("Take a card."))) << advice.toStdString();
            EXPECT_EQ(g.StockPointer, g.DeckSize + 1) << "the card is taken";
            continue;
        }
        const int played = AnimState().MouseDownCard;
        ASSERT_NE(std::find(c.allowed.begin(), c.allowed.end(), played), c.allowed.end()) << played;
        EXPECT_TRUE(advice.contains(DescribeCard(played))) << advice.toStdString();
        EXPECT_EQ(MouseCalls(QStringLiteral("MouseOnPlayer")), QStringList{QStringLiteral("MouseOnPlayer(3, 0, 0)")});
        EXPECT_TRUE(g.DealCounter != deal || PlayerSeq(played) == 0) << "the card left the hand";
    }
}

TEST_F(HintActionTest, TheHintAdvisesTheSecondDixOnlyWhereTheMeldCheckTakesIt) {
    // The first nine of hearts was exchanged for the jack turned up and lies under the stock; the
    // player, after winning a trick, holds the second. Dixes that must be melded may be melded at
    // any time, others only as the stock ends (before, the dix scores when it is played). A dix
    // scores once: one melded before, back in the hand part (the meld area dissolves when the hand
    // part empties), is no meld any more. The hint advises the dix where the meld check takes it,
    // and "Do It" lays it; otherwise the advice is the take, and "Do It" takes.
    const int secondDix = Card(kHearts, kNine, 2);
    const struct {
        const char* name;
        bool dixMeld;
        int stockLeft;
        bool scoredBefore;
        bool melds;
    } cases[] = {
        {"dixes melded, the dix fresh", true, 18, false, true},
        {"dixes melded, the dix scored before", true, 18, true, false},
        {"the stock's end, the dix fresh", false, 2, false, true},
        {"the stock's end, the dix scored before", false, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameState& g = Game();
        Prefs().DixMeld = c.dixMeld;
        std::vector<int> hand = kNoMelds;
        hand.push_back(secondDix);
        SetHand(hand);
        g.Deck[g.DeckSize] = Card(kHearts, kNine, 1);
        g.StockPointer = g.DeckSize - c.stockLeft + 1;
        g.Deck[g.StockPointer] = kDrawnCard;
        g.PlayerMeldUse.Fill(0);
        g.PlayerMeldUse[secondDix / 10] = c.scoredBefore ? kClassDix : 0;
        g.PlayerRoundScore = 0;
        g.PlayerMayMeld = -1;
        const int stock = g.StockPointer;
        QueuedMessageAnswers().push_back(kDoIt);
        DoHint(kHintAdvice);

        ASSERT_FALSE(ShownMessages().empty());
        const QString advice = ShownMessages()[0].message;
        EXPECT_EQ(advice.contains(QStringLiteral("Dix (10 points)")), c.melds) << advice.toStdString();
        EXPECT_EQ(ShownMessages().size(), 1u) << "no refusal";
        if (c.melds) {
            EXPECT_EQ(g.PlayerRoundScore, 10) << "the dix scored";
            EXPECT_EQ(g.StockPointer, stock) << "the take is left to the player";
        } else {
            EXPECT_EQ(g.PlayerRoundScore, 0);
            EXPECT_EQ(g.StockPointer, stock + 1) << "the card is taken";
        }
    }
}

TEST_F(HintActionTest, WithoutAMoveNoAdviceIsShown) {
    // The player to play with no card left, or to take from an empty stock: nothing to advise, so
    // no box, only the bell.
    Audio().SpeechData.SpeechModeType = 0;
    for (const bool take : {false, true}) {
        SCOPED_TRACE(take ? "the take" : "the play");
        ShownMessages().clear();
        GameState& g = Game();
        SetHand(take ? kNoMelds : std::vector<int>{});
        g.PlayPhase = 2;
        g.StockPointer = g.DeckSize + 1;
        if (take) {
            g.PlayStatus = kStatusPlayerTakes;
        } else {
            PlayerToLead();
        }
        const int bells = Core().BellsRung;
        QueuedMessageAnswers().push_back(kDoIt);
        DoHint(kHintAdvice);
        EXPECT_TRUE(ShownMessages().empty());
        EXPECT_EQ(Core().BellsRung, bells + 1);
        EXPECT_TRUE(MouseCalls(QStringLiteral("MouseOnPlayer")).isEmpty());
        EXPECT_TRUE(MouseCalls(QStringLiteral("DeckMouseDown")).isEmpty());
        QueuedMessageAnswers().clear();
    }
}

TEST_F(HintActionTest, AdviceForAGameThatChangedUnderTheBoxIsNotCarriedOut) {
    // The box leaves the program at rest: online, the peer's departure is carried out as the box
    // closes and brings the offline game back, so "Do It" would play the online advice in it. What
    // changed while the box was up makes "Do It" do nothing; unchanged, it plays.
    const std::vector<int> offlineHand{Card(kSpades, kNine), Card(kSpades, kJack), Card(kDiamonds, kKing), Card(kClubs, kAce),
                                       Card(kHearts, kQueen)};
    struct Case {
        const char* change;
        std::function<void()> meanwhile;
        bool played;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"the online game ended and the offline game came back",
         [&] {
             LinkState().OnlineGame = false;
             SetHand(offlineHand);
             ++Game().DealCounter;
         },
         false},
        {"the opponent's card came to the trick",
         [] {
             Game().PlayedCards[1] = Card(kClubs, kTen) + 2;
             Game().PlayedCount = 1;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ShownMessages().clear();
        AnimationCalls().clear();
        LinkState().OnlineGame = std::string(c.change).find("online") != std::string::npos;
        PlayerLeads(kNoMelds);
        MessageWatcher() = [&c](const ShownMessage&) { c.meanwhile(); };
        QueuedMessageAnswers().push_back(kDoIt);
        DoHint(kHintAdvice);
        MessageWatcher() = {};
        LinkState().OnlineGame = false;
        EXPECT_EQ(ShownMessages().size(), 1u) << "the advice only";
        EXPECT_EQ(MouseCalls(QStringLiteral("MouseOnPlayer")).size(), c.played ? 1 : 0);
    }
}

TEST_F(HintActionTest, AskingForAHintBeforeLeadingDoesNotOpenTheRightToMeld) {
    PlayerLeads(kRovavuziHand);
    QueuedMessageAnswers().push_back(kNoThanks);
    DoHint(kHintAdvice);
    EXPECT_EQ(Game().PlayerMayMeld, 0);

    Core().LastRuleCode = 0;
    Highlight({kQueenOfSpades, kJackOfDiamonds});
    EXPECT_FALSE(ShiftPlayerCards(-1, kLayMeld));
    EXPECT_EQ(Game().PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(Game().PlayerRoundScore, 0);
}

TEST_F(HintActionTest, TheHandAnalysisOnlyShowsTheHand) {
    SetHand(kRovavuziHand);
    Game().PlayStatus = kStatusPlayerPlays;
    QueuedMessageAnswers().push_back(1);
    ClickmenuAnalyzePlayer();
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& box = ShownMessages()[0];
    EXPECT_EQ(box.title, QStringLiteral("Player Hand Analysis"));
    EXPECT_EQ(box.buttons.value(0), QStringLiteral("OK"));
    EXPECT_TRUE(box.buttons.value(1).isEmpty());
    EXPECT_TRUE(box.message.startsWith(QStringLiteral("Cards in Hand: "))) << box.message.toStdString();
    EXPECT_TRUE(box.message.contains(QStringLiteral("Melding Opportunities:"))) << box.message.toStdString();
    EXPECT_EQ(box.speech, QStringLiteral("Hand analysis"));
    EXPECT_FALSE(MeldSearch().AnalysisOnly);
    EXPECT_EQ(HandCards(), kRovavuziHand);
    EXPECT_EQ(Game().PlayedCount, 0);
    EXPECT_EQ(AnimationCalls(), QStringList{QStringLiteral("CheckMousePosition")}) << "only the box's closing puts the pointer back";
}

}  // namespace
}  // namespace rvz::testing
