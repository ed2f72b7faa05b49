// The dispatcher's handlers against a peer on 127.0.0.1 that speaks frames alone: the handshake
// on both sides (the offers, the guest's request or counter-proposal, the host's acceptance and
// decline), the first deal on both sides, the codes taken only where a copy of the game sends
// them, messages that break their form, and guests that say less than their hello or take long.

#include "hostile_guests.h"
#include "link_fixture.h"

#include "core/dialog.h"
#include "core/message_box.h"
#include "core/error_report.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "online/connect.h"
#include "online/dispatch.h"
#include "online/lifecycle.h"
#include "online/prefs_link.h"
#include "prefs/neighbours.h"
#include "online/waits.h"
#include "online/window_view.h"
#include "platform/forms.h"
#include "prefs/state.h"
#include "support/loop_top.h"
#include "support/message_recorder.h"
#include "support/offscreen_table.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace rvz::testing {
namespace {

// The game flow as the first deal reaches it: what the shuffle and the new game saw.
class FirstDealRecorder final : public OnlineGameNeighbour {
public:
    QStringList calls;
    double seedTaken = 0;
    int seedStatus = -1;
    bool terminatorOptional = false;
    int level = -1;
    bool Shuffle() override {
        seedStatus = Game().DealSeedStatus;
        seedTaken = Game().DealSeed;
        // The host's draw: round 1's seed is the game's.
        if (Game().DealSeedStatus == 1) SetGameSeed(4242424242.0);
        Game().DealSeedStatus = 0;
        calls << QStringLiteral("Shuffle");
        return true;
    }
    void InitiateRedeal(bool replay) override {
        calls << QStringLiteral("InitiateRedeal(%1)").arg(replay);
        terminatorOptional = Online().TerminatorOptional;
        level = Online().ProtocolLevel;
    }
    void CheckGameMenu() override { calls << QStringLiteral("CheckGameMenu"); }
};

// The online window as the link writes into it and unloads it.
class ChatWindow final : public OnlineWindowView {
public:
    bool shown = false;
    int unloads = 0;
    QStringList printed;
    bool Shown() const override { return shown; }
    void Unload() override {
        ++unloads;
        shown = false;
    }
    void Print(const QString& line) override { printed << line; }
};

constexpr char kGuestRequest[] = "gbox (10.0.0.5:54002)Gus";

class DispatchTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // The offline game put aside and brought back draws on a table.
        table = std::make_unique<OffScreenTable>();
        RecordMessageBoxes();
        ReportedErrors().clear();
        OnlineNeighbours().game = &deal;
        // The list of differences reads the masks through the store's view of online play.
        PrefsNeighbours().online = &TheOnlineForPrefs();
        SetOnlineWindowView(&window);
        Core().PlayerName = QStringLiteral("Anna");
        PrefsState& p = Prefs();
        p.OnlineName = QStringLiteral("Hazel");
        p.OnlinePrefsA = 0;
        p.OnlinePrefsB = 512;
        p.OnlineMinDialog = 1;
        Connect();
    }
    void TearDown() override {
        ClearModalAnswers();
        SetOnlineWindowView(nullptr);
        ResetPrefsNeighbours();
        ResetPrefs();
        LinkTest::TearDown();
        table.reset();
    }
    void BeHost() {
        LinkState().OnlineRole = kRoleHost;
        LinkState().WaitingAsHost = true;
        Online().HostingMode = 1;
    }
    void BeGuest() {
        LinkState().OnlineRole = kRoleGuest;
        Online().OwnHostText = QStringLiteral("gbox (10.0.0.5:54002)");
    }
    // The peer's messages, each taken by the link before the next goes.
    void PeerSays(const QString& code, const QString& data) {
        const int before = testPeer.arrivals;
        testPeer.Send(code, data);
        ASSERT_TRUE(WaitFor([&] { return testPeer.arrivals > before && testPeer.Idle() && TestPeer::Taken(); }, kPatience));
    }
    // The peer opens as a guest of this game does, its level and its offer, and the host's answer
    // has been read (and is forgotten).
    void GuestOpens() {
        PeerSays(QStringLiteral("xL"), QStringLiteral("4%Gideon%"));
        PeerSays(QStringLiteral("PF"), QStringLiteral("Y0&512"));
        ASSERT_TRUE(testPeer.Drain());
        ASSERT_EQ(testPeer.Got(), (QStringList{QStringLiteral("xL=4%Anna%"), QStringLiteral("PF=Y0&512")}));
        testPeer.got.clear();
    }
    // This side waits as host on a free port, listening, its online window showing.
    int ListenAsHost() {
        BeHost();
        const int port = FreePort();
        Online().ListenPort = port;
        IPListen(port);
        EXPECT_EQ(Winsock().State(), net::kListening);
        window.shown = true;
        return port;
    }
    // A guest of the test's own comes to the host's port and writes the bytes; what it read until
    // the host closed its connection, or nothing when the host kept it (a safety limit, never a
    // verdict).
    static std::optional<QByteArray> HostLetsGo(int port, const QByteArray& bytes) {
        QTcpSocket guest;
        guest.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (!WaitFor([&] { return guest.state() == QAbstractSocket::ConnectedState && Winsock().State() == net::kConnected; },
                     kPatience))
            return std::nullopt;
        guest.write(bytes);
        QByteArray read;
        const bool letGo = WaitFor(
            [&] {
                read += guest.readAll();
                return guest.state() == QAbstractSocket::UnconnectedState;
            },
            kPatience);
        if (!letGo) return std::nullopt;
        return read + guest.readAll();
    }
    // A guest that comes next on `port` is answered: its opening is met with the host's own.
    void ExpectTheNextGuestAnswered(QTcpSocket& next, int port) {
        next.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        ASSERT_TRUE(WaitFor([&] { return Winsock().State() == net::kConnected; }, kPatience));
        next.write("~FX/xL=4%Gwen%~FX/PF=Y0&512");
        next.flush();
        QByteArray answer;
        ASSERT_TRUE(WaitFor(
            [&] {
                answer += next.readAll();
                return answer.contains("PF=");
            },
            kPatience));
        EXPECT_EQ(answer, QByteArray("~FX/xL=4%Anna%~FX/PF=Y0&512"));
    }
    // A guest of this game comes to the host, asks to play, is accepted, and the game begins.
    void ExpectTheNextGuestPlays(QTcpSocket& next, int port) {
        ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestAnswered(next, port));
        QueuedMessageAnswers().push_back(3);
        next.write("~FX/HC=" + QByteArray(kGuestRequest));
        next.flush();
        ASSERT_TRUE(WaitFor([] { return LinkState().OnlineGame; }, kPatience));
        EXPECT_TRUE(deal.calls.contains(QStringLiteral("InitiateRedeal(1)")));
    }
    // What the program sent, once the messages it wrote so far have been read.
    QStringList Sent() {
        EXPECT_TRUE(testPeer.Drain());
        return testPeer.Got();
    }
    // The host's first deal with its wait box up until the guest's message closes it; the
    // captions of the boxes shown, in order.
    QStringList FirstDealWhileTheGuestSays(const QString& code, const QString& data) {
        BeHost();
        ClearModalAnswers();
        Prefs().OnlineMinDialog = 0;
        LinkState().OnlineGame = true;
        QStringList boxes;
        QString lastText;
        SetModalAnswerer([&](Form& form) {
            boxes << form.Caption();
            if (auto* box = dynamic_cast<Dialog*>(&form)) lastText = box->Label1[0].Caption() + box->Label1[1].Caption();
            if (form.Caption() == QLatin1String("Awaiting Confirmation")) {
                testPeer.Send(code, data);
                return;
            }
            form.Unload(CloseReason::User);
        });
        DoFirstOnlineDeal();
        return boxes;
    }

    FirstDealRecorder deal;
    ChatWindow window;
    std::unique_ptr<OffScreenTable> table;
};

