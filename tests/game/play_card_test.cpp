/*
 * Drives the player's play of a card through PlayerDiscard, from the choice of a slot in the hand
 * to the trick, the score, the screen and the opponent's answer. A test lays out the hand, sets
 * the rules in Prefs, may put an opponent's lead on the table with Led, and then calls Play; the
 * hand must come first because Play looks the card up in it. Results are read from the shared game
 * state and from recorders of messages, animation, sound, menus and the opponent's turn. Several
 * tests run a table of cases on one game, so state that an earlier case changed has to be set
 * again.
 */
#include "game/play_card.h"
#include "game/trick.h"
#include "scoring/round_details.h"
#include "support/call_record.h"
#include "support/remark_record.h"

#include "display/cards/stock_display.h"
#include "core/state.h"
#include "human_meld_fixture.h"
#include "model/link_state.h"
#include "online/state.h"
#include "support/display_game_recorder.h"
#include "support/test_peer.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "model/score_records.h"
#include "saved/state.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// A card in the trick carries a mark for who played it, added to its number: 1 for the opponent, 2
// for the player. Comparisons with PlayedCards need the mark; cards in the hand are compared
// without it.
constexpr int ByOpponent(int card) { return card + 1; }
constexpr int ByPlayer(int card) { return card + 2; }

// The player plays a card (hearts trumps, the jack of hearts turned up, the nine the dix).
class PlayCardTest : public HumanMeldGameTest {
protected:
    // The base set-up runs first, so these values win over what it leaves. They put the player on
    // lead with melding closed and six cards on the opponent's side; a test that needs another
    // state changes it afterwards.
    void SetUp() override {
        HumanMeldGameTest::SetUp();
        GameState& g = Game();
        g.PlayStatus = 3;
        g.PlayerMayMeld = 0;
        g.TrickLeader = kPlayerSide;
        g.OpponentCardCount = g.OpponentHandCount = 6;
    }
    // The opponent has led this card.
    static void Led(int card) {
        GameState& g = Game();
        g.TrickLeader = kOpponentSide;
        // PlayedCards counts from 1, so the first lead raises PlayedCount from 0 and lands in
        // entry 1.
        g.PlayedCards[++g.PlayedCount] = ByOpponent(card);
        // Only the hand count falls, from 6 to 5 after SetUp; OpponentCardCount is left as it was.
        --g.OpponentHandCount;
    }
    static void Play(int card) {
        // The card is named by its slot, so it must be in the layout by now. PlayerDiscard may
        // still refuse it, which a test sees by an unchanged PlayedCount.
        Game().PlayerSelect = SlotOf(card);
        PlayerDiscard();
    }
    // The player's cards with one group on the table holding the given cards.
    static void HandAndGroup(const std::vector<int>& hand, const std::vector<int>& group) {
        SetHand(hand);
        GameState& g = Game();
        // The layout is one row: hand cards, a gap of empty slots, then the group. With 1 hand
        // card, a gap of g and 2 group cards, the group starts at slot g + 2 and PlayerCardCount
        // ends at g + 3.
        const int gap = HandGeometry().PlayerSlices;
        for (int k = 0; k < gap; ++k) g.PlayerCards[++g.PlayerCardCount] = kEmptySlot;
        g.PlayerMeldedCount = gap;
        // Must be set between the two loops, while PlayerCardCount + 1 is the slot that the first
        // group card will take.
        g.PlayerMeldStart[1] = g.PlayerCardCount + 1;
        // The type is fixed whatever cards are given, so even a one-card group bears it.
        g.PlayerMeldType[1] = kRoyalMarriage;
        for (int card : group) g.PlayerCards[++g.PlayerCardCount] = card;
        // PlayerMeldedCount holds the size of the gap here, so the subtraction leaves hand and
        // table cards together: (g + 3) - g = 3 in the example above.
        g.PlayerHandCount = g.PlayerCardCount - g.PlayerMeldedCount;
    }
};

