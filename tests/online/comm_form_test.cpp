// The online window and the online commands: the three layouts with their captions and sizes, the
// direct connection's keys and its port check, the chat history (its limit, its labels and
// colours, what a peer's text may hold), Send by Enter over a real link and every end of the link
// while a line is under way, Cancel, Hide and the close
// during the shut-down; the online-name step, the chat command's deferral and its end of a wait,
// Disconnect, the rule options stored, the status report; and the window as it shows under a real
// X server.

#include "online/comm_form.h"
#include "online/online_commands.h"

#include "link_fixture.h"
#include "speech_said.h"

#include "core/pointer.h"
#include "core/state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "core/error_report.h"
#include "online/comm_stack.h"
#include "online/connect.h"
#include "online/lifecycle.h"
#include "online/link_socket.h"
#include "online/neighbours.h"
#include "online/pref_neg.h"
#include "online/state.h"
#include "online/window_view.h"
#include "platform/forms.h"
#include "platform/net.h"
#include "platform/registry.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "support/loop_top.h"
#include "support/free_port.h"
#include "support/message_recorder.h"
#include "support/qstring_print.h"
#include "support/screen_capture.h"
#include "support/test_addresses.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace rvz::testing {
namespace {

// Takes the place of the part of the program that opens the preferences, and keeps the page
// numbers asked for. The test of a refused online name expects the one entry 15.
class PageRecorder final : public OnlineMenusNeighbour {
public:
    QList<int> pages;
    void OpenPreferencesPage(int page) override { pages << page; }
};

// Runs the online window over the link fixture, with message boxes, speech and the preferences
// page recorded instead of shown. A modal window blocks the code that shows it, so what a test
// does to the window is queued beforehand and run when it appears.
class CommFormTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ResetPrefs();
        RecordMessageBoxes();
        AnswerAsTestHost();
        // The neighbours keep plain pointers to members of this fixture, so the recorders must
        // live as long as anything can still speak or open a page.
        Neighbours().sound = &speech;
        OnlineNeighbours().menus = &pages;
        Core().DevMode = false;
    }
    void TearDown() override {
        ClearModalAnswers();
        // A close is refused while ShuttingDown is set. A test that stopped halfway could leave
        // the flag on, so it is cleared before the window is unloaded, and the window goes before
        // the link fixture takes the link down.
        Core().ShuttingDown = false;
        if (FormLoaded<CommForm>()) FormInstance<CommForm>().Unload();
        ResetAddressLookup();
        LinkTest::TearDown();
    }

    // Shows the window in a layout as the program does (modally, the chat modeless) and acts on it
    // once it is up; the window is closed afterwards unless the action closed or hid it.
    static void Open(int mode, const std::function<void(CommForm&)>& use) {
        if (mode == kCommFormChat) {
            CommFormSetup(mode);
            // The action may end with the window deleted, for instance when the link drops. The
            // QPointer turns null then, and the checks after the action keep it from being
            // touched. A window the action has hidden stays loaded.
            const QPointer<CommForm> window(&FormInstance<CommForm>());
            window->Show(false);
            use(*window);
            if (FormLoaded<CommForm>() && window && window->isVisible()) window->Unload(CloseReason::User);
            return;
        }
        // Show(true) returns only when the window has closed, so the action has to be in the queue
        // before the window is shown. It receives the form from inside that call.
        QueuedWindowAnswers().push_back([use](Form& form) {
            auto& window = dynamic_cast<CommForm&>(form);
            use(window);
            // FormLoaded is asked first because the action may have unloaded the window. Without
            // the close here Show(true) would not return and the test would hang.
            if (FormLoaded<CommForm>() && window.isVisible()) window.Unload(CloseReason::User);
        });
        CommFormSetup(mode);
        FormInstance<CommForm>().Show(true);
    }
    // Answers the next showing of the online window.
    static void WhenShown(const std::function<void(CommForm&)>& use) {
        // The cast to a reference throws if some other window takes the answer, so a wrong window
        // cannot pass unnoticed. Unlike Open, this leaves the closing to the action.
        QueuedWindowAnswers().push_back([use](Form& form) { use(dynamic_cast<CommForm&>(form)); });
    }

    // Counts pixels of exactly this colour; one blended with the background does not count. The
    // number depends on the font, so tests compare it with zero and not with a fixed amount.
    static int PixelsOf(const CommForm& window, Color colour) {
        const PictureBox& log = window.ConverseHist;
        int count = 0;
        for (int y = 0; y < log.ScaleHeight(); ++y)
            for (int x = 0; x < log.ScaleWidth(); ++x)
                if (log.Point(x, y) == colour) ++count;
        return count;
    }

    SpeechRecorder speech;
    PageRecorder pages;
};