// The boxes of the first deal itself, without the notice that the offline options are put aside.
QStringList DealBoxes(QStringList boxes) {
    boxes.removeAll(QStringLiteral("Zodazoda & Ruvuduz - Default Preferences"));
    return boxes;
}

TEST(RuleMaskText, ReadsEachFormAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::int32_t a;
        std::int32_t b;
    };
    for (const Case& c : {Case{"5", 5, 0}, Case{"&7", 0, 7}, Case{"5&", 5, 0}, Case{"5&7", 5, 7}, Case{"0&512", 0, 512},
                          Case{"16777215&2047", 16777215, 2047}}) {
        const auto masks = ReadRuleMasks(QString::fromLatin1(c.text));
        ASSERT_TRUE(masks) << c.text;
        EXPECT_EQ(masks->a, c.a) << c.text;
        EXPECT_EQ(masks->b, c.b) << c.text;
    }
    for (const char* bad : {"", "&", "x", "5&x", "-1", "16777216", "5&2048", " 5", "5&7&1", "1e3"})
        EXPECT_FALSE(ReadRuleMasks(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(OneGameBasis({0, 512}));
    EXPECT_TRUE(OneGameBasis({1 << 14, 0}));
    EXPECT_TRUE(OneGameBasis({5, 128}));
    EXPECT_FALSE(OneGameBasis({0, 0}));
    EXPECT_FALSE(OneGameBasis({1 << 14, 512}));
    EXPECT_FALSE(OneGameBasis({0, 512 + 128}));
}

TEST(PeerTexts, LoseControlCharactersAndAreCut) {
    EXPECT_EQ(PeerText(u"Gus\r\n\x01\x7f ok", 32), QStringLiteral("Gus ok"));
    EXPECT_EQ(PeerText(QString(40, u'n'), 32), QString(32, u'n'));
    // A character beyond the basic plane is not cut in half.
    const QString wide = QString(31, u'a') + QString::fromUtf8("\xF0\x9F\x82\xA1");
    EXPECT_EQ(PeerText(wide, 32), QString(31, u'a'));
}

TEST_F(DispatchTest, HostAnswersTheGuestsOfferWithItsOwn) {
    BeHost();
    PeerSays(QStringLiteral("xL"), QStringLiteral("4%Gideon%"));
    PeerSays(QStringLiteral("PF"), QStringLiteral("Y0&512"));
    EXPECT_EQ(Sent(), (QStringList{QStringLiteral("xL=4%Anna%"), QStringLiteral("PF=Y0&512")}));
    EXPECT_EQ(Online().PeerProtocolLevel, 4);
    EXPECT_EQ(LinkState().PeerPlayerName, QStringLiteral("Gideon"));
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(DispatchTest, GuestWithTheHostsMasksAsksToPlayWithoutABox) {
    BeGuest();
    PeerSays(QStringLiteral("PF"), QStringLiteral("Y0&512"));
    EXPECT_EQ(Sent(), (QStringList{QStringLiteral("HC=gbox (10.0.0.5:54002)Hazel"), QStringLiteral("xL=4%Anna%")}));
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(Online().AgreedRuleMaskA, 0);
    EXPECT_EQ(Online().AgreedRuleMaskB, 512);
}

TEST_F(DispatchTest, HostAcceptsAndTheFirstDealStartsAtOnce) {
    BeHost();
    ASSERT_NO_FATAL_FAILURE(GuestOpens());
    QueuedMessageAnswers().push_back(3);
    PeerSays(QStringLiteral("HC"), QString::fromLatin1(kGuestRequest));
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& box = ShownMessages()[0];
    EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz - Guest Acceptance"));
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Disconnect"), QStringLiteral("Decline"), QStringLiteral("Accept"), QString()}));
    EXPECT_TRUE(box.message.contains(QStringLiteral("Your opponent is \"Gus\"")));
    // With the fewest boxes, no help on the buttons.
    EXPECT_FALSE(box.message.contains(QStringLiteral("Select:")));

    const QStringList sent = Sent();
    ASSERT_EQ(sent.size(), 3) << sent.join(u' ').toStdString();
    EXPECT_EQ(sent[0], QStringLiteral("AK=OK"));
    EXPECT_TRUE(sent[1].startsWith(QStringLiteral("OK="))) << sent[1].toStdString();
    EXPECT_TRUE(sent[1].endsWith(QStringLiteral(")Hazel"))) << sent[1].toStdString();
    EXPECT_EQ(sent[2], QStringLiteral("DF=4242424242"));
    EXPECT_TRUE(LinkState().OnlineGame);
    EXPECT_FALSE(LinkState().WaitingAsHost);
    // The guest's address is where its connection came from.
    EXPECT_EQ(Online().PeerAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Online().PeerOnlineName, QStringLiteral("Gus"));
    EXPECT_EQ(deal.seedStatus, 1);
    EXPECT_TRUE(deal.calls.contains(QStringLiteral("InitiateRedeal(1)")));
    EXPECT_EQ(deal.level, 4);
    EXPECT_TRUE(deal.terminatorOptional);
    EXPECT_FALSE(Online().TerminatorOptional);
    EXPECT_EQ(Online().FrameTerminator, QStringLiteral("\r\n"));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DispatchTest, CounterProposalIsListedAndBecomesTheAgreedRules) {
    BeHost();
    Prefs().OnlineMinDialog = 0;
    // The host's wait for the guest's readiness is answered as if the guest had answered.
    PeerSays(QStringLiteral("PF"), QStringLiteral("Y0&512"));
    QueuedMessageAnswers().push_back(3);
    PeerSays(QStringLiteral("NG"), QStringLiteral("0&128/") + QString::fromLatin1(kGuestRequest));
    ASSERT_GE(ShownMessages().size(), 1u);
    const QString text = ShownMessages()[0].message;
    EXPECT_TRUE(text.contains(QStringLiteral("Acceptance is contingent upon your agreement"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Select:")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Accept\" if you are ready to start.")));
    EXPECT_EQ(Online().AgreedRuleMaskA, 0);
    EXPECT_EQ(Online().AgreedRuleMaskB, 128);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DispatchTest, DeclineListensAgainAndTheNextGuestIsAnswered) {
    BeHost();
    Online().ListenPort = FreePort();
    ASSERT_NO_FATAL_FAILURE(GuestOpens());
    QueuedMessageAnswers().push_back(2);
    PeerSays(QStringLiteral("HC"), QString::fromLatin1(kGuestRequest));
    ASSERT_TRUE(WaitFor([&] { return ShownTitles().contains(QStringLiteral("Waiting As Host")); }, kPatience));
    EXPECT_EQ(ShownMessages().back().message, QStringLiteral("You are still connected as a waiting host."));
    FullEventTurn();  // the peer (in this process) reads what came before the closed link's end
    EXPECT_TRUE(testPeer.GotOf(QStringLiteral("DE")).contains(QStringLiteral("OK")));
    EXPECT_EQ(Winsock().State(), net::kListening);
    EXPECT_FALSE(LinkState().OnlineGame);

    QTcpSocket next;
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestAnswered(next, Online().ListenPort));
}

TEST_F(DispatchTest, GuestTakesTheSeedAndTheFirstGameIsItsToLead) {
    BeGuest();
    PeerSays(QStringLiteral("xL"), QStringLiteral("4%Hazel%"));
    LinkState().OnlineGame = true;
    PeerSays(QStringLiteral("DF"), QStringLiteral("1234567"));
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("AK=DEAL")});
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(deal.seedStatus, 2);
    EXPECT_EQ(deal.seedTaken, 1234567.0);
    EXPECT_EQ(deal.level, 4);
    EXPECT_EQ(Game().GameLeader, kPlayerSide);
    EXPECT_EQ(Game().GameNumber, 1);
}

