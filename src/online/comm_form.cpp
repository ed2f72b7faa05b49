#include "online/comm_form.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/programs.h"
#include "core/waiting.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/status_bar_tips.h"
#include "display/table/table_redraw.h"
#include "model/link_state.h"
#include "online/connect.h"
#include "online/dispatch.h"
#include "online/forum_link.h"
#include "online/forum_notices.h"
#include "online/host_dir.h"
#include "online/host_list.h"
#include "online/frames.h"
#include "online/lifecycle.h"
#include "online/neighbours.h"
#include "online/state.h"
#include "platform/basic.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "prefs/state.h"
#include "scoring/window_layout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace rvz {

namespace {

// The window's inside at load, in pixels.
constexpr int kInsideWidth = 432;
constexpr int kInsideHeight = 304;

// The outer sizes of the three layouts, in pixels.
constexpr int kDirectWidth = 360;
constexpr int kDirectHeight = 113;
constexpr int kListWidth = 438;
constexpr int kListHeight = 272;
constexpr int kChatHeight = 311;

// The chat's colours: a line received, a line sent.
constexpr Color kReceivedColour = RGB(128, 0, 128);
constexpr Color kSentColour = RGB(0, 0, 255);

// The frame's children are laid out in twips of 15 to a pixel: these are their pixels.
constexpr int FromTwips(double twips) { return static_cast<int>(twips / 15 + 0.5); }

// The logs of the list and of the chat as designed, in pixels.
constexpr int kListLogWidth = FromTwips(4815);
constexpr int kChatLogWidth = FromTwips(6015);
constexpr int kChatLogHeight = FromTwips(2430);
// Room kept free at the right of a log's line.
constexpr int kLogMargin = 4;
// The chat's scroll bar, beside its log.
constexpr int kChatScrollWidth = 16;

// One row of the chat's log: a part of a line that fits its width, the line's label on its first.
struct ChatRow {
    int kind = kChatSent;
    bool first = false;
    QString text;
};

void Speak(int speaker, const QString& text) { Neighbours().sound->SpeakOut(speaker, text); }

// The status bar is drawn only where there is one.
void StatusBarAfterHosting() {
    OnlineNeighbours().menus->CheckOnlineButtons();
    if (TableBoxes().picStatusBar != nullptr) {
        SetButtonPositions();
        RedrawStatusBar(true);
    }
}

// Text a peer or the player gave, fit for one line of the log: no control characters (a line end
// among them), at most the chat's limit.
QString ChatText(const QString& text) {
    QString clean;
    clean.reserve(std::min<qsizetype>(text.size(), kChatTextLimit));
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) continue;
        clean += c;
    }
    // A peer's line keeps the blank of each "~FX" its sender broke beyond the limit.
    clean.truncate(ChatLineEnd(clean));
    return clean;
}

// The text cut into rows no wider than `width` in the log's font: at the last blank that lets a row
// fit (the blank dropped), or inside a word longer than a row.
QStringList WrapToWidth(const QString& text, int width, const PictureBox& log) {
    QStringList rows;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (width <= 0 || log.TextWidth(rest) <= width) {
            rows << rest;
            break;
        }
        // The most characters that fit, one at least.
        qsizetype low = 1;
        qsizetype high = rest.size() - 1;
        while (low < high) {
            const qsizetype middle = (low + high + 1) / 2;
            if (log.TextWidth(rest.left(middle)) <= width)
                low = middle;
            else
                high = middle - 1;
        }
        qsizetype cut = low;
        const qsizetype blank = rest.lastIndexOf(u' ', low);
        if (blank > 0) cut = blank;
        rows << rest.left(cut);
        rest = rest.mid(cut);
        if (rest.startsWith(u' ')) rest.remove(0, 1);
    }
    return rows;
}

// The chat history as rows of the log, oldest first: each line in double quotes, wrapped to the
// log's width right of the labels' column.
std::vector<ChatRow> ChatRows(const PictureBox& log, int column) {
    const OnlineState& o = Online();
    std::vector<ChatRow> rows;
    const int width = log.ScaleWidth() - column - kLogMargin;
    for (int i = 1; i <= std::min(o.ChatLineCount, kChatLinesKept); ++i) {
        bool first = true;
        for (const QString& row : WrapToWidth(u'"' + o.ChatLineTexts[i] + u'"', width, log)) {
            rows.push_back({o.ChatLineKinds[i], first, row});
            first = false;
        }
    }
    return rows;
}

}  // namespace

