/*
 * Runs the opponent's moves and checks the cards, the score entries and the recorded animation,
 * sound and drawing calls. HoldPlan or HoldReceived fills the held list of actions and
 * ExecuteOpponentSequence carries it out; other tests call the single steps directly: drawing,
 * discarding and highlighting a played card. Deal lays out the common position and can be called
 * again inside a test for a further run. It leaves the preferences alone, so a test that deals
 * again must set or clear them itself.
 */
#include "game/opponent_actions.h"
#include "support/call_record.h"
#include "support/remark_record.h"

#include "opponent_fixture.h"

#include "core/error_report.h"
#include "game/opponent_melds.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "prefs/state.h"
#include "support/message_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace rvz::testing {
namespace {

// The opponent holds twelve cards and has just won a stock-phase trick; the nine of hearts is the
// trump dix of the 48-card pack.
class OpponentActionsTest : public OpponentTest {
protected:
    // The base fixture goes first, because Deal works on its members, such as cardAreas.
    void SetUp() override {
        OpponentTest::SetUp();
        Deal();
    }
    // The position of every test, afresh (the preferences stay as the test set them).
    void Deal() {
        // The resets come before SetRound and the hands; run later they would wipe the position
        // being built.
        ResetGame();
        ResetScores();
        ResetMeldSearch();
        SetRound();
        // Emptying the records lets a test that deals again look at the calls of its latest run
        // alone.
        for (QStringList* calls :
             std::initializer_list<QStringList*>{&AnimationCalls(), &SoundCalls(), &TheOpponentDouble().calls})
            calls->clear();
        cardAreas->cardsDrawn.clear();
        SetOpponentHand(kHand);
        SetPlayerHand({Card(kClubs, kJack), Card(kDiamonds, kNine)});
        GameState& g = Game();
        g.LastTrickWinner = kOpponentSide;
        g.OpponentMayMeld = -1;
        g.PlayedCount = 2;
        // A played card's code tells its side: 2 is added for the player, 1 for the opponent.
        // These two make a finished trick, so the next card played is the third and starts a new
        // one.
        g.PlayedCards[1] = Card(kClubs, kNine) + 2;
        g.PlayedCards[2] = Card(kClubs, kKing) + 1;
        // Read after SetRound, so that the search state names the card really turned up in this
        // position.
        MeldSearch().TestTurnUpCard = g.Deck[g.DeckSize];
    }
    // Entries count from 1, so the count is also the index of the last one. With nothing scored
    // this reads slot 0, so it has a meaning only after a score.
    static const ScoreEntry& LastEntry() { return Scores().ScoreEntries[Scores().ScoreEntryCount]; }
    static bool Holds(int card) { return FindOppCardSeq(card) != 0; }
    // The list received from the peer: its records and no start entry.
    static void HoldReceived(std::initializer_list<ActionRecord> actions) {
        // The records go in from index 1, where HoldPlan has its start entry and puts the actions
        // from index 2. They are then moved to the held list that ExecuteOpponentSequence works
        // from.
        MeldSearchState& s = MeldSearch();
        s.ScenarioCount = 0;
        for (const ActionRecord& action : actions) s.Scenario[++s.ScenarioCount] = action;
        HoldOpponentScenario();
    }