TEST_F(DispatchTest, OnTheGuestsConnectionConfirmedBoxReturnGoesOn) {
    BeGuest();
    Prefs().OnlineMinDialog = 0;
    LinkState().OnlineGame = true;
    AnswerNextModal([&](Form& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("Zodazoda & Ruvuduz - Online"));
        // Return as soon as the box is up, wherever its focus is (on no button yet, say).
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        EXPECT_TRUE(button == nullptr || button->text() == QLatin1String("OK"));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(button != nullptr ? static_cast<QWidget*>(button) : &form, &press);
        // A Return that did not answer leaves the box to its other button.
        if (form.isVisible()) FormInstance<Dialog>().Command1[0].Click();
    });
    PeerSays(QStringLiteral("DF"), QStringLiteral("1234567"));
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("AK=DEAL")});
    EXPECT_TRUE(LinkState().OnlineGame);
}

TEST_F(DispatchTest, APeerThatNeverOfferedALevelPlaysAtLevelOne) {
    BeGuest();
    LinkState().OnlineGame = true;
    PeerSays(QStringLiteral("DF"), QStringLiteral("99"));
    EXPECT_EQ(deal.level, 1);
    EXPECT_FALSE(deal.terminatorOptional);
    EXPECT_TRUE(Online().FrameTerminator.isEmpty());
}

TEST_F(DispatchTest, HostsWaitForReadinessIsClosedByTheGuestsAnswer) {
    const QStringList boxes = FirstDealWhileTheGuestSays(QStringLiteral("AK"), QStringLiteral("DEAL"));
    EXPECT_EQ(DealBoxes(boxes), (QStringList{QStringLiteral("Awaiting Confirmation"), QStringLiteral("Zodazoda & Ruvuduz - Online")}));
    EXPECT_TRUE(LinkState().OnlineGame);
    EXPECT_TRUE(deal.calls.contains(QStringLiteral("InitiateRedeal(1)")));
    EXPECT_FALSE(Online().WaitEndedByPeer);
    EXPECT_FALSE(Core().MessageBoxOpen);
}