// Calls ValidDiscard directly, so a case tests the rule without playing the card. Code 15 is
// expected when a card of the led suit is held back, 13 when that suit is missing and a trump is
// held back, and 9 when a higher card of the led suit is held back.
TEST_F(PlayCardTest, TheFollowRulesOfThePlayOut) {
    const int spade = Card(kSpades, kTen);
    const struct {
        const char* name;
        int trumps;
        int led;
        std::vector<int> hand;
        int played;
        bool mustOverPlay;
        // Narrows mustOverPlay to trump leads: with both on and diamonds trumps, the nine may go
        // under the King of hearts while the Ace is held, but not under the King of diamonds.
        bool mustOverTrump;
        // Lifts the duty behind code 13: the spade may then be played although the Jack of
        // diamonds is held.
        bool needNotTrump;
        int message;  // 0: the card may be played
    } cases[] = {
        {"another heart held", kDiamonds, Card(kHearts, kNine), {Card(kHearts, kJack), spade}, spade, false, false, false, 15},
        {"a heart on the table counts", kDiamonds, Card(kHearts, kNine), {spade}, spade, false, false, false, 15},
        {"no heart, a trump held", kDiamonds, Card(kHearts, kNine), {Card(kDiamonds, kJack), spade}, spade, false, false, false, 13},
        {"no heart, need not trump", kDiamonds, Card(kHearts, kNine), {Card(kDiamonds, kJack), spade}, spade, false, false, true, 0},
        {"no heart, no trump", kDiamonds, Card(kHearts, kNine), {Card(kClubs, kJack), spade}, spade, false, false, false, 0},
        {"the trump played", kDiamonds, Card(kHearts, kNine), {Card(kDiamonds, kJack), spade}, Card(kDiamonds, kJack), false, false,
         false, 0},
        {"lower in suit, no overplay duty", kDiamonds, Card(kHearts, kKing), {Card(kHearts, kNine), Card(kHearts, kAce)},
         Card(kHearts, kNine), false, false, false, 0},
        {"higher in suit", kDiamonds, Card(kHearts, kKing), {Card(kHearts, kNine), Card(kHearts, kAce)}, Card(kHearts, kAce), true,
         false, false, 0},
        {"overplay a trump lead", kDiamonds, Card(kDiamonds, kKing), {Card(kDiamonds, kNine), Card(kDiamonds, kAce)},
         Card(kDiamonds, kNine), true, false, false, 9},
        {"overplay, nothing higher", kDiamonds, Card(kDiamonds, kAce), {Card(kDiamonds, kNine), Card(kDiamonds, kKing)},
         Card(kDiamonds, kNine), true, false, false, 0},
        {"overplay a plain lead", kDiamonds, Card(kHearts, kKing), {Card(kHearts, kNine), Card(kHearts, kAce)}, Card(kHearts, kNine),
         true, false, false, 9},
        {"overplay only a trump lead: plain", kDiamonds, Card(kHearts, kKing), {Card(kHearts, kNine), Card(kHearts, kAce)},
         Card(kHearts, kNine), true, true, false, 0},
        {"overplay only a trump lead: trump", kDiamonds, Card(kDiamonds, kKing), {Card(kDiamonds, kNine), Card(kDiamonds, kAce)},
         Card(kDiamonds, kNine), true, true, false, 9},
        {"the other copy is not higher", kDiamonds, Card(kHearts, kKing), {Card(kHearts, kKing, 2), Card(kHearts, kAce)},
         Card(kHearts, kKing, 2), true, false, false, 9},
        {"holding only the other copy", kDiamonds, Card(kHearts, kKing), {Card(kHearts, kNine), Card(kHearts, kKing, 2)},
         Card(kHearts, kNine), true, false, false, 0},
    };
    for (const auto& c : cases) {
        // Picked out by its name, so the two strings must change together. With SetHand alone the
        // Jack of hearts would be missing, and the spade would be allowed instead of refused with
        // 15.
        if (std::string(c.name) == "a heart on the table counts") {
            HandAndGroup(c.hand, {Card(kHearts, kJack)});
        } else {
            SetHand(c.hand);
        }
        GameState& g = Game();
        g.TrumpSuit = c.trumps;
        // The cases share one game, so the trick is rebuilt as a single lead in entry 1 before
        // each check.
        g.PlayedCount = 0;
        g.PlayedCards[1] = ByOpponent(c.led);
        g.PlayedCount = 1;
        g.PlayerSelect = SlotOf(c.played);
        Prefs().MustOverPlay = c.mustOverPlay;
        Prefs().MustOverTrump = c.mustOverTrump;
        Prefs().NeedNotTrump = c.needNotTrump;
        // Cleared so that a code from the case before cannot pass for this one's; allowed cards
        // expect 0.
        Core().LastRuleCode = 0;
        EXPECT_EQ(ValidDiscard(), c.message == 0) << c.name;
        EXPECT_EQ(Core().LastRuleCode, c.message) << c.name;
    }
}

