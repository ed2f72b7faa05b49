// Receiving on the game link: frames cut from what each read brings, the sequence rules, repeated
// copies stripped, texts of another game or of none, and input that is not a frame.

#include "link_fixture.h"

#include "core/error_report.h"
#include "core/message_box.h"
#include "model/link_state.h"
#include "online/dispatch.h"
#include "online/lifecycle.h"
#include "support/loop_top.h"
#include "support/message_recorder.h"
#include "support/qstring_print.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rvz::testing {
namespace {

class ReceiveTest : public LinkTest {
protected:
    // The link's messages taken, without the receipts and confirmations of level 4.
    static QStringList DataDispatched() {
        QStringList data = Dispatched();
        data.removeIf([](const QString& m) { return m.startsWith(QLatin1String("xZ=")) || m.startsWith(QLatin1String("xR=")); });
        return data;
    }
    // The host's link at level 4, the peer confirming its receipts, busy with a message.
    void BusyHostAtLevelFour() {
        ASSERT_NO_FATAL_FAILURE(Connect());
        LinkState().OnlineRole = kRoleHost;
        SetLevel(4);
        testPeer.confirms = true;
        Online().InputBusy = true;
    }
};

TEST_F(ReceiveTest, BelowLevelThreeOneReadMayHoldSeveralFramesAndAChatTextIsCutAtItsPrefix) {
    Connect();
    SetLevel(1);
    PeerSendsAndWait("~FX/CV=ab~FX/MA=TRUE");
    EXPECT_EQ(Dispatched(), (QStringList{"CV=ab", "MA=TRUE"}));
    EXPECT_FALSE(Online().InputBusy);
    EXPECT_TRUE(PeerGot().isEmpty()) << "no receipts below level 2";

    ClearLog();
    SetLevel(2);
    PeerSendsAndWait("~FX/1%CV=x~FX/2%Dr=0");
    EXPECT_EQ(Dispatched(), (QStringList{"CV=x", "Dr=0"}));
    EXPECT_EQ(PeerGot(), QByteArray("~FX/1%xR=1~FX/2%xR=2"));
}

TEST_F(ReceiveTest, AtLevelThreeTwoFramesOfOneReadAreBothTakenInTurn) {
    Connect();
    SetLevel(3);
    PeerSends("~FX/1%CV=first\r\n~FX/2%CV=second\r\n");
    ASSERT_TRUE(WaitFor([] { return Dispatched().size() == 2; }, kPatience)) << "the second frame needs no further read";
    EXPECT_EQ(Dispatched(), (QStringList{"CV=first", "CV=second"}));
    EXPECT_EQ(PeerGot(), QByteArray("~FX/1%xR=1\r\n~FX/2%xR=2\r\n"));
    EXPECT_TRUE(Online().ReceiveRemainder.isEmpty());
}

TEST_F(ReceiveTest, AFrameSplitOverTwoReadsIsHeldAndNoFrameGoesOutBetweenItsHalves) {
    Connect();
    SetLevel(3);
    PeerSendsAndWait("~FX/1%CV=hel");
    EXPECT_TRUE(Online().PartialFrameWaiting);
    EXPECT_TRUE(Dispatched().isEmpty());

    // The rest comes while this side wants to send.
    QTimer::singleShot(0, [this] { PeerSends("lo\r\n"); });
    EXPECT_TRUE(IPSend(QStringLiteral("CV"), QStringLiteral("mine")));
    EXPECT_EQ(Dispatched(), QStringList{"CV=hello"});
    EXPECT_EQ(PeerGot(), QByteArray("~FX/1%xR=1\r\n~FX/1%CV=mine\r\n")) << "the send waited for the held frame";
    EXPECT_FALSE(Online().PartialFrameWaiting);
    EXPECT_FALSE(Online().PartialFrameKept);
}

// The peer's frames of one level, one after the other.
QList<QByteArray> PeerFrames(int level, const QStringList& messages) {
    QList<QByteArray> frames;
    for (int i = 0; i < messages.size(); ++i) {
        const int digit = level >= 2 ? i + 1 : -1;
        const QString terminator = level >= 3 ? QStringLiteral("\r\n") : QString();
        const qsizetype equals = messages[i].indexOf(u'=');
        frames << FrameText(messages[i].left(equals), messages[i].mid(equals + 1), digit, terminator).toUtf8();
    }
    return frames;
}

// How a test cuts the peer's bytes into the writes the link reads one by one.
struct Cutting {
    const char* what;
    std::function<QList<QByteArray>(const QByteArray&)> cut;
};

QList<QByteArray> Pieces(const QByteArray& bytes, const QList<int>& lengths) {
    QList<QByteArray> pieces;
    qsizetype at = 0;
    for (int i = 0; at < bytes.size(); ++i) {
        const int length = lengths[i % lengths.size()];
        pieces << bytes.mid(at, length);
        at += length;
    }
    return pieces;
}

TEST_F(ReceiveTest, AFrameIsPutTogetherFromAsManyReadsAsItTakesAtEveryLevel) {
    // A chat line with a character beyond the first byte and a long one (each "~FX" of a line is
    // sent broken), a move, and a word.
    const QStringList messages{
        QStringLiteral("CV=hello there, Grüße €"),
        QStringLiteral("OR=PC182/PC183/MV4#"),
        QStringLiteral("CV=") + QString(120, u'y') + QStringLiteral("~F X") + QString(130, u'z'),
        QStringLiteral("MA=TRUE"),
    };
    const std::vector<Cutting> cuttings{
        {"in two", [](const QByteArray& b) { return QList<QByteArray>{b.left(b.size() / 2), b.mid(b.size() / 2)}; }},
        {"the prefix cut", [](const QByteArray& b) { return QList<QByteArray>{b.left(2), b.mid(2)}; }},
        {"before the last byte", [](const QByteArray& b) { return QList<QByteArray>{b.chopped(1), b.right(1)}; }},
        {"in pieces of 7", [](const QByteArray& b) { return Pieces(b, {7}); }},
        {"in uneven pieces", [](const QByteArray& b) { return Pieces(b, {1, 9, 2, 30, 5}); }},
        {"byte by byte", [](const QByteArray& b) { return Pieces(b, {1}); }},
    };
    Connect();
    LinkState().OnlineRole = kRoleHost;
    // At level 4 the peer confirms each receipt (the link waits for that) before its next frame.
    testPeer.confirms = true;
    for (int level = 1; level <= 4; ++level) {
        SetLevel(level);
        const QList<QByteArray> frames = PeerFrames(level, messages);
        const auto sent = [&](const char* what, const QList<QList<QByteArray>>& writes) {
            OnlineState& o = Online();
            o.InSequence = 0;
            o.AwaitingConfirmation = false;
            ClearLog();
            for (int i = 0; i < writes.size(); ++i) {
                for (const QByteArray& piece : writes[i]) {
                    // Each piece is read on its own: the next is written once the link has read it.
                    const int before = testPeer.arrivals;
                    PeerSends(piece);
                    ASSERT_TRUE(WaitFor([&] { return testPeer.arrivals > before; }, kPatience)) << what << " at level " << level;
                }
                // Level 4's peer sends its next frame once this one's receipt came.
                if (level == 4) {
                    ASSERT_TRUE(WaitFor([&] { return DataDispatched().size() > i; }, kPatience)) << what;
                }
            }
            ASSERT_TRUE(WaitFor([&] { return DataDispatched().size() >= messages.size(); }, kPatience))
                << what << " at level " << level << ": " << DataDispatched().join(u' ').toStdString();
            EXPECT_EQ(DataDispatched(), messages) << what << " at level " << level;
            EXPECT_EQ(Winsock().State(), net::kConnected) << what << " at level " << level;
            EXPECT_TRUE(o.ReceiveRemainder.isEmpty()) << what << " at level " << level;
            PeerGot();
        };
        for (const Cutting& c : cuttings) {
            QList<QList<QByteArray>> writes;
            for (const QByteArray& frame : frames) writes << c.cut(frame);
            sent(c.what, writes);
        }
        // Several frames in one write, and the ends and starts of frames in reads of their own.
        if (level < 4) {
            const QByteArray all = frames.join();
            sent("all in one write", {{all}});
            sent("frames across reads", {Pieces(all, {11, 40, 3})});
        }
        ASSERT_FALSE(HasFailure()) << "level " << level;
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ReceiveTest, AFrameWithADigitIsHeldUntilItsTerminatorWhileTheFirstDealStarts) {
    Connect();
    LinkState().OnlineRole = kRoleHost;
    SetLevel(4);
    // The first deal is under way: the peer's frames from before the level was settled may still
    // come without a terminator, but a frame with a sequence digit has one, however late.
    Online().TerminatorOptional = true;
    testPeer.confirms = true;
    PeerSendsAndWait("~FX/1%CV=hel");
    Wait(3 * kFrameQuietMs);
    EXPECT_TRUE(Dispatched().isEmpty());
    EXPECT_TRUE(Online().PartialFrameWaiting);
    PeerSendsAndWait("lo there\r\n");
    ASSERT_TRUE(WaitFor([] { return !DataDispatched().isEmpty(); }, kPatience));
    EXPECT_EQ(DataDispatched(), QStringList{"CV=hello there"});
    EXPECT_EQ(Winsock().State(), net::kConnected) << "the host keeps its guest";

    // A handshake frame without terminator is whole once the peer is quiet, or once the next
    // frame begins.
    ClearLog();
    PeerSendsAndWait("~FX/AK=DE");
    PeerSendsAndWait("AL");
    ASSERT_TRUE(WaitFor([] { return DataDispatched().size() == 1; }, kPatience));
    EXPECT_EQ(DataDispatched(), QStringList{"AK=DEAL"});
    // (At level 3, where no confirmation is awaited meanwhile.)
    ClearLog();
    SetLevel(3);
    PeerSendsAndWait("~FX/AK=OK~FX/2%Dr=0\r\n");
    ASSERT_TRUE(WaitFor([] { return Dispatched().size() == 2; }, kPatience));
    EXPECT_EQ(Dispatched(), (QStringList{"AK=OK", "Dr=0"}));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ReceiveTest, WhileBusyTheStartOfAFrameIsKeptForItsRest) {
    ASSERT_NO_FATAL_FAILURE(BusyHostAtLevelFour());
    OnlineState& o = Online();
    // A frame that came whole while busy goes unanswered (its sender sends it again); the start
    // of the next, read with it, waits for its rest.
    PeerSendsAndWait("~FX/1%CV=gone\r\n~FX/1%CV=ag");
    EXPECT_TRUE(Dispatched().isEmpty());
    EXPECT_TRUE(PeerGot().isEmpty());
    o.InputBusy = false;
    PeerSendsAndWait("ain\r\n");
    ASSERT_TRUE(WaitFor([] { return !DataDispatched().isEmpty(); }, kPatience));
    EXPECT_EQ(DataDispatched(), QStringList{"CV=again"});
    EXPECT_EQ(Winsock().State(), net::kConnected);
}

// The test's peer, as the program's own link, sends its frame again at level 4 until it has the
// receipt: one the program passed over while busy is taken when it comes again.
TEST_F(ReceiveTest, TheTestPeersFramePassedOverWhileBusyComesAgain) {
    ASSERT_NO_FATAL_FAILURE(BusyHostAtLevelFour());
    testPeer.Send(QStringLiteral("CV"), QStringLiteral("again"));
    ASSERT_TRUE(WaitFor([&] { return testPeer.arrivals > 0; }, kPatience));
    EXPECT_TRUE(Dispatched().isEmpty()) << "passed over";
    Online().InputBusy = false;
    ASSERT_TRUE(WaitFor([] { return !DataDispatched().isEmpty(); }, kPatience));
    EXPECT_EQ(DataDispatched(), QStringList{"CV=again"});
    ASSERT_TRUE(testPeer.Drain());
    EXPECT_EQ(testPeer.GotOf(QStringLiteral("xR")).value(0), QStringLiteral("1")) << "receipted";
}

TEST_F(ReceiveTest, TheLastFramesOfAPeerThatClosesAreTakenBeforeItsClose) {
    Connect();
    SetLevel(1);
    LinkState().OnlineRole = kRoleGuest;
    int closes = 0;
    Winsock().OnClose = [&] { ++closes; };
    PeerSends("~FX/CV=one~FX/CV=last");
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return closes == 1; }, kPatience));
    EXPECT_EQ(Dispatched(), (QStringList{"CV=one", "CV=last"}));
    EXPECT_TRUE(Online().ReceiveRemainder.isEmpty());
}