// --- The view online play draws through

bool CommFormView::Shown() const { return Online().OnlineWindowShown && form_.isVisible(); }
void CommFormView::Unload() { form_.Unload(); }
void CommFormView::Clear() { form_.ConverseHist.Cls(); }
void CommFormView::Print(const QString& line) { form_.ConverseHist.Print(line); }
void CommFormView::SetForeColor(Color color) { form_.ConverseHist.SetForeColor(color); }
void CommFormView::SetBold(bool on) { form_.ConverseHist.SetFontBold(on); }
void CommFormView::SetCurrentX(int pixels) { form_.ConverseHist.SetCurrentX(pixels); }
void CommFormView::FillLine(Color color) {
    PictureBox& log = form_.ConverseHist;
    const double y = log.CurrentY();
    log.FilledBox(0, y, log.ScaleWidth() - 1, y + log.TextHeight(QStringLiteral("H")) - 1, color);
    log.SetCurrentX(0);
    log.SetCurrentY(y);
}
int CommFormView::TextHeight() const { return form_.ConverseHist.TextHeight(QStringLiteral("H")); }
QString CommFormView::Caption(OnlineButton button) const { return Button(button).Caption(); }
void CommFormView::SetCaption(OnlineButton button, const QString& caption) { Button(button).SetCaption(caption); }
bool CommFormView::Visible(OnlineButton button) const { return Button(button).Visible(); }
void CommFormView::SetVisible(OnlineButton button, bool on) { Button(button).SetVisible(on); }
bool CommFormView::Enabled(OnlineButton button) const { return Button(button).Enabled(); }
void CommFormView::SetEnabled(OnlineButton button, bool on) { Button(button).SetEnabled(on); }
const QWidget* CommFormView::ButtonWidget(OnlineButton button) const { return &Button(button).Widget(); }

CommandButton& CommFormView::Button(OnlineButton button) const {
    switch (button) {
        case OnlineButton::Request: return form_.Request;
        case OnlineButton::ButtButton: return form_.ButtButton;
        case OnlineButton::BeHost: return form_.BeHost;
        case OnlineButton::StopDiscon: break;
    }
    return form_.StopDiscon;
}

// --- The window

CommForm::CommForm() {
    SetBorderStyle(BorderStyle::FixedDialog);
    SetShowInTaskbar(false);
    setFont(fonts::Make(fonts::DialogFontFamily(), fonts::DialogFontSize()));

    HostingIP.SetText(QStringLiteral("localhost"));
    HostingIP.Move(120, 251, 129, 19);
    ChatStream.Move(8, 8, 417, 233);
    // The frame's caption is bold; its children keep the window's font.
    ChatStream.SetFont(fonts::Make(QStringLiteral("MS Sans Serif"), 8.25));
    ChatStream.SetFontBold(true);
    for (ControlBase* child : std::initializer_list<ControlBase*>{&ConverseOut, &ConverseHist, &ButtButton, &BeHost})
        child->SetFont(font());
    ConverseOut.Move(FromTwips(120), FromTwips(3040), FromTwips(4815), FromTwips(285));
    ConverseOut.SetMaxLength(kChatTextLimit);
    conlab2.SetFont(font());
    conlab2.SetFontBold(true);
    conlab2.Move(FromTwips(120), FromTwips(2800), FromTwips(1695), FromTwips(255));
    ConverseHist.Move(FromTwips(120), FromTwips(240), kListLogWidth, FromTwips(2535));
    ConverseHist.SetCanvasFont(font());
    ChatScroll.SetVisible(false);
    ChatScroll.setFocusPolicy(Qt::NoFocus);
    ChatScroll.SetMin(0);
    ChatScroll.SetMax(0);
    ChatScroll.OnChange = [this] { DrawChat(); };
    ChatScroll.OnScroll = [this] { DrawChat(); };
    ChatScroll.TakeWheelFrom(ConverseHist);  // the mouse wheel over the chat's log scrolls it
    ButtButton.Move(FromTwips(5040), FromTwips(3000), FromTwips(1095), FromTwips(375));
    StopDiscon.Move(344, 248, 73, 25);
    StopDiscon.SetCancel(true);
    hostlab.SetAlignment(1);
    hostlab.Move(8, 253, 105, 17);
    BeHost.Move(FromTwips(5040), FromTwips(1080), FromTwips(1095), FromTwips(375));
    Request.Move(256, 248, 73, 25);
    HostingPort.Move(120, 274, 73, 19);
    hostlab2.SetAlignment(1);
    hostlab2.Move(8, 276, 105, 17);
    FitCaptions();
    // The window's own buttons stand in the frame's right-hand column, above the frame.
    Request.ZOrder(0);
    StopDiscon.ZOrder(0);
    SizeInsideTwips(*this, kInsideWidth * Core().TwipsPerPixelX, kInsideHeight * Core().TwipsPerPixelY);

    ButtButton.OnClick = [this] { ButtButton_Click(); };
    BeHost.OnClick = [this] { BeHost_Click(); };
    Request.OnClick = [this] { Request_Click(); };
    StopDiscon.OnClick = [this] { StopDiscon_Click(); };
    ConverseOut.OnKeyPress = [this](int& key) { ConverseOut_KeyPress(key); };
    HostingIP.OnKeyPress = [this](int& key) { HostingIP_KeyPress(key); };
    HostingIP.OnKeyUp = [this](int& key, int shift) { HostingIP_KeyUp(key, shift); };
    ConverseHist.OnMouseUp = [this](int button, int shift, double x, double y) { ConverseHist_MouseUp(button, shift, x, y); };

    SetOnlineWindowView(&view);
}