TEST_F(PlayCardTest, ARefusedCardStaysInTheHand) {
    SetHand({Card(kHearts, kJack), Card(kSpades, kTen)});
    GameState& g = Game();
    // PlayPhase 2 brings in the duty to follow suit. In PlayPhase 1 a card of another suit may be
    // played even with the led suit in hand.
    g.PlayPhase = 2;
    Led(Card(kHearts, kNine));
    FloatCard().SetVisible(true);  // dragged
    Play(Card(kSpades, kTen));
    EXPECT_EQ(TableLayout().StatusErrorText, QStringLiteral("You must follow suit."));
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("ReturnFloatCardToPlayer(False)")));
    // Still just the opponent's lead: a refusal leaves both the trick and the hand as they were.
    EXPECT_EQ(g.PlayedCount, 1);
    EXPECT_EQ(HandCards(), (std::vector<int>{Card(kHearts, kJack), Card(kSpades, kTen)}));

    // The Jack would be a legal follow, so the highlight alone stops it, with a message of its
    // own.
    Highlight({Card(kHearts, kJack)});
    Play(Card(kHearts, kJack));
    EXPECT_EQ(TableLayout().StatusErrorText, QStringLiteral("Deselect cards before taking."));
    EXPECT_EQ(g.PlayedCount, 1);
    EXPECT_TRUE(CallsOf(TheOpponentDouble().calls, QStringLiteral("EndRound")).isEmpty());
}

TEST_F(PlayCardTest, ALeadGoesToTheTrickAndTheOpponentFollows) {
    SetHand({Card(kClubs, kNine), Card(kSpades, kTen), Card(kDiamonds, kJack)});
    GameState& g = Game();
    // Undo is switched on beforehand so that the check for false below proves that the lead took
    // it away.
    TheTableLayoutLink().SetCanUndo(true);
    int statusMeanwhile = 0;
    // Runs inside the play, at the moment the opponent is asked to move, and copies PlayStatus
    // then; reading it after Play returns would not show the value the opponent's turn saw.
    TheOpponentDouble().opponentsTurn = [&] {
        statusMeanwhile = g.PlayStatus;
        return true;
    };
    Play(Card(kSpades, kTen));
    EXPECT_EQ(g.PlayedCount, 1);
    EXPECT_EQ(g.PlayedCards[1], ByPlayer(Card(kSpades, kTen)));
    EXPECT_EQ(g.PlayerCards[2], kEmptySlot) << "the hole stays until the next sort";
    EXPECT_EQ(g.PlayerHandCount, 2);
    EXPECT_FALSE(g.NoCardPlayedYet);
    EXPECT_FALSE(TableLayout().CanUndo) << "no undo after leading";
    EXPECT_TRUE(PlayerArea().Enabled()) << "disabled for the play, enabled again by the hand's redraw";
    EXPECT_EQ(g.LastTrickWinner, kPlayerSide);
    EXPECT_EQ(statusMeanwhile, 5);
    EXPECT_EQ(g.OpponentAction, 3);
    const PictureBox& area = DiscardArea();
    // The slide ends a card's width of 71 in from the area's right edge and 96 + 2 down, one card
    // height and a gap of 2. The next check names the same spot relative to the area, so without
    // Left and Top.
    EXPECT_TRUE(AnimationCalls().contains(CallText("MoveFloatCard", kFlightPlay, false, area.Left() + area.Width() - 71, area.Top() + 96 + 2)));
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("DiscardArea")).contains(FaceCopy(QStringLiteral("DiscardArea"), area.Width() - 71, 96 + 2, ByPlayer(Card(kSpades, kTen)))))
        << "at the bottom of the trick column";
    const QStringList hand = cardAreas->DrawnInto(QStringLiteral("PlayerArea"));
    // The last two draws are compared, one for each card left. Slots step by 17 from 10: the first
    // card is at 10 and the third at 10 + 2 * 17 = 44, with nothing drawn at 27, the hole left by
    // the ten.
    EXPECT_EQ(hand.mid(hand.size() - 2),
              (QStringList{CallText("CrdBlt", QStringLiteral("PlayerArea"), 10, 0, 71, 96, 8 * 72, 0, kSrcCopy),
                           CallText("CrdBlt", QStringLiteral("PlayerArea"), 10 + 2 * 17, 0, 71, 96, 10 * 72, 96, kSrcCopy)}))
        << "the hand drawn again without the card (whole cards: they have rounded corners), as the slide ends";
    EXPECT_TRUE(RecordedMenus().calls.contains(QStringLiteral("EnableDoctorHandMenu(False)")));
    EXPECT_EQ(g.PlayerActionCount, 0) << "offline nothing is queued";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(PlayCardTest, FollowingInTheStockPhaseKeepsUndoAndCompletesTheTrick) {
    SetHand({Card(kClubs, kNine), Card(kSpades, kTen)});
    GameState& g = Game();
    // Set before the play so that the saved entry can be recognised: this 37 must turn up in
    // UndoStack[0].
    g.OpponentRoundScore = 37;
    Led(Card(kSpades, kKing));
    Play(Card(kSpades, kTen));
    EXPECT_TRUE(TableLayout().CanUndo);
    EXPECT_EQ(Saved().UndoStack[0].Opponent.RoundScore, 37) << "the turn's base holds the opponent's side";
    EXPECT_EQ(g.PlayedCount, 2);
    EXPECT_EQ(g.PlayerTricks, 1) << "the ten beats the king";
    EXPECT_EQ(g.PlayStatus, 2) << "the winner may meld and takes first";
    // The player won the trick, so the turn stays on this side and the opponent is not asked to
    // move.
    EXPECT_TRUE(CallsOf(TheOpponentDouble().calls, QStringLiteral("OpponentsTurn")).isEmpty());
}