    const int kDixCard = Card(kHearts, kNine);
    // The order matters, because tests name slots counted from 1: slot 1 is the ace of clubs, slot
    // 5 the queen of spades. Spades, diamonds and hearts each have their king and queen for a
    // marriage, and the nine of hearts is the dix.
    const std::vector<int> kHand{Card(kClubs, kAce),    Card(kClubs, kTen),    Card(kDiamonds, kKing), Card(kDiamonds, kQueen),
                                 Card(kSpades, kQueen), Card(kSpades, kKing),  Card(kSpades, kJack),   Card(kHearts, kNine),
                                 Card(kHearts, kQueen), Card(kHearts, kKing),  Card(kHearts, kAce),    Card(kDiamonds, kJack)};
};

TEST_F(OpponentActionsTest, APlanOfItsStartEntryAloneDoesNothing) {
    HoldPlan({});
    ExecuteOpponentSequence();
    EXPECT_EQ(OpponentHand(), kHand);
    EXPECT_EQ(Scores().ScoreEntryCount, 0);
    EXPECT_TRUE(AnimationCalls().isEmpty());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(OpponentActionsTest, APlannedDixGivenUpIsNotLaid) {
    // The kPlanStart record names the dix but is no meld, so the run passes over it and the one
    // score entry is the marriage's.
    HoldPlan({Action(kPlanStart, {kDixCard}), Action(kMarriage, {Card(kSpades, kQueen), Card(kSpades, kKing)}, 20)});
    ExecuteOpponentSequence();
    EXPECT_EQ(Scores().ScoreEntryCount, 1);
    EXPECT_EQ(LastEntry().MeldType, kMarriage);
    EXPECT_EQ(OpponentGroupCount(), 1);
    const std::vector<int> hand = OpponentHand();
    EXPECT_TRUE(std::find(hand.begin(), hand.end(), kDixCard) != hand.end()) << "the dix stays in the hand";
}

TEST_F(OpponentActionsTest, AMeldFliesCardByCardIsScoredAndAnnounced) {
    HoldPlan({Action(kMarriage, {Card(kSpades, kQueen), Card(kSpades, kKing)}, 20)});
    ExecuteOpponentSequence();
    EXPECT_EQ(OpponentGroupCards(1), (std::vector<int>{Card(kSpades, kQueen), Card(kSpades, kKing)}));
    EXPECT_EQ(Game().OpponentMeldType[1], kMarriage);
    EXPECT_EQ(LastEntry().Points, 20);
    EXPECT_EQ(Game().OpponentRoundScore, 20);
    // Melding moves the two cards to the table but the opponent still holds them, so the count
    // stays at twelve.
    EXPECT_EQ(OpponentCardsHeld(), 12);
    // Face down each card leaves the right end of the hand and turns over in flight (the flight
    // off the hand and the flow each name the card the turn-over shows).
    QStringList flips = CallsOf(AnimationCalls(), QStringLiteral("SetFlipInfo"));
    flips.removeDuplicates();
    EXPECT_EQ(flips,
              (QStringList{CallText("SetFlipInfo", 1, 1, Card(kSpades, kQueen)), CallText("SetFlipInfo", 1, 1, Card(kSpades, kKing))}));
    // The whole list is compared, not searched, so that a remark for each card instead of one for
    // the meld would fail.
    EXPECT_EQ(CallsOf(SoundCalls(), QStringLiteral("SpeakOut")), QStringList{QStringLiteral("SpeakOut(1, %1)").arg(testing::Remark(50))});
    EXPECT_TRUE(Game().RemarkMeldText.isEmpty());
    EXPECT_EQ(Game().MeldPlaceIndex, 0);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(OpponentActionsTest, AnExchangedDixThatNeedNotBeMeldedOnlyChangesPlaces) {
    // The exchange must end in the same state with and without animation, and SwitchDix is
    // expected among the calls both times.
    for (const bool animated : {true, false}) {
        Deal();
        Prefs().NoAnimation = !animated;
        const int turnedUp = Game().Deck[Game().DeckSize];
        HoldPlan({Action(kExchangedDix, {kDixCard}, 10)});
        ExecuteOpponentSequence();
        const GameState& g = Game();
        EXPECT_EQ(g.Deck[g.DeckSize], kDixCard) << "the dix lies under the stock";
        EXPECT_TRUE(Holds(turnedUp)) << "the turned-up card joins the hand";
        EXPECT_FALSE(Holds(kDixCard));
        EXPECT_EQ(OpponentGroupCount(), 0) << "no group is opened";
        // One card goes out and one comes in, so twelve remain.
        EXPECT_EQ(OpponentCardsHeld(), 12);
        EXPECT_EQ(LastEntry().Points, 10);
        EXPECT_EQ(LastEntry().Text, QStringLiteral("Exchanged Dix"));
        EXPECT_TRUE(AnimationCalls().contains(CallText("SwitchDix", kDixCard)));
        EXPECT_TRUE(ReportedErrors().empty());
        AnimationCalls().clear();
    }
}

TEST_F(OpponentActionsTest, AnExchangedDixThatMustBeMeldedShowsTheCardTaken) {
    Prefs().DixMeld = true;
    const int turnedUp = Game().Deck[Game().DeckSize];
    HoldPlan({Action(kExchangedDix, {kDixCard}, 10)});
    ExecuteOpponentSequence();
    // With DixMeld the exchange does open a group, but the dix itself has gone under the stock, so
    // the group shows the card taken for it.
    EXPECT_EQ(OpponentGroupCards(1), (std::vector<int>{turnedUp}));
    EXPECT_EQ(Game().Deck[Game().DeckSize], kDixCard);
    EXPECT_EQ(OpponentCardsHeld(), 12);
}

TEST_F(OpponentActionsTest, ADixMeldedWhileADixLiesTurnedUpIsNotExchanged) {
    Prefs().DixMeld = true;
    SetTurnedUp(Card(kHearts, kNine, 2));
    // The action is kDix, not kExchangedDix: the dix stays with the opponent and forms the group
    // itself, and the deck's last card is unchanged.
    HoldPlan({Action(kDix, {kDixCard}, 10)});
    ExecuteOpponentSequence();
    EXPECT_EQ(Game().Deck[Game().DeckSize], Card(kHearts, kNine, 2));
    EXPECT_EQ(OpponentGroupCards(1), (std::vector<int>{kDixCard}));
    EXPECT_EQ(LastEntry().Text, QStringLiteral("Dix"));
}

TEST_F(OpponentActionsTest, ATrumpDixPlayedFromTheHandScoresWhenDixesNeedNotBeMelded) {
    GameState& g = Game();
    g.PlayedCount = 2;
    g.TrickLeader = kOpponentSide;
    HoldPlan({});
    // HoldPlan({}) leaves a single record, the start entry at index 1. Overwriting it makes the
    // play the whole list without changing its length.
    g.HeldScenario[1] = Action(kPlayCard, {kDixCard});
    ExecuteOpponentSequence();
    EXPECT_EQ(g.PlayedCount, 3);
    EXPECT_EQ(g.PlayedCards[3], kDixCard + 1) << "the opponent's card";
    EXPECT_EQ(LastEntry().Points, 10);
    EXPECT_EQ(LastEntry().Text, QStringLiteral("Dix"));
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(1, %1)").arg(testing::Remark(50))));
    EXPECT_EQ(OpponentGroupCount(), 0) << "the played card gets no group";
    EXPECT_EQ(g.OpponentHandCount, 11);
    const PictureBox& trickArea = DiscardArea();
    EXPECT_TRUE(cardAreas->DrawnInto(QStringLiteral("DiscardArea")).contains(FaceCopy(QStringLiteral("DiscardArea"), trickArea.Width() - 71, 0, kDixCard + 1)))
        << "at the top of the trick column";

    // The turned-up card a meld search left after a trial exchange of this dix plays no part.
    Deal();
    // Set after Deal, which would otherwise put the real turned-up card back here.
    MeldSearch().TestTurnUpCard = kDixCard;
    g.TrickLeader = kOpponentSide;
    HoldPlan({});
    g.HeldScenario[1] = Action(kPlayCard, {kDixCard});
    ExecuteOpponentSequence();
    EXPECT_EQ(LastEntry().Text, QStringLiteral("Dix"));
    EXPECT_EQ(g.OpponentRoundScore, 10);

    // Deal keeps this preference for the new position. Nothing turns it off again, so this run has
    // to stay the last in the test.
    Prefs().DixMeld = true;
    Deal();
    g.TrickLeader = kOpponentSide;
    HoldPlan({});
    g.HeldScenario[1] = Action(kPlayCard, {kDixCard});
    ExecuteOpponentSequence();
    EXPECT_EQ(Scores().ScoreEntryCount, 0) << "a dix that must be melded scores nothing when played";
}

TEST_F(OpponentActionsTest, TheComputerReachingTheGoalByAMeldKnocksAtOnce) {
    GameState& g = Game();
    // 990 plus the marriage's 20 is 1010, past the goal, while the player's 500 is well below it.
    g.OpponentGameTotal = 990;
    g.PlayerGameTotal = 500;
    // The next round's first turn is not this test's business.
    TheOpponentDouble().opponentsTurn = [] { return true; };
    // Two marriages are planned so that stopping after the first can be seen: one group and 20
    // points instead of two groups and 40.
    HoldPlan({Action(kMarriage, {Card(kSpades, kQueen), Card(kSpades, kKing)}, 20),
              Action(kMarriage, {Card(kDiamonds, kQueen), Card(kDiamonds, kKing)}, 20)});
    // The round as the end-of-round window finds it.
    bool ended = false;
    // The window opens inside ExecuteOpponentSequence, so its answer must be queued beforehand. It
    // looks at the round while it still stands, then closes the window. The flag shows that the
    // answer ran; without it the checks inside could be skipped unnoticed.
    QueuedWindowAnswers().push_back([&](Form& window) {
        ended = true;
        EXPECT_EQ(OpponentGroupCount(), 1) << "the rest of the plan is not carried out";
        EXPECT_EQ(Game().OpponentRoundScore, 20);
        window.Unload();
    });
    ExecuteOpponentSequence();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(1, I have knocked)")));
    EXPECT_TRUE(SoundCalls().contains(CallText("PlaySoundEffect", Prefs().SoundKnock, false, false)));
    EXPECT_EQ(Scores().RoundHistory(1, kRoundOpponentScore), 20) << "the round recorded";

    // Each pass has one reason not to knock: first the preference, with the player at 500, then
    // the player's own 1000, with knocking allowed. NoKnock is set in both passes because Deal
    // does not reset it.
    for (const bool noKnock : {true, false}) {
        Deal();
        g.OpponentGameTotal = 990;
        g.PlayerGameTotal = noKnock ? 500 : 1000;
        Prefs().NoKnock = noKnock;
        HoldPlan({Action(kMarriage, {Card(kSpades, kQueen), Card(kSpades, kKing)}, 20),
                  Action(kMarriage, {Card(kDiamonds, kQueen), Card(kDiamonds, kKing)}, 20)});
        ExecuteOpponentSequence();
        EXPECT_FALSE(SoundCalls().contains(QStringLiteral("SpeakOut(1, I have knocked)")))
            << (noKnock ? "knocking disallowed" : "the player is at the goal too");
        EXPECT_EQ(OpponentGroupCount(), 2);
    }
}

TEST_F(OpponentActionsTest, OnlineATakeDrawsTheNextCardOfThisSidesOwnStock) {
    LinkState().OnlineGame = true;
    GameState& g = Game();
    // The last card is left out, so that the take brings the hand from eleven back to twelve.
    SetOpponentHand(std::vector<int>(kHand.begin(), kHand.end() - 1));
    // Noted before the run, because the take moves StockPointer on. The card expected is the one
    // from this deck, whatever the 777 in the received record says.
    const int next = g.Deck[g.StockPointer];
    HoldReceived({Action(kTakeCard, {}, 777)});
    ExecuteOpponentSequence();
    EXPECT_TRUE(Holds(next));
    EXPECT_EQ(g.StockPointer, 32);
    EXPECT_EQ(g.TrickLeader, kOpponentSide) << "it drew first, so it leads";
    EXPECT_EQ(g.TurnCounter, 1) << "online the draw counts the turn";
    EXPECT_TRUE(LinkState().OnlineGame) << "nothing refused: a refusal ends the link";
}

TEST_F(OpponentActionsTest, TheFirstDrawerSetsTheLeader) {
    GameState& g = Game();
    g.TrickLeader = kNoSide;
    // Two hands of twelve use up 24 cards, so 25 is the first card of the stock and the first draw
    // of a pair. At 26, further down, one card of the pair has already gone to the player.
    g.StockPointer = 25;
    OpponentTakeCard();
    EXPECT_EQ(g.TrickLeader, kOpponentSide);
    EXPECT_EQ(AnimationCalls().last(), QStringLiteral("AutoMouseToDeck"));
    EXPECT_TRUE(TurnFiles().isEmpty()) << "the draws are not done";

    // Cleared again, or the leader set by the first draw would hide whether the second one sets
    // it.
    g.TrickLeader = kNoSide;
    g.StockPointer = 26;
    OpponentTakeCard();
    EXPECT_EQ(g.TrickLeader, kNoSide) << "the player drew first and sets it";
    // Twelve cards dealt and two draws without a discard.
    EXPECT_EQ(g.OpponentHandCount, 14);
}

TEST_F(OpponentActionsTest, TheLastStockCardStartsThePlayOut) {
    GameState& g = Game();
    // The pointer stands on the deck's last place, the turned-up card. Taking it empties the
    // stock, which moves the round to phase 2.
    g.StockPointer = g.DeckSize;
    g.TrickLeader = kPlayerSide;
    OpponentTakeCard();
    EXPECT_EQ(g.PlayPhase, 2);
    EXPECT_TRUE(Holds(Card(kHearts, kJack, 2))) << "the turned-up card";
}

TEST_F(OpponentActionsTest, FaceDownTheHandClosesUpBehindAPlayedCard) {
    GameState& g = Game();
    g.TrickLeader = kOpponentSide;
    g.OpponentPlaySlot = 5;
    OpponentDiscard();
    EXPECT_EQ(g.PlayedCards[g.PlayedCount], kHand[4] + 1);
    std::vector<int> rest = kHand;
    rest.erase(rest.begin() + 4);
    // The queen of spades leaves slot 5, and the cards of slots 6 to 12 each move down one, so
    // slot 12 becomes the empty one.
    for (int slot = 1; slot <= 11; ++slot) EXPECT_EQ(g.OpponentCards[slot], rest[static_cast<std::size_t>(slot - 1)]) << slot;
    EXPECT_EQ(g.OpponentCards[12], kEmptySlot) << "the empty slot ends the hand";
    EXPECT_EQ(g.OpponentHandCount, 11);
    // This counts the empty slot, not a melded card: 11 cards and 1 empty slot still make up the
    // 12 slots.
    EXPECT_EQ(g.OpponentMeldedCount, 1);

    Deal();
    g.OpponentFaceUp = true;
    g.TrickLeader = kOpponentSide;
    g.OpponentPlaySlot = 5;
    OpponentDiscard();
    EXPECT_EQ(g.OpponentCards[5], kEmptySlot) << "face up the hole stays until the next sort";
}

TEST_F(OpponentActionsTest, ACardPlayedFromAGroupLeavesTheOthersAndAnEmptyGroupGoes) {
    GameState& g = Game();
    OpponentGroup({Card(kSpades, kQueen), Card(kSpades, kKing)}, kMarriage);
    OpponentGroup({Card(kHearts, kAce)}, kDix);
    g.TrickLeader = kOpponentSide;
    // Slots are looked up by card, because laying the groups has changed the order of kHand. The
    // queen's slot is noted before the discard, to compare with it afterwards.
    g.OpponentPlaySlot = FindOppCardSeq(Card(kSpades, kKing));
    const int queenSlot = FindOppCardSeq(Card(kSpades, kQueen));
    OpponentDiscard();
    EXPECT_EQ(g.OpponentCards[queenSlot], Card(kSpades, kQueen)) << "the group's other card stays in place";
    EXPECT_EQ(OpponentGroupCount(), 2);

    // The first discard raised the count to 3. Without this the ace would be the fourth card,
    // complete a trick and set off its ending.
    g.PlayedCount = 2;
    g.OpponentPlaySlot = FindOppCardSeq(Card(kHearts, kAce));
    OpponentDiscard();
    EXPECT_EQ(OpponentGroupCount(), 1) << "the emptied group is dropped";
}

TEST_F(OpponentActionsTest, TheOpponentsCardCompletingTheTrickEndsIt) {
    GameState& g = Game();
    SetPlayerHand({Card(kClubs, kJack)});
    // One card of the trick already lies there, the player's nine of clubs, so the opponent's ace
    // is the second and completes it.
    g.PlayedCount = 1;
    g.PlayedCards[1] = Card(kClubs, kNine) + 2;
    g.TrickLeader = kPlayerSide;
    g.OpponentPlaySlot = 1;  // the ace of clubs wins
    int turns = 0;
    // The double takes the place of the winner's next turn, which starts before OpponentDiscard
    // returns. Counting the calls shows that it starts once.
    TheOpponentDouble().opponentsTurn = [&] {
        ++turns;
        return true;
    };
    OpponentDiscard();
    EXPECT_EQ(g.LastTrickWinner, kOpponentSide);
    EXPECT_EQ(g.OpponentTricks, 1);
    EXPECT_EQ(turns, 1) << "the winner's next turn runs inside";
}

TEST_F(OpponentActionsTest, TheWinningCardIsShownHighlightedForAMoment) {
    HiliteDiscard(1, Card(kClubs, kAce) + 1);
    const int columnX = DiscardArea().Width() - 71;
    // NotSrcCopy draws the picture inverted. The highlight flag is false again when the call
    // returns, so the recorded drawing is what shows that the card was highlighted.
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("DiscardArea")),
              QStringList{FaceCopy(QStringLiteral("DiscardArea"), columnX, 0, Card(kClubs, kAce) + 1, gdi::rop::NotSrcCopy)});
    EXPECT_FALSE(Game().DiscardHilites[1]);

    cardAreas->cardsDrawn.clear();
    Prefs().NoPlayCardHilite = true;
    HiliteDiscard(2, Card(kClubs, kAce) + 2);
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty());
    // NoPlayCardHilite is still set from above, so the drawing below shows that AutoActive
    // overrides it. The second card lies lower in the column, at 96 + 2 = 98.
    AutoState().AutoActive = true;
    HiliteDiscard(2, Card(kClubs, kAce) + 2);
    EXPECT_EQ(cardAreas->DrawnInto(QStringLiteral("DiscardArea")),
              QStringList{FaceCopy(QStringLiteral("DiscardArea"), columnX, 96 + 2, Card(kClubs, kAce) + 2, gdi::rop::NotSrcCopy)})
        << "the automatic modes always show it";
}