TEST_F(ReceiveTest, ALastFrameTakenAsThePeerClosesAwaitsNoAnswerFromIt) {
    // Two frames came in one read and the peer closed: the second, not yet taken when the close
    // is handled, is taken then and receipted. The peer can confirm nothing more, so nothing is
    // awaited of it: the close follows at once and the player hears of the drop, not of a
    // connection that timed out a minute later.
    RecordMessageBoxes();
    Connect();
    SetLevel(4);
    LinkState().OnlineRole = kRoleGuest;
    OnlineState& o = Online();
    o.InSequence = 3;
    o.ReceiveRemainder = QStringLiteral("~FX/4%CV=bye\r\n");
    // As the peer's close is handled: its end finished, the connection not yet gone.
    Winsock_PeerFinished();
    EXPECT_EQ(DataDispatched(), QStringList{"CV=bye"});
    EXPECT_TRUE(o.ReceiveRemainder.isEmpty());
    EXPECT_FALSE(ShownTitles().contains(QStringLiteral("Connection Timed Out"))) << ShownTitles().join(u',').toStdString();
    ClearModalAnswers();
}

TEST_F(ReceiveTest, TheTextHeldForAFrameIsBoundedAndAPeerPastItIsDropped) {
    struct Case {
        const char* what;
        int level;
        int role;
        QByteArray start;
    };
    const std::vector<Case> cases{
        {"a host's frame without its terminator", 4, kRoleHost, "~FX/1%CV="},
        {"a guest's frame without its terminator", 4, kRoleGuest, "~FX/1%CV="},
        {"a handshake frame that never ends", 0, kRoleGuest, "~FX/OK="},
    };
    for (const Case& c : cases) {
        RecordMessageBoxes();
        Connect();
        SetLevel(c.level);
        LinkState().OnlineRole = c.role;
        PeerSends(c.start);
        // Far more than any frame of the game, in pieces: the link reads them as they come.
        const QByteArray piece(16 * 1024, 'x');
        for (int i = 0; i < 64 && Winsock().State() == net::kConnected; ++i) {
            PeerSends(piece);
            WaitFor([&] { return peer->bytesToWrite() == 0; }, kPatience);
        }
        ASSERT_TRUE(WaitFor([] { return Winsock().State() != net::kConnected; }, kPatience)) << c.what;
        ASSERT_EQ(ShownMessages().size(), 1u) << c.what;
        EXPECT_EQ(ShownMessages()[0].message, UnreadableMessageText()) << c.what;
        EXPECT_TRUE(Online().ReceiveRemainder.isEmpty()) << c.what;
        EXPECT_EQ(Online().ReceiveRemainder.capacity(), 0) << "its memory let go: " << c.what;
        EXPECT_TRUE(Dispatched().isEmpty()) << c.what;
        ClearModalAnswers();
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// The same peer while a box of the session is up (the deal's, say): the box that says so cannot
// show under it, so the player is told the link is lost once that box has gone, and the link ends.
TEST_F(ReceiveTest, APeerPastTheBoundWhileABoxIsUpIsToldOnceTheBoxHasGone) {
    RecordMessageBoxes();
    Connect();
    SetLevel(4);
    LinkState().OnlineRole = kRoleHost;
    LinkState().OnlineGame = true;
    MessageWatcher() = [this](const ShownMessage& box) {
        if (box.title != QLatin1String("Game 1 - Round 1")) return;
        PeerSends("~FX/1%CV=");
        const QByteArray piece(16 * 1024, 'x');
        for (int i = 0; i < 64 && !Online().LinkDropped && Winsock().State() == net::kConnected; ++i) {
            PeerSends(piece);
            WaitFor([&] { return peer->bytesToWrite() == 0; }, kPatience);
        }
        WaitFor([] { return Online().LinkDropped || Winsock().State() != net::kConnected; }, kPatience);
    };
    ShowMessage(QStringLiteral("You dealt."), 2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Game 1 - Round 1"));
    MessageWatcher() = nullptr;
    ASSERT_EQ(ShownMessages().size(), 2u) << ShownTitles().join(u'|').toStdString();
    EXPECT_EQ(ShownMessages()[1].message, QStringLiteral("Your opponent has disconnected.\r\n\r\nYou are no longer online."));
    EXPECT_TRUE(WaitAtLoopTop([] { return !LinkState().OnlineGame; }, kPatience));
    EXPECT_NE(Winsock().State(), net::kConnected);
    ClearModalAnswers();
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ReceiveTest, AFrameHalfSentHoldsASendBackNoLongerThanTheLinksGiveUp) {
    FakeClock clock;
    RecordMessageBoxes();
    Connect();
    SetLevel(4);
    PeerSendsAndWait("~FX/1%CV=and then noth");
    ASSERT_TRUE(Online().PartialFrameWaiting);
    // The clock runs on while the send waits.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { clock.Advance(1000); });
    ticker.start(1);
    EXPECT_TRUE(IPSend(QStringLiteral("Dr"), QStringLiteral("0")));
    ticker.stop();
    ASSERT_FALSE(ShownTitles().isEmpty());
    EXPECT_EQ(ShownTitles()[0], QStringLiteral("Connection Timed Out"));
    EXPECT_EQ(Winsock().State(), net::kClosed) << "the link given up";
    EXPECT_FALSE(Online().PartialFrameWaiting);
    ClearModalAnswers();
}

TEST_F(ReceiveTest, AtLevelFourRepeatedCopiesAtTheFrontAreTakenOnce) {
    Connect();
    SetLevel(4);
    testPeer.confirms = true;
    PeerSendsAndWait("~FX/1%CV=again\r\n~FX/1%CV=again\r\n~FX/1%CV=again\r\n");
    EXPECT_EQ(Dispatched(), (QStringList{"CV=again", "xZ=0"})) << "taken once, its receipt confirmed";
    EXPECT_EQ(PeerGot(), QByteArray("~FX/1%xR=1\r\n"));
}

TEST(DuplicateStrip, OnlyCopiesAtTheVeryFrontGo) {
    Online().FrameTerminator = QStringLiteral("\r\n");
    const QString a = QStringLiteral("~FX/1%CV=a\r\n");
    const QString b = QStringLiteral("~FX/2%CV=b\r\n");
    struct Case {
        QString text;
        QString stripped;
    };
    const std::vector<Case> cases{
        {a + a + a, a},
        {a + a + b, a + b},
        {b + a + a, b + a + a},
        {a, a},
        {a + QStringLiteral("~FX/1%CV=a"), a + QStringLiteral("~FX/1%CV=a")},
        {a + b, a + b},
        {QString(), QString()},
        {QStringLiteral("no terminator"), QStringLiteral("no terminator")},
    };
    for (const Case& c : cases) EXPECT_EQ(IPDupStrip(c.text), c.stripped) << c.text.toStdString();
    ResetOnline();
}

// Level 4 with this side's last frame under digit 5 and the peer's under 3.
struct SequenceCase {
    const char* what;
    const char* frame;
    bool awaitingReceipt;
    bool awaitingConfirmation;
    QStringList dispatched;
    const char* answer;
    int inSequence;
    bool awaitingConfirmationAfter;
};

TEST_F(ReceiveTest, TheSequenceRulesTakeTheNextFrameOnlyAndAnswerRepeats) {
    const std::vector<SequenceCase> cases{
        {"the next frame is taken and receipted", "~FX/4%CV=hi\r\n", false, false, {"CV=hi", "xZ=5"}, "~FX/4%xR=4\r\n", 4, false},
        {"a repeat is receipted again, not taken", "~FX/3%CV=hi\r\n", false, false, {"xZ=5"}, "~FX/3%xR=3\r\n", 3, false},
        {"a frame two ahead is passed over", "~FX/5%CV=hi\r\n", false, false, {}, "", 3, false},
        {"the repeat while a confirmation is awaited is passed over", "~FX/3%CV=hi\r\n", false, true, {}, "", 3, true},
        {"the next frame during the confirmation wait ends it", "~FX/4%CV=hi\r\n", false, true, {"xZ=0"}, "", 3, false},
        {"the confirmation of this side's receipt ends its wait", "~FX/3%xZ=3\r\n", false, true, {"xZ=5"}, "", 3, false},
        {"a confirmation of another digit is passed over", "~FX/2%xZ=2\r\n", false, true, {}, "", 3, true},
        {"an awaited receipt is taken and confirmed", "~FX/5%xR=5\r\n", true, false, {"xR=5"}, "~FX/5%xZ=5\r\n", 3, false},
        {"an unawaited receipt of this side's frame is confirmed again", "~FX/5%xR=5\r\n", false, false, {}, "~FX/5%xZ=5\r\n", 3, false},
        {"a receipt of another frame is passed over", "~FX/4%xR=4\r\n", true, false, {}, "", 3, false},
    };
    Connect();
    SetLevel(4);
    // The peer confirms each receipt, which ends the wait for it (the dispatched "xZ").
    testPeer.confirms = true;
    for (const SequenceCase& c : cases) {
        OnlineState& o = Online();
        o.InSequence = 3;
        o.OutSequence = 5;
        o.ResendCodes[5] = QStringLiteral("OR");
        o.AwaitingReceipt = c.awaitingReceipt;
        o.AwaitingConfirmation = c.awaitingConfirmation;
        o.MoveReceiptReceived = false;
        ClearLog();
        PeerSendsAndWait(c.frame);
        EXPECT_EQ(Dispatched(), c.dispatched) << c.what;
        EXPECT_EQ(PeerGot(), QByteArray(c.answer)) << c.what;
        EXPECT_EQ(o.InSequence, c.inSequence) << c.what;
        EXPECT_EQ(o.AwaitingConfirmation, c.awaitingConfirmationAfter) << c.what;
        EXPECT_FALSE(o.InputBusy) << c.what;
        if (QByteArray(c.frame).contains("xR") && c.awaitingReceipt && !c.dispatched.isEmpty()) {
            EXPECT_FALSE(o.AwaitingReceipt) << c.what;
            EXPECT_TRUE(o.MoveReceiptReceived) << "the receipt of a move: " << c.what;
        }
    }
    Online().InSequence = 9;
    Online().AwaitingConfirmation = false;
    ClearLog();
    PeerSendsAndWait("~FX/1%CV=wrap\r\n");
    EXPECT_EQ(Dispatched(), (QStringList{"CV=wrap", "xZ=5"})) << "after 9 comes 1";
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ReceiveTest, WhileBusyWithAMessageAndAwaitingNothingAnArrivalGoesUnanswered) {
    Connect();
    SetLevel(4);
    Online().InputBusy = true;
    PeerSendsAndWait("~FX/1%CV=later\r\n");
    EXPECT_TRUE(Dispatched().isEmpty());
    EXPECT_TRUE(PeerGot().isEmpty());
    EXPECT_TRUE(Online().InputBusy);

    // Awaiting a receipt, the awaited one gets through and the busy state comes back.
    Online().OutSequence = 2;
    Online().AwaitingReceipt = true;
    PeerSendsAndWait("~FX/7%CV=skipped\r\n");
    EXPECT_TRUE(Online().InputBusy) << "a passed-over frame leaves the busy state as it was";
    PeerSendsAndWait("~FX/2%xR=2\r\n");
    EXPECT_EQ(Dispatched(), QStringList{"xR=2"});
    EXPECT_FALSE(Online().AwaitingReceipt);
}

TEST_F(ReceiveTest, APeersNextFrameIsNeverActedOnBeforeTheOneItFollows) {
    // The peer says it waits for this side's move ("MA" "TRUE") while this side's move is on its
    // way, and then that it has it ("FALSE"), which comes as this side confirms the receipt of its
    // move, before the "TRUE" has reached its handler. Acted on there, the "FALSE" would come
    // first, and this side would think the peer still waits (each side then waits for the other).
    Connect();
    SetLevel(4);
    LinkState().OnlineGame = true;
    RecordMessageBoxes();
    bool answered = false;
    testPeer.onMessage = [&](const TestPeer::Message& m) {
        if (m.code == QLatin1String("OR")) testPeer.SendRaw("~FX/1%MA=TRUE\r\n");
    };
    // Once this side has receipted the "TRUE" and waits for its confirmation, the receipt of its
    // move and the "FALSE" come in one read.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        testPeer.ReadNow();
        if (answered || Online().ConfirmWaitCount == 0 || testPeer.GotOf(QStringLiteral("xR")).value(0) != QLatin1String("1")) return;
        answered = true;
        testPeer.SendRaw("~FX/1%xR=1\r\n~FX/2%MA=FALSE\r\n");
    });
    watch.start(1);
    EXPECT_TRUE(IPSend(QStringLiteral("OR"), QStringLiteral("PC412/")));
    watch.stop();
    ASSERT_TRUE(answered);
    // The peer sends its "FALSE" again until it is receipted, as the link's receipt wait does.
    testPeer.confirms = true;
    if (!testPeer.GotOf(QStringLiteral("xR")).contains(QStringLiteral("2"))) PeerSendsAndWait("~FX/2%MA=FALSE\r\n");
    ASSERT_TRUE(WaitFor([&] { return testPeer.GotOf(QStringLiteral("xR")).contains(QStringLiteral("2")); }, kPatience));
    ASSERT_TRUE(WaitFor([] { return !Online().AwaitingConfirmation && !Online().InputBusy; }, kPatience));
    EXPECT_FALSE(Online().PeerAwaitingMove) << "the peer's last word was that it no longer waits";
    EXPECT_EQ(DataDispatched(), (QStringList{"MA=TRUE", "MA=FALSE"}));
    EXPECT_TRUE(ShownMessages().empty()) << "no wait gave up";
}

TEST_F(ReceiveTest, AHostAnswersAGuestOfAnotherGameAndListensAgain) {
    Connect();
    LinkState().OnlineRole = kRoleHost;
    const int port = FreePort();
    ASSERT_NE(port, 0);
    Online().ListenPort = port;
    Online().AwaitingAck = true;
    PeerSendsAndWait("~F3/xL=4%Anna%");
    // The host answers, closes and listens again.
    ASSERT_TRUE(WaitFor([&] { testPeer.ReadNow(); return peer->state() != QAbstractSocket::ConnectedState; }, kPatience));
    testPeer.ReadNow();
    EXPECT_EQ(testPeer.TakeRaw(), QByteArray("~FX/WG=~FX"));
    EXPECT_TRUE(Dispatched().isEmpty()) << "the foreign text is not acted on";
    EXPECT_EQ(Winsock().State(), net::kListening);
    EXPECT_EQ(Winsock().LocalPort(), port);
    EXPECT_EQ(LinkState().OnlineRole, kRoleHost) << "still the host";
    EXPECT_FALSE(Online().AwaitingAck);
    EXPECT_FALSE(Online().InputBusy);

    // A client of no game at all gets no answer and is let go.
    QTcpSocket stranger;
    stranger.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(WaitFor([&] { return Winsock().State() == net::kConnected; }, kPatience));
    stranger.write("GET / HTTP/1.0\r\n");
    stranger.flush();
    ASSERT_TRUE(WaitFor([&] { return stranger.state() != QAbstractSocket::ConnectedState; }, kPatience));
    EXPECT_TRUE(stranger.readAll().isEmpty()) << "no answer to what is no game at all";
    EXPECT_EQ(Winsock().State(), net::kListening);
    IPClose();
}

TEST_F(ReceiveTest, AGuestIgnoresWhatIsNoFrameAndReadsAnotherGamesWrongGame) {
    Connect();
    LinkState().OnlineRole = kRoleGuest;
    PeerSendsAndWait("hello there");
    EXPECT_TRUE(Dispatched().isEmpty());
    EXPECT_TRUE(PeerGot().isEmpty());
    EXPECT_EQ(Winsock().State(), net::kConnected) << "nothing of it ends the link";
    EXPECT_FALSE(Online().InputBusy);

    // The host's wrong-game answer is read: told to the user, and the link ends (which empties
    // the message log).
    RecordMessageBoxes();
    PeerSendsAndWait("~F3/WG=~F3");
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz - Game Mismatch"));
    EXPECT_EQ(Winsock().State(), net::kClosed);
    ClearModalAnswers();
}

TEST_F(ReceiveTest, InputThatIsNoFrameIsDroppedWithoutAnErrorReport) {
    struct Case {
        const char* what;
        int level;
        QByteArray bytes;
        QStringList dispatched;
    };
    const std::vector<Case> cases{
        {"a letter for the digit", 2, "~FX/a%CV=x", {}},
        {"a letter for the digit, a good frame after it", 2, "~FX/a%CV=x~FX/1%CV=ok", {"CV=ok"}},
        {"a letter for the digit at level 3", 3, "~FX/-%CV=x\r\n", {}},
        {"no equals sign ends the text with empty data", 1, "~FX/CV", {"CV="}},
        {"bytes that are not UTF-8", 3, "~FX/1%CV=\xff\xfe\r\n", {}},
        {"a lone line break", 3, "\r\n", {}},
    };
    Connect();
    for (const Case& c : cases) {
        SetLevel(c.level);
        Online().InSequence = 0;
        Online().AwaitingConfirmation = false;
        ClearLog();
        PeerSendsAndWait(c.bytes);
        EXPECT_EQ(Dispatched(), c.dispatched) << c.what;
        EXPECT_FALSE(Online().InputBusy) << c.what;
        EXPECT_FALSE(Online().PartialFrameWaiting) << c.what;
        PeerGot();
    }
    EXPECT_TRUE(ReportedErrors().empty());

    // After the bad bytes the link reads on.
    SetLevel(3);
    Online().InSequence = 0;
    ClearLog();
    PeerSendsAndWait("~FX/1%CV=fine\r\n");
    EXPECT_EQ(Dispatched(), QStringList{"CV=fine"});
}

TEST_F(ReceiveTest, ACharacterCutBetweenTwoReadsIsJoined) {
    Connect();
    SetLevel(3);
    const QByteArray frame = QStringLiteral("~FX/1%CV=ü\r\n").toUtf8();
    // The cut falls inside the two bytes of the ü.
    PeerSendsAndWait(frame.left(frame.size() - 3));
    EXPECT_TRUE(Dispatched().isEmpty());
    PeerSendsAndWait(frame.right(3));
    EXPECT_EQ(Dispatched(), QStringList{QStringLiteral("CV=ü")});
}

TEST_F(ReceiveTest, APeerThatVanishedWhileThisSideWasBusyIsDroppedAfterTheArrival) {
    Connect();
    SetLevel(1);
    Online().PendingDrop = kDropPeer;
    PeerSendsAndWait("~FX/CV=bye");
    EXPECT_EQ(Winsock().State(), net::kClosed) << "the link torn down";
    EXPECT_EQ(Online().PendingDrop, 0);
    EXPECT_FALSE(Online().InputBusy);
}

TEST_F(ReceiveTest, NothingIsReadFromAClosingSocket) {
    Connect();
    SetLevel(1);
    int closes = 0;
    Winsock().OnClose = [&] { ++closes; };
    // The peer's last frame and its close come in one turn of the loop: the frame is still read
    // while the connection stands.
    PeerSends("~FX/CV=last");
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return closes == 1; }, kPatience));
    EXPECT_EQ(Dispatched(), QStringList{"CV=last"});
    EXPECT_EQ(Winsock().State(), net::kClosing);
    Winsock_DataArrival(0);
    EXPECT_EQ(Dispatched(), QStringList{"CV=last"});
}

}  // namespace
}  // namespace rvz::testing