TEST_F(CommFormTest, TheThreeLayoutsHaveTheirCaptionsSizesAndControls) {
    struct Case {
        int mode;
        const char* caption;
        int width, height;
        bool frame, request, addressBoxes, send, beHost;
        const char* stop;
    };
    // Sizes are in pixels, while the form's Width and Height are in twips. At 15 twips a pixel,
    // for example, a width of 360 is expected as 5400.
    const Case cases[] = {
        {kCommFormDirect, "Connect To Zodazoda & Ruvuduz Host (Direct)", 360, 113, false, true, true, false, false, "Cancel"},
        // The list's width follows its notices in the font in use (below): this is its least.
        {kCommFormHostList, "Zodazoda & Ruvuduz Online Forum", 438, 272, true, false, false, false, true, "Cancel"},
        {kCommFormChat, "Zodazoda & Ruvuduz - Online Conversation ", 438, 311, true, false, false, true, false, "Hide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The window is not unloaded between the layouts, so each one must also put back what the
        // layout before it had shown, hidden or captioned.
        CommFormSetup(c.mode);
        CommForm& w = FormInstance<CommForm>();
        EXPECT_EQ(Online().CommFormMode, c.mode);
        EXPECT_EQ(w.Caption(), QString::fromUtf8(c.caption));
        if (c.mode == kCommFormHostList) {
            // Wider only by what its log needs beyond the design's 321 pixels.
            EXPECT_GE(w.Width(), c.width * Core().TwipsPerPixelX);
            // The left side is in twips, the log's width in pixels. If the log had to grow from
            // 321 to 350 pixels, the window would be 438 + 29 = 467 pixels wide: both grow by the
            // same amount.
            EXPECT_EQ(w.Width() - c.width * Core().TwipsPerPixelX, (w.ConverseHist.Width() - 321) * Core().TwipsPerPixelX);
        } else {
            EXPECT_EQ(w.Width(), c.width * Core().TwipsPerPixelX);
        }
        EXPECT_EQ(w.Height(), c.height * Core().TwipsPerPixelY);
        EXPECT_EQ(w.ChatStream.Visible(), c.frame);
        EXPECT_EQ(w.Request.Visible(), c.request);
        EXPECT_EQ(w.HostingIP.Visible() && w.HostingPort.Visible() && w.hostlab.Visible(), c.addressBoxes);
        // ConverseOut, ButtButton and BeHost lie inside the ChatStream frame. They count as shown
        // only together with the frame, whatever their own switch says.
        EXPECT_EQ(w.ChatStream.Visible() && w.ConverseOut.Visible() && w.ButtButton.Visible(), c.send);
        EXPECT_EQ(w.ChatStream.Visible() && w.BeHost.Visible(), c.beHost);
        EXPECT_EQ(w.StopDiscon.Caption(), QString::fromUtf8(c.stop));
    }
    EXPECT_EQ(FormInstance<CommForm>().ChatStream.Caption(), QStringLiteral("Message History"));
    EXPECT_EQ(&WindowView(), static_cast<OnlineWindowView*>(&FormInstance<CommForm>().view)) << "online play draws into it";
    FormInstance<CommForm>().Unload();
}

// The host list's log holds each of its notices whole on one line in the desktop's font at its
// usual size and larger, and the buttons beside it stand clear of it, inside the frame.
TEST_F(CommFormTest, TheHostListsLogHoldsEachNoticeWholeBesideItsButtons) {
    // The application's font holds for the whole process. It is kept here and put back at the end,
    // or later tests would measure their windows in 16 points.
    const QFont desktop = QApplication::font();
    for (const double points : {desktop.pointSizeF(), 12.0, 16.0}) {
        SCOPED_TRACE(points);
        QFont font = desktop;
        font.setPointSizeF(points);
        QApplication::setFont(font);
        // The log's width is worked out from the font in use when the layout is set up. The font
        // is therefore set before this call, and the window is unloaded at the end of each round
        // so that the next size starts from a new one.
        CommFormSetup(kCommFormHostList);
        CommForm& w = FormInstance<CommForm>();
        PictureBox& log = w.ConverseHist;
        for (const bool bold : {false, true}) {
            // Notices are printed in bold as well as plain, and bold text is usually wider, so
            // both must fit.
            log.SetFontBold(bold);
            for (const char* notice :
                 {"Scanning Online Forum for waiting host partners:", "There are no hosts waiting online.", "Host status prepared.",
                  "Press \"Hide\" to continue playing offline while you wait for a guest.", "Select a partner and press \"Connect\".",
                  "Could not communicate with the Forum Server, please try later.",
                  "Lost connection with the Forum Server, please try later.", "Error returned from the Forum Server, please try later.",
                  "Cancelling forum interaction.  This make take a brief moment.", "The Forum Server refused the password.",
                  "Press \"Refresh\" to type it again.", "give its Forum Location on the Online page"})
                EXPECT_LE(log.TextWidth(QString::fromUtf8(notice)), log.ScaleWidth()) << notice;
        }
        const int logRight = log.Left() + log.Width();
        // BeHost and ButtButton are placed relative to the frame, as the log is, so their edges
        // compare directly with the log's and the frame's width.
        for (const CommandButton* button : {&w.BeHost, &w.ButtButton}) {
            EXPECT_GE(button->Left(), logRight) << button->Caption().toStdString();
            EXPECT_LE(button->Left() + button->Width(), w.ChatStream.Width()) << button->Caption().toStdString();
        }
        // Request and StopDiscon are placed relative to the window. The frame's own Left has to be
        // added to the log's and the frame's right edge before they can be compared.
        for (const CommandButton* button : {&w.Request, &w.StopDiscon}) {
            EXPECT_GE(button->Left(), w.ChatStream.Left() + logRight) << button->Caption().toStdString();
            EXPECT_LE(button->Left() + button->Width(), w.ChatStream.Left() + w.ChatStream.Width()) << button->Caption().toStdString();
        }
        FormInstance<CommForm>().Unload();
    }
    QApplication::setFont(desktop);
}

TEST_F(CommFormTest, DirectWithoutAStoredHostConnectIsOffUntilAKeyIsReleased) {
    // A host listening on this machine, so that the join really connects.
    const int port = testing::FreePortPair();
    // FreePortPair answers 0 when it finds no port, and the join would then fail for a reason that
    // has nothing to do with the window.
    ASSERT_NE(port, 0);
    QTcpServer host;
    ASSERT_TRUE(host.listen(QHostAddress::LocalHost, static_cast<quint16>(port)));
    Prefs().OnlineDirectHost.clear();
    Prefs().OnlineIPPort = port;
    Open(kCommFormDirect, [port](CommForm& w) {
        EXPECT_FALSE(w.Request.Enabled());
        EXPECT_EQ(w.HostingPort.Text(), QString::number(port));
        int key = 13;
        // The key is passed by reference, and a handler that sets it to 0 keeps it from the box.
        // With Connect off, Enter is swallowed but starts no join.
        w.HostingIP_KeyPress(key);
        EXPECT_EQ(key, 0) << "Enter is swallowed";
        EXPECT_EQ(Winsock().State(), net::kClosed) << "nothing while Connect is off";
        w.HostingIP.SetText(QStringLiteral("127.0.0.1"));
        int up = 'A';
        // Connect is switched by the handler of a released key, which looks at what the address
        // box holds. SetText sends no key, so the handler is called by hand.
        w.HostingIP_KeyUp(up, 0);
        EXPECT_TRUE(w.Request.Enabled());
        key = 13;
        // With Connect on, Enter does what a click on it would do: the button disappears, the
        // guest mode becomes 1 for a direct join, and the connection is started.
        w.HostingIP_KeyPress(key);
        EXPECT_FALSE(w.Request.Visible());
        EXPECT_EQ(Online().GuestMode, 1);
    });
    EXPECT_EQ(Online().PeerAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Online().RemotePort, port);
    // The connection may have come in while the window was running its events, so pending ones are
    // looked at first. Only when there is none does the test wait, for 5000 ms at most.
    EXPECT_TRUE(host.hasPendingConnections() || host.waitForNewConnection(5000)) << "the guest joined the host";
    EXPECT_EQ(speech.said.value(0), QStringLiteral("0:Direct connect to host"));
}

TEST_F(CommFormTest, APortThatCannotBeOneIsRefusedBeforeAnythingIsSent) {
    Prefs().OnlineDirectHost = QStringLiteral("192.0.2.5");
    // 0 and 65536 lie just outside the range on either side. "54x" must be refused as a whole and
    // not read as 54, and an empty box is no number either.
    for (const char* port : {"0", "65536", "54x", "", "-1"}) {
        SCOPED_TRACE(port);
        ShownMessages().clear();
        Open(kCommFormDirect, [port](CommForm& w) {
            EXPECT_TRUE(w.Request.Enabled()) << "a stored host: Connect is on";
            w.HostingPort.SetText(QString::fromUtf8(port));
            w.Request.Click();
            EXPECT_TRUE(w.Request.Visible()) << "the window waits for a better port";
        });
        EXPECT_EQ(Winsock().State(), net::kClosed) << "nothing sent";
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("The port must be a number from 1 to 65535."));
    }
    // A good port joins: a host listening on this machine takes the connection.
    const int port = testing::FreePortPair();
    ASSERT_NE(port, 0);
    QTcpServer host;
    ASSERT_TRUE(host.listen(QHostAddress::LocalHost, static_cast<quint16>(port)));
    Prefs().OnlineDirectHost = QStringLiteral("127.0.0.1");
    Open(kCommFormDirect, [port](CommForm& w) {
        w.HostingPort.SetText(QString::number(port));
        w.Request.Click();
    });
    EXPECT_EQ(Online().RemotePort, port);
    EXPECT_TRUE(host.hasPendingConnections() || host.waitForNewConnection(5000));
}