void CommForm::FitCaptions() {
    // The labels keep their right edge (by the boxes) and grow to the left, or, above the message
    // box, to the right, where the desktop's font is wider than the design's.
    for (Label* label : {&hostlab, &hostlab2}) {
        const int needed = QFontMetrics(label->Font()).horizontalAdvance(label->Caption()) + 2;
        if (needed <= label->Width()) continue;
        const int right = label->Left() + label->Width();
        const int width = std::min(needed, right);
        label->Move(right - width, label->Top(), width, label->Height());
    }
    const int needed = QFontMetrics(conlab2.Font()).horizontalAdvance(conlab2.Caption()) + 2;
    if (needed > conlab2.Width()) conlab2.SetWidth(needed);
}

CommForm::~CommForm() {
    // A window loaded afresh meanwhile keeps its own view.
    if (&WindowView() == &view) SetOnlineWindowView(nullptr);
}

int CommForm::ListWidening() const {
    // Bold is the wider of the log's two looks.
    QFont bold = ConverseHist.CanvasFont();
    bold.setBold(true);
    int widest = 0;
    for (const QString& notice : forum_notice::All()) widest = std::max(widest, fonts::TextWidth(bold, notice));
    return std::max(0, widest + kLogMargin - kListLogWidth);
}

void CommForm::Setup(int mode) {
    const CoreState& core = Core();
    const auto outer = [this, &core](int width, int height) {
        Move(Left(), Top(), width * core.TwipsPerPixelX, height * core.TwipsPerPixelY);
    };
    switch (mode) {
        case kCommFormDirect:
            SetCaption(QStringLiteral("Connect To ") + GameTitle + QStringLiteral(" Host (Direct)"));
            outer(kDirectWidth, kDirectHeight);
            ChatStream.SetVisible(false);
            Request.SetVisible(true);
            Request.Move(256, 18);
            StopDiscon.Move(256, 53);
            hostlab.SetVisible(true);
            hostlab2.SetVisible(true);
            hostlab.SetTop(23);
            hostlab2.SetTop(46);
            HostingIP.SetVisible(true);
            HostingPort.SetVisible(true);
            HostingIP.SetTop(21);
            HostingPort.SetTop(44);
            HostingIP.SetText(Prefs().OnlineDirectHost);
            Request.SetEnabled(!HostingIP.Text().isEmpty());
            HostingPort.SetText(CStr(Prefs().OnlineIPPort));
            break;
        case kCommFormHostList: {
            // The log as wide as its widest notice needs; the window, the frame and the buttons
            // beside the log move with it.
            const int widen = ListWidening();
            SetCaption(GameTitle + QStringLiteral(" Online Forum"));
            outer(kListWidth + widen, kListHeight);
            ChatStream.SetWidth(417 + widen);
            ChatStream.SetVisible(true);
            ChatStream.SetCaption(QStringLiteral("Players Waiting Online As Hosts"));
            Request.SetVisible(false);
            Request.Move(344 + widen, 128);
            StopDiscon.SetCaption(QStringLiteral("Cancel"));
            StopDiscon.Move(344 + widen, 205);
            hostlab.SetVisible(false);
            hostlab2.SetVisible(false);
            hostlab.SetTop(253);
            HostingIP.SetVisible(false);
            HostingPort.SetVisible(false);
            ButtButton.SetCaption(QStringLiteral("Refresh"));
            ButtButton.SetVisible(false);
            ButtButton.Move(FromTwips(5040) + widen, FromTwips(360));
            ConverseOut.SetVisible(false);
            conlab2.SetVisible(false);
            ConverseHist.Move(ConverseHist.Left(), ConverseHist.Top(), kListLogWidth + widen, FromTwips(3135));
            ChatScroll.SetVisible(false);
            BeHost.SetLeft(FromTwips(5040) + widen);
            BeHost.SetVisible(true);
            break;
        }
        case kCommFormChat:
            SetCaption(GameTitle + QStringLiteral(" - Online Conversation "));
            outer(kListWidth, kChatHeight);
            ChatStream.SetWidth(417);
            ChatStream.SetVisible(true);
            ChatStream.SetCaption(QStringLiteral("Message History"));
            Request.SetVisible(false);
            Request.SetLeft(256);
            StopDiscon.SetCaption(QStringLiteral("Hide"));
            StopDiscon.Move(344, 248);
            hostlab.SetVisible(false);
            hostlab2.SetVisible(false);
            HostingIP.SetVisible(false);
            HostingPort.SetVisible(false);
            ButtButton.SetCaption(QStringLiteral("Send"));
            ButtButton.SetVisible(true);
            ButtButton.Move(FromTwips(5040), FromTwips(2960));
            ConverseOut.SetVisible(true);
            conlab2.SetVisible(true);
            // The scroll bar stands at the log's right, inside the designed width.
            ConverseHist.Move(ConverseHist.Left(), ConverseHist.Top(), kChatLogWidth - kChatScrollWidth - 1, kChatLogHeight);
            ChatScroll.Move(ConverseHist.Left() + kChatLogWidth - kChatScrollWidth, ConverseHist.Top(), kChatScrollWidth,
                            kChatLogHeight);
            ChatScroll.SetVisible(true);
            BeHost.SetVisible(false);
            break;
        default: break;
    }
}

