// Sending on the game link: the frame at each level, receipts and confirmations with the round
// trip they measure, what is sent when the socket is closed, resending, the chat line made safe for
// its frame, and the reset of the link.

#include "link_fixture.h"

#include "core/error_report.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/comm_form.h"
#include "platform/forms.h"
#include "support/message_recorder.h"
#include "support/qstring_print.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using SendTest = LinkTest;

// The digits run from 1 to 9 and wrap. 0 is only the counter's state before the first frame, so
// the digit after 0 and the digit after 9 are both 1, and stepping back from 1 gives 9 and never
// 0.
TEST(SequenceDigits, NineIsFollowedByOneAndOneFollowsNine) {
    EXPECT_EQ(IPNextPacketSeq(9), 1);
    EXPECT_EQ(IPNextPacketSeq(0), 1);
    EXPECT_EQ(IPNextPacketSeq(4), 5);
    EXPECT_EQ(IPPrevPacketSeq(1), 9);
    EXPECT_EQ(IPPrevPacketSeq(5), 4);
}

TEST_F(SendTest, BeforeLevelTwoAFrameHasNoDigitAndDealsMovesAndChatAwaitAnAnswer) {
    Connect();
    SetLevel(1);
    EXPECT_TRUE(IPSend(QStringLiteral("CV"), QStringLiteral("hi")));
    // At level 1 a frame is just the prefix, the code and the data: no digit, no line end. As no
    // digit is used, OutSequence stays at 0.
    EXPECT_EQ(PeerGot(), QByteArray("~FX/CV=hi"));
    EXPECT_TRUE(Online().AwaitingAck);
    EXPECT_EQ(Online().LastSentCode, QStringLiteral("CV"));
    EXPECT_EQ(Online().OutSequence, 0);

    // The chat line left the flag set. Without clearing it by hand, the check after MA could not
    // tell whether MA had set it.
    Online().AwaitingAck = false;
    EXPECT_TRUE(IPSend(QStringLiteral("MA"), QStringLiteral("TRUE")));
    EXPECT_FALSE(Online().AwaitingAck) << "only DF, OR and CV wait for an answer";
    // The need for an answer depends on the level as well as on the code: the same OR that awaits
    // one at level 1 awaits none from level 2 on, while DF does at level 0.
    SetLevel(2);
    EXPECT_FALSE(IPNeedsAck(QStringLiteral("OR")));
    SetLevel(0);
    EXPECT_TRUE(IPNeedsAck(QStringLiteral("DF")));
    EXPECT_FALSE(LinkState().MoveTransmitting);
}

TEST_F(SendTest, AtLevelFourTheReceiptOfAFrameIsConfirmedAndTimesTheRoundTrip) {
    FakeClock clock;
    Connect();
    SetLevel(4);
    LinkState().OnlineGame = true;
    // The peer's receipt comes 120 ms after the frame, while the send waits for it.
    testPeer.receipts = true;
    bool waited = false;
    // The flag has to be read in here, since it is cleared again by the time IPSend returns. The
    // clock moves nowhere else in the test, so the measured round trip is exactly 120, whatever
    // the speed of the machine.
    testPeer.onMessage = [&](const TestPeer::Message&) {
        waited = Online().AwaitingReceipt;
        clock.Advance(120);
    };
    EXPECT_TRUE(IPSend(QStringLiteral("CV"), QStringLiteral("hi")));
    EXPECT_TRUE(waited) << "the send returns only once its receipt came";
    // The frame takes digit 1. The peer's receipt for it makes this side answer with xZ, which
    // carries the same digit 1 twice, before the percent sign and as its data, and uses up no new
    // one.
    EXPECT_EQ(PeerGot(), QByteArray("~FX/1%CV=hi\r\n~FX/1%xZ=1\r\n"));
    // The resend store is indexed by the frame's own digit, so the first frame is in slot 1.
    EXPECT_EQ(Online().ResendCodes[1], QStringLiteral("CV"));
    EXPECT_EQ(Online().ReceiptWaitCount, 0);
    EXPECT_FALSE(Online().AwaitingReceipt);
    EXPECT_FALSE(Online().AwaitingConfirmation);
    EXPECT_EQ(Online().RoundTrip, 120);
    EXPECT_EQ(Online().MinRoundTrip, 120);
    EXPECT_EQ(Online().SendTick, 0);
    EXPECT_FALSE(Online().MoveReceiptReceived) << "the frame was no move";
    EXPECT_EQ(Dispatched(), QStringList{"xR=1"});
}