TEST_F(CommFormTest, ThirteenChatLinesKeepTheLastTwelveEachCleanedAndCut) {
    for (int i = 1; i <= 13; ++i) ChatUpdate(i % 2 ? kChatSent : kChatReceived, QStringLiteral("line %1").arg(i));
    const OnlineState& o = Online();
    ASSERT_EQ(o.ChatLineCount, 12);
    EXPECT_EQ(o.ChatLineTexts[1], QStringLiteral("line 2"));
    EXPECT_EQ(o.ChatLineKinds[1], kChatReceived);
    EXPECT_EQ(o.ChatLineTexts[12], QStringLiteral("line 13"));
    EXPECT_EQ(o.ChatLineKinds[12], kChatSent);
    // Line breaks, the bell character and the tab are taken out, which leaves "abc" and 300
    // letters x. These 303 characters are then cut to kChatTextLimit.
    ChatUpdate(kChatReceived, QStringLiteral("a\r\nb\x07\tc") + QString(300, u'x'));
    EXPECT_EQ(o.ChatLineTexts[1], QStringLiteral("line 3")) << "each further line drops the oldest";
    EXPECT_EQ(o.ChatLineTexts[12].left(5), QStringLiteral("abcxx"));
    EXPECT_EQ(o.ChatLineTexts[12].size(), kChatTextLimit);
}

TEST_F(CommFormTest, TheHistoryShowsReceivedLinesInMagentaAndSentOnesInBlue) {
    constexpr Color magenta = RGB(128, 0, 128);
    constexpr Color blue = RGB(0, 0, 255);
    LinkState().OnlineGame = true;
    ChatUpdate(kChatSent, QStringLiteral("hello"));
    int sentOnly = 0;
    int both = 0;
    int magentaSeen = 0;
    Open(kCommFormChat, [&](CommForm& w) {
        ChatShow();
        // The pixels are counted while the window is up, since the log goes with it; the locals
        // carry the numbers out. So far the history holds a sent line alone, so magenta here would
        // mean that the colour does not follow the kind.
        sentOnly = PixelsOf(w, magenta);
        EXPECT_GT(PixelsOf(w, blue), 0);
        ChatUpdate(kChatReceived, QStringLiteral("hi"));
        ChatShow();
        magentaSeen = PixelsOf(w, magenta);
        both = PixelsOf(w, blue);
    });
    EXPECT_EQ(sentOnly, 0);
    EXPECT_GT(magentaSeen, 0);
    EXPECT_GT(both, 0);
    EXPECT_EQ(speech.said.value(0), QStringLiteral("0:Chat window open"));
}

// A line of the chat's longest is wrapped into rows of the log, none wider than the log, a word
// longer than a row cut inside; the newest rows show, and the scroll bar brings the older back.
TEST_F(CommFormTest, EveryChatLineShowsWholeWrappedInTheLogAndTheOlderOnesScrollBack) {
    constexpr Color magenta = RGB(128, 0, 128);
    constexpr Color blue = RGB(0, 0, 255);
    LinkState().OnlineGame = true;
    LinkState().OnlineRole = kRoleGuest;
    // The loop puts the text's length so far into each word, giving "word0 word6 word12 word19 "
    // and so on. The words differ, so a lost or repeated piece would not look like its neighbour.
    QString words;
    while (words.size() < kChatTextLimit) words += QStringLiteral("word%1 ").arg(words.size());
    words.truncate(kChatTextLimit);
    // Without a single space this line can be wrapped only by cutting inside the word.
    const QString oneWord(kChatTextLimit, u'W');
    // The bands of the log's text rows that hold a pixel of the colour, and the rightmost such
    // pixel.
    const auto rowsOf = [](const PictureBox& log, Color colour, int& right) {
        const int height = log.TextHeight(QStringLiteral("H"));
        QSet<int> rows;
        right = -1;
        for (int y = 0; y < log.ScaleHeight(); ++y)
            for (int x = 0; x < log.ScaleWidth(); ++x)
                if (log.Point(x, y) == colour) {
                    rows.insert(y / height);
                    right = std::max(right, x);
                }
        return static_cast<int>(rows.size());
    };
    for (const QString& line : {words, oneWord}) {
        SCOPED_TRACE(line.left(12).toStdString());
        // Setting the count to 0 empties the history, so the new line lands in slot 1.
        Online().ChatLineCount = 0;
        ChatUpdate(kChatReceived, line);
        ASSERT_EQ(Online().ChatLineTexts[1].size(), kChatTextLimit);
        Open(kCommFormChat, [&](CommForm& w) {
            ChatShow();
            const PictureBox& log = w.ConverseHist;
            const int column = log.TextWidth(QStringLiteral("Guest: "));
            // The rows the quoted line needs at the log's width after the labels' column.
            const int needed = (log.TextWidth(u'"' + line + u'"') + log.ScaleWidth() - column - 1) / (log.ScaleWidth() - column);
            const int inSight = log.ScaleHeight() / log.TextHeight(QStringLiteral("H"));
            int right = 0;
            const int shown = rowsOf(log, magenta, right);
            EXPECT_LT(right, log.ScaleWidth() - 2) << "no row runs into the log's edge";
            // The rows that do not fit scroll back.
            EXPECT_GE(shown + w.ChatScroll.Max(), needed);
            // Max is the number of rows out of sight, so shown + Max is the whole text. With 14
            // rows and room for 10, Max is 4 and 10 rows show; if everything fits, Max is 0 and no
            // more rows show than there are.
            EXPECT_EQ(shown, std::min(shown + w.ChatScroll.Max(), inSight));
        });
    }
    // Twelve such lines, the oldest sent: the newest rows show, all received; the bar at its top
    // shows the line sent.
    Online().ChatLineCount = 0;
    ChatUpdate(kChatSent, QStringLiteral("first"));
    // Eleven received lines and the sent one make twelve, exactly the history's limit. One line
    // more would drop the blue line that the scrolling below looks for.
    for (int i = 2; i <= 12; ++i) ChatUpdate(kChatReceived, words);
    Open(kCommFormChat, [&](CommForm& w) {
        ChatShow();
        int right = 0;
        EXPECT_TRUE(w.ChatScroll.Visible());
        EXPECT_TRUE(w.ChatScroll.Enabled());
        EXPECT_GT(w.ChatScroll.Max(), 0);
        EXPECT_EQ(w.ChatScroll.Value(), w.ChatScroll.Max()) << "the newest rows in sight";
        EXPECT_EQ(rowsOf(w.ConverseHist, blue, right), 0);
        EXPECT_GT(rowsOf(w.ConverseHist, magenta, right), 5);
        EXPECT_LE(w.ChatScroll.Left(), w.ChatStream.Width()) << "inside the frame";
        EXPECT_GE(w.ChatScroll.Left(), w.ConverseHist.Left() + w.ConverseHist.Width()) << "beside the log";
        // Setting the value redraws the log at once, so the pixels can be read straight
        // afterwards. The blue line is short and takes up one row.
        w.ChatScroll.SetValue(0);
        EXPECT_EQ(rowsOf(w.ConverseHist, blue, right), 1) << "the oldest line at the top";
    });
}