TEST_F(DispatchTest, HostsWaitEndsWhenTheGuestLeaves) {
    const QStringList boxes = FirstDealWhileTheGuestSays(QStringLiteral("EX"), QStringLiteral("OK"));
    ASSERT_FALSE(DealBoxes(boxes).isEmpty());
    EXPECT_EQ(DealBoxes(boxes)[0], QStringLiteral("Awaiting Confirmation"));
    EXPECT_FALSE(deal.calls.contains(QStringLiteral("InitiateRedeal(1)")));
    // The session ends once the deal's action has unwound, at the loop's top (the offline game's
    // return has its own box).
    SetModalAnswerer([](Form& form) { form.Unload(CloseReason::User); });
    EXPECT_TRUE(WaitAtLoopTop([] { return !LinkState().OnlineGame; }, kPatience));
    EXPECT_FALSE(Core().MessageBoxOpen);
}

TEST_F(DispatchTest, CodesOutOfTheirPlaceArePassedOver) {
    struct Case {
        const char* what;
        int role;
        bool online;
        bool waiting;
        const char* code;
        const char* data;
    };
    const Case cases[] = {
        {"DF from a guest", kRoleHost, true, false, "DF", "123"},
        {"OK before HC", kRoleGuest, false, false, "OK", "hbox (10.0.0.1)Hazel"},
        {"HC to a guest", kRoleGuest, false, false, "HC", kGuestRequest},
        {"PF during the game", kRoleGuest, true, false, "PF", "Y0&512"},
        {"DN with no seed awaited", kRoleGuest, true, false, "DN", "777"},
        {"OR before the game", kRoleGuest, false, false, "OR", "PC182/"},
        {"NG to a host in the game", kRoleHost, true, false, "NG", "0&128/gbox (10.0.0.5:54002)Gus"},
        {"WG from a guest in the game", kRoleHost, true, false, "WG", "~FX"},
    };
    for (const Case& c : cases) {
        LinkState().OnlineRole = c.role;
        LinkState().OnlineGame = c.online;
        LinkState().WaitingAsHost = c.waiting;
        Game().DealSeed = 5;
        Online().OpponentMoveData.clear();
        PeerSays(QString::fromLatin1(c.code), QString::fromLatin1(c.data));
        EXPECT_TRUE(deal.calls.isEmpty()) << c.what;
        EXPECT_TRUE(ShownMessages().empty()) << c.what;
        EXPECT_EQ(Winsock().State(), net::kConnected) << c.what;
        EXPECT_EQ(Game().DealSeed, 5.0) << c.what;
        EXPECT_TRUE(Online().OpponentMoveData.isEmpty()) << c.what;
        EXPECT_EQ(LinkState().OnlineGame, c.online) << c.what;
    }
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DispatchTest, AMessageThatBreaksItsFormEndsTheLink) {
    struct Case {
        bool online;
        const char* code;
        const char* data;
    };
    for (const Case& c : {Case{false, "xL", "x%Hazel%"}, Case{false, "xL", "7%Hazel%"}, Case{false, "PF", "Y5&abc"},
                          Case{false, "PF", "Y0&0"}, Case{true, "MA", "MAYBE"}, Case{true, "DN", "12a"},
                          Case{true, "DN", "12345678901"}}) {
        SCOPED_TRACE(std::string(c.code) + "=" + c.data);
        if (Winsock().State() != net::kConnected) Connect();
        BeGuest();
        LinkState().OnlineGame = c.online;
        Game().DealSeed = 0;
        RecordMessageBoxes();
        PeerSays(QString::fromLatin1(c.code), QString::fromLatin1(c.data));
        ASSERT_TRUE(WaitFor([] { return Winsock().State() != net::kConnected; }, kPatience));
        ASSERT_FALSE(ShownMessages().empty());
        EXPECT_EQ(ShownMessages().back().message, UnreadableMessageText());
        EXPECT_TRUE(deal.calls.isEmpty());
        EXPECT_TRUE(ReportedErrors().empty());
    }
}

// The peer may send its next move as soon as the last one is receipted: a move the game flow
// has not taken yet keeps its place, and the moves are taken in the order they came. An empty
// move is a move too (the game flow refuses it): it is neither dropped nor taken for none.
TEST_F(DispatchTest, MovesThatComeBeforeTheLastIsTakenWaitTheirTurn) {
    BeGuest();
    LinkState().OnlineGame = true;
    EXPECT_FALSE(OpponentMoveHere());
    PeerSays(QStringLiteral("OR"), QStringLiteral(""));
    EXPECT_TRUE(OpponentMoveHere()) << "an empty move is at hand";
    PeerSays(QStringLiteral("OR"), QStringLiteral("PC532/"));
    PeerSays(QStringLiteral("OR"), QStringLiteral("SX540/10/#TS0/"));
    PeerSays(QStringLiteral("OR"), QStringLiteral(""));
    PeerSays(QStringLiteral("OR"), QStringLiteral("PC182/"));
    const QStringList order{"", "PC532/", "SX540/10/#TS0/", "", "PC182/"};
    for (const QString& move : order) {
        ASSERT_TRUE(OpponentMoveHere()) << move.toStdString();
        EXPECT_EQ(TakeOpponentMove(), move);
    }
    EXPECT_FALSE(OpponentMoveHere());
    EXPECT_TRUE(TakeOpponentMove().isEmpty());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DispatchTest, ChatLineIsCleanedAndOpensTheChat) {
    BeGuest();
    LinkState().OnlineGame = true;
    // A move on its way: the chat the line asks for is put off until the move is through.
    LinkState().MoveReceiving = true;
    PeerSays(QStringLiteral("CV"), QStringLiteral("hi\x01 there ") + QString(300, u'x'));
    const OnlineState& o = Online();
    ASSERT_EQ(o.ChatLineCount, 1) << "kept while the window is closed";
    EXPECT_EQ(o.ChatLineKinds[1], kChatReceived);
    EXPECT_EQ(o.ChatLineTexts[1], QStringLiteral("hi there ") + QString(256 - 9, u'x'));
    EXPECT_TRUE(o.ChatRequestPending) << "the chat opens after the move";
    LinkState().MoveReceiving = false;
}