TEST_F(PlayCardTest, AMeldableCardIsPlayedOnlyWhenThePlayerConfirms) {
    Prefs().CheckMeldablePlay = true;
    SetHand({Card(kClubs, kKing), Card(kClubs, kQueen), Card(kSpades, kTen)});
    // Answers are button numbers from 1, in the order of the buttons checked below: 2 is No, 1 is
    // Yes. They are queued before Play because the question is asked inside it.
    QueuedMessageAnswers() = {2};
    Play(Card(kClubs, kKing));
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("The King of Clubs is meldable\n\nAre you sure you want to play it?"));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz - Assistant"));
    EXPECT_EQ(ShownMessages()[0].buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), {}, {}}));
    EXPECT_EQ(Game().PlayedCount, 0) << "answered No";

    QueuedMessageAnswers() = {1};
    Play(Card(kClubs, kKing));
    EXPECT_EQ(Game().PlayedCount, 1);

    // The earlier questions are still recorded and would fail the check for none.
    ShownMessages().clear();
    Play(Card(kSpades, kTen));
    EXPECT_TRUE(ShownMessages().empty()) << "a card of no meld";
}

TEST_F(PlayCardTest, TheDixIsNamedByTheTurnedUpCardAndTheGame) {
    Prefs().CheckMeldablePlay = true;
    // The turned-up card decides the wording: the nine can be exchanged for a Jack, but when the
    // other nine of hearts is turned up a swap would gain nothing, and the nine is melded. Game
    // type 0 adds the name Dix, type 1 leaves it out.
    const struct {
        int gameType;
        int turnedUp;
        bool dixMeld;
        const char* wording;
    } cases[] = {{0, Card(kHearts, kJack, 2), false, "is an exchangeable Dix"},
                 {1, Card(kHearts, kJack, 2), false, "is exchangeable"},
                 {0, Card(kHearts, kNine, 2), true, "is a meldable Dix"},
                 {1, Card(kHearts, kNine, 2), true, "is meldable"}};
    for (const auto& c : cases) {
        Prefs().GameType = c.gameType;
        Prefs().DixMeld = c.dixMeld;
        SetTurnedUp(c.turnedUp);
        SetHand({Card(kHearts, kNine), Card(kSpades, kTen)});
        ShownMessages().clear();
        // No in each case, so the nine is not played and the next case starts without a trick
        // under way.
        QueuedMessageAnswers() = {2};
        Play(Card(kHearts, kNine));
        ASSERT_EQ(ShownMessages().size(), 1u) << c.wording;
        EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("The Nine of Hearts %1\n\nAre you sure you want to play it?").arg(QString::fromUtf8(c.wording)));
    }
}