TEST_F(CommFormTest, EnterSendsTheMessageAndEmptiesTheBoxAnEmptyBoxSendsNothing) {
    Connect();
    LinkState().OnlineGame = true;
    LinkState().OnlineRole = kRoleGuest;
    Open(kCommFormChat, [](CommForm& w) {
        int key = 13;
        // Enter on an empty box is swallowed like any other Enter. That it sent nothing shows at
        // the end, where the peer has received the one later message.
        w.ConverseOut_KeyPress(key);
        EXPECT_EQ(key, 0);
        w.ConverseOut.SetText(QStringLiteral("good luck"));
        key = 'a';
        w.ConverseOut_KeyPress(key);
        EXPECT_EQ(key, 'a') << "other keys are typed";
        key = 13;
        w.ConverseOut_KeyPress(key);
        EXPECT_TRUE(w.ConverseOut.Text().isEmpty());
    });
    // The whole of what reached the peer is compared, so an empty message from the first Enter, or
    // a second copy of this one, would make it fail.
    EXPECT_EQ(PeerGot(), QByteArray("~FX/CV=good luck"));
    EXPECT_EQ(Online().ChatLineCount, 1);
    EXPECT_EQ(Online().ChatLineKinds[1], kChatSent);
}

// The chat over a link at level 4, as two copies speak it: every frame receipted and confirmed.
class ChatOverTheLinkTest : public CommFormTest {
protected:
    void SetUp() override {
        CommFormTest::SetUp();
        Connect();
        SetLevel(4);
        // The peer answers each frame by itself. Without its answers a send at this level would
        // wait, which the tests below bring about on purpose with leaveUnanswered.
        testPeer.receipts = testPeer.confirms = true;
        LinkState().OnlineGame = true;
        LinkState().OnlineRole = kRoleGuest;
    }
    // Slots are numbered from 1, and those beyond ChatLineCount may hold old text, so the loop
    // stops at the count.
    static QStringList History(int kind) {
        QStringList lines;
        const OnlineState& o = Online();
        for (int slot = 1; slot <= o.ChatLineCount; ++slot)
            if (o.ChatLineKinds[slot] == kind) lines << o.ChatLineTexts[slot];
        return lines;
    }
};

TEST_F(ChatOverTheLinkTest, TheChatALineOpenedTakesThePeersNextLinesWhileItIsUp) {
    testPeer.Send(QStringLiteral("CV"), QStringLiteral("hi"));
    ASSERT_TRUE(WaitFor([] { return FormLoaded<CommForm>() && FormInstance<CommForm>().isVisible(); }, 2 * kPatience))
        << "the line opens the chat";
    // The reference is safe to take only after the ASSERT above has shown that the window is
    // loaded; asking for the instance earlier would prove nothing about who opened it.
    CommForm& w = FormInstance<CommForm>();
    EXPECT_FALSE(w.IsModal());
    testPeer.Send(QStringLiteral("CV"), QStringLiteral("there"));
    EXPECT_TRUE(WaitFor([] { return Online().ChatLineCount == 2; }, kPatience)) << "the window holds nothing back";
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(History(kChatReceived), (QStringList{QStringLiteral("hi"), QStringLiteral("there")}));
    EXPECT_FALSE(Online().InputBusy);
    EXPECT_FALSE(Online().ChatRequestPending);
    w.StopDiscon.Click();
}

