#include "human_meld_fixture.h"

#include "core/state.h"
#include "game/action_message.h"
#include "model/action_queue.h"
#include "model/link_state.h"
#include "online/link_seam.h"
#include "online/state.h"
#include "rules/meld_table.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

ActionRecord Action(int type, std::vector<int> cards, int points) {
    ActionRecord r{};
    r[kRecType] = type;
    r[kRecCardCount] = static_cast<int>(cards.size());
    for (int i = 1; i <= static_cast<int>(cards.size()); ++i) RecordCard(r, i) = cards[static_cast<std::size_t>(i - 1)];
    r[kRecPoints] = points;
    return r;
}

QString Body(std::initializer_list<ActionRecord> records) {
    ActionList list{};
    int count = 0;
    for (const ActionRecord& r : records) list[++count] = r;
    return ActionMessageBody(list, count);
}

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
    const QString body = Body({Action(kDoubleFlush, {490, 500, 510, 520, 530, 540, 550, 560, 570, 580}, 1500)});
    EXPECT_EQ(body, QStringLiteral("DF490/500/510/520/530/540/550/560/570/580/1500/"));
    EXPECT_EQ(body.count(QLatin1Char('/')), 11);
}

class TransmitTest : public HumanMeldGameTest {
protected:
    void SetUp() override {
        HumanMeldGameTest::SetUp();
        LinkState().OnlineGame = true;
        QueuePlayerAction(kTakeCard);
        ActionRecord& play = QueuePlayerAction(kPlayCard);
        play[kRecCardCount] = 1;
        RecordCard(play, 1) = 182;
    }
    QStringList Sent() const { return CallsOf(GameLink().calls, QStringLiteral("IPSend")); }
};

TEST_F(TransmitTest, NothingIsSentOfflineOrWithAnEmptyQueue) {
    LinkState().OnlineGame = false;
    TransmitPlayerActions();
    EXPECT_TRUE(Sent().isEmpty());
    LinkState().OnlineGame = true;
    Game().PlayerActionCount = 0;
    TransmitPlayerActions();
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(TransmitTest, WaitsForThePeerThenSendsTheTurnAsOneMessage) {
    LinkSeam& link = GameLink();
    int services = 0;
    link.onService = [&] {
        // The peer says it awaits this side's move at the second service.
        if (++services == 2) Online().PeerAwaitingMove = true;
        if (services > 10) Online().AwaitingAck = false;
    };
    bool busyWhileSending = false;
    bool statusBarWhileSending = true;
    link.onSend = [&](const QString&, const QString&) {
        busyWhileSending = Core().MustWait;
        statusBarWhileSending = StatusBar().Enabled();
        Online().AwaitingAck = true;
    };
    TransmitPlayerActions();
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("IPSend(OR, TS0/#PC182/)")});
    EXPECT_TRUE(link.calls.contains(QStringLiteral("IPWaitAMoment(3, 500)")));
    EXPECT_EQ(Online().OutgoingActions, QStringLiteral("TS0/#PC182/"));
    EXPECT_TRUE(LinkState().MoveTransmitting);
    EXPECT_EQ(Game().PlayerActionCount, 0);
    EXPECT_FALSE(Online().AwaitingAck) << "it waited for the acknowledgement";
    EXPECT_TRUE(busyWhileSending);
    EXPECT_FALSE(statusBarWhileSending);
    EXPECT_FALSE(Core().MustWait);
    EXPECT_TRUE(StatusBar().Enabled());
}

TEST_F(TransmitTest, AFailedSendKeepsTheActionsForTheNext) {
    LinkSeam& link = GameLink();
    Online().PeerAwaitingMove = true;
    link.sendSucceeds = false;
    AnimState().MouseDownRejected = false;
    TransmitPlayerActions();
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(Game().PlayerActionCount, 2);
    EXPECT_TRUE(StatusBar().Enabled());
    EXPECT_FALSE(Core().MustWait);
    EXPECT_FALSE(AnimState().MouseDownRejected);

    link.sendSucceeds = true;
    ActionRecord& knock = QueuePlayerAction(kKnock);
    static_cast<void>(knock);
    TransmitPlayerActions();
    EXPECT_EQ(Sent().last(), QStringLiteral("IPSend(OR, TS0/#PC182/#KN)"));
    EXPECT_EQ(Game().PlayerActionCount, 0);
}

TEST_F(TransmitTest, ALostLinkEndsTheWaitAndLeavesTheStatusBarUsable) {
    LinkSeam& link = GameLink();
    link.onService = [&] { Online().LinkDropped = true; };
    TransmitPlayerActions();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(Game().PlayerActionCount, 2);
    EXPECT_TRUE(StatusBar().Enabled());
}

TEST_F(TransmitTest, ALinkLostBeforeTheAcknowledgementHasSentTheActions) {
    LinkSeam& link = GameLink();
    Online().PeerAwaitingMove = true;
    link.onSend = [&](const QString&, const QString&) { Online().AwaitingAck = true; };
    link.onService = [&] { Online().PendingDrop = 1; };
    TransmitPlayerActions();
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(Game().PlayerActionCount, 0);
    EXPECT_TRUE(StatusBar().Enabled());
}

TEST_F(TransmitTest, TheQueueHoldsTwentyFiveActions) {
    Game().PlayerActionCount = 0;
    for (int i = 1; i <= 25; ++i) QueuePlayerAction(kTakeCard);
    EXPECT_EQ(Game().PlayerActionCount, 25);
    EXPECT_THROW(QueuePlayerAction(kTakeCard), RuntimeError);
    EXPECT_EQ(Game().PlayerActionCount, 25);
}

TEST_F(TransmitTest, AQueuedRecordStartsCleared) {
    Game().PlayerActions[3][kRecPoints] = 77;
    Game().PlayerActions[3][kRecCardCount] = 4;
    const ActionRecord& take = QueuePlayerAction(kTakeCard);
    EXPECT_EQ(take[kRecPoints], 0);
    EXPECT_EQ(take[kRecCardCount], 0);
}

}  // namespace
}  // namespace rvz::testing