TEST_F(PlayCardTest, GivingUpAnUndeclaredDixBeforeTheStocksLastTrickAsksFirst) {
    Prefs().CheckMeldablePlay = true;
    Game().StockPointer = 47;  // two cards left
    SetHand({Card(kHearts, kNine), Card(kSpades, kTen), Card(kClubs, kNine)});
    QueuedMessageAnswers() = {2};
    // The question is about the nine that stays behind, not the ten being played. No therefore
    // stops the ten.
    Play(Card(kSpades, kTen));
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message,
              QStringLiteral("You will fail to score the undeclared Dix\n\nAre you sure that you don't want to play it?"));
    EXPECT_EQ(Game().PlayedCount, 0);

    Prefs().DixMeld = true;
    ShownMessages().clear();
    Play(Card(kSpades, kTen));
    EXPECT_TRUE(ShownMessages().empty()) << "a dix that must be melded scores no other way";
    EXPECT_EQ(Game().PlayedCount, 1);

    Prefs().DixMeld = false;
    Game().StockPointer = 45;
    AutoState().AutoActive = true;
    Play(Card(kClubs, kNine));
    EXPECT_TRUE(ShownMessages().empty()) << "no questions in an automatic mode";
}

TEST_F(PlayCardTest, ATrumpDixPlayedFromTheHandScoresAsIfDeclared) {
    SetHand({Card(kHearts, kNine), Card(kSpades, kTen)});
    Play(Card(kHearts, kNine));
    const GameState& g = Game();
    // Fatal, because the next line reads entry 1, the first one, which exists only if the play
    // scored.
    ASSERT_EQ(Scores().ScoreEntryCount, 1);
    EXPECT_EQ(Scores().ScoreEntries[1].Text, QStringLiteral("Dix"));
    EXPECT_EQ(g.PlayerRoundScore, 10);
    EXPECT_EQ(g.PlayerMayMeld, 0) << "the play ends the player's melding";
    EXPECT_FALSE(g.DixPlayScoring);
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(0, %1)").arg(testing::Remark(50))));
    EXPECT_TRUE(Game().RemarkMeldText.isEmpty());
    EXPECT_EQ(Game().RemarkMeldPoints, 10);

    // A hint's meld search that left this dix as turned up after a trial exchange changes
    // nothing: the peer's copy of an online game scores the play by the pack alone.
    ResetScores();
    // The first play left 10 here, so the total starts again from 0; otherwise a second dix would
    // make it 20.
    Game().PlayerRoundScore = 0;
    MeldSearch().TestTurnUpCard = Card(kHearts, kNine);
    SetHand({Card(kHearts, kNine), Card(kSpades, kTen)});
    Play(Card(kHearts, kNine));
    EXPECT_EQ(Scores().ScoreEntryCount, 1);
    EXPECT_EQ(Game().PlayerRoundScore, 10);
}