void CommForm::Form_Activate() {
    try {
        OnlineState& o = Online();
        // The chat stays up beside the game, and the player goes to and fro between it and the
        // table: its showing's steps run at its first activation only, not at every click into it
        // (the window would jump back over the table and the pointer onto Send each time).
        if (o.CommFormMode == kCommFormChat) {
            if (chatUp_) return;
            chatUp_ = true;
        }
        const TableLayoutState& bar = TableLayout();
        if (bar.StatusButtonCount > 0 && bar.StatusHoverZone == bar.StatusButtonCount) ClearButtonHilite();
        o.OnlineWindowClosed = false;
        o.OnlineWindowShown = true;
        CommFormCenter();
        ConverseHist.SetForeColor(kBlack);
        ConverseHist.SetFontBold(false);
        const bool jump = Prefs().AutoDialog;
        // The yields below may close the window (the user, the link's end): nothing more is done
        // to a window that went.
        const FormHold self(*this);
        const auto gone = [&self] { return !self.Shown(); };
        switch (o.CommFormMode) {
            case kCommFormDirect:
                Speak(0, QStringLiteral("Direct connect to host"));
                if (jump && !gone()) PointAt(Request);
                break;
            case kCommFormHostList:
                // The scan runs once per Find, not again when another window gave the focus back
                // (nor while it still runs).
                if (!o.HostListFetched && !scanning_) {
                    scanning_ = true;
                    Speak(0, QStringLiteral("Connecting to online forum"));
                    o.SelectedHost = 0;
                    o.GuestMode = 0;
                    if (!gone()) {
                        BeHost.SetVisible(false);
                        ConverseHist.Print(forum_notice::kScanning);
                        if (jump) PointAt(ButtButton);
                        GoDoEvents();
                    }
                    if (!gone()) FTPGetHostList(true);
                    scanning_ = false;
                }
                o.HostListFetched = true;
                break;
            case kCommFormChat:
                // The chat is modeless: the main window's busy state (a move under way) blocks
                // only the main window, and it stays the game's, as does the pointer.
                Speak(0, QStringLiteral("Chat window open"));
                if (gone()) break;
                ConverseHist.SetVisible(true);
                GoDoEvents();
                if (gone()) break;
                ChatShow();
                if (gone()) break;
                if (jump) PointAt(ButtButton);
                ConverseOut.SetFocus();
                break;
            default: break;
        }
    } catch (...) {
        ReportCurrentError(Where("Commform:Form_Activate"));
    }
}