TEST_F(SendTest, AReceivedDataFrameIsReceiptedUnderItsOwnDigit) {
    Connect();
    SetLevel(4);
    LinkState().OnlineGame = true;
    // An unconfirmed receipt is sent again, so without the peer's confirmation more than one copy
    // of xR could turn up in what the peer got.
    testPeer.confirms = true;
    // The chat line opens the chat window (left up, the receipt is what counts here).
    PeerSendsAndWait("~FX/1%CV=yo\r\n");
    EXPECT_EQ(PeerGot(), QByteArray("~FX/1%xR=1\r\n"));
    EXPECT_EQ(Online().InSequence, 1);
    EXPECT_EQ(Dispatched(), (QStringList{"CV=yo", "xZ=0"})) << "at level 4 the receipt waits for its confirmation";
    EXPECT_FALSE(Online().AwaitingConfirmation);
    EXPECT_EQ(Online().OutSequence, 0) << "a receipt takes no digit of its own";
    EXPECT_FALSE(Online().InputBusy);

    SetLevel(2);
    Online().AwaitingConfirmation = false;
    // The digit must be 2, because InSequence stands at 1 and only the next digit is taken. At
    // level 2 neither this frame nor its receipt ends in a line end.
    PeerSendsAndWait("~FX/2%CV=yo");
    EXPECT_EQ(PeerGot(), QByteArray("~FX/2%xR=2"));
    EXPECT_FALSE(Online().AwaitingConfirmation) << "below level 4 nothing is confirmed";
}

TEST_F(SendTest, AFrameSentFromInsideTheWaitForTheLastReceiptGoesOnlyAfterThatReceipt) {
    // The peer passes the first frame over (busy) until it is sent again; meanwhile, inside the
    // wait for its receipt, a second frame is sent (a chat line, a reply). Had it gone at once under
    // the next digit, the peer, which takes only the next digit, would never take either.
    Connect();
    SetLevel(4);
    LinkState().OnlineGame = true;
    testPeer.receipts = testPeer.confirms = true;
    // A wait that gives up shows a message box. Recording the boxes is what lets the end of the
    // test prove that neither wait did.
    RecordMessageBoxes();
    int copies = 0;
    // The counter moves only for CV, because the code is compared first. So the first copy of the
    // chat line is passed over, its second copy is receipted, and Dr never affects the count.
    testPeer.leaveUnanswered = [&copies](const TestPeer::Message& m) { return m.code == QStringLiteral("CV") && copies++ == 0; };
    bool firstReceipted = false;
    bool secondAfterFirst = false;
    testPeer.onMessage = [&](const TestPeer::Message& m) {
        if (m.code == QStringLiteral("CV")) firstReceipted = true;
        // The order is noted at the moment Dr arrives; once both sends have returned, nothing
        // would tell which frame came first.
        if (m.code == QStringLiteral("Dr")) secondAfterFirst = firstReceipted;
    };
    // The second send, once the first one's receipt wait runs.
    bool nestedReturned = false;
    // The timer can fire inside IPSend because the receipt wait keeps the event loop running.
    QTimer inside;
    inside.setInterval(5);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        // The count is above 0 only while a receipt wait runs, so earlier ticks do nothing and the
        // timer tries again 5 ms later.
        if (Online().ReceiptWaitCount == 0) return;
        // The timer has to stop before the nested send. That send runs the event loop in its own
        // wait, and another tick there would send a further Dr.
        inside.stop();
        IPSend(QStringLiteral("Dr"), QStringLiteral("0"));
        nestedReturned = true;
        EXPECT_FALSE(Online().AwaitingReceipt) << "the nested send returned once its own receipt came";
    });
    inside.start();
    EXPECT_TRUE(IPSend(QStringLiteral("CV"), QStringLiteral("one")));
    EXPECT_TRUE(nestedReturned);
    EXPECT_TRUE(secondAfterFirst) << "the second frame went after the first's receipt";
    EXPECT_EQ(testPeer.GotOf(QStringLiteral("CV")), QStringList{QStringLiteral("one")});
    EXPECT_EQ(testPeer.GotOf(QStringLiteral("Dr")), QStringList{QStringLiteral("0")});
    // Two frames, two digits: the repeated CV went out again under 1, and the nested Dr took 2.
    EXPECT_EQ(Online().OutSequence, 2);
    EXPECT_FALSE(Online().AwaitingReceipt);
    EXPECT_EQ(Online().ReceiptWaitCount, 0);
    EXPECT_TRUE(ShownMessages().empty()) << "no wait gave up";
    EXPECT_TRUE(ReportedErrors().empty());
    ClearModalAnswers();
}