TEST_F(ChatOverTheLinkTest, ASecondSendWhileTheLineIsUnderWaySendsNothingAndALineTypedMeanwhileFollowsIt) {
    // The peer passes the first copy of the line over: its send waits for the receipt.
    int copies = 0;
    // The counter moves only for chat lines, because the code is compared first. The first CV
    // frame meets 0 and is passed over, while later ones meet 1 or more and are answered.
    testPeer.leaveUnanswered = [&copies](const TestPeer::Message& m) { return m.code == QStringLiteral("CV") && copies++ == 0; };
    Open(kCommFormChat, [](CommForm& w) {
        // The timer fires inside the outer Click, which runs events while it waits for its
        // receipt. ReceiptWaitCount above 0 marks that moment, so both inner clicks come in the
        // middle of a send.
        QTimer meanwhile;
        meanwhile.setInterval(5);
        QObject::connect(&meanwhile, &QTimer::timeout, [&] {
            if (Online().ReceiptWaitCount == 0) return;
            meanwhile.stop();
            // This click repeats the send while "one" is still under way and must not put a second
            // "one" into the history or on the link.
            w.ButtButton.Click();
            w.ConverseOut.SetText(QStringLiteral("two"));
            w.ButtButton.Click();
        });
        meanwhile.start();
        w.ConverseOut.SetText(QStringLiteral("one"));
        w.ButtButton.Click();
        // When the outer click returns, the line typed in the meantime has been taken as well, so
        // the box is empty again.
        EXPECT_TRUE(w.ConverseOut.Text().isEmpty());
    });
    EXPECT_EQ(testPeer.GotOf(QStringLiteral("CV")), (QStringList{QStringLiteral("one"), QStringLiteral("two")})) << "each once, in order";
    EXPECT_EQ(History(kChatSent), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_FALSE(Online().AwaitingReceipt);
}

// The link ends while a line's send waits for its receipt (the peer passes it over), or while the
// window is only up, in every way a session ends: the peer leaves or is lost, the socket fails, this
// side disconnects. The end unloads the window (under the send: the send returns without touching
// it), the end is told once
// (this side's own Disconnect tells nothing), and the link is down.
TEST_F(ChatOverTheLinkTest, ALinkThatEndsWhileTheChatIsUpOrALineIsUnderWayTakesTheWindowAndNothingTouchesItAfter) {
    // One way for a session to end and the message the player must then see exactly once; a null
    // pointer means that no message about the opponent may appear.
    struct Ending {
        const char* what;
        std::function<void()> end;
        const char* told;
    };
    const std::vector<Ending> endings{
        {"the peer leaves", [this] { testPeer.Send(QStringLiteral("EX"), QStringLiteral("OK")); }, "Your opponent has disconnected."},
        {"the peer is lost", [this] { testPeer.Close(); }, "Your opponent has disconnected."},
        {"the socket fails", [] { Winsock_Error({7, QStringLiteral("reset"), false}); }, "Can no longer communicate with opponent."},
        {"this side disconnects", [] { ClickOnlineDisconnect(); }, nullptr},
    };
    // No chat line is receipted in this test, so a send would go on waiting until the link's end
    // releases it.
    testPeer.leaveUnanswered = [](const TestPeer::Message& m) { return m.code == QStringLiteral("CV"); };
    for (const Ending& e : endings) {
        // A line sent by a click or by Enter, or none (the window is only up).
        enum class Line { Click, Enter, None };
        for (const Line line : {Line::Click, Line::Enter, Line::None}) {
            const char* how[] = {", sent by a click", ", sent by Enter", ", no line under way"};
            SCOPED_TRACE(::testing::Message() << e.what << how[static_cast<int>(line)]);
            // SetUp made the first connection. Each round ends with the socket closed, so the
            // following rounds must connect again and set the level anew.
            if (Winsock().State() != net::kConnected) {
                Connect();
                SetLevel(4);
            }
            LinkState().OnlineGame = true;
            LinkState().OnlineRole = kRoleGuest;
            // The mark that a drop was reported and the messages shown go back to nothing, so that
            // each of the twelve rounds counts its own.
            Online().DropReported = false;
            ShownMessages().clear();
            // The end comes while the send waits for the line's receipt, or while the window is up.
            bool endedUnderTheSend = false;
            QTimer meanwhile;
            meanwhile.setInterval(5);
            QObject::connect(&meanwhile, &QTimer::timeout, [&] {
                if (Online().ReceiptWaitCount == 0) return;
                meanwhile.stop();
                endedUnderTheSend = true;
                // The ending runs from the timer, with the send still on the stack below it. This
                // is the hard case: the window is unloaded while one of its own handlers has yet
                // to return.
                e.end();
            });
            meanwhile.start();
            QPointer<CommForm> window;
            bool sendReturned = false;
            Open(kCommFormChat, [&](CommForm& w) {
                window = &w;
                if (line == Line::None) {
                    // Without a line no receipt is awaited and the timer would not act, so the
                    // ending is called directly. The peer's endings come in over the socket, hence
                    // the wait that follows.
                    meanwhile.stop();
                    endedUnderTheSend = true;
                    e.end();
                    WaitFor([] { return Online().LinkDropped || !LinkState().OnlineGame; }, kPatience);
                } else {
                    w.ConverseOut.SetText(QStringLiteral("one"));
                    if (line == Line::Enter) {
                        int key = key::Return;
                        w.ConverseOut_KeyPress(key);
                    } else {
                        w.ButtButton.Click();
                    }
                }
                sendReturned = true;
            });
            EXPECT_TRUE(endedUnderTheSend);
            EXPECT_TRUE(sendReturned);
            // The session's end, left for the loop's top, once the window's own wait has unwound.
            EXPECT_TRUE(WaitAtLoopTop([] { return !LinkState().OnlineGame; }, kPatience));
            // The window went with the link (its deletion comes in a later turn of the loop).
            EXPECT_FALSE(FormLoaded<CommForm>());
            // A window unloaded under its own handler may be deleted a little later. A null
            // pointer and a hidden window are therefore both right, depending on whether that has
            // happened yet.
            EXPECT_TRUE(window.isNull() || !window->isVisible());
            EXPECT_FALSE(LinkState().OnlineGame);
            EXPECT_EQ(Winsock().State(), net::kClosed);
            QStringList told;
            for (const auto& shown : ShownMessages()) told << shown.message;
            if (e.told != nullptr) {
                EXPECT_EQ(told.filter(QString::fromUtf8(e.told)).size(), 1) << told.join(u'|').toStdString();
            } else {
                // Both messages about a lost link contain the word "opponent", so this one filter
                // rules out the two of them.
                EXPECT_TRUE(told.filter(QStringLiteral("opponent")).isEmpty()) << told.join(u'|').toStdString();
            }
            EXPECT_TRUE(ReportedErrors().empty());
        }
    }
}

TEST_F(CommFormTest, CancelDuringAListedJoinReadsTheListAgainOtherwiseItCloses) {
    QDir().mkpath(QStringLiteral("hosts"));
    Prefs().OnlinePrivate = 1;
    // The private host list is a plain folder whose files are the entries. An empty one gives a
    // list without hosts and needs no server.
    Prefs().PrivateServer.Set(QDir().absoluteFilePath(QStringLiteral("hosts")));
    Online().HostListFetched = false;
    bool stayed = false;
    Open(kCommFormHostList, [&](CommForm& w) {
        // In the guest modes 1 is a direct join, 2 the list on show and 3 a join to a host picked
        // from it. Cancel in mode 3 steps back to 2 and keeps the window; Cancel in mode 2 closes
        // it.
        Online().GuestMode = 3;
        w.StopDiscon.Click();
        stayed = w.isVisible();
        EXPECT_EQ(Online().GuestMode, 2);
        EXPECT_TRUE(w.StopDiscon.Enabled()) << "the window stays, and so does the way out";
        w.StopDiscon.Click();
        EXPECT_TRUE(Online().OnlineWindowClosed);
    });
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(FormLoaded<CommForm>()) << "the second Cancel closed it";
    EXPECT_EQ(speech.said.value(0), QStringLiteral("0:Connecting to online forum"));
}

TEST_F(CommFormTest, AGuestWaitingForTheHostsAnswerWithdrawsByCancelOrTheCloseBox) {
    // The guest's connection stands and it waits in the window: leaving the window lets the host go.
    QDir().mkpath(QStringLiteral("hosts"));
    Prefs().OnlinePrivate = 1;
    Prefs().PrivateServer.Set(QDir().absoluteFilePath(QStringLiteral("hosts")));
    struct Case {
        const char* what;
        int layout;
        bool closeBox;
        bool windowStays;
    };
    // Cancel steps back to the list when the join began there. A direct join has no list to go
    // back to, so its window closes, and the close box closes the list's window as well.
    const Case cases[] = {
        {"Cancel while joining a listed host", kCommFormHostList, false, true},
        {"Cancel while joining directly", kCommFormDirect, false, false},
        {"the close box", kCommFormHostList, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round ends with the guest's connection closed, so each begins with a new one.
        Connect();
        LinkState().OnlineRole = kRoleGuest;
        Online().HostListFetched = false;
        bool stayed = false;
        Open(c.layout, [&](CommForm& w) {
            Online().GuestMode = c.layout == kCommFormHostList ? 3 : 1;
            // Connect is hidden while the guest waits: Enter in the address box starts no second
            // attempt, which would drop the connection that stands.
            w.Request.SetEnabled(true);
            w.Request.SetVisible(false);
            int enter = 13;
            w.HostingIP_KeyPress(enter);
            EXPECT_EQ(Winsock().State(), net::kConnected);
            if (c.closeBox) {
                w.Unload(CloseReason::User);
            } else {
                w.StopDiscon.Click();
            }
            // FormLoaded comes first so that a window already unloaded is not asked whether it is
            // visible.
            stayed = FormLoaded<CommForm>() && w.isVisible();
        });
        EXPECT_EQ(stayed, c.windowStays);
        EXPECT_EQ(Winsock().State(), net::kClosed);
        // This side is closed at once, but the host's socket learns of it through the event loop,
        // so its state has to be waited for.
        EXPECT_TRUE(WaitFor([&] { return peer->state() != QAbstractSocket::ConnectedState; }, kPatience)) << "the host sees it leave";
        if (c.windowStays) {
            EXPECT_EQ(Online().GuestMode, 2) << "back to the list";
        }
    }
}

TEST_F(CommFormTest, AWaitingHostHidesTheWindowToPlayOnOrWithdrawsFromTheList) {
    QDir().mkpath(QStringLiteral("hosts"));
    const QString own = QStringLiteral("192d0d2d17c54001XFred.pxh");
    const QString path = QStringLiteral("hosts/") + own;
    Prefs().OnlinePrivate = 1;
    Prefs().PrivateServer.Set(QDir().absoluteFilePath(QStringLiteral("hosts")));
    Online().HostEntryName = own;
    // Acts once the first scan is through (the window's activation yields while it reads).
    const auto afterScan = [](const std::function<void(CommForm&)>& use) {
        WhenShown([use](CommForm& w) {
            // The window's own timer looks, and goes with the window.
            auto* poll = new QTimer(&w);
            poll->setInterval(10);
            QObject::connect(poll, &QTimer::timeout, &w, [&w, use, poll] {
                if (!Online().HostListFetched) return;
                poll->stop();
                use(w);
                if (FormLoaded<CommForm>() && w.isVisible()) w.Unload(CloseReason::User);
            });
            poll->start();
        });
    };
    for (const bool withdraw : {false, true}) {
        SCOPED_TRACE(withdraw ? "Withdraw" : "Hide");
        // An empty file is enough for an entry. It is written at the start of each round, so that
        // both begin with the host listed.
        QFile entry(path);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.close();
        LinkState().WaitingAsHost = true;
        SetHostWaitingTimerEnabled(true);
        Online().HostListFetched = false;
        bool stayed = false;
        afterScan([&](CommForm& w) {
            EXPECT_EQ(w.BeHost.Caption(), QStringLiteral("Hide"));
            // An ASSERT leaves only the lambda it stands in. The poll that called it then still
            // unloads the window, so a failure here does not leave Show(true) waiting.
            ASSERT_EQ(w.StopDiscon.Caption(), QStringLiteral("Withdraw"));
            if (withdraw) {
                w.StopDiscon.Click();
                stayed = w.isVisible();
            } else {
                w.BeHost.Click();
            }
        });
        CommFormSetup(kCommFormHostList);
        FormInstance<CommForm>().Show(true);
        // Hide and Withdraw are told apart by the same three things: the waiting state, the file
        // in the list and the timer that looks for guests. Hide keeps them all, Withdraw ends them
        // all.
        EXPECT_EQ(LinkState().WaitingAsHost, !withdraw);
        EXPECT_EQ(QFile::exists(path), !withdraw) << "the entry stays listed while the host waits";
        EXPECT_EQ(LinkState().HostWaitingTimerEnabled, !withdraw);
        EXPECT_EQ(stayed, withdraw) << "Withdraw leaves the window on the new list";
    }
    EXPECT_TRUE(speech.said.contains(QStringLiteral("1:You are waiting online.")));
    SetHostWaitingTimerEnabled(false);
}

// The online window's view with the lines written into its log noted on the way.
class LogNoted final : public OnlineWindowView {
public:
    explicit LogNoted(OnlineWindowView& window) : window_(window) {}
    QStringList lines;

    bool Shown() const override { return window_.Shown(); }
    void Unload() override { window_.Unload(); }
    // The notes are emptied together with the log, so lines holds what the log shows now. A
    // message that was printed and then wiped by a new listing would not be found in it.
    void Clear() override {
        lines.clear();
        window_.Clear();
    }
    void Print(const QString& line) override {
        lines << line;
        window_.Print(line);
    }
    void SetForeColor(Color color) override { window_.SetForeColor(color); }
    void SetBold(bool on) override { window_.SetBold(on); }
    void SetCurrentX(int pixels) override { window_.SetCurrentX(pixels); }
    void FillLine(Color color) override { window_.FillLine(color); }
    int TextHeight() const override { return window_.TextHeight(); }
    QString Caption(OnlineButton b) const override { return window_.Caption(b); }
    void SetCaption(OnlineButton b, const QString& caption) override { window_.SetCaption(b, caption); }
    bool Visible(OnlineButton b) const override { return window_.Visible(b); }
    void SetVisible(OnlineButton b, bool on) override { window_.SetVisible(b, on); }
    bool Enabled(OnlineButton b) const override { return window_.Enabled(b); }
    void SetEnabled(OnlineButton b, bool on) override { window_.SetEnabled(b, on); }
    const QWidget* ButtonWidget(OnlineButton b) const override { return window_.ButtonWidget(b); }

private:
    // The wrapped view is held by reference and not owned, so it must outlive this object.
    OnlineWindowView& window_;
};

// A withdrawal whose entry the host list could not take out (here a folder has come into the
// entry's place, which no removal of a file takes): the hosting ends all the same, the window shows
// it, and one line says the entry may still be listed.
TEST_F(CommFormTest, AWithdrawalWhoseEntryStaysSaysSoAndTheHostingEnds) {
    const QString own = QStringLiteral("192d0d2d17c54001XFred.pxh");
    const QString folder = Root().File(QStringLiteral("hosts"));
    const QString path = folder + u'/' + own;
    // The entry begins as an ordinary file, which lets the scan find it and the window offer
    // Withdraw. The folder takes its place only after that.
    Root().Write(QStringLiteral("hosts/") + own, {});
    Prefs().OnlinePrivate = 1;
    Prefs().PrivateServer.Set(folder);
    Online().HostEntryName = own;
    LinkState().WaitingAsHost = true;
    SetHostWaitingTimerEnabled(true);
    Online().HostListFetched = false;
    QStringList log;
    QString cancelCaption;
    WhenShown([&](CommForm& w) {
        auto* poll = new QTimer(&w);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, &w, [&w, &log, &cancelCaption, &path, poll] {
            if (!Online().HostListFetched) return;
            poll->stop();
            EXPECT_EQ(w.StopDiscon.Caption(), QStringLiteral("Withdraw"));
            QFile::remove(path);
            // The subfolder keeps the folder from being empty, so removing it as an empty folder
            // would fail too.
            EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
            OnlineWindowView& window = WindowView();
            LogNoted noted(window);
            // Online play writes through the view set here, so exchanging it for the one click
            // catches the lines of the withdrawal. The noting view lives on this lambda's stack,
            // and the real one must be back in place before the lambda returns.
            SetOnlineWindowView(&noted);
            w.StopDiscon.Click();
            SetOnlineWindowView(&window);
            cancelCaption = w.StopDiscon.Caption();
            log = noted.lines;
            if (FormLoaded<CommForm>() && w.isVisible()) w.Unload(CloseReason::User);
        });
        poll->start();
    });
    CommFormSetup(kCommFormHostList);
    FormInstance<CommForm>().Show(true);
    // The player is no longer a waiting host although the entry is still there: a failed removal
    // must not leave the game hosting.
    EXPECT_FALSE(LinkState().WaitingAsHost);
    EXPECT_FALSE(LinkState().HostWaitingTimerEnabled);
    EXPECT_EQ(cancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(log.count(QStringLiteral("Your entry could not be removed from the host list.")), 1) << log.join(u'|').toStdString();
}

// The chat is modeless: the command returns with the window up, the game goes on under it, and
// the game's busy state and pointer stay the game's while it is up, shown again, hidden or closed.
// Its showing's steps run once per showing, not at every return of the player into it.
TEST_F(CommFormTest, TheChatIsModelessAndLeavesTheGamesWaitStateAndPointerAlone) {
    LinkState().OnlineGame = true;
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "Hide" : "close box");
        for (const bool busy : {true, false}) {
            SCOPED_TRACE(busy ? "during a move" : "the player to move");
            // The second Hide round starts from a window that is loaded but hidden, and must
            // announce its opening again. The list is cleared so that the count below covers this
            // round alone.
            speech.said.clear();
            Core().MustWait = busy;
            SetMousePointer(busy ? pointercode::PointerWait : pointercode::Normal);
            const int pointer = Core().CurrentPointerCode;
            ClickOnlineChat();
            ASSERT_TRUE(FormLoaded<CommForm>());
            CommForm& w = FormInstance<CommForm>();
            EXPECT_TRUE(w.isVisible()) << "the command returned with the window up";
            EXPECT_FALSE(w.IsModal());
            EXPECT_EQ(Core().MustWait, busy);
            EXPECT_EQ(Core().CurrentPointerCode, pointer);
            // The player moves the window aside, goes to another window and back, asks for the
            // chat again: it stays where it was put and opens nothing afresh.
            w.Move(w.Left() + 600, w.Top() + 300);
            const int left = w.Left();
            {
                // A second window takes the activity away and is unloaded again, so the chat
                // becomes active a second time without being shown a second time.
                Form other;
                other.Show(false);
                EXPECT_FALSE(w.IsActive());
                other.Unload();
            }
            EXPECT_TRUE(WaitFor([&w] { return w.IsActive(); }, kPatience)) << "the chat active again";
            ClickOnlineChat();
            EXPECT_EQ(w.Left(), left);
            // Still one announcement after the return into the window and the repeated command:
            // the opening steps belong to a showing, not to an activation.
            EXPECT_EQ(speech.said.filter(QStringLiteral("Chat window open")).size(), 1);
            if (hide)
                w.StopDiscon.Click();
            else
                w.Unload(CloseReason::User);
            EXPECT_EQ(Core().MustWait, busy);
            EXPECT_EQ(Core().CurrentPointerCode, pointer);
            EXPECT_EQ(FormLoaded<CommForm>(), hide) << "Hide leaves the window loaded";
        }
    }
    // A showing after Hide is a showing afresh.
    speech.said.clear();
    ClickOnlineChat();
    EXPECT_EQ(speech.said.filter(QStringLiteral("Chat window open")).size(), 1);
}

