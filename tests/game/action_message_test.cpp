/*
 * Checks how queued player actions become one text message and how that message reaches an online
 * opponent. The first tests build action lists by hand and compare the resulting text. The later
 * ones run TransmitPlayerActions against a connected test peer, starting with two actions in the
 * queue: take a card, then play card 182. The call waits until the peer says it awaits the move,
 * sends the queue, then waits for the acknowledgement; timers and peer callbacks step in during
 * those waits. The queue count afterwards shows whether the actions were treated as sent.
 */
#include "human_meld_fixture.h"

#include "core/state.h"
#include "game/action_message.h"
#include "game/play_status.h"
#include "model/action_queue.h"
#include "model/link_state.h"
#include "online/state.h"
#include "platform/events.h"
#include "rules/meld_table.h"
#include "support/test_peer.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Card slots in a record count from 1 while the vector counts from 0, so slot i takes element i -
// 1. The braces zero whatever is not set here.
ActionRecord Action(int type, std::vector<int> cards, int points) {
    ActionRecord r{};
    r[kRecType] = type;
    r[kRecCardCount] = static_cast<int>(cards.size());
    for (int i = 1; i <= static_cast<int>(cards.size()); ++i) RecordCard(r, i) = cards[static_cast<std::size_t>(i - 1)];
    r[kRecPoints] = points;
    return r;
}

// The increment comes before the store, so the first record lands in slot 1, slot 0 stays blank,
// and count ends as the index of the last record.
QString Body(std::initializer_list<ActionRecord> records) {
    ActionList list{};
    int count = 0;
    for (const ActionRecord& r : records) list[++count] = r;
    return ActionMessageBody(list, count);
}

// Each action is a two-letter code followed by numbers that each end in a slash; # stands between
// actions, not after the last. The type decides which numbers follow: a meld gives its cards and
// then its points, so 410 and 230 for 40 points become MP410/230/40/. A played card has no points,
// a take has a lone 0, and a knock is the bare code.
TEST(ActionMessageBody, WritesEachActionWithItsCardsAndPoints) {
    EXPECT_EQ(Body({Action(kRovavuzi, {410, 230}, 40), Action(kTakeCard, {}, 0)}), QStringLiteral("MP410/230/40/#TS0/"));
    EXPECT_EQ(Body({Action(kPlayCard, {182}, 0)}), QStringLiteral("PC182/"));
    EXPECT_EQ(Body({Action(kKnock, {}, 0)}), QStringLiteral("KN"));
    EXPECT_EQ(Body({Action(kMarriage, {90, 110}, -20)}), QStringLiteral("MM90/110/-20/"));
    EXPECT_EQ(Body({Action(kTakeCard, {}, 0), Action(kDix, {530}, 10), Action(kPlayCard, {182}, 0)}),
              QStringLiteral("TS0/#MX530/10/#PC182/"));
    EXPECT_EQ(Body({}), QString());
}

TEST(ActionMessageBody, ATenCardMeldIsElevenNumbers) {
    // Ten cards plus the points make eleven numbers, so the slash count below equals the number
    // count.
    const QString body = Body({Action(kDoubleFlush, {490, 500, 510, 520, 530, 540, 550, 560, 570, 580}, 1500)});
    EXPECT_EQ(body, QStringLiteral("DF490/500/510/520/530/540/550/560/570/580/1500/"));
    EXPECT_EQ(body.count(QLatin1Char('/')), 11);
}