TEST_F(DispatchTest, AChatLineOfTheMostCharactersArrivesWhole) {
    BeGuest();
    LinkState().OnlineGame = true;
    LinkState().MoveReceiving = true;
    SetLevel(3);
    // As many characters as the chat box takes, "~FX" among them: the sender breaks each "~FX"
    // with a blank, and the line comes back as this side's own peer receives it.
    struct Case {
        const char* what;
        QString typed;
        QString shown;
    };
    const QString most(kMaxChatLength - 3, u'a');
    const std::vector<Case> cases{
        {"a frame's start at its end", most + QStringLiteral("~FX"), most + QStringLiteral("~F X")},
        {"frame starts all through", QStringLiteral("~FX").repeated(kMaxChatLength / 3) + QStringLiteral("b"),
         QStringLiteral("~F X").repeated(kMaxChatLength / 3) + QStringLiteral("b")},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.typed.size(), kMaxChatLength) << c.what;
        testPeer.TakeRaw();
        IPSend(QStringLiteral("CV"), c.typed);
        ASSERT_TRUE(testPeer.Drain());
        QByteArray frame = testPeer.TakeRaw();
        frame.truncate(frame.indexOf("\r\n") + 2);
        ASSERT_TRUE(frame.startsWith("~FX/") && frame.endsWith("\r\n")) << c.what;
        Online().ChatLineCount = 0;
        // The same frame, as the peer's next.
        PeerSendsAndWait("~FX/" + QByteArray::number(Online().InSequence + 1) + frame.mid(5));
        ASSERT_EQ(Online().ChatLineCount, 1) << c.what;
        EXPECT_EQ(Online().ChatLineTexts[1], c.shown) << c.what;
    }
    // Beyond what a sender takes, a line is cut.
    EXPECT_EQ(ChatLineText(QString(300, u'x')), QString(kMaxChatLength, u'x'));
    EXPECT_EQ(ChatLineText(most + QStringLiteral("x~F X")), most + QStringLiteral("x~F"));
    LinkState().MoveReceiving = false;
}

TEST_F(DispatchTest, TheHandshakeCutIntoSingleBytesIsAnsweredAsWhole) {
    // Each frame of the guest's offer, a byte a read: the host answers it as it answers a whole one.
    BeHost();
    const QByteArray offer = "~FX/xL=4%Gideon%~FX/PF=Y0&512";
    for (const char byte : offer) {
        const int before = testPeer.arrivals;
        PeerSends(QByteArray(1, byte));
        ASSERT_TRUE(WaitFor([&] { return testPeer.arrivals > before; }, kPatience));
    }
    ASSERT_TRUE(WaitFor([&] { return testPeer.GotOf(QStringLiteral("PF")).size() == 1; }, kPatience));
    EXPECT_EQ(Sent(), (QStringList{QStringLiteral("xL=4%Anna%"), QStringLiteral("PF=Y0&512")}));
    EXPECT_EQ(LinkState().PeerPlayerName, QStringLiteral("Gideon"));
    EXPECT_EQ(Winsock().State(), net::kConnected);
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(DispatchTest, AGuestReadingTheRulesIsNoSilentGuestOneThatSaysNothingIsLetGo) {
    FakeClock clock;
    const int port = ListenAsHost();
    // Nothing at all within the limit: let go, and the host listens for the next.
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(WaitFor([&] { return Winsock().State() == net::kConnected; }, kPatience));
    clock.Advance(kSilentGuestLimitMs);
    HostWaitingTimer_Timer();
    ASSERT_TRUE(WaitFor([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, kPatience));
    EXPECT_EQ(Winsock().State(), net::kListening);

    // A guest whose rules differ from the host's: it opens, gets the host's offer, and its player
    // takes far longer than the limit over the rules box. It is kept, and its request is put to
    // the host's player when it comes.
    QTcpSocket reading;
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestAnswered(reading, port));
    EXPECT_TRUE(Online().GuestHeard);
    for (int minute = 0; minute < 5; ++minute) {
        clock.Advance(kSilentGuestLimitMs * 2);
        HostWaitingTimer_Timer();
    }
    EXPECT_EQ(Winsock().State(), net::kConnected);
    EXPECT_EQ(reading.state(), QAbstractSocket::ConnectedState);
    QueuedMessageAnswers().push_back(3);
    reading.write("~FX/NG=0&128/" + QByteArray(kGuestRequest));
    reading.flush();
    ASSERT_TRUE(WaitFor([] { return LinkState().OnlineGame; }, kPatience));
    EXPECT_EQ(ShownTitles().value(0), QStringLiteral("Zodazoda & Ruvuduz - Guest Acceptance"));
    EXPECT_EQ(Online().AgreedRuleMaskB, 128);
    IPClose();
}

TEST_F(DispatchTest, AGuestThatSaysLessThanItsWholeHelloIsLetGoByTheLimitAndTheNextGuestIsTaken) {
    // A copy of this game opens with its level and its offer together ("~FX/xL=4%Gwen%~FX/PF=Y0&512").
    // A connection that says a part of that and goes quiet holds the host no longer than one that
    // says nothing: it is let go at the silent guest's limit, not a moment before, and meanwhile a
    // guest that comes finds nobody listening. A part followed by a frame that breaks off is let go
    // as soon as that frame is taken.
    FakeClock clock;
    const int port = ListenAsHost();
    struct Case {
        const char* what;
        QByteArray bytes;
        // The last message the host takes of it ("" none).
        QString taken;
        // Its last frame cannot be read: let go once it is taken, whatever the clock says.
        bool broken = false;
    };
    const Case cases[] = {
        {"nothing at all", "", ""},
        {"its level alone", "~FX/xL=4%Eve%", "xL=4%Eve%"},
        {"its level twice", "~FX/xL=4%Eve%~FX/xL=3%Eve%", "xL=3%Eve%"},
        {"its offer alone", "~FX/PF=Y0&512", "PF=Y0&512"},
        {"its level and a frame cut after two bytes", "~FX/xL=4%Eve%~F", "xL=4%Eve%~F"},
        {"its level and half its offer", "~FX/xL=4%Eve%~FX/PF=Y0&51", "", true},
        {"its level and its offer's code alone", "~FX/xL=4%Eve%~FX/PF", "", true},
    };
    int silent = 0;
    int broken = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTcpSocket partial;
        partial.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        ASSERT_TRUE(WaitFor([&] { return partial.state() == QAbstractSocket::ConnectedState && Winsock().State() == net::kConnected; },
                            kPatience))
            << "the host took the connection";
        partial.write(c.bytes);
        partial.flush();
        QByteArray read;
        const auto letGo = [&] {
            read += partial.readAll();
            return partial.state() == QAbstractSocket::UnconnectedState;
        };
        if (c.broken) {
            ASSERT_TRUE(WaitFor(letGo, kPatience)) << "the host let the guest go";
            ++broken;
        } else {
            if (!c.taken.isEmpty()) {
                ASSERT_TRUE(WaitFor([&] { return Dispatched().contains(c.taken); }, kPatience))
                    << "the host took " << c.taken.toStdString() << "; it took " << Dispatched().join(u' ').toStdString();
            }
            // The host holds this one: the next guest is refused meanwhile.
            QTcpSocket refused;
            refused.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
            ASSERT_TRUE(WaitFor([&] { return refused.state() == QAbstractSocket::UnconnectedState; }, kPatience))
                << "the next guest's attempt ended";
            EXPECT_EQ(refused.error(), QAbstractSocket::ConnectionRefusedError);
            clock.Advance(kSilentGuestLimitMs - 1);
            HostWaitingTimer_Timer();
            EXPECT_FALSE(Online().GuestHeard);
            EXPECT_EQ(Winsock().State(), net::kConnected) << "not before the limit";
            EXPECT_FALSE(letGo());
            clock.Advance(1);
            HostWaitingTimer_Timer();
            ASSERT_TRUE(WaitFor(letGo, kPatience)) << "the host let the guest go at the limit";
            ++silent;
        }
        // Nothing of the host's acceptance went out, nor anything of a game.
        for (const char* code : {"AK=", "OK=", "DF=", "DE="}) EXPECT_FALSE(read.contains(code)) << code;
        EXPECT_EQ(Winsock().State(), net::kListening);
        EXPECT_TRUE(LinkState().WaitingAsHost);
        EXPECT_FALSE(LinkState().OnlineGame);
        EXPECT_TRUE(ShownMessages().empty()) << ShownTitles().join(u',').toStdString();
        // The host's player reads of each in the log.
        EXPECT_EQ(window.printed.count(SilentGuestLine()), silent);
        EXPECT_EQ(window.printed.count(UnreadableGuestLine()), broken);
        EXPECT_TRUE(ReportedErrors().empty());
    }

    // A guest of this game comes next, and plays.
    QTcpSocket next;
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestPlays(next, port));
    IPClose();
}