void CommForm::ClosingSteps(bool& cancel) {
    if (Core().ShuttingDown) {
        cancel = true;
        return;
    }
    OnlineState& o = Online();
    if (!o.OnlineWindowShown) return;
    chatUp_ = false;
    // A guest that closes the window it waits in lets the host go.
    WithdrawGuestConnection();
    o.OnlineWindowClosed = true;
    // The chat, modeless, leaves the pointer to the game, which may be in the middle of a move.
    if (o.CommFormMode != kCommFormChat) SetMousePointer(pointercode::Normal);
    o.OnlineWindowShown = false;
}

void CommForm::Form_QueryUnload(bool& cancel, CloseReason reason) {
    try {
        ClosingSteps(cancel);
    } catch (...) {
        ReportCurrentError(Where("Commform:Form_QueryUnload", cancel, static_cast<int>(reason)));
    }
}

void CommForm::Form_Unload(bool& cancel) {
    try {
        ClosingSteps(cancel);
    } catch (...) {
        ReportCurrentError(Where("Commform:Form_Unload", cancel));
    }
}

void CommForm::ButtButton_Click() {
    try {
        if (Online().CommFormMode != kCommFormHostList) {
            Send();
            return;
        }
        const FormHold self(*this);
        FTPGetHostList(false);
        // A listing that stopped leaves its reason in the log; a window that went meanwhile (the
        // reading yields) is left alone.
        if (Online().HostCount < 0 || !self.Stands()) return;
        HostListDisplay();
        if (Prefs().AutoDialog && self.Stands()) PointAt(Online().HostCount > 0 ? Request : BeHost);
    } catch (...) {
        ReportCurrentError(Where("Commform:ButtButton_Click"));
    }
}

void CommForm::Send() {
    QString text = ConverseOut.Text();
    if (text.isEmpty()) return;
    text.truncate(kChatTextLimit);
    // The line leaves the box and goes into the history before it is sent: the send waits for the
    // peer's receipt, and meanwhile a second Send (a second click, Enter) finds the box empty
    // instead of sending the line again, and the link's end may unload this window. The history is
    // drawn without a yield (a line sent meanwhile would go out first), and nothing of the window
    // is touched once the send has begun.
    ConverseOut.SetText(QString());
    ChatUpdate(kChatSent, text);
    ShowChat();
    ConverseHist.Refresh();
    IPSend(QStringLiteral("CV"), text);
}

void CommForm::BeHost_Click() {
    try {
        OnlineState& o = Online();
        // The speech and the hosting's steps yield: a window that went meanwhile is left alone.
        const FormHold self(*this);
        if (BeHost.Caption() == QLatin1String("Hide")) {
            // This side waits as a listed host and plays on offline meanwhile.
            Speak(1, QStringLiteral("You are waiting online."));
            if (self.Stands()) Unload();
            return;
        }
        o.HostListingPending = true;
        o.HostingMode = 2;
        BeHost.SetVisible(false);
        ButtButton.SetVisible(false);
        ConnectAsHost();
        if (!o.HostListingPending) {
            // Cancel was pressed while the listing was set up: this side is no host.
            LinkState().WaitingAsHost = false;
            StatusBarAfterHosting();
            if (self.Stands()) SetMousePointer(pointercode::Normal);
        }
        o.HostListingPending = false;
    } catch (...) {
        ReportCurrentError(Where("Commform:BeHost_Click"));
    }
}

void CommForm::Request_Click() {
    try {
        OnlineState& o = Online();
        if (o.CommFormMode == kCommFormHostList) {
            o.GuestMode = 2;
            Request.SetVisible(false);
            ButtButton.SetVisible(false);
            BeHost.SetVisible(false);
            const int slot = o.SelectedHost;
            ConnectAsGuest(slot >= 1 && slot <= kMaxHosts ? o.HostEntryNames[slot] : QString(), QString());
            return;
        }
        Connect();
    } catch (...) {
        ReportCurrentError(Where("Commform:Request_Click"));
    }
}