TEST_F(SendTest, AnAcknowledgementFromLevelTwoOnSendsNothing) {
    Connect();
    SetLevel(2);
    LinkState().OnlineGame = true;
    // A chat request does not open its window while a move is in transit. Both flags are set so
    // that the acknowledgement has to end the transit and then let the chat open.
    LinkState().MoveTransmitting = true;
    Online().ChatRequestPending = true;
    // From level 2 on, IPSend handles AK on this side only: it writes nothing and takes no digit,
    // yet still returns true and does the local work of an acknowledgement.
    EXPECT_TRUE(IPSend(QStringLiteral("AK"), QStringLiteral("OK")));
    EXPECT_TRUE(PeerGot().isEmpty());
    EXPECT_FALSE(LinkState().MoveTransmitting);
    EXPECT_EQ(Online().OutSequence, 0);
    EXPECT_TRUE(FormLoaded<CommForm>() && FormInstance<CommForm>().isVisible()) << "the chat asked for meanwhile opens";
    EXPECT_EQ(Online().CommFormMode, kCommFormChat);
    EXPECT_FALSE(Online().ChatRequestPending);
    // The chat window is modeless and still up after IPSend has returned, so the test takes it
    // down itself.
    FormInstance<CommForm>().Unload();
}

TEST_F(SendTest, WithoutAConnectionAFrameIsStillNumberedAndKeptForResending) {
    SetLevel(2);
    // The true result does not mean that the frame left: it is the same with no socket and with a
    // dropped link. LastSentCode, still empty here, does show that nothing went out.
    EXPECT_TRUE(IPSend(QStringLiteral("OR"), QStringLiteral("PC182/")));
    EXPECT_EQ(Online().OutSequence, 1);
    EXPECT_EQ(Online().ResendCodes[1], QStringLiteral("OR"));
    EXPECT_EQ(Online().ResendData[1], QStringLiteral("PC182/"));
    EXPECT_FALSE(Online().AwaitingReceipt) << "no wait starts for a frame that did not go out";
    EXPECT_TRUE(Online().LastSentCode.isEmpty());

    Connect();
    // Here the socket is open and only the flag stops the frame. The digit still advances, from 1
    // to 2.
    Online().LinkDropped = true;
    EXPECT_TRUE(IPSend(QStringLiteral("OR"), QStringLiteral("KN")));
    EXPECT_EQ(Online().OutSequence, 2);
    EXPECT_TRUE(PeerGot().isEmpty()) << "a dropped link sends nothing";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SendTest, AResendGoesOutUnderTheSameDigit) {
    Connect();
    SetLevel(3);
    // Starting at 8 gives the next frame digit 9, the last before the wrap, so one test covers
    // both the resend under 9 and the step to 1.
    Online().OutSequence = 8;
    IPSend(QStringLiteral("OR"), QStringLiteral("TS0/"));
    IPResendData();
    EXPECT_EQ(PeerGot(), QByteArray("~FX/9%OR=TS0/\r\n~FX/9%OR=TS0/\r\n"));
    EXPECT_EQ(Online().OutSequence, 9);
    IPSend(QStringLiteral("Dr"), QStringLiteral("0"));
    EXPECT_EQ(PeerGot(), QByteArray("~FX/1%Dr=0\r\n")) << "after 9 comes 1";
}