TEST_F(DispatchTest, AGuestWhoseWholeHelloCameIsHeldHoweverLongItsPlayerTakes) {
    // The level and the offer in either order, and however far apart within the limit: once both
    // have come the guest is a person deciding, and is held. A guest that never says its level
    // (as a peer of the first level) but asks to play as it gets the host's offer is taken too, and
    // plays at the first level.
    FakeClock clock;
    const int port = ListenAsHost();
    struct Case {
        const char* what;
        QByteArray first;
        // Sent once the clock has come to just before the limit ("" none).
        QByteArray later;
    };
    const Case cases[] = {
        {"its offer, then its level", "~FX/PF=Y0&512~FX/xL=4%Gwen%", ""},
        {"its level, and its offer just before the limit", "~FX/xL=4%Gwen%", "~FX/PF=Y0&512"},
        {"its offer, and its level just before the limit", "~FX/PF=Y0&512", "~FX/xL=2%Gwen%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTcpSocket guest;
        guest.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        ASSERT_TRUE(WaitFor([&] { return guest.state() == QAbstractSocket::ConnectedState && Winsock().State() == net::kConnected; },
                            kPatience))
            << "the host took the connection";
        guest.write(c.first);
        guest.flush();
        if (!c.later.isEmpty()) {
            ASSERT_TRUE(WaitFor([] { return !Dispatched().isEmpty(); }, kPatience)) << "the host took the first part";
            clock.Advance(kSilentGuestLimitMs - 1);
            HostWaitingTimer_Timer();
            guest.write(c.later);
            guest.flush();
        }
        ASSERT_TRUE(WaitFor([] { return Online().GuestHeard; }, kPatience)) << "the whole hello came";
        QByteArray answer;
        ASSERT_TRUE(WaitFor(
            [&] {
                answer += guest.readAll();
                return answer.contains("PF=");
            },
            kPatience))
            << "the host answered the offer";
        EXPECT_EQ(answer, QByteArray("~FX/xL=4%Anna%~FX/PF=Y0&512"));
        for (int minute = 0; minute < 5; ++minute) {
            clock.Advance(kSilentGuestLimitMs * 2);
            HostWaitingTimer_Timer();
        }
        EXPECT_EQ(Winsock().State(), net::kConnected);
        EXPECT_EQ(guest.state(), QAbstractSocket::ConnectedState);
        EXPECT_EQ(LinkState().PeerPlayerName, QStringLiteral("Gwen"));
        // Its player gave up: the host waits for the next guest, without a word.
        guest.disconnectFromHost();
        ASSERT_TRUE(WaitFor([] { return Winsock().State() == net::kListening; }, kPatience)) << "the host listens again";
        EXPECT_TRUE(window.printed.isEmpty());
        EXPECT_TRUE(ShownMessages().empty()) << ShownTitles().join(u',').toStdString();
    }

    QTcpSocket levelless;
    levelless.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(WaitFor([&] { return Winsock().State() == net::kConnected; }, kPatience));
    levelless.write("~FX/PF=Y0&512");
    levelless.flush();
    QByteArray answer;
    ASSERT_TRUE(WaitFor(
        [&] {
            answer += levelless.readAll();
            return answer.contains("PF=");
        },
        kPatience));
    QueuedMessageAnswers().push_back(3);
    levelless.write("~FX/HC=" + QByteArray(kGuestRequest));
    levelless.flush();
    ASSERT_TRUE(WaitFor([] { return LinkState().OnlineGame; }, kPatience));
    EXPECT_EQ(ShownTitles().value(0), QStringLiteral("Zodazoda & Ruvuduz - Guest Acceptance"));
    EXPECT_EQ(deal.level, 1);
    IPClose();
}

TEST_F(DispatchTest, AGuestThatIsNoCopyOfThisGameDoingItsPartIsLetGoAndTheHostWaitsOn) {
    const int port = ListenAsHost();
    int lines = 0;
    for (const HostileGuest& c : HostileGuests()) {
        SCOPED_TRACE(c.what);
        const std::optional<QByteArray> read = HostLetsGo(port, c.bytes);
        ASSERT_TRUE(read) << "the host let the guest go";
        // Nothing of the host's acceptance went out, nor anything of a game.
        for (const char* code : {"AK=", "OK=", "DF=", "DE="}) EXPECT_FALSE(read->contains(code)) << code;
        EXPECT_EQ(Winsock().State(), net::kListening);
        EXPECT_TRUE(LinkState().WaitingAsHost);
        EXPECT_EQ(LinkState().OnlineRole, kRoleHost);
        EXPECT_FALSE(LinkState().OnlineGame);
        EXPECT_TRUE(ShownMessages().empty()) << ShownTitles().join(u',').toStdString();
        EXPECT_TRUE(deal.calls.isEmpty());
        // The host's player reads of it in the log; a guest that left is no news.
        if (!c.leaves) ++lines;
        EXPECT_EQ(window.printed.count(UnreadableGuestLine()), lines);
        EXPECT_TRUE(ReportedErrors().empty());
    }

    // A guest of this game comes next, and plays.
    QTcpSocket next;
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestPlays(next, port));
    IPClose();
}