bool CommForm::PortAccepted() {
    const QString text = HostingPort.Text().trimmed();
    bool number = !text.isEmpty() && text.size() <= 5;
    for (const QChar c : text) number = number && c >= u'0' && c <= u'9';
    const int port = number ? text.toInt() : 0;
    if (port >= 1 && port <= 65535) return true;
    const FormHold self(*this);
    ShowMessage(QStringLiteral("The port must be a number from 1 to 65535."), 2, QStringLiteral("OK"), {}, {}, {}, 1,
                QStringLiteral("Invalid Port"));
    if (self.Stands()) HostingPort.SetFocus();
    return false;
}

void CommForm::Connect() {
    // Nothing goes out to a port that cannot be one.
    if (!PortAccepted()) return;
    Online().GuestMode = 1;
    SetMousePointer(pointercode::PointerWait);
    Request.SetVisible(false);
    ConnectAsGuest(HostingIP.Text(), HostingPort.Text().trimmed());
}

void CommForm::StopDiscon_Click() {
    try {
        OnlineState& o = Online();
        GameLinkState& link = LinkState();
        const QString caption = StopDiscon.Caption();
        // The steps below yield: a window that went meanwhile is left alone.
        const FormHold self(*this);
        if (caption == QLatin1String("Withdraw")) {
            // This side stops waiting as a listed host; the window stays on the list read afresh.
            BeHost.SetVisible(false);
            const bool entryRemoved = FTPRemoveOwnHost();
            link.WaitingAsHost = false;
            // Nobody may join a host that withdrew: its listener and its watch end too.
            IPClose();
            SetHostWaitingTimerEnabled(false);
            OnlineNeighbours().menus->CheckOnlineButtons();
            FTPGetHostList(false);
            // Whatever the listing came to, the player learns that guests may still find the entry.
            if (!entryRemoved) WindowView().Print(forum_notice::kEntryNotRemoved);
            if (TableBoxes().picStatusBar != nullptr) {
                SetButtonPositions();
                RedrawStatusBar(true);
            }
            if (self.Stands()) SetMousePointer(pointercode::Normal);
            return;
        }
        if (caption == QLatin1String("Cancel")) {
            StopDiscon.SetEnabled(false);
            // A guest connecting, or waiting for the host's answer, withdraws.
            WithdrawGuestConnection();
            if (o.GuestMode == 3) {
                // The join of a listed host is abandoned for a fresh list; the window stays, and
                // so does a way out of it.
                o.GuestMode = 2;
                if (self.Stands()) FTPGetHostList(true);
                if (self.Stands()) StopDiscon.SetEnabled(true);
                return;
            }
            if (!self.Stands()) return;
            o.OnlineWindowClosed = true;
            ConverseHist.Cls();
            ConverseHist.SetForeColor(kSentColour);
            ConverseHist.Print(forum_notice::kCancelling);
            SetMousePointer(pointercode::Normal);
            if (o.ForumProcessRunning && (!link.WaitingAsHost || o.HostListingPending)) {
                o.HostListingPending = false;
                FTPRemoveOwnHost();
                ForumShutDown();
            }
            if (self.Stands()) Unload();
            return;
        }
        // "Hide" of the chat: the window goes out of sight; a later showing is a showing afresh.
        chatUp_ = false;
        Hide();
    } catch (...) {
        ReportCurrentError(Where("Commform:StopDiscon_Click"));
    }
}

void CommForm::ConverseOut_KeyPress(int& KeyAscii) {
    try {
        if (KeyAscii != key::Return) return;
        KeyAscii = 0;
        Send();
    } catch (...) {
        ReportCurrentError(Where("Commform:ConverseOut_KeyPress", KeyAscii));
    }
}

void CommForm::HostingIP_KeyPress(int& KeyAscii) {
    try {
        if (KeyAscii != key::Return) return;
        KeyAscii = 0;
        // Connect is hidden while an attempt stands: Enter starts no second one.
        if (Request.Enabled() && Request.Visible()) Connect();
    } catch (...) {
        ReportCurrentError(Where("Commform:HostingIP_KeyPress", KeyAscii));
    }
}

void CommForm::HostingIP_KeyUp(int& KeyCode, int Shift) {
    try {
        Request.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Commform:HostingIP_KeyUp", KeyCode, Shift));
    }
}