TEST_F(SendTest, AChatLineCannotEndOrSplitItsFrame) {
    Connect();
    SetLevel(1);
    IPSend(QStringLiteral("CV"), QStringLiteral("one\r\ntwo ~FX/EX=OK"));
    // CR and LF each become one space, hence the two spaces after "one", and a space inside "~FX"
    // breaks the prefix. At level 1 frames follow each other without a line end, so an intact
    // prefix in the chat text would look like the start of a new frame.
    EXPECT_EQ(PeerGot(), QByteArray("~FX/CV=one  two ~F X/EX=OK"));
    SetLevel(4);
    LinkState().OnlineGame = true;
    testPeer.receipts = true;
    IPSend(QStringLiteral("CV"), QStringLiteral("line\r\n~FX/1%EX=OK\r\n"));
    // The line end typed at the end of the chat text turns into two spaces as well; the only real
    // one is the one the link adds after them.
    EXPECT_EQ(PeerGot(), QByteArray("~FX/1%CV=line  ~F X/1%EX=OK  \r\n~FX/1%xZ=1\r\n"));
    EXPECT_EQ(Online().ResendData[1], QStringLiteral("line  ~F X/1%EX=OK  ")) << "a resend sends what went out";
    IPSend(QStringLiteral("OR"), QStringLiteral("a~FXb"));
    EXPECT_EQ(PeerGot(), QByteArray("~FX/2%OR=a~FXb\r\n~FX/2%xZ=2\r\n")) << "only chat is changed";
}

TEST_F(SendTest, TextTravelsAsUtf8) {
    Connect();
    SetLevel(1);
    IPSend(QStringLiteral("CV"), QStringLiteral("Grüße €"));
    // The bytes outnumber the characters: ü and ß take two each and € three, so the 7 characters
    // of the text travel as 11 bytes.
    EXPECT_EQ(PeerGot(), QStringLiteral("~FX/CV=Grüße €").toUtf8());
}