TEST_F(DispatchTest, ARequestTakenAsTheGuestClosesAsksNothingAndTheHostWaitsOn) {
    // The guest's request is the last frame it sends before it closes, so it is taken as its close
    // is handled: the host's player is not asked about a guest that is gone, and no game starts.
    const int port = ListenAsHost();
    QTcpSocket gone;
    gone.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    ASSERT_TRUE(WaitFor([&] { return Winsock().State() == net::kConnected; }, kPatience));
    gone.write("~FX/xL=4%Gwen%~FX/PF=Y0&512");
    QByteArray read;
    ASSERT_TRUE(WaitFor(
        [&] {
            read += gone.readAll();
            return read.contains("PF=");
        },
        kPatience));
    QueuedMessageAnswers().push_back(3);
    gone.write("~FX/HC=" + QByteArray(kGuestRequest));
    gone.disconnectFromHost();
    ASSERT_TRUE(WaitFor([] { return Winsock().State() == net::kListening; }, kPatience));
    FullEventTurn();
    EXPECT_TRUE(ShownMessages().empty()) << ShownTitles().join(u',').toStdString();
    EXPECT_FALSE(LinkState().OnlineGame);
    EXPECT_TRUE(LinkState().WaitingAsHost);
    EXPECT_TRUE(deal.calls.isEmpty());
    EXPECT_TRUE(ReportedErrors().empty());

    QTcpSocket next;
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestAnswered(next, port));
    IPClose();
}

TEST_F(DispatchTest, AGuestGoneWhileTheAcceptanceBoxIsUpClosesItAndIsToldOnce) {
    struct Case {
        const char* what;
        // What the guest does while the host's player reads the box.
        std::function<void(QTcpSocket&)> meanwhile;
        bool logged;
    };
    const std::vector<Case> cases{
        {"it leaves", [](QTcpSocket& guest) { guest.disconnectFromHost(); }, false},
        {"it sends its offer again", [](QTcpSocket& guest) { guest.write("~FX/PF=Y0&512~FX/"); }, true},
    };
    const int port = ListenAsHost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.printed.clear();
        QTcpSocket guest;
        ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestAnswered(guest, port));
        QStringList boxes;
        QString lastText;
        SetModalAnswerer([&](Form& form) {
            boxes << form.Caption();
            if (auto* box = dynamic_cast<Dialog*>(&form)) lastText = box->Label1[0].Caption() + box->Label1[1].Caption();
            // The box stays up until something closes it (after a while the test closes it itself:
            // a safety limit, never a verdict).
            if (form.Caption() == QLatin1String("Zodazoda & Ruvuduz - Guest Acceptance")) {
                c.meanwhile(guest);
                guest.flush();
                QTimer::singleShot(kPatience, &form, [&form] { form.Unload(CloseReason::User); });
                return;
            }
            form.Unload(CloseReason::User);
        });
        guest.write("~FX/HC=" + QByteArray(kGuestRequest));
        guest.flush();
        ASSERT_TRUE(WaitFor([&] { return boxes.size() >= 2; }, kPatience));
        FullEventTurn();
        EXPECT_EQ(boxes, (QStringList{QStringLiteral("Zodazoda & Ruvuduz - Guest Acceptance"), QStringLiteral("Waiting As Host")}));
        EXPECT_TRUE(lastText.contains(GuestGoneText())) << lastText.toStdString();
        EXPECT_TRUE(lastText.contains(QStringLiteral("You are still connected as a waiting host."))) << lastText.toStdString();
        EXPECT_EQ(window.printed.contains(UnreadableGuestLine()), c.logged);
        ASSERT_TRUE(WaitFor([&] { return guest.state() == QAbstractSocket::UnconnectedState; }, kPatience));
        EXPECT_EQ(Winsock().State(), net::kListening);
        EXPECT_TRUE(LinkState().WaitingAsHost);
        EXPECT_FALSE(LinkState().OnlineGame);
        EXPECT_FALSE(Core().MessageBoxOpen);
        EXPECT_TRUE(deal.calls.isEmpty());
        ClearModalAnswers();
    }
    QTcpSocket next;
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestAnswered(next, port));
    IPClose();
}