TEST_F(OpponentActionsTest, TheHeldListKeepsAllTenCardsOfADoubleFlush) {
    ActionRecord doubleFlush = Action(kDoubleFlush, {}, 1500);
    // Each rank comes twice, as copies 1 and 2: i = 1 and 2 give the two jacks, i = 3 has rank
    // kJack + 1 and copy 1, and i = 10 has rank kJack + 4 and copy 2.
    for (int i = 1; i <= 10; ++i) RecordCard(doubleFlush, i) = Card(kHearts, kJack + (i - 1) / 2, 1 + (i - 1) % 2);
    // Set by hand, because Action was given an empty list of cards.
    doubleFlush[kRecCardCount] = 10;
    HoldPlan({doubleFlush});
    // The search's own list is wiped, so what RecoverOpponentScenario brings back has to come from
    // the held list.
    MeldSearch().Scenario.Fill(ActionRecord{});
    MeldSearch().ScenarioCount = 0;
    RecoverOpponentScenario();
    // The start entry and the double flush, which is why the flush is read at index 2.
    EXPECT_EQ(MeldSearch().ScenarioCount, 2);
    EXPECT_EQ(MeldSearch().Scenario[2], doubleFlush);
    // Returns the meld's type and copies its cards into MeldBuild. Checking the tenth card shows
    // that the end of the longest list here is not cut off.
    EXPECT_EQ(MoveScenarioToMeld(2), kDoubleFlush);
    EXPECT_EQ(Game().MeldBuildCount, 10);
    EXPECT_EQ(Game().MeldBuild[10], RecordCard(doubleFlush, 10));
}

}  // namespace
}  // namespace rvz::testing