TEST_F(CommFormTest, ClosingDuringTheShutDownIsRefused) {
    Open(kCommFormChat, [](CommForm& w) {
        Core().ShuttingDown = true;
        EXPECT_FALSE(w.Unload(CloseReason::User));
        EXPECT_TRUE(w.isVisible());
        // The flag goes off inside the action, since Open closes the window right afterwards and
        // that close would be refused too.
        Core().ShuttingDown = false;
    });
    EXPECT_FALSE(FormLoaded<CommForm>());
}

TEST_F(CommFormTest, AnUndefinedOnlineNameBecomesTheNetworkNameAndIsStored) {
    struct Case {
        const char* stored;
        const char* hostName;
        const char* becomes;
        bool refused;
    };
    // The mark is compared with its capitals, so "undefined" in small letters is kept as a name
    // the player chose. A network name with a slash cannot serve as an online name: the stored
    // name becomes empty and the preferences open at page 15.
    const Case cases[] = {
        {"UNDEFINED", "testhost", "testhost", false},
        {"", "testhost", "testhost", false},
        {"undefined", "testhost", "undefined", false},
        {"UNDEFINED", "bad/name", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs().OnlineName = QString::fromUtf8(c.stored);
        const QString host = QString::fromUtf8(c.hostName);
        AddressLookup().HostName = [host] { return host; };
        ShownMessages().clear();
        pages.pages.clear();
        // A refused name shows no window, so nothing is queued for it. The queue is cleared at the
        // end of each round so that an answer left behind cannot act on the next round's window.
        if (!c.refused) WhenShown([](CommForm& w) { w.Unload(CloseReason::User); });
        ClickOnlineDirectGuest();
        EXPECT_EQ(Prefs().OnlineName, QString::fromUtf8(c.becomes));
        // The row "undefined" changes nothing and is left out, since nothing needs to have been
        // stored for it. The default "?" tells a missing entry from one stored empty.
        if (QString::fromUtf8(c.stored) != QString::fromUtf8(c.becomes) || c.refused) {
            EXPECT_EQ(IniReadString(Core().PlayerName, QStringLiteral("OnlineName"), QStringLiteral("?")), QString::fromUtf8(c.becomes));
        }
        if (c.refused) {
            ASSERT_EQ(ShownMessages().size(), 1u);
            EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Your online name is not defined."));
            EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Online Configuration Error"));
            EXPECT_EQ(pages.pages, QList<int>{15});
            EXPECT_FALSE(FormLoaded<CommForm>()) << "no window";
        } else {
            EXPECT_TRUE(ShownMessages().empty());
        }
        QueuedWindowAnswers().clear();
    }
    // The direct host goes on under an empty name.
    Prefs().OnlineName.clear();
    // The direct host really listens, so the port must be free on this machine.
    Prefs().OnlineIPPort = testing::FreePortPair();
    ClickOnlineDirectConnect();
    EXPECT_TRUE(Prefs().OnlineName.isEmpty());
    EXPECT_EQ(Winsock().State(), net::kListening) << "the direct host waits for a guest";
    EXPECT_EQ(Online().HostingMode, 1);
}

TEST_F(CommFormTest, TheChatDuringAMoveOpensAfterItWithoutAGameOnlyTheWaitEnds) {
    Core().MustWait = true;
    ClickOnlineChat();
    EXPECT_FALSE(Core().MustWait) << "no game: the wait ends";
    EXPECT_FALSE(FormLoaded<CommForm>());

    LinkState().OnlineGame = true;
    LinkState().MoveReceiving = true;
    ClickOnlineChat();
    // During a move the command only notes that the chat was asked for. The window opens with a
    // later call, once the move is through, and that call also clears the note.
    EXPECT_TRUE(Online().ChatRequestPending);
    EXPECT_FALSE(FormLoaded<CommForm>()) << "nothing opens in the middle of a move";
    LinkState().MoveReceiving = false;
    ClickOnlineChat();
    ASSERT_TRUE(FormLoaded<CommForm>());
    EXPECT_TRUE(FormInstance<CommForm>().isVisible());
    EXPECT_EQ(Online().CommFormMode, kCommFormChat);
    EXPECT_FALSE(Online().ChatRequestPending);
}

TEST_F(CommFormTest, TheRuleOptionsOfferedOnlineAreStoredForThePlayer) {
    // The two masks start with different values, so that a change written into the wrong one would
    // show.
    Online().DefaultRuleMaskA = 0;
    Online().DefaultRuleMaskB = 512;
    // The command shows its window modally, so the answer is queued before the command runs.
    QueuedWindowAnswers().push_back([](Form& form) {
        auto& window = dynamic_cast<PrefNeg&>(form);
        window.Check2[4].SetValue(1);  // "Score By Round"
        window.OKButt.Click();
    });
    ClickOnlinePrefs();
    EXPECT_EQ(Online().PrefNegMode, kPrefNegEditing);
    // Box 4 stands for the bit of value 8, the fourth from the right. The mask goes from 0 to 8,
    // and the other one keeps its 512 because none of its boxes was touched.
    EXPECT_EQ(Prefs().OnlinePrefsA, 8);
    EXPECT_EQ(Prefs().OnlinePrefsB, 512);
    // The default -5 could not come from these masks, so reading it back would mean that nothing
    // was stored.
    EXPECT_EQ(IniReadLong(Core().PlayerName, QStringLiteral("OnlinePrefsA"), -5), 8);
    EXPECT_EQ(IniReadLong(Core().PlayerName, QStringLiteral("OnlinePrefsB"), -5), 512);
}

TEST_F(CommFormTest, DisconnectEndsTheLinkFromThisSide) {
    Connect();
    LinkState().OnlineGame = true;
    // An acknowledgement still owed must not hold up the end: the peer is told with EX all the
    // same, the message a leaving peer sends.
    Online().AwaitingAck = true;
    ClickOnlineDisconnect();
    EXPECT_TRUE(WaitFor(
        [&] {
            testPeer.ReadNow();
            return !testPeer.GotOf(QStringLiteral("EX")).empty();
        },
        kPatience));
    EXPECT_FALSE(LinkState().OnlineGame);
    EXPECT_EQ(Winsock().State(), net::kClosed);
    EXPECT_TRUE(speech.said.contains(QStringLiteral("0:Disconnecting")));
}

TEST_F(CommFormTest, TheStatusReport) {
    Prefs().OnlineName = QStringLiteral("Name Withheld");
    ClickOnlineStatus();
    ASSERT_EQ(ShownMessages().size(), 1u);
    // The address comes from the test host that SetUp puts in the machine's place, so the text is
    // the same wherever the test runs.
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Your online name is \"Name Withheld\"\r\nYour IP Address is "
                                                         "192.0.2.17\r\n\r\nOnline Status: Not Connected\r\n\r\nStatus: Ready"));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Online Status"));
    EXPECT_EQ(ShownMessages()[0].buttons, (QStringList{"OK", "", "", ""}));

    ShownMessages().clear();
    LinkState().WaitingAsHost = true;
    Online().ListenPort = 54001;
    Online().AwaitingAck = true;
    ClickOnlineStatus();
    EXPECT_TRUE(ShownMessages()[0].message.endsWith(QStringLiteral(
        "Online Status: Waiting As Host\r\n\r\nListening on port: 54001\r\n\r\nStatus: Waiting for acknowledgement")));

    // Developer mode at level 4 during a game: the round trip, and "Detail" shows the log.
    ShownMessages().clear();
    LinkState().WaitingAsHost = false;
    LinkState().OnlineGame = true;
    LinkState().OnlineRole = kRoleHost;
    Online().AwaitingAck = false;
    Online().PeerOnlineName = QStringLiteral("Ann");
    Online().PeerAddress = QStringLiteral("192.0.2.9");
    Online().ProtocolLevel = 4;
    // The report shows the latest round trip before the shortest one, hence 120/95.
    Online().RoundTrip = 120;
    Online().MinRoundTrip = 95;
    Game().PlayStatus = kStatusOpponentMoves;
    Core().DevMode = true;
    AddToCommStack(QStringLiteral("In:"), 1, QStringLiteral("CV"), QStringLiteral("hi"));
    // Answers the report's box with its second button, "Detail". It must be queued before the
    // command, which waits for the answer and then shows the log as a second message.
    QueuedMessageAnswers().push_back(2);
    ClickOnlineStatus();
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Host Online Status"));
    EXPECT_EQ(ShownMessages()[0].buttons, (QStringList{"OK", "Detail", "", ""}));
    EXPECT_TRUE(ShownMessages()[0].message.contains(
        QStringLiteral("Your guest is \"Ann\"\r\nGuest IP Address: 192.0.2.9\r\n\r\nConnected on port: 54001\r\n"
                       "Protocol level: 4 at 120/95 millisecs\r\n\r\nStatus: Waiting for opponent")));
    EXPECT_EQ(ShownMessages()[1].message, CommStackString(30));
    EXPECT_EQ(speech.said.value(0), QStringLiteral("0:Online Status"));

    // The guest's connection runs to the host's port; its own IP Port setting is not in use.
    ShownMessages().clear();
    Core().DevMode = false;
    LinkState().OnlineRole = kRoleGuest;
    // The two ports differ on purpose. A guest must be shown 54001, the host's port it is
    // connected to; 56602 in the text would mean that its own setting had been used.
    Online().ListenPort = 56602;
    Online().RemotePort = 54001;
    ClickOnlineStatus();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Guest Online Status"));
    EXPECT_TRUE(ShownMessages()[0].message.contains(QStringLiteral("Your host is \"Ann\"\r\nHost IP Address: 192.0.2.9\r\n\r\n"
                                                                   "Connected on port: 54001\r\nProtocol level: 4\r\n")))
        << ShownMessages()[0].message.toStdString();
}