TEST_F(DispatchTest, AGuestGoneAsTheHostAcceptsIsToldOnceAndTheHostWaitsOn) {
    // The guest closes its connection while the host's player answers "Guest Acceptance" with
    // Accept: the host has seen the close, or not yet, as the answer is taken; the answer is the
    // button clicked, or said (a voice command presses the button without a turn of the events).
    struct Case {
        const char* what;
        // Whether the host's system has seen the close before the answer (its event still to run).
        bool closeSeen;
        bool said;
    };
    const Case cases[] = {
        {"clicked as the guest closes", false, false},
        {"said as the guest closes", false, true},
        {"clicked once the close is seen", true, false},
        {"said once the close is seen", true, true},
    };
    const int port = ListenAsHost();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTcpSocket guest;
        ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestAnswered(guest, port));
        QStringList boxes;
        QStringList texts;
        bool answered = false;
        SetModalAnswerer([&](Form& form) {
            boxes << form.Caption();
            if (auto* box = dynamic_cast<Dialog*>(&form)) texts << box->Label1[0].Caption() + box->Label1[1].Caption();
            if (form.Caption() != QLatin1String("Zodazoda & Ruvuduz - Guest Acceptance")) {
                form.Unload(CloseReason::User);
                return;
            }
            guest.disconnectFromHost();
            if (guest.state() != QAbstractSocket::UnconnectedState) {
                ASSERT_TRUE(guest.waitForDisconnected(kPatience));
            }
            // Seen: the events are read one turn at a time until the host's connection no longer
            // stands, and no further, so that the close's own event is still to run.
            QElapsedTimer since;
            since.start();
            while (c.closeSeen && Winsock().ConnectionStands() && since.elapsed() < kPatience)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            ASSERT_FALSE(c.closeSeen && Winsock().ConnectionStands());
            ASSERT_TRUE(form.isVisible());
            answered = true;
            if (c.said)
                PressMessageButton(3);
            else
                dynamic_cast<Dialog&>(form).Command1[2].Click();
        });
        guest.write("~FX/HC=" + QByteArray(kGuestRequest));
        guest.flush();
        ASSERT_TRUE(WaitFor([&] { return answered && Winsock().State() == net::kListening && !Core().MessageBoxOpen; }, kPatience));
        FullEventTurn();
        const std::string shown = texts.join(u'|').toStdString();
        EXPECT_EQ(boxes, (QStringList{QStringLiteral("Zodazoda & Ruvuduz - Guest Acceptance"), QStringLiteral("Waiting As Host")})) << shown;
        EXPECT_EQ(texts.filter(GuestGoneText()).size(), 1) << shown;
        EXPECT_TRUE(texts.value(1).contains(QStringLiteral("You are still connected as a waiting host."))) << shown;
        EXPECT_TRUE(LinkState().WaitingAsHost);
        EXPECT_FALSE(LinkState().OnlineGame);
        EXPECT_TRUE(deal.calls.isEmpty()) << "no game with a guest that is gone";
        EXPECT_TRUE(ReportedErrors().empty());
        ClearModalAnswers();
    }
    QTcpSocket next;
    ASSERT_NO_FATAL_FAILURE(ExpectTheNextGuestAnswered(next, port));
    IPClose();
}

TEST_F(DispatchTest, TheGuestWaitsForTheHostsAnswerInTheOnlineWindow) {
    BeGuest();
    window.shown = true;
    // The host's offer agrees: the request goes, and the window, still up, says what comes next.
    PeerSays(QStringLiteral("PF"), QStringLiteral("Y0&512"));
    EXPECT_EQ(window.printed, QStringList{WaitingForHostLine()});
    EXPECT_EQ(window.unloads, 0);
    EXPECT_TRUE(window.shown);
    // The host accepts: the connection is made and the window goes.
    PeerSays(QStringLiteral("OK"), QStringLiteral("hbox (10.0.0.1)Hazel"));
    EXPECT_TRUE(LinkState().OnlineGame);
    EXPECT_EQ(window.unloads, 1);
    EXPECT_EQ(Online().PeerOnlineName, QStringLiteral("Hazel"));

    // A guest that refuses the host's rules leaves, and its window goes with it.
    IPClose();
    Connect();
    BeGuest();
    window.shown = true;
    window.printed.clear();
    QueuedMessageAnswers().push_back(1);
    PeerSays(QStringLiteral("PF"), QStringLiteral("Y0&128"));
    ASSERT_EQ(ShownTitles().value(0), QStringLiteral("Zodazoda & Ruvuduz - Guest Preference Agreement"));
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_EQ(window.unloads, 2);
    EXPECT_TRUE(window.printed.isEmpty());
}

TEST_F(DispatchTest, GameCodesSetWhatTheFlowWaitsFor) {
    BeGuest();
    LinkState().OnlineGame = true;
    Game().DealSeed = 0;
    PeerSays(QStringLiteral("Dr"), QStringLiteral("0"));
    PeerSays(QStringLiteral("Dp"), QStringLiteral("0"));
    PeerSays(QStringLiteral("MA"), QStringLiteral("TRUE"));
    PeerSays(QStringLiteral("DN"), QStringLiteral("8675309"));
    PeerSays(QStringLiteral("OR"), QStringLiteral("PC182/"));
    const OnlineState& o = Online();
    EXPECT_TRUE(o.PeerReadyToDeal);
    EXPECT_TRUE(o.PeerReadyToPlay);
    EXPECT_TRUE(o.PeerAwaitingMove);
    EXPECT_EQ(Game().DealSeed, 8675309.0);
    EXPECT_EQ(o.OpponentMoveData, QStringLiteral("PC182/"));
    PeerSays(QStringLiteral("MA"), QStringLiteral("FALSE"));
    EXPECT_FALSE(o.PeerAwaitingMove);
    // From a peer that already ends its frames with CR LF while this side reads them whole.
    PeerSays(QStringLiteral("MA"), QStringLiteral("TRUE\r\n"));
    EXPECT_TRUE(o.PeerAwaitingMove);
    EXPECT_EQ(Winsock().State(), net::kConnected);
    // The seed asked for goes out once it is known.
    PeerSays(QStringLiteral("Rs"), QStringLiteral("0"));
    ASSERT_TRUE(testPeer.Drain());
    EXPECT_TRUE(testPeer.GotOf(QStringLiteral("DN")).contains(QStringLiteral("8675309")));
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
