#include "game/opponent_turn.h"

#include "opponent_fixture.h"

#include "core/error_report.h"
#include "core/startup.h"
#include "core/state.h"
#include "game/end_round_window.h"
#include "game/opponent_melds.h"
#include "game/play_status.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "online/state.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "support/loop_top.h"
#include "support/fresh_link.h"
#include "platform/events.h"
#include "support/test_peer.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace rvz::testing {
namespace {

// A whole 48-card pack with both hands of twelve cards dealt from it, the stock from card 25 and
// the turned-up card last.
class OpponentTurnTest : public OpponentTest {
protected:
    void Deal(const std::vector<int>& opponent, const std::vector<int>& player, int turnedUp) {
        GameState& g = Game();
        std::vector<int> stock;
        for (int suit = kClubs; suit <= kHearts; ++suit) {
            for (int value = kNine; value <= kAce; ++value) {
                for (int copy = 1; copy <= 2; ++copy) {
                    const int card = Card(suit, value, copy);
                    const auto in = [card](const std::vector<int>& hand) { return std::find(hand.begin(), hand.end(), card) != hand.end(); };
                    if (!in(opponent) && !in(player) && card != turnedUp) stock.push_back(card);
                }
            }
        }
        ASSERT_EQ(stock.size(), 23u);
        int slot = 0;
        for (int card : opponent) g.Deck[++slot] = card;
        for (int card : player) g.Deck[++slot] = card;
        for (int card : stock) g.Deck[++slot] = card;
        SetTurnedUp(turnedUp);
        g.TrumpSuit = SuitOf(turnedUp);
        g.StockPointer = 25;
        SetOpponentHand(opponent);
        SetPlayerHand(player);
        SortOpponent();
        g.PlayedCount = 0;
    }
    // Both sides have played a stock-phase trick (two cards of the stock's, out of the game now),
    // which `winner` won.
    void AfterTrick(int winner) {
        GameState& g = Game();
        g.PlayedCards[1] = Card(kClubs, kNine, 2) + 2;
        g.PlayedCards[2] = Card(kClubs, kNine) + 1;
        g.PlayedCount = 2;
        g.LastTrickWinner = winner;
        g.TrickLeader = kNoSide;
        g.OpponentMayMeld = winner == kOpponentSide ? -1 : 0;
        // One card fewer each: the nines of clubs went to the trick.
        RemoveFrom(g.OpponentCards, g.OpponentCardCount, g.OpponentHandCount);
        RemoveFrom(g.PlayerCards, g.PlayerCardCount, g.PlayerHandCount);
    }
    static void RemoveFrom(CardSlots& cards, int& count, int& held) {
        --count;
        held = count;
        for (int slot = 1; slot <= count; ++slot) cards[slot] = cards[slot + 1];
    }
    static const ScoreEntry& LastEntry() { return Scores().ScoreEntries[Scores().ScoreEntryCount]; }
    // The player's saved game as written now.
    static QByteArray SavedGameNow() {
        WriteBackup(kSavedGameKind);
        QFile file(SavedGameFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Twelve cards each with the royal marriage in the opponent's hand; the nines of clubs are
    // in the stock's place of the trick just played.
    const std::vector<int> kOpponent{Card(kHearts, kQueen), Card(kHearts, kKing),    Card(kClubs, kNine),     Card(kSpades, kNine),
                                     Card(kSpades, kTen),   Card(kDiamonds, kNine),  Card(kDiamonds, kTen),   Card(kClubs, kTen),
                                     Card(kSpades, kJack),  Card(kDiamonds, kJack),  Card(kClubs, kJack, 2),  Card(kSpades, kNine, 2)};
    const std::vector<int> kPlayer{Card(kClubs, kNine, 2), Card(kClubs, kAce),     Card(kDiamonds, kAce),   Card(kSpades, kAce),
                                   Card(kClubs, kKing),    Card(kDiamonds, kKing), Card(kSpades, kKing),    Card(kClubs, kQueen),
                                   Card(kDiamonds, kQueen), Card(kSpades, kQueen), Card(kClubs, kTen, 2),   Card(kDiamonds, kTen, 2)};
};

TEST_F(OpponentTurnTest, AtSkillOneTheComputerMeldsOnlyInEveryOtherMeldTurn) {
    Prefs().OpponentSkill = 1;
    for (const int turn : {1, 2}) {
        ResetGame();
        ResetScores();
        SetRound();
        Deal(kOpponent, kPlayer, Card(kHearts, kJack, 2));
        AfterTrick(kOpponentSide);
        GameState& g = Game();
        g.RoundNumber = 1;
        g.TurnCounter = turn;
        g.OpponentAction = 2;
        ASSERT_TRUE(OpponentsTurn());
        const bool even = (g.RoundNumber + g.TurnCounter - 1) % 2 == 0;
        EXPECT_EQ(Scores().ScoreEntryCount, even ? 1 : 0) << "turn " << turn;
        EXPECT_EQ(OpponentGroupCount(), even ? 1 : 0) << "turn " << turn;
        if (even) {
            EXPECT_EQ(LastEntry().MeldType, kRoyalMarriage);
        }
        EXPECT_EQ(g.OpponentHandCount, 12) << "the draw follows";
        EXPECT_EQ(g.StockPointer, 26);
        EXPECT_EQ(g.TrickLeader, kOpponentSide);
        EXPECT_EQ(g.TurnCounter, turn + 1);
        EXPECT_EQ(g.WhoseTurn, kPlayerSide);
        EXPECT_EQ(g.PlayStatus, kStatusPlayerTakes) << "after the opponent's draw the player takes";
        EXPECT_TRUE(TurnFiles().isEmpty()) << "the player's draw is still to come";
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

TEST_F(OpponentTurnTest, FourJacksAndFourAcesCountAsForty) {
    const std::vector<int> opponent{Card(kClubs, kJack), Card(kDiamonds, kJack), Card(kSpades, kJack), Card(kHearts, kJack),
                                    Card(kClubs, kAce),  Card(kDiamonds, kAce),  Card(kSpades, kAce),  Card(kHearts, kAce),
                                    Card(kClubs, kNine), Card(kSpades, kNine),   Card(kDiamonds, kTen), Card(kSpades, kTen)};
    std::vector<int> player{Card(kClubs, kNine, 2), Card(kClubs, kKing), Card(kDiamonds, kKing), Card(kSpades, kKing),
                            Card(kClubs, kQueen),   Card(kDiamonds, kQueen), Card(kSpades, kQueen), Card(kHearts, kQueen),
                            Card(kClubs, kTen, 2),  Card(kDiamonds, kTen, 2), Card(kHearts, kKing), Card(kHearts, kTen)};
    Deal(opponent, player, Card(kHearts, kNine, 2));
    GameState& g = Game();
    g.TrickLeader = kOpponentSide;
    g.OpponentAction = 3;
    Prefs().OpponentSkill = 3;
    ASSERT_TRUE(OpponentsTurn());
    EXPECT_EQ(MeldSearch().FourOfAKindPoints, 40);
    EXPECT_EQ(g.PlayedCount, 1) << "the computer led";
    EXPECT_EQ(g.PlayStatus, kStatusPlayerPlays) << "after the opponent's lead the player plays";
    EXPECT_EQ(g.OpponentHandCount, 11);
    EXPECT_EQ(TurnFiles().size(), 1) << "the turn file of the player's turn";
    EXPECT_FALSE(AnimState().MouseDownRejected) << "put back";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(OpponentTurnTest, AfterAFollowThatLetsThePlayerWinThePlayerTakes) {
    // The opponent holds no trump, so nothing of its beats the ace of spades the player led.
    std::vector<int> opponent = kOpponent;
    std::replace(opponent.begin(), opponent.end(), Card(kHearts, kQueen), Card(kClubs, kJack));
    std::replace(opponent.begin(), opponent.end(), Card(kHearts, kKing), Card(kDiamonds, kJack, 2));
    Deal(opponent, kPlayer, Card(kHearts, kJack, 2));
    GameState& g = Game();
    PlayerLed(Card(kSpades, kAce));
    Prefs().OpponentSkill = 2;
    ASSERT_TRUE(OpponentsTurn());
    EXPECT_EQ(g.PlayedCount, 2);
    EXPECT_EQ(g.LastTrickWinner, kPlayerSide);
    EXPECT_EQ(g.PlayStatus, kStatusPlayerTakes) << "the player's hand is one short";
    EXPECT_TRUE(ReportedErrors().empty());
}

// The opponent won a trick, and its meld brings it to the goal: it knocks inside its meld turn, and
// the player takes the round back at the end-of-round window. What the turn had still to do (its
// take, the trick counter, the player's take) is of the ended round: the player is back at the
// turn file's position, exactly, and nothing of the turn runs on it.
TEST_F(OpponentTurnTest, AnUndoAfterTheOpponentsKnockGivesTheLastTurnAndEndsTheTurn) {
    Core().PlayerName = QStringLiteral("Anna");
    QDir().mkpath(Core().ScoreboardFolder);
    Prefs().OpponentSkill = 5;
    Deal(kOpponent, kPlayer, Card(kHearts, kJack, 2));
    GameState& g = Game();
    g.NoRoundInPlay = false;
    g.GameLeader = kPlayerSide;
    g.TrickLeader = kPlayerSide;
    g.WhoseTurn = kPlayerSide;
    g.PlayStatus = kStatusPlayerPlays;
    g.TurnCounter = 1;
    g.OpponentGameTotal = 960;
    g.PlayerGameTotal = 500;
    g.PointsGoal = 1000;
    WriteBackup(kTurnFile);
    ASSERT_EQ(AutoState().TurnFileNumber, 1);
    const QByteArray atTheTurn = SavedGameNow();
    ASSERT_FALSE(atTheTurn.isEmpty());

    AfterTrick(kOpponentSide);
    g.OpponentAction = 2;
    bool windowShown = false;
    QueuedWindowAnswers().push_back([&windowShown](Form& form) {
        windowShown = true;
        dynamic_cast<EndRnd&>(form).Command3.Click();
    });
    EXPECT_FALSE(OpponentsTurn()) << "the turn was cut short";
    ASSERT_TRUE(windowShown) << "the opponent knocked";
    EXPECT_EQ(g.StockPointer, 25) << "the opponent took nothing";
    EXPECT_EQ(g.PlayerHandCount, 12);
    EXPECT_EQ(g.OpponentHandCount, 12);
    EXPECT_EQ(g.PlayedCount, 0);
    EXPECT_EQ(g.TurnCounter, 1);
    EXPECT_EQ(g.PlayStatus, kStatusPlayerPlays);
    EXPECT_EQ(g.WhoseTurn, kPlayerSide);
    EXPECT_EQ(g.StatusDisplayText, QStringLiteral("Play a card."));
    EXPECT_FALSE(Core().MustWait);
    EXPECT_EQ(SavedGameNow(), atTheTurn) << "the saved game of the turn, value for value";
    EXPECT_EQ(ReadBackup(kSavedGameKind), kBackupRestored);
    EXPECT_TRUE(ReportedErrors().empty());
}

// ------------------------------------------------------------------ online

class OnlineTurnTest : public OpponentTurnTest {
protected:
    void SetUp() override {
        OpponentTurnTest::SetUp();
        ASSERT_TRUE(peer.Connect());
        peer.SetLevel(4);
        LinkState().OnlineGame = true;
        Deal(kOpponent, kPlayer, Card(kHearts, kJack, 2));
    }
    // The peer sends this move once this side says it waits for it.
    void PeerSends(const QString& body) {
        peer.onMessage = [this, body](const TestPeer::Message& m) {
            if (m.code == QStringLiteral("MA") && m.data == QStringLiteral("TRUE")) peer.Send(QStringLiteral("OR"), body);
        };
    }
    static QString Code(int card) { return QString::number(card) + QLatin1Char('/'); }
    // The move was refused: the player was told, the link dropped, the turn abandoned.
    void ExpectRefused(bool turn, const char* what) {
        EXPECT_FALSE(turn) << what;
        ASSERT_EQ(ShownMessages().size(), 1u) << what;
        EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("Protocol error: the online opponent's move was refused (")))
            << what;
        // The drop closed the link: the peer reads what came before the close.
        EXPECT_TRUE(WaitFor([this] { return !peer.GotOf(QStringLiteral("EX")).isEmpty(); }, 5000)) << what;
        EXPECT_EQ(peer.GotOf(QStringLiteral("EX")), QStringList{QStringLiteral("OK")}) << what;
        EXPECT_EQ(Winsock().State(), net::kClosed) << what;
        // The session ends once the turn has unwound, at the loop's top.
        EXPECT_TRUE(WaitAtLoopTop([] { return !LinkState().OnlineGame; }, 5000)) << what;
        EXPECT_FALSE(Core().MustWait) << what;
    }

    // The other copy, at level 4.
    TestPeer peer;
};

TEST_F(OnlineTurnTest, ThePeersLeadIsPlayedAndTheWaitIsFramedByMA) {
    GameState& g = Game();
    g.TrickLeader = kOpponentSide;
    g.OpponentAction = 3;
    PeerSends(QStringLiteral("PC") + Code(Card(kSpades, kTen) + 2));
    ASSERT_TRUE(OpponentsTurn());
    EXPECT_EQ(peer.GotOf(QStringLiteral("MA")), (QStringList{QStringLiteral("TRUE"), QStringLiteral("FALSE")}));
    EXPECT_EQ(peer.Got(), (QStringList{QStringLiteral("MA=TRUE"), QStringLiteral("MA=FALSE")})) << "nothing else";
    EXPECT_EQ(g.PlayedCount, 1);
    EXPECT_EQ(g.PlayedCards[1], Card(kSpades, kTen) + 1);
    EXPECT_EQ(g.PlayStatus, kStatusPlayerPlays);
    EXPECT_FALSE(LinkState().MoveReceiving);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(TurnFiles().isEmpty()) << "never online";
}

TEST_F(OnlineTurnTest, ThePeersMeldsAndDrawAreCarriedOutAndScoredHere) {
    AfterTrick(kOpponentSide);
    GameState& g = Game();
    g.OpponentAction = 2;
    const int next = g.Deck[g.StockPointer];
    PeerSends(QStringLiteral("MR") + Code(Card(kHearts, kQueen)) + Code(Card(kHearts, kKing)) + QStringLiteral("999/#TS0/"));
    ASSERT_TRUE(OpponentsTurn());
    EXPECT_EQ(LastEntry().Points, 40) << "scored here, not as sent";
    EXPECT_EQ(OpponentGroupCount(), 1);
    EXPECT_NE(FindOppCardSeq(next), 0) << "the next card of this side's own stock";
    EXPECT_EQ(g.PlayStatus, kStatusPlayerTakes);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(OnlineTurnTest, ThePeerMayMeldTheCardItTookByExchangingTheDix) {
    // The dix (the nine of trumps) in the opponent's hand, the king of trumps turned up.
    std::vector<int> opponent = kOpponent;
    std::replace(opponent.begin(), opponent.end(), Card(kHearts, kKing), Card(kHearts, kNine));
    Deal(opponent, kPlayer, Card(kHearts, kKing));
    AfterTrick(kOpponentSide);
    GameState& g = Game();
    g.OpponentAction = 2;
    PeerSends(QStringLiteral("SX") + Code(Card(kHearts, kNine)) + QStringLiteral("10/#MR") + Code(Card(kHearts, kKing)) +
              Code(Card(kHearts, kQueen)) + QStringLiteral("40/#TS0/"));
    ASSERT_TRUE(OpponentsTurn());
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_FALSE(Online().LinkDropped);
    EXPECT_EQ(g.Deck[g.DeckSize], Card(kHearts, kNine)) << "the dix lies in the turned-up place";
    EXPECT_NE(FindOppCardSeq(Card(kHearts, kKing)), 0);
    EXPECT_EQ(LastEntry().MeldType, kRoyalMarriage);
    EXPECT_EQ(g.OpponentRoundScore, 50);
}

TEST_F(OnlineTurnTest, APeerVanishingDuringTheWaitAbandonsTheTurn) {
    GameState& g = Game();
    g.TrickLeader = kOpponentSide;
    g.PlayStatus = kStatusPlayerPlays;
    g.OpponentAction = 3;
    // The peer is gone once this side waits for its move.
    peer.onMessage = [](const TestPeer::Message& m) {
        if (m.code == QStringLiteral("MA")) Online().LinkDropped = true;
    };
    EXPECT_FALSE(OpponentsTurn());
    EXPECT_EQ(g.PlayStatus, kStatusPlayerPlays) << "the status stays what it was";
    EXPECT_EQ(g.PlayedCount, 0);
    EXPECT_FALSE(Core().MustWait);
    EXPECT_FALSE(AnimState().MouseDownRejected);
}

// Each refusal names the move's first fault.
TEST_F(OnlineTurnTest, MalformedAndDishonestMovesAreRefusedWithTheirFirstFaultAndTheLinkDropped) {
    QString tenCards;
    for (int i = 0; i < 10; ++i) tenCards += Code(kOpponent[static_cast<std::size_t>(i)]);
    QString overflow = QStringLiteral("TS0/");
    for (int i = 0; i < 25; ++i) overflow += QStringLiteral("#TS0/");
    const auto marriage = [](int queen, int king) { return QStringLiteral("MR") + Code(queen) + Code(king) + QStringLiteral("40/"); };
    // The royal marriage the opponent holds; a marriage of the player's clubs, which it cannot.
    const QString royal = marriage(Card(kHearts, kQueen), Card(kHearts, kKing));
    const QString notHeld = marriage(Card(kClubs, kQueen), Card(kClubs, kKing));
    const QString spadesTen = QStringLiteral("PC") + Code(Card(kSpades, kTen));

    struct Dishonest {
        const char* what;
        // The position: the opponent won the stock-phase trick (meld turn) or leads.
        bool meldTurn;
        QString body;
        const char* reason;
    };
    const std::vector<Dishonest> cases{
        {"a malformed message", true, QStringLiteral("MR%1%2x/").arg(Code(Card(kHearts, kQueen)), Code(Card(kHearts, kKing))),
         "a malformed action"},
        {"an overflowing list", true, overflow, "more than 25 actions"},
        // The nine of clubs among them went to the trick.
        {"a double flush of any ten cards", true, QStringLiteral("DF") + tenCards + QStringLiteral("1500/#TS0/"),
         "a meld of cards the opponent does not hold"},
        {"a card it does not hold", false, QStringLiteral("PC") + Code(Card(kHearts, kAce)),
         "a card played that the opponent does not hold"},
        {"a meld when it leads", false, royal, "a meld out of turn"},
        {"a meld after the draw", true, QStringLiteral("TS0/#") + royal, "a meld out of turn"},
        {"a marriage of the wrong suit", true, marriage(Card(kHearts, kQueen), Card(kSpades, kJack)),
         "cards that do not make the meld claimed"},
        {"a marriage of cards it cannot hold", true, notHeld, "a meld of cards the opponent does not hold"},
        {"a marriage of cards it cannot hold, then a play", true, notHeld + u'#' + spadesTen,
         "a meld of cards the opponent does not hold"},
        {"its marriage, then a play", true, royal + u'#' + spadesTen, "a card played out of turn"},
        {"a card it does not hold, then a meld", false, QStringLiteral("PC") + Code(Card(kHearts, kAce)) + u'#' + royal,
         "a card played that the opponent does not hold"},
        {"a knock below the goal", false, spadesTen + QStringLiteral("#KN"), "a knock that is not allowed"},
        {"a draw that is not due", false, QStringLiteral("TS0/"), "a card taken when no take was due"},
        {"two plays", false, QStringLiteral("PC%1#PC%2").arg(Code(Card(kSpades, kTen)), Code(Card(kSpades, kJack))),
         "a card played out of turn"},
        {"an empty move", false, QString(), "an empty move"},
    };
    for (const Dishonest& c : cases) {
        ResetGame();
        ResetScores();
        ResetMeldSearch();
        SetRound();
        FreshLink();
        ASSERT_TRUE(peer.Connect());
        peer.SetLevel(4);
        LinkState().OnlineGame = true;
        RecordMessageBoxes();
        Deal(kOpponent, kPlayer, Card(kHearts, kJack, 2));
        GameState& g = Game();
        if (c.meldTurn) {
            AfterTrick(kOpponentSide);
            g.OpponentAction = 2;
        } else {
            g.TrickLeader = kOpponentSide;
            g.OpponentAction = 3;
        }
        PeerSends(c.body);
        const int stockPointer = g.StockPointer;
        // A safety limit, never a verdict: a move that is never taken up would hold the turn.
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [] { Online().LinkDropped = true; });
        safety.start(30000);
        ExpectRefused(OpponentsTurn(), c.what);
        if (!ShownMessages().empty()) {
            EXPECT_TRUE(ShownMessages()[0].message.contains(QStringLiteral("(%1).").arg(QString::fromUtf8(c.reason))))
                << c.what << ": " << ShownMessages()[0].message.toStdString();
        }
        EXPECT_EQ(Scores().ScoreEntryCount, 0) << c.what;
        EXPECT_EQ(g.StockPointer, stockPointer) << c.what;
        EXPECT_EQ(OpponentGroupCount(), 0) << c.what;
    }
}

TEST_F(OnlineTurnTest, ASecondDrawWithMeldsOnTheTableIsRefused) {
    // The peer won the trick, melded its marriage and drew; this side drew too. Its next list is
    // a draw again, where the stock's count alone would allow one: its hand, the two melded cards
    // counted, is full.
    AfterTrick(kOpponentSide);
    GameState& g = Game();
    g.OpponentAction = 2;
    PeerSends(QStringLiteral("MR") + Code(Card(kHearts, kQueen)) + Code(Card(kHearts, kKing)) + QStringLiteral("40/#TS0/"));
    ASSERT_TRUE(OpponentsTurn());
    ASSERT_EQ(OpponentGroupCount(), 1);
    ASSERT_EQ(g.OpponentHandCount, static_cast<int>(kOpponent.size())) << "the melded cards are held";
    ++g.StockPointer;  // this side's draw
    g.TrickLeader = kOpponentSide;
    g.OpponentAction = 3;
    PeerSends(QStringLiteral("TS0/"));
    const int stockPointer = g.StockPointer;
    ExpectRefused(OpponentsTurn(), "a draw into a full hand");
    EXPECT_EQ(g.StockPointer, stockPointer);
}

TEST_F(OnlineTurnTest, AFollowAgainstTheRulesIsRefused) {
    GameState& g = Game();
    g.PlayPhase = 2;
    g.StockPointer = g.DeckSize + 1;
    // The player led a spade; the opponent holds spades but plays a diamond.
    PlayerLed(Card(kSpades, kAce));
    PeerSends(QStringLiteral("PC") + Code(Card(kDiamonds, kTen)));
    ExpectRefused(OpponentsTurn(), "a diamond on a spade lead");
    EXPECT_EQ(g.PlayedCount, 1);
}

TEST_F(OnlineTurnTest, APeerKnockingAfterItsFollowEndsTheRoundBeforeTheTrick) {
    GameState& g = Game();
    g.OpponentGameTotal = 995;
    g.OpponentRoundScore = 10;
    PlayerLed(Card(kSpades, kAce));
    PeerSends(QStringLiteral("PC%1#KN").arg(Code(Card(kHearts, kKing))));
    // The next round's first turn is not this test's business.
    TheOpponentDouble().opponentsTurn = [] { return true; };
    // The round as the end-of-round window finds it.
    bool ended = false;
    QueuedWindowAnswers().push_back([&](Form& window) {
        ended = true;
        EXPECT_EQ(g.PlayedCount, 2);
        EXPECT_EQ(g.OpponentTricks, 0) << "the trick is not settled: the peer's copy ended the round first";
        // The peer leaves with the game over, so no next game waits for its deal.
        Online().LinkDropped = true;
        window.Unload();
    });
    OpponentsTurn();
    EXPECT_TRUE(ended) << "the round ended";
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("SpeakOut(1, I have knocked)")));
    // The knock is taken, not refused: the only word is the game's result.
    ASSERT_EQ(ShownMessages().size(), 1U);
    EXPECT_TRUE(ShownMessages().front().message.startsWith(QStringLiteral("You Lost This Game")));
}

}  // namespace
}  // namespace rvz::testing