class TransmitTest : public HumanMeldGameTest {
protected:
    void SetUp() override {
        HumanMeldGameTest::SetUp();
        ASSERT_TRUE(peer.Connect());
        peer.SetLevel(1);
        // Offline, TransmitPlayerActions sends nothing, so the flag has to be on for the tests
        // below.
        LinkState().OnlineGame = true;
        QueuePlayerAction(kTakeCard);
        // The card is filled in through the returned reference, after the record has already
        // joined the queue.
        ActionRecord& play = QueuePlayerAction(kPlayCard);
        play[kRecCardCount] = 1;
        RecordCard(play, 1) = 182;
    }
    // The peer says it waits for this side's move.
    void PeerAwaitsTheMove() {
        peer.Send(QStringLiteral("MA"), QStringLiteral("TRUE"));
        // Once the flag is set, a following TransmitPlayerActions has no need to wait for the
        // peer.
        ASSERT_TRUE(WaitFor([] { return Online().PeerAwaitingMove; }, 5000));
    }
    // The moves the peer read, once it has read everything the link wrote.
    QStringList Moves() {
        // Without draining first, an empty list could merely mean that a message was still on its
        // way.
        EXPECT_TRUE(peer.Drain());
        return peer.GotOf(QStringLiteral("OR"));
    }

    testing::TestPeer peer;
};

// SetUp leaves two actions queued, so the offline flag alone holds them back in the first half; in
// the second the game is online but the count is zero.
TEST_F(TransmitTest, NothingIsSentOfflineOrWithAnEmptyQueue) {
    LinkState().OnlineGame = false;
    TransmitPlayerActions();
    EXPECT_TRUE(Online().LastSentCode.isEmpty());
    LinkState().OnlineGame = true;
    Game().PlayerActionCount = 0;
    TransmitPlayerActions();
    EXPECT_TRUE(Online().LastSentCode.isEmpty());
    EXPECT_TRUE(Moves().isEmpty());
}

TEST_F(TransmitTest, WaitsForThePeerThenSendsTheTurnAsOneMessage) {
    // The peer says it awaits this side's move a moment after the wait began; at level 1 it
    // answers the move. Meanwhile the status says this side waits, not what the move asked for.
    ShowStatusDisplay(5);  // "Play a card."
    ASSERT_EQ(Game().StatusDisplayText, QStringLiteral("Play a card."));
    QString statusWhileWaiting;
    // The timer has to be started before the call below, because it fires while that call is still
    // waiting.
    QTimer::singleShot(20, [this, &statusWhileWaiting] {
        statusWhileWaiting = Game().StatusDisplayText;
        peer.Send(QStringLiteral("MA"), QStringLiteral("TRUE"));
    });
    bool busyWhileSending = false;
    bool statusBarWhileSending = true;
    bool awaitedWhileSending = false;
    peer.onMessage = [&](const testing::TestPeer::Message& m) {
        if (m.code != QLatin1String("OR")) return;
        // Busy flag and status bar are back to normal once the call returns, so they are sampled
        // at the moment the peer receives the move.
        busyWhileSending = Core().MustWait;
        statusBarWhileSending = StatusBar().Enabled();
        awaitedWhileSending = Online().PeerAwaitingMove;
    };
    TransmitPlayerActions();
    EXPECT_EQ(statusWhileWaiting, QStringLiteral("Waiting for online opponent..."));
    EXPECT_EQ(Moves(), QStringList{QStringLiteral("TS0/#PC182/")});
    EXPECT_TRUE(awaitedWhileSending) << "sent once the peer awaited it";
    EXPECT_EQ(Online().OutgoingActions, QStringLiteral("TS0/#PC182/"));
    EXPECT_EQ(Game().PlayerActionCount, 0);
    EXPECT_FALSE(Online().AwaitingAck) << "it waited for the acknowledgement";
    EXPECT_TRUE(busyWhileSending);
    EXPECT_FALSE(statusBarWhileSending);
    EXPECT_FALSE(Core().MustWait);
    EXPECT_TRUE(StatusBar().Enabled());
}