void CommForm::ConverseHist_MouseUp(int Button, int Shift, double X, double Y) {
    try {
        if (Online().HostCount > 0) HostListSelect(Y);
    } catch (...) {
        ReportCurrentError(Where("Commform:ConverseHist_MouseUp", Button, Shift, X, Y));
    }
}

// --- The layouts, the place and the chat history

void CommFormSetup(int mode) {
    try {
        Online().CommFormMode = mode;
        if (mode < kCommFormDirect || mode > kCommFormChat) return;
        FormInstance<CommForm>().Setup(mode);
    } catch (...) {
        ReportCurrentError(Where("Commcode:CommFormSetup", mode));
    }
}

void CommFormCenter() {
    try {
        PlaceOverMainWindow(FormInstance<CommForm>());
    } catch (...) {
        ReportCurrentError(Where("Commcode:CommFormCenter"));
    }
}

void ChatUpdate(int kind, const QString& text) {
    try {
        OnlineState& o = Online();
        ++o.ChatLineCount;
        if (o.ChatLineCount > kChatLinesKept) {
            for (int i = 2; i <= kChatLinesKept; ++i) {
                o.ChatLineTexts[i - 1] = o.ChatLineTexts[i];
                o.ChatLineKinds[i - 1] = o.ChatLineKinds[i];
            }
            o.ChatLineCount = kChatLinesKept;
        }
        o.ChatLineTexts[o.ChatLineCount] = ChatText(text);
        o.ChatLineKinds[o.ChatLineCount] = kind;
    } catch (...) {
        ReportCurrentError(Where("Commcode:ChatUpdate", kind, text));
    }
}

void ChatShow() {
    try {
        if (!FormLoaded<CommForm>()) return;
        CommForm& window = FormInstance<CommForm>();
        window.ShowChat();
        window.ConverseHist.Refresh();
        GoDoEvents();
    } catch (...) {
        ReportCurrentError(Where("Commcode:ChatShow"));
    }
}

void CommForm::ShowChat() {
    PictureBox& log = ConverseHist;
    log.SetFontBold(true);
    const int rows = static_cast<int>(ChatRows(log, log.TextWidth(QStringLiteral("Guest: "))).size());
    const int inSight = std::max(1, log.ScaleHeight() / std::max(1, log.TextHeight(QStringLiteral("H"))));
    const int last = std::max(0, rows - inSight);
    // The newest rows come into sight; the bar's own change draws nothing meanwhile.
    const auto change = std::exchange(ChatScroll.OnChange, nullptr);
    ChatScroll.SetMax(last);
    ChatScroll.SetLargeChange(inSight);
    ChatScroll.SetValue(last);
    ChatScroll.SetEnabled(last > 0);
    ChatScroll.OnChange = change;
    DrawChat();
}

void CommForm::DrawChat() {
    PictureBox& log = ConverseHist;
    log.Cls();
    log.SetFontBold(true);
    const int column = log.TextWidth(QStringLiteral("Guest: "));
    const std::vector<ChatRow> rows = ChatRows(log, column);
    for (std::size_t i = static_cast<std::size_t>(std::max(0, ChatScroll.Value())); i < rows.size(); ++i) {
        if (log.CurrentY() >= log.ScaleHeight()) break;
        const ChatRow& row = rows[i];
        log.SetForeColor(row.kind == kChatReceived ? kReceivedColour : kSentColour);
        if (row.first) {
            const bool guest = LinkState().OnlineRole == kRoleGuest;
            log.Print(row.kind != kChatReceived ? QStringLiteral("Sent: ") : guest ? QStringLiteral("Host: ") : QStringLiteral("Guest: "),
                      false);
        }
        log.SetCurrentX(column);
        log.Print(row.text);
    }
}

void ForumShutDown() {
    OnlineState& o = Online();
    o.AwaitingAck = false;
    LocalIPSend(QStringLiteral("SHUT"));
    // The forum link clears the flag at the reply, or at its limit.
    WaitFor([&o] { return !o.AwaitingAck; });
    EndShelledProcess(o.ForumProcessId);
    o.ForumProcessId = 0;
    const int state = LocalWinsock().State();
    if (state != net::kClosed && state != net::kClosing) LocalIPClose();
    o.ForumProcessRunning = false;
    o.ForumOpen = false;
    FTPClose();
    GoDoEvents();
}

}  // namespace rvz
