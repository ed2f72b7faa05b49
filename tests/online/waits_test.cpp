// The game link's waits: the level-4 waits for a receipt and a confirmation with their resends and
// give-up, the level-1 wait for an answer with its reminders, the short wait by kind, the service
// of the waiting loops and the "MA" sent before waiting for the peer's move. Time is a test clock
// that a timer of the event loop moves while the program waits.

#include "link_fixture.h"

#include "core/error_report.h"
#include "model/link_state.h"
#include "online/waits.h"
#include "support/message_recorder.h"
#include "online/comm_form.h"
#include "platform/forms.h"
#include "support/qstring_print.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace rvz::testing {
namespace {

// The game flow as the service of the waiting loops sees it: the play status it shows again.
class PlayStatusRecorder final : public GameFlowNeighbour {
public:
    int playStatus = 3;
    QStringList calls;
    int PlayStatus() const override { return playStatus; }
    void SetPlayStatus(int status) override { calls << QStringLiteral("SetPlayStatus(%1)").arg(status); }
};

class WaitTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        RecordMessageBoxes();
        Neighbours().gameFlow = &flow;
        LinkState().OnlineGame = true;
    }
    void TearDown() override {
        ticker.stop();
        ClearModalAnswers();
        LinkTest::TearDown();
    }
    // The test clock moves by `step` at each turn of the event loop's timer (one step a pass of the
    // waiting loop at most), and `each` sees it before every step.
    void RunClock(std::int64_t step, std::function<void()> each = {}) {
        ticker.setInterval(1);
        QObject::disconnect(&ticker, nullptr, nullptr, nullptr);
        QObject::connect(&ticker, &QTimer::timeout, [this, step, each] {
            if (each) each();
            clock.Advance(step);
        });
        ticker.start();
    }
    std::int64_t Now() { return clock.Ticks(); }
    // Everything the link wrote to the peer until this side closed the connection.
    QByteArray PeerGotUntilClosed() {
        QByteArray got;
        EXPECT_TRUE(WaitFor(
            [&] {
                testPeer.ReadNow();
                got += testPeer.TakeRaw();
                return peer->state() != QAbstractSocket::ConnectedState;
            },
            kPatience));
        testPeer.ReadNow();
        return got + testPeer.TakeRaw();
    }

    FakeClock clock;
    QTimer ticker;
    PlayStatusRecorder flow;
};

struct TimingCase {
    const char* what;
    std::int64_t roundTrip;
    bool resetBefore;
    std::int64_t firstWait;
    std::int64_t interval;
    int roundLimit;
};