// The round's details show a dix played undeclared on the line of the trick it was played in,
// whoever led it and whoever won that trick; the player won trick 1 before it.
TEST_F(PlayCardTest, APlayedDixStandsOnTheLineOfItsTrickInTheRoundsDetails) {
    const int dix = Card(kHearts, kNine);
    // The player wins trick 1 in each case, so this line opens the player's part and the dix has
    // to come after it.
    const QString trickOne = QStringLiteral("    0 for Ace of Spades over Ten (Trick 1)");
    const QString noOpponentPoints = QStringLiteral("Opponent (0 points) :") + NewLine + QStringLiteral("    No points");
    // In a trick the player wins, the dix is added to that trick's own line with a +. In a lost
    // trick that line stands in the opponent's part, so the player gets a separate line with the
    // 10 alone.
    const struct {
        const char* name;
        bool playerLeads;
        int opponentsCard;
        QString expected;
    } cases[] = {
        {"led and won", true, Card(kClubs, kKing),
         noOpponentPoints + NewLine + NewLine + QStringLiteral("Player (10 pts) :") + NewLine + trickOne + NewLine +
             QStringLiteral("    0 for Nine of Hearts over King of Clubs (Trick 2) + 10 for Dix")},
        {"led and lost", true, Card(kHearts, kTen),
         QStringLiteral("Opponent (0 points) :") + NewLine + QStringLiteral("    0 for Ten of Hearts over Nine (Trick 2)") +
             NewLine + NewLine + QStringLiteral("Player (10 pts) :") + NewLine + trickOne + NewLine +
             QStringLiteral("    10 for Dix")},
        {"followed and won", false, Card(kClubs, kKing),
         noOpponentPoints + NewLine + NewLine + QStringLiteral("Player (10 pts) :") + NewLine + trickOne + NewLine +
             QStringLiteral("    0 for Nine of Hearts over King of Clubs (Trick 2) + 10 for Dix")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetScores();
        GameState& g = Game();
        // Each case must reach exactly 10 by itself, not 20 or 30 carried over from the ones
        // before.
        g.PlayerRoundScore = g.OpponentRoundScore = 0;
        g.PlayedCount = 0;
        g.PlayPhase = 1;
        g.PlayStatus = 3;
        g.PlayerMayMeld = 0;
        g.OpponentCardCount = g.OpponentHandCount = 6;
        Prefs().AllTricks = false;
        Prefs().ShowEndTricks = false;
        // Trick 1 is entered straight into the score records, without being played, so that the
        // dix falls in trick 2.
        AddTrickEntry(kPlayerSide, 0, ByPlayer(Card(kSpades, kAce)), ByOpponent(Card(kSpades, kTen)));
        // The Jack of clubs could follow the King of clubs in the last case, but in PlayPhase 1
        // the nine of hearts may be played all the same, and it wins as a trump.
        SetHand({dix, Card(kSpades, kTen), Card(kClubs, kJack)});
        if (c.playerLeads) {
            g.TrickLeader = kPlayerSide;
            Play(dix);
            // The opponent's answer is put in by hand, so EndTrick has to be called here. In the
            // other branch Play completes the trick, and a further call would end it twice.
            g.PlayedCards[++g.PlayedCount] = ByOpponent(c.opponentsCard);
            --g.OpponentHandCount;
            EndTrick();
        } else {
            Led(c.opponentsCard);
            Play(dix);  // the follower's card ends the trick
        }
        EXPECT_EQ(RoundDetailsText(), c.expected);
        EXPECT_EQ(g.PlayerRoundScore, 10);
    }
}

TEST_F(PlayCardTest, NoDixScoreFromTheTableWithDixMeldOrInThePlayOut) {
    // Three conditions that each stop the score on their own. They run in a row without clearing
    // the records, since the entry count should stay at 0 throughout.
    HandAndGroup({Card(kSpades, kTen)}, {Card(kHearts, kNine), Card(kHearts, kKing)});
    Play(Card(kHearts, kNine));
    EXPECT_EQ(Scores().ScoreEntryCount, 0) << "played from a meld on the table";

    SetHand({Card(kHearts, kNine), Card(kSpades, kTen)});
    Prefs().DixMeld = true;
    Play(Card(kHearts, kNine));
    EXPECT_EQ(Scores().ScoreEntryCount, 0);

    // Off again, so that PlayPhase 2 is what keeps the dix from scoring this time.
    Prefs().DixMeld = false;
    SetHand({Card(kHearts, kNine), Card(kSpades, kTen)});
    Game().PlayPhase = 2;
    Play(Card(kHearts, kNine));
    EXPECT_EQ(Scores().ScoreEntryCount, 0);
}

TEST_F(PlayCardTest, TheLastCardOfAGroupTakesTheGroupWithIt) {
    // A group of one card: playing it empties the group, so its start goes back to kNoGroup and
    // the gap closes, leaving 2 hand cards in 2 slots.
    HandAndGroup({Card(kSpades, kTen), Card(kClubs, kNine)}, {Card(kHearts, kKing)});
    Play(Card(kHearts, kKing));
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
    EXPECT_EQ(g.PlayerCardCount, 2) << "laid out again without holes";
    EXPECT_EQ(g.PlayerMeldedCount, 0);
    const QStringList drawn = cardAreas->DrawnInto(QStringLiteral("PlayerArea"));
    // With no draws at all both slices below would be empty and agree, so the length is checked
    // first.
    ASSERT_GE(drawn.size(), 2 + 2);
    EXPECT_EQ(drawn.mid(drawn.size() - 2), drawn.mid(2, 2)) << "the hole redrawn, then the whole hand (as the slide ends)";

    // The last hand card: the groups dissolve into the hand.
    HandAndGroup({Card(kSpades, kTen)}, {Card(kHearts, kKing), Card(kHearts, kQueen)});
    Play(Card(kSpades, kTen));
    EXPECT_EQ(g.PlayerMeldStart[1], kNoGroup);
    // The King and Queen that lay on the table now count as hand cards.
    EXPECT_EQ(HandCards().size(), 2u);
}

TEST_F(PlayCardTest, OnlineThePlayIsSentAtOnce) {
    testing::TestPeer peer;
    ASSERT_TRUE(peer.Connect());
    peer.SetLevel(4);
    LinkState().OnlineGame = true;
    Online().PeerAwaitingMove = true;
    SetHand({Card(kClubs, kNine), Card(kSpades, kTen)});
    Game().PlayerActionCount = 1;  // the take, still queued
    // Zeroes the whole record before the type is set, so no card or points are left in it and the
    // take is written as TS0/.
    Game().PlayerActions[1].Fill(0);
    Game().PlayerActions[1][kRecType] = kTakeCard;
    Play(Card(kSpades, kTen));
    // One message carries the queue in order, the waiting take and then the play, with the card
    // bearing the player's mark of 2. The queue is empty afterwards, so the take is not sent again
    // with the next move.
    EXPECT_EQ(peer.GotOf(QStringLiteral("OR")), QStringList{QStringLiteral("TS0/#PC%1/").arg(ByPlayer(Card(kSpades, kTen)))})
        << "receipted, so read";
    EXPECT_EQ(Game().PlayerActionCount, 0);
    EXPECT_FALSE(TableLayout().CanUndo) << "no undo online";
}

TEST_F(PlayCardTest, ReachingTheGoalOffersTheKnock) {
    GameState& g = Game();
    g.PointsGoal = 1000;
    // 900 so far and 100 in this round make exactly the goal of 1000: reaching it is enough, it
    // need not be passed.
    g.PlayerGameTotal = 900;
    g.PlayerRoundScore = 100;
    SetHand({Card(kClubs, kNine), Card(kSpades, kTen)});
    DisplayGameRecorder game;
    // Has to be in place before Play, since EndRound is called from within it.
    game.Install();
    Prefs().AutoKnock = true;
    Play(Card(kSpades, kTen));
    EXPECT_EQ(game.calls, QStringList{QStringLiteral("EndRound(True)")});
    EXPECT_TRUE(CallsOf(TheOpponentDouble().calls, QStringLiteral("OpponentsTurn")).isEmpty()) << "the knock ended the round";

    // One bar to knocking at a time, with the player's totals at the goal and AutoKnock still on.
    // The play must then go on to the opponent's turn instead of ending the round.
    const struct {
        const char* name;
        bool noKnock;
        int phase;
        int opponentTotal;
    } declined[] = {{"knocking disallowed", true, 1, 0}, {"in the play-out", false, 2, 0}, {"the opponent is there too", false, 1, 1000}};
    for (const auto& c : declined) {
        // All three settings are written in each case, so the bar from the case before is lifted.
        Prefs().NoKnock = c.noKnock;
        g.PlayPhase = c.phase;
        g.OpponentGameTotal = c.opponentTotal;
        game.calls.clear();
        TheOpponentDouble().calls.clear();
        SetHand({Card(kClubs, kNine), Card(kSpades, kTen)});
        Play(Card(kSpades, kTen));
        EXPECT_TRUE(game.calls.isEmpty()) << c.name;
        EXPECT_FALSE(CallsOf(TheOpponentDouble().calls, QStringLiteral("OpponentsTurn")).isEmpty()) << c.name;
    }
}

TEST_F(PlayCardTest, TheRoundsSkillFollowsTheOpponentEarlyAndThenOnlyRises) {
    Prefs().OpponentSkill = 1;
    Scores().RoundOpponentSkill = 3;
    GameState& g = Game();
    // On turn 2 the round's skill takes the opponent's value even when that is lower: 3 becomes 1.
    // On turn 3 the greater of the two is kept: 3 against 1 stays 3, and 3 against 4 becomes 4.
    g.TurnCounter = 2;
    SetHand({Card(kClubs, kNine), Card(kSpades, kTen)});
    Play(Card(kSpades, kTen));
    EXPECT_EQ(Scores().RoundOpponentSkill, 1);
    // Put back to 3 because the play above lowered it to 1; with 1 against 1 the next check would
    // prove nothing.
    Scores().RoundOpponentSkill = 3;
    g.TurnCounter = 3;
    Play(Card(kClubs, kNine));
    EXPECT_EQ(Scores().RoundOpponentSkill, 3);
    Prefs().OpponentSkill = 4;
    SetHand({Card(kClubs, kNine)});
    Play(Card(kClubs, kNine));
    EXPECT_EQ(Scores().RoundOpponentSkill, 4);
}

}  // namespace
}  // namespace rvz::testing