TEST_F(TransmitTest, AFailedSendKeepsTheActionsForTheNext) {
    PeerAwaitsTheMove();
    // The peer awaits the move: it goes at once, and the status is left to what follows.
    ShowStatusDisplay(5);  // "Play a card."
    // A sequence digit the resend store has no place for makes the send fail.
    peer.SetLevel(2);
    Online().OutSequence = 10;
    // Cleared beforehand, so that finding it false afterwards shows the failed send did not set
    // it.
    AnimState().MouseDownRejected = false;
    TransmitPlayerActions();
    EXPECT_FALSE(ReportedErrors().empty()) << "the send failed";
    ReportedErrors().clear();
    EXPECT_TRUE(Moves().isEmpty());
    // Both actions stay queued after the failure, yet the status bar and the busy flag are
    // released, so play is not left blocked.
    EXPECT_EQ(Game().PlayerActionCount, 2);
    EXPECT_TRUE(StatusBar().Enabled());
    EXPECT_FALSE(Core().MustWait);
    EXPECT_FALSE(AnimState().MouseDownRejected);

    Online().OutSequence = 1;
    // The knock becomes the third action behind the two that were kept, and all three go out in
    // one message in queue order.
    ActionRecord& knock = QueuePlayerAction(kKnock);
    static_cast<void>(knock);
    TransmitPlayerActions();
    EXPECT_EQ(Moves(), QStringList{QStringLiteral("TS0/#PC182/#KN")});
    EXPECT_EQ(Game().StatusDisplayText, QStringLiteral("Play a card."));
    EXPECT_EQ(Game().PlayerActionCount, 0);
}

TEST_F(TransmitTest, ALostLinkEndsTheWaitAndLeavesTheStatusBarUsable) {
    // The peer never says it awaits the move here, so the dropped link is what ends the wait.
    // Nothing was written, hence both actions remain queued.
    QTimer::singleShot(20, [] { Online().LinkDropped = true; });
    TransmitPlayerActions();
    EXPECT_TRUE(Moves().isEmpty());
    EXPECT_EQ(Game().PlayerActionCount, 2);
    EXPECT_TRUE(StatusBar().Enabled());
}

TEST_F(TransmitTest, ALinkLostBeforeTheAcknowledgementHasSentTheActions) {
    PeerAwaitsTheMove();
    // The peer never answers the move; this side asks to drop the link meanwhile.
    peer.acks = false;
    peer.onMessage = [](const testing::TestPeer::Message& m) {
        if (m.code == QLatin1String("OR")) Online().PendingDrop = 1;
    };
    TransmitPlayerActions();
    // The drop closed the link: the peer reads what came before the close.
    EXPECT_TRUE(WaitFor([this] { return !peer.GotOf(QStringLiteral("EX")).isEmpty(); }, 5000));
    EXPECT_EQ(peer.GotOf(QStringLiteral("OR")).size(), 1);
    EXPECT_EQ(peer.GotOf(QStringLiteral("EX")), QStringList{QStringLiteral("OK")}) << "the drop carried out";
    EXPECT_EQ(Winsock().State(), net::kClosed);
    // The move had already reached the peer, so the queue is emptied even though no
    // acknowledgement came; keeping it would send the same actions again.
    EXPECT_EQ(Game().PlayerActionCount, 0);
    EXPECT_TRUE(StatusBar().Enabled());
}

TEST_F(TransmitTest, TheQueueHoldsTwentyFiveActions) {
    // Drops the two actions from SetUp so that all 25 places are free. The 26th call throws and
    // leaves the count at 25.
    Game().PlayerActionCount = 0;
    for (int i = 1; i <= 25; ++i) QueuePlayerAction(kTakeCard);
    EXPECT_EQ(Game().PlayerActionCount, 25);
    EXPECT_THROW(QueuePlayerAction(kTakeCard), RuntimeError);
    EXPECT_EQ(Game().PlayerActionCount, 25);
}

TEST_F(TransmitTest, AQueuedRecordStartsCleared) {
    // SetUp used records 1 and 2, so the next action gets record 3. The values planted there must
    // not show through in the new action.
    Game().PlayerActions[3][kRecPoints] = 77;
    Game().PlayerActions[3][kRecCardCount] = 4;
    const ActionRecord& take = QueuePlayerAction(kTakeCard);
    EXPECT_EQ(take[kRecPoints], 0);
    EXPECT_EQ(take[kRecCardCount], 0);
}

}  // namespace
}  // namespace rvz::testing