using CommFormScreenshot = CommFormTest;

// The alias gives the pictures a suite name of their own while they use the same fixture, so they
// can be chosen or left out by a filter.
TEST_F(CommFormScreenshot, TheOnlineWindowInItsThreeLayouts) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    QDir().mkpath(QStringLiteral("hosts"));
    for (const char* name : {"192d0d2d5c54001XAnn.pxh", "192d0d2d6c54001XBoris.pxh"}) {
        QFile entry(QStringLiteral("hosts/") + QString::fromLatin1(name));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    }
    Prefs().OnlinePrivate = 1;
    Prefs().PrivateServer.Set(QDir().absoluteFilePath(QStringLiteral("hosts")));
    Prefs().OnlineDirectHost = QStringLiteral("192.0.2.5");
    Prefs().OnlineIPPort = 54001;
    // Each picture is taken once the window's activation (its scan, its history) is through.
    const auto capture = [](const char* name, const std::function<void(CommForm&)>& before = {}) {
        return [name, before](CommForm& w) {
            // The window is the timer's context, so a window that goes early takes its pending
            // picture with it. The name and the preparation are copied in, because the timer fires
            // after this function has returned.
            QTimer::singleShot(300, &w, [&w, name, before] {
                if (before) before(w);
                CaptureWindow(w, QString::fromLatin1(name));
                // The close ends the modal Show(true) below, which lets the test go on to the next
                // layout.
                w.Unload(CloseReason::User);
            });
        };
    };
    WhenShown(capture("online_window_direct"));
    CommFormSetup(kCommFormDirect);
    FormInstance<CommForm>().Show(true);
    Online().HostListFetched = false;
    WhenShown(capture("online_window_hosts"));
    CommFormSetup(kCommFormHostList);
    FormInstance<CommForm>().Show(true);
    LinkState().OnlineGame = true;
    LinkState().OnlineRole = kRoleGuest;
    ChatUpdate(kChatReceived, QStringLiteral("Hello, ready for a game?"));
    ChatUpdate(kChatSent, QStringLiteral("Yes, good luck!"));
    ClickOnlineChat();
    ASSERT_TRUE(FormLoaded<CommForm>());
    // The chat is modeless and already up, so the picture is asked for directly and not queued.
    // The text is typed just before it is taken, and the wait below lasts until the timer has
    // closed the window.
    capture("online_window_chat", [](CommForm& w) { w.ConverseOut.SetText(QStringLiteral("Your deal")); })(FormInstance<CommForm>());
    EXPECT_TRUE(WaitFor([] { return !FormLoaded<CommForm>(); }, kPatience));
}

}  // namespace
}  // namespace rvz::testing