TEST_F(SendTest, TheResetClosesTheLinkAndStartsItAfresh) {
    Connect();
    // Both references are used again after the reset, which therefore has to change these objects
    // in place.
    OnlineState& o = Online();
    GameLinkState& link = LinkState();
    SetLevel(4);
    // The fields set from here on get values that differ from those expected after the reset, so
    // one that the reset misses shows up. A new field of the link's state that must not outlive a
    // session belongs in both halves of this test.
    o.PeerProtocolLevel = 4;
    o.TerminatorOptional = true;
    o.OutSequence = 5;
    o.InSequence = 7;
    o.AwaitingReceipt = o.AwaitingConfirmation = o.AwaitingAck = o.InputBusy = true;
    o.LastSentCode = o.ReceivedCode = o.ReceivedData = QStringLiteral("OR");
    // This is a frame cut off right after its digit, 8 being the one that follows InSequence 7. It
    // belongs to the old link and must not be carried over into the next.
    o.ReceiveRemainder = QStringLiteral("~FX/8%");
    o.PartialFrameWaiting = o.PartialFrameKept = true;
    o.RoundTrip = 250;
    o.MinRoundTrip = 200;
    o.ResendCodes[5] = QStringLiteral("OR");
    o.PeerAwaitingMove = o.MoveReceiptReceived = o.AwaitingPeerMove = o.LinkDropped = o.PendingDropNotice = true;
    Game().DisconnectChosen = true;
    o.PeerReadyToDeal = o.PeerReadyToPlay = o.ChatRequestPending = o.WaitEndedByPeer = true;
    o.PeerConfirmedDeal = o.ConnectRefused = o.OnlineWindowClosed = true;
    o.PendingDrop = 2;
    Game().DealSeedStatus = 1;
    o.DisconnectCause = 1;
    o.OpponentMoveData = o.OutgoingActions = o.IncomingActions = QStringLiteral("PC182/");
    link.OnlineGame = link.MoveReceiving = link.MoveTransmitting = true;
    link.OnlineRole = kRoleGuest;
    o.CommStack[1] = CommStackEntry{QStringLiteral("In:"), QStringLiteral("1"), QStringLiteral("CV"), QStringLiteral("hi"), 0};

    IPReset();
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_EQ(o.ProtocolLevel, 0);
    EXPECT_EQ(o.PeerProtocolLevel, 0);
    EXPECT_TRUE(o.FrameTerminator.isEmpty());
    EXPECT_FALSE(o.TerminatorOptional);
    EXPECT_EQ(o.OutSequence, 0);
    EXPECT_EQ(o.InSequence, 0);
    EXPECT_FALSE(o.AwaitingReceipt || o.AwaitingConfirmation || o.AwaitingAck || o.InputBusy);
    EXPECT_TRUE(o.LastSentCode.isEmpty() && o.ReceivedCode.isEmpty() && o.ReceivedData.isEmpty() && o.ReceiveRemainder.isEmpty());
    EXPECT_FALSE(o.PartialFrameWaiting || o.PartialFrameKept);
    // The minimum goes back to -1, not 0, which sets "nothing measured yet" apart from a real
    // round trip.
    EXPECT_EQ(o.MinRoundTrip, -1);
    // The resend waits are derived from this value: the first wait is four times the round trip
    // and each later interval twice, so 250 leads to 1000 ms and 500 ms.
    EXPECT_EQ(o.RoundTrip, 250) << "the last round trip times the next session's first waits";
    // An old entry stays until its digit comes round again. With the counter back at 0, the next
    // link's first frame writes slot 1, and slot 5 is replaced by its fifth.
    EXPECT_EQ(o.ResendCodes[5], QStringLiteral("OR")) << "the resend store is not touched";
    EXPECT_FALSE(o.PeerAwaitingMove || o.MoveReceiptReceived || o.AwaitingPeerMove || o.LinkDropped || o.PendingDropNotice);
    EXPECT_FALSE(Game().DisconnectChosen);
    EXPECT_FALSE(o.PeerReadyToDeal || o.PeerReadyToPlay || o.ChatRequestPending || o.WaitEndedByPeer);
    EXPECT_FALSE(o.PeerConfirmedDeal || o.ConnectRefused || o.OnlineWindowClosed);
    EXPECT_EQ(o.PendingDrop, 0);
    // The reset reaches past the link's own state: this field and DisconnectChosen belong to the
    // game's state, and the menu caption checked last is set back too.
    EXPECT_EQ(Game().DealSeedStatus, 0);
    EXPECT_EQ(o.DisconnectCause, kCauseNone);
    EXPECT_TRUE(o.OpponentMoveData.isEmpty() && o.OutgoingActions.isEmpty() && o.IncomingActions.isEmpty());
    EXPECT_FALSE(link.OnlineGame || link.MoveReceiving || link.MoveTransmitting);
    EXPECT_EQ(link.OnlineRole, 0);
    EXPECT_TRUE(o.CommStack[1].Code.isEmpty());
    EXPECT_EQ(menus.caption, QStringLiteral("&AutoPilot"));
}

}  // namespace
}  // namespace rvz::testing
