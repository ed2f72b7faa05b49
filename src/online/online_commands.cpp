#include "online/online_commands.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/table/window_size.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/comm_form.h"
#include "online/comm_stack.h"
#include "online/addresses.h"
#include "online/connect.h"
#include "online/entry_name.h"
#include "online/lifecycle.h"
#include "online/neighbours.h"
#include "online/pref_neg.h"
#include "online/state.h"
#include "platform/forms.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

namespace rvz {

namespace {

// The Online page of the preferences window.
constexpr int kOnlinePage = 15;

void Speak(const QString& text) { Neighbours().sound->SpeakOut(0, text); }

void Box(const QString& text, const QString& title) { ShowMessage(text, 2, QStringLiteral("OK"), {}, {}, {}, 1, title); }

// An online name not defined yet ("UNDEFINED" exactly, or empty) becomes the computer's network
// name, stored at once. The name goes into host entries and file names, so a network name the
// entry rule refuses counts as no name. With refuseEmpty the command stops on an empty name: the
// player is told and the Online page of the preferences opens. Yes when the command goes on.
bool OnlineNameStep(bool refuseEmpty) {
    QString& name = Prefs().OnlineName;
    if (name == QLatin1String("UNDEFINED") || name.isEmpty()) {
        QString network = WS_GetLocalHostName();
        if (!online::OnlineNameAllowed(network)) network.clear();
        name = network;
        // Compared with a value it never equals, so it is always written.
        IniWriteString(Core().PlayerName, QStringLiteral("OnlineName"), name, QStringLiteral("X") + name);
    }
    if (!refuseEmpty || !name.isEmpty()) return true;
    Box(QStringLiteral("Your online name is not defined."), QStringLiteral("Online Configuration Error"));
    OnlineNeighbours().menus->OpenPreferencesPage(kOnlinePage);
    return false;
}

// The online window is up already (a second command while it shows is not a second showing).
bool CommFormShowing() { return FormLoaded<CommForm>() && FormInstance<CommForm>().isVisible(); }

void ShowCommForm() { FormInstance<CommForm>().Show(true); }

QString StatusLine() {
    const OnlineState& o = Online();
    const GameLinkState& link = LinkState();
    if (o.AwaitingAck) return QStringLiteral("Status: Waiting for acknowledgement");
    if (o.AwaitingReceipt) return QStringLiteral("Status: Waiting for read receipt");
    if (o.AwaitingConfirmation) return QStringLiteral("Status: Waiting for read receipt confirmation");
    if (o.PeerReadyToDeal) return QStringLiteral("Status: Waiting to deal");
    if (o.PeerReadyToPlay) return QStringLiteral("Status: Waiting to play");
    if (link.MoveTransmitting) return QStringLiteral("Status: Transmitting");
    if (link.MoveReceiving) return QStringLiteral("Status: Receiving");
    if (Game().PlayStatus == kStatusOpponentMoves) return QStringLiteral("Status: Waiting for opponent");
    return QStringLiteral("Status: Ready");
}

QString StatusReport() {
    const OnlineState& o = Online();
    const GameLinkState& link = LinkState();
    const bool host = link.OnlineRole == kRoleHost;
    QString report = QStringLiteral("Your online name is \"") + Prefs().OnlineName + u'"' + CrLf;
    if (WS_GetLocalHostName() != QLatin1String("Unknown")) {
        GetIPAddresses();
        if (o.AddressIsLocal) {
            report += QStringLiteral("Your IP Address is ") + o.LocalAddress + CrLf;
        } else {
            report += QStringLiteral("Your Local IP Address is ") + o.LocalAddress + CrLf + QStringLiteral("Your Public IP Address is ") +
                      o.PublicAddress + CrLf;
        }
    }
    report += CrLf;
    if (!link.OnlineGame) {
        report += link.WaitingAsHost ? QStringLiteral("Online Status: Waiting As Host") : QStringLiteral("Online Status: Not Connected");
        if (link.WaitingAsHost) report += CrLf + CrLf + QStringLiteral("Listening on port: ") + QString::number(o.ListenPort);
    } else {
        report += (host ? QStringLiteral("Your guest is \"") : QStringLiteral("Your host is \"")) + o.PeerOnlineName + u'"' + CrLf +
                  (host ? QStringLiteral("Guest IP Address: ") : QStringLiteral("Host IP Address: ")) + o.PeerAddress;
        // The port the connection runs on: the host's own, where the guest came in, which is the
        // port the guest connected to (its own IP Port setting has nothing to do with the link).
        report += CrLf + CrLf + QStringLiteral("Connected on port: ") + QString::number(host ? o.ListenPort : o.RemotePort) + CrLf +
                  QStringLiteral("Protocol level: ") + QString::number(o.ProtocolLevel);
        if (Core().DevMode && o.ProtocolLevel >= 4)
            report += QStringLiteral(" at ") + QString::number(o.RoundTrip) + u'/' + QString::number(o.MinRoundTrip) +
                      QStringLiteral(" millisecs");
    }
    return report + CrLf + CrLf + StatusLine();
}

}  // namespace

void ClickOnlineDirectConnect() {
    try {
        Online().HostingMode = 1;
        OnlineNameStep(false);
        Speak(QStringLiteral("Online host connection"));
        ConnectAsHost();
    } catch (...) {
        ReportCurrentError(Where("Commcode:ClickOnlineDirectConnect"));
    }
}

void ClickOnlineDirectGuest() {
    try {
        OnlineState& o = Online();
        o.GuestMode = 1;
        if (!OnlineNameStep(true)) return;
        if (CommFormShowing()) return;
        CommFormSetup(kCommFormDirect);
        ShowCommForm();
        if (o.OnlineWindowClosed || o.GuestPrefsAnswer == kGuestDisconnects) {
            o.SelectedHost = 0;
            SetMousePointer(pointercode::Normal);
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:ClickOnlineDirectGuest"));
    }
}

void ClickOnlineFind() {
    try {
        OnlineState& o = Online();
        if (!OnlineNameStep(true)) return;
        if (CommFormShowing()) return;
        o.HostListFetched = false;
        for (int i = 0; i <= kMaxHosts; ++i) o.HostKinds[i] = 0;
        CommFormSetup(kCommFormHostList);
        ShowCommForm();
        if (o.OnlineWindowClosed) {
            // A host that hid the window to wait keeps its listing and its forum server.
            if (o.ForumProcessRunning && !LinkState().WaitingAsHost) ForumShutDown();
            o.SelectedHost = 0;
            SetMousePointer(pointercode::Normal);
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:ClickOnlineFind"));
    }
}

void ClickOnlineChat() {
    try {
        OnlineState& o = Online();
        GameLinkState& link = LinkState();
        if (o.PendingDrop != 0 || !link.OnlineGame || o.LinkDropped) {
            // No chat without a working game: only a pending wait ends.
            GameFlowNeighbour& flow = *Neighbours().gameFlow;
            flow.SetPlayStatus(flow.PlayStatus());
            SetMousePointer(pointercode::Normal);
            ClearMustWait();
            return;
        }
        if (link.MoveTransmitting || link.MoveReceiving || o.InputBusy) {
            // Opened once the move is through, or the peer's message that is being acted on (the
            // link and the game flow call again): the window stays up as long as the player likes,
            // and the link must take the peer's next frames meanwhile.
            o.ChatRequestPending = true;
            return;
        }
        o.ChatRequestPending = false;
        if (CommFormShowing()) {
            if (o.CommFormMode == kCommFormChat) ChatShow();
            return;
        }
        Form* main = Neighbours().mainWindow->MainForm();
        if (main != nullptr && main->GetWindowState() == WindowState::Minimized) RaiseMain();
        CommFormSetup(kCommFormChat);
        ChatShow();
        // The chat stays up beside the game for as long as the player likes, so it is shown
        // modeless, above the main window: the game goes on under it, both sides' moves among it.
        // A modal showing would hold whatever wait opened it (the wait for the peer's move, say)
        // until the player closed it.
        CommForm& chat = FormInstance<CommForm>();
        if (main != nullptr) chat.SetOwner(main);
        chat.Show(false);
    } catch (...) {
        ReportCurrentError(Where("Commcode:ClickOnlineChat"));
    }
}

void ClickOnlineDisconnect() {
    try {
        OnlineState& o = Online();
        o.AwaitingAck = false;
        o.DisconnectCause = kCauseOwnDisconnect;
        IPLinkPrepareDrop(true);
    } catch (...) {
        ReportCurrentError(Where("Commcode:ClickOnlineDisconnect"));
    }
}

void ClickOnlinePrefs() {
    try {
        OnlineState& o = Online();
        PrefsState& p = Prefs();
        o.PrefNegMode = kPrefNegEditing;
        FormInstance<PrefNeg>().Show(true);
        p.OnlinePrefsA = o.DefaultRuleMaskA;
        p.OnlinePrefsB = o.DefaultRuleMaskB;
        IniWrite(Core().PlayerName, QStringLiteral("OnlinePrefsA"), p.OnlinePrefsA, -1);
        IniWrite(Core().PlayerName, QStringLiteral("OnlinePrefsB"), p.OnlinePrefsB, -1);
    } catch (...) {
        ReportCurrentError(Where("Commcode:ClickOnlinePrefs"));
    }
}

void ClickOnlineStatus() {
    try {
        const GameLinkState& link = LinkState();
        const QString title = link.OnlineGame ? (link.OnlineRole == kRoleHost ? QStringLiteral("Host ") : QStringLiteral("Guest ")) +
                                                    QStringLiteral("Online Status")
                                              : QStringLiteral("Online Status");
        Speak(title);
        QString text = StatusReport();
        if (Core().DevMode) {
            const QString log = CommStackString(30);
            if (!log.isEmpty()) {
                if (ShowMessage(text, 2, QStringLiteral("OK"), QStringLiteral("Detail"), {}, {}, 1, title) != 2) return;
                text = log;
            }
        }
        Box(text, title);
    } catch (...) {
        ReportCurrentError(Where("Commcode:ClickOnlineStatus"));
    }
}

}  // namespace rvz