TEST_F(WaitTest, AFrameNeverReceiptedIsResentByTheRoundTripAndTheLinkGivenUpAfterAMinute) {
    const std::vector<TimingCase> cases{
        {"never measured: a = 200", 0, false, 800, 400, 150},
        {"a = 350", 350, false, 1400, 700, 85},
        {"above 500: a = 500", 2000, false, 2000, 1000, 60},
        {"the round trip survives the reset", 350, true, 1400, 700, 85},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LinkWaitTiming timing = WaitTiming(c.roundTrip);
        EXPECT_EQ(timing.firstWait, c.firstWait);
        EXPECT_EQ(timing.interval, c.interval);
        EXPECT_EQ(timing.roundLimit, c.roundLimit);

        Online().RoundTrip = c.roundTrip;
        if (c.resetBefore) IPReset();
        Connect();
        SetLevel(4);
        LinkState().OnlineGame = true;
        ShownMessages().clear();
        // The times at which a timeout was counted, from the clock's view between two passes.
        std::vector<std::int64_t> timeouts;
        int lastCount = 0;
        const std::int64_t start = Now();
        RunClock(100, [&] {
            const int count = Online().ReceiptWaitCount;
            if (count > lastCount && lastCount > 0) timeouts.push_back(Now() - start);
            lastCount = count;
        });
        EXPECT_TRUE(IPSend(QStringLiteral("OR"), QStringLiteral("PC182/")));
        const std::int64_t took = Now() - start;
        ticker.stop();

        // Sent once and again at every timeout, the last time with the give-up: as many times as
        // the round limit, every copy under the same digit; then this side ends the link.
        const QByteArray wrote = PeerGotUntilClosed();
        EXPECT_EQ(wrote.count("~FX/1%OR=PC182/\r\n"), c.roundLimit);
        EXPECT_EQ(wrote.count("EX=OK"), 1) << "this side's end of the link";
        EXPECT_EQ(wrote.count("~FX/"), c.roundLimit + 1) << "nothing else";
        EXPECT_EQ(testPeer.GotOf(QStringLiteral("OR")).size(), 1u) << "one message";
        EXPECT_EQ(testPeer.repeats, c.roundLimit - 1);
        ASSERT_GE(timeouts.size(), static_cast<size_t>(c.roundLimit - 2));
        EXPECT_GE(timeouts.front(), c.firstWait + c.interval);
        EXPECT_LE(timeouts.front(), c.firstWait + c.interval + 400);
        for (size_t i = 1; i < timeouts.size(); ++i) EXPECT_EQ(timeouts[i] - timeouts[i - 1], c.interval) << i;
        // The give-up comes with the last resend, at the last timeout. What the link does after it
        // (its end of the connection) takes passes of the event loop, each of which moves the test
        // clock, as many as the machine's speed makes them: the whole wait is only bounded below.
        EXPECT_LE(timeouts.back(), c.firstWait + (c.roundLimit - 1) * c.interval + 400);
        EXPECT_GE(took, c.firstWait + (c.roundLimit - 1) * c.interval);

        ASSERT_EQ(ShownMessages().size(), 1u);
        const ShownMessage& box = ShownMessages().front();
        EXPECT_EQ(box.message, QStringLiteral("Your opponent's computer has not responded\r\nto repeated attempts to "
                                              "verify the connection\r\nduring the past 60 seconds.\r\n\r\nYou are no "
                                              "longer online."));
        EXPECT_EQ(box.buttons, (QStringList{"OK", "", "", ""}));
        EXPECT_EQ(box.title, QStringLiteral("Connection Timed Out"));
        EXPECT_EQ(box.kind, 2);
        EXPECT_EQ(Winsock().State(), net::kClosed) << "this side disconnected";
        EXPECT_EQ(Online().ReceiptWaitCount, 0);
        IPReset();
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(WaitTest, EveryCopyOfAnUnreceiptedFrameReachesThePeer) {
    Connect();
    SetLevel(4);
    // Two rounds unanswered, then the receipt.
    int copies = 0;
    testPeer.receipts = true;
    testPeer.leaveUnanswered = [&](const TestPeer::Message&) { return ++copies < 3; };
    RunClock(100);
    const std::int64_t start = Now();
    EXPECT_TRUE(IPSend(QStringLiteral("Dr"), QStringLiteral("0")));
    EXPECT_EQ(copies, 3);
    EXPECT_GE(Now() - start, 800 + 2 * 400) << "first wait, then one interval per resend";
    EXPECT_LT(Now() - start, 800 + 2 * 400 + 400);
    EXPECT_EQ(testPeer.Got(), QStringList{"Dr=0"});
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_FALSE(Online().AwaitingReceipt);
}

TEST_F(WaitTest, TwoHundredMovesReachAPeerThatLeavesOneFrameInTenUnanswered) {
    Connect();
    SetLevel(4);
    testPeer.receipts = true;
    testPeer.confirms = true;
    // The first copy of every tenth move goes unanswered, as if lost.
    int copies = 0;
    QStringList dropped;
    testPeer.leaveUnanswered = [&](const TestPeer::Message& m) {
        ++copies;
        const int move = m.data.mid(2).chopped(1).toInt();
        if (move % 10 != 0 || dropped.contains(m.data)) return false;
        dropped << m.data;
        return true;
    };
    RunClock(100);
    QStringList sent;
    for (int i = 1; i <= 200; ++i) {
        const QString move = QStringLiteral("PC%1/").arg(i);
        sent << move;
        ASSERT_TRUE(IPSend(QStringLiteral("OR"), move));
        ASSERT_FALSE(Online().AwaitingReceipt) << i;
    }
    ticker.stop();
    EXPECT_EQ(testPeer.GotOf(QStringLiteral("OR")), sent) << "none lost, none taken twice, in order";
    EXPECT_EQ(dropped.size(), 20);
    EXPECT_EQ(copies, 220) << "each unanswered one sent again, once";
    EXPECT_EQ(testPeer.repeats, 0) << "a resent frame was never taken before";
    EXPECT_TRUE(ShownMessages().empty()) << "no give-up";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(WaitTest, AReceiptDuringTheFirstWaitEndsItWithoutAResend) {
    Connect();
    SetLevel(4);
    testPeer.receipts = true;
    RunClock(100);
    const std::int64_t start = Now();
    EXPECT_TRUE(IPSend(QStringLiteral("OR"), QStringLiteral("KN")));
    EXPECT_LT(Now() - start, 800);
    EXPECT_EQ(PeerGot(), QByteArray("~FX/1%OR=KN\r\n~FX/1%xZ=1\r\n"));
    EXPECT_EQ(Online().ReceiptWaitCount, 0);
}

TEST_F(WaitTest, AnUnconfirmedReceiptIsResentUntilItsConfirmationComes) {
    Connect();
    SetLevel(4);
    int receiptsRead = 0;
    bool confirmed = false;
    RunClock(100, [&] {
        testPeer.ReadNow();
        receiptsRead = static_cast<int>(testPeer.got.size());
        // The third copy of the receipt is confirmed.
        if (receiptsRead == 3 && !confirmed) {
            confirmed = true;
            testPeer.SendRaw("~FX/1%xZ=1\r\n");
        }
    });
    PeerSendsAndWait("~FX/1%CV=hi\r\n");
    EXPECT_EQ(receiptsRead, 3);
    for (const TestPeer::Message& m : testPeer.got) EXPECT_EQ(m.Text(), QStringLiteral("xR=1"));
    EXPECT_FALSE(Online().AwaitingConfirmation);
    EXPECT_EQ(Online().ConfirmWaitCount, 0);
    EXPECT_EQ(Dispatched(), (QStringList{"CV=hi", "xZ=0"}));
}

TEST_F(WaitTest, OneGiveUpPerLink) {
    IPGiveUpWait();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages().back().title, QStringLiteral("Connection Timed Out"));
    EXPECT_FALSE(LinkState().OnlineGame) << "this side disconnected: the online game is over";
    // A give-up while the link is still marked given up (inside the first one's box) adds nothing.
    LinkState().OnlineGame = true;
    Online().LinkGivenUp = true;
    IPGiveUpWait();
    EXPECT_EQ(ShownMessages().size(), 1u) << "a second give-up returns at once";
    EXPECT_TRUE(LinkState().OnlineGame);
    IPReset();
    LinkState().OnlineGame = true;
    IPGiveUpWait();
    EXPECT_EQ(ShownMessages().size(), 2u) << "the next link may give up again";
}

TEST_F(WaitTest, AtLevelOneTheUserIsRemindedEveryFifteenSecondsUntilHeChoosesToWait) {
    Connect();
    SetLevel(1);
    EXPECT_TRUE(IPSend(QStringLiteral("DF"), QStringLiteral("12345")));
    EXPECT_TRUE(Online().AwaitingAck);
    QueuedMessageAnswers() = {1, 2};
    std::vector<std::int64_t> shownAt;
    const std::int64_t start = Now();
    size_t seen = 0;
    RunClock(1000, [&] {
        if (ShownMessages().size() > seen) {
            seen = ShownMessages().size();
            shownAt.push_back(Now() - start);
        }
        // Long after the user chose to wait, the peer answers.
        if (Now() - start == 120000) testPeer.SendRaw("~FX/AK=OK");
    });
    EXPECT_TRUE(IPSend(QStringLiteral("Dr"), QStringLiteral("0")));
    ticker.stop();
    EXPECT_GE(Now() - start, 120000);
    ASSERT_EQ(ShownMessages().size(), 2u) << "Remind, then Wait: no third box";
    const QString reminder = QStringLiteral("No response has been received in the last 15 seconds.\r\n\r\nYou can be "
                                            "reminded in another 15 seconds,\r\nwait indefinitely, or disconnect.");
    EXPECT_EQ(ShownMessages()[0].message,
              QStringLiteral("Waiting for opponent to acknowledge start of game.\r\n\r\n") + reminder);
    EXPECT_EQ(ShownMessages()[1].message, reminder) << "the first line only once";
    for (const ShownMessage& box : ShownMessages()) {
        EXPECT_EQ(box.title, QStringLiteral("Waiting For Remote Opponent"));
        EXPECT_EQ(box.buttons, (QStringList{"Remind", "Wait", "Disconnect", ""}));
        EXPECT_EQ(box.defaultAnswer, 1);
        EXPECT_EQ(box.kind, 2);
    }
    ASSERT_EQ(shownAt.size(), 2u);
    EXPECT_GT(shownAt[0], 15000);
    EXPECT_LE(shownAt[0], 18000);
    EXPECT_GT(shownAt[1] - shownAt[0], 15000);
    EXPECT_LE(shownAt[1] - shownAt[0], 18000);
    EXPECT_EQ(PeerGot(), QByteArray("~FX/DF=12345~FX/Dr=0")) << "the next message went out once answered";
    EXPECT_FALSE(Online().AwaitingAck);
}

TEST_F(WaitTest, AtLevelOneDisconnectAsksTheDropAndAClosingSocketEndsTheWait) {
    Connect();
    SetLevel(1);
    IPSend(QStringLiteral("OR"), QStringLiteral("KN"));
    QueuedMessageAnswers() = {3};
    RunClock(1000);
    EXPECT_TRUE(IPSend(QStringLiteral("Dr"), QStringLiteral("0")));
    ASSERT_EQ(ShownMessages().size(), 1u) << "the online game's end shows no notice of its own";
    EXPECT_FALSE(ShownMessages()[0].message.startsWith(QStringLiteral("Waiting for opponent"))) << "not after DF";
    FullEventTurn();  // the peer (in this process) reads what came before the closed link's end
    EXPECT_EQ(testPeer.GotOf(QStringLiteral("EX")), QStringList{"OK"}) << "this side's drop said so";
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_FALSE(LinkState().OnlineGame);

    // The peer's end closes while this side waits: the link is known dropped, and the wait adds no
    // box (the report is the close event's own, left out here).
    Connect();
    SetLevel(1);
    LinkState().OnlineGame = true;
    Winsock().OnClose = [] {};
    ShownMessages().clear();
    ticker.stop();
    Online().LinkDropped = false;
    Online().AwaitingAck = true;
    QTimer::singleShot(0, [this] { testPeer.Close(); });
    IPWaitForAck();
    EXPECT_TRUE(Online().LinkDropped);
    EXPECT_FALSE(Online().AwaitingAck);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(WaitTest, AfterChatOrTheDropNoticeTheNextSendDoesNotWait) {
    Connect();
    SetLevel(1);
    // The clock stands still: a send that waited would never return.
    IPSend(QStringLiteral("OR"), QStringLiteral("KN"));
    EXPECT_TRUE(IPSend(QStringLiteral("CV"), QStringLiteral("hello")));
    EXPECT_TRUE(Online().AwaitingAck) << "a chat line awaits an answer itself";
    EXPECT_TRUE(IPSend(QStringLiteral("EX"), QStringLiteral("OK")));
    EXPECT_FALSE(Online().AwaitingAck);
    EXPECT_TRUE(IPSend(QStringLiteral("Dr"), QStringLiteral("0")));
    EXPECT_EQ(PeerGot(), QByteArray("~FX/OR=KN~FX/CV=hello~FX/EX=OK~FX/Dr=0"));
    SetLevel(2);
    Online().AwaitingAck = true;
    IPWaitForAck();
    EXPECT_FALSE(Online().AwaitingAck) << "from level 2 on nothing waits for an answer";
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(WaitTest, AShortWaitEndsAtItsTimeOrAtItsNextPassOnceTheLinkDrops) {
    RunClock(100);
    std::int64_t start = Now();
    IPWaitAMoment(kWaitTimeOnly, 700);
    EXPECT_GT(Now() - start, 700);
    EXPECT_LE(Now() - start, 900);

    RunClock(100, [&] {
        if (Now() - start >= 300) Online().LinkDropped = true;
    });
    start = Now();
    IPWaitAMoment(kWaitTimeOnly, 700);
    EXPECT_LE(Now() - start, 500);

    // A clock that stands still ends no wait early.
    ticker.stop();
    Online().LinkDropped = false;
    bool ended = false;
    QTimer::singleShot(50, [&] { ended = true; LinkState().OnlineGame = false; });
    IPWaitAMoment(kWaitTimeOnly, 700);
    EXPECT_TRUE(ended) << "the wait ended only with the online game";

    // Kind 3: the peer waits for this side's move.
    LinkState().OnlineGame = true;
    QTimer::singleShot(20, [] { Online().PeerAwaitingMove = true; });
    IPWaitAMoment(kWaitForMoveState, 500);
    EXPECT_TRUE(Online().PeerAwaitingMove);
}

TEST_F(WaitTest, TheServiceOfAWaitingLoopCarriesOutAPendingDrop) {
    Connect();
    LinkState().OnlineGame = false;
    Core().MustWait = true;
    Online().PendingDrop = kDropOwn;
    flow.playStatus = 5;
    EXPECT_TRUE(DoIPActionsAndDropPending());
    EXPECT_EQ(flow.calls, QStringList{"SetPlayStatus(5)"}) << "the play status shown again";
    EXPECT_FALSE(Core().MustWait);
    EXPECT_EQ(Winsock().State(), net::kClosed) << "the drop was carried out";
    EXPECT_EQ(Online().PendingDrop, 0);

    LinkState().OnlineGame = true;
    Online().LinkDropped = false;
    flow.calls.clear();
    EXPECT_FALSE(DoIPActionsAndDropPending()) << "online, nothing pending: the loop goes on";
    EXPECT_TRUE(flow.calls.isEmpty());
}

TEST_F(WaitTest, AWaitingChatOpensOnlyBetweenMovesOnceThePeerIsReady) {
    struct Case {
        const char* what;
        bool transmitting;
        bool readyToPlay;
        bool awaitingReceipt;
        bool opens;
    };
    const std::vector<Case> cases{
        {"between moves, the peer ready", false, true, false, true},
        {"a move in transit", true, true, false, false},
        {"the peer not ready to play", false, false, false, false},
        {"a frame awaits its receipt", false, true, true, false},
    };
    for (const Case& c : cases) {
        OnlineState& o = Online();
        o.ChatRequestPending = true;
        o.PeerReadyToDeal = true;
        o.PeerReadyToPlay = c.readyToPlay;
        o.AwaitingReceipt = c.awaitingReceipt;
        LinkState().MoveTransmitting = c.transmitting;
        EXPECT_FALSE(DoIPActionsAndDropPending()) << c.what;
        // The chat window comes up (modeless) and the request is done.
        EXPECT_EQ(!o.ChatRequestPending, c.opens) << c.what;
        EXPECT_EQ(FormLoaded<CommForm>(), c.opens) << c.what;
        if (FormLoaded<CommForm>()) FormInstance<CommForm>().Unload();
    }
}

TEST_F(WaitTest, TheMoveRequestWaitsUntilThePeerNoLongerWaitsForThisSidesMove) {
    Connect();
    SetLevel(2);
    Online().PeerAwaitingMove = true;
    QTimer::singleShot(20, [this] { testPeer.Send(QStringLiteral("MA"), QStringLiteral("FALSE")); });
    testPeer.receipts = true;
    IPSendMCA(QStringLiteral("TRUE"));
    EXPECT_FALSE(Online().PeerAwaitingMove);
    EXPECT_EQ(PeerGot(), QByteArray("~FX/1%xR=1~FX/1%MA=TRUE")) << "the peer's MA taken first";
    IPSendMCA(QStringLiteral("FALSE"));
    PeerGot();
    EXPECT_EQ(testPeer.GotOf(QStringLiteral("MA")), (QStringList{"TRUE", "FALSE"}));
}

}  // namespace
}  // namespace rvz::testing
