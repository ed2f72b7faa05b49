#include "online/lifecycle.h"

#include "audio/icons.h"
#include "core/dialog.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/table_redraw.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/addresses.h"
#include "online/dispatch.h"
#include "online/frames.h"
#include "online/host_dir.h"
#include "online/link_socket.h"
#include "online/neighbours.h"
#include "online/online_settings.h"
#include "online/state.h"
#include "online/window_view.h"
#include "platform/basic.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "prefs/rule_masks.h"
#include "prefs/state.h"
#include "scoring/scoreboard_file.h"

#include <QCoreApplication>

namespace rvz {

namespace {

// The level this side offers in "xL".
constexpr int kOfferedLevel = 4;

const QString kOpponentDisconnected = QStringLiteral("Your opponent has disconnected.");

// The status bar is drawn only where there is one (a program without its window has none).
bool StatusBarShown() { return TableBoxes().picStatusBar != nullptr; }

// Every box of the link's life: one "OK", answered 1.
void Box(const QString& text, const QString& title) { ShowMessage(text, 2, QStringLiteral("OK"), {}, {}, {}, 1, title); }

void Speak(const QString& text) { Neighbours().sound->SpeakOut(0, text); }

// A drop during a running action: the rest of it goes without pauses, animation or a card-by-card
// deal, so that the drop waits as little as possible.
void HurryTheAction() {
    PrefsState& p = Prefs();
    p.QuickDisplay = true;
    p.NoAnimation = true;
    p.QuickDeal = true;
    Game().QuickDisplayActive = true;
}

// The message box's window closed, with any box that is still up.
void UnloadDialog() {
    if (FormLoaded<Dialog>()) FormInstance<Dialog>().Unload();
}

// The status bar and the pointer as the offline game needs them.
void ShowOfflineStatus() {
    OnlineNeighbours().menus->CheckOnlineButtons();
    if (StatusBarShown()) {
        SetButtonPositions();
        RedrawStatusBar(true);
    }
    Neighbours().gameFlow->SetPlayStatus(Game().PlayStatus);
    SetMousePointer(pointercode::Normal);
}

// The host's guest starts the handshake afresh: taken at this tick count (-1 none taken yet).
void GuestTakenAt(std::int64_t tick) {
    OnlineState& o = Online();
    o.GuestTakenTick = tick;
    o.GuestHeard = false;
    o.GuestStep = kGuestTaken;
}

// The host's guest was taken and has not said its whole hello within the limit.
bool GuestSilentTooLong() {
    const OnlineState& o = Online();
    return Winsock().State() == net::kConnected && !LinkState().OnlineGame && !o.GuestHeard && o.GuestTakenTick >= 0 &&
           TickCount() - o.GuestTakenTick >= kSilentGuestLimitMs;
}

// A tear-down asked for by the program's close: carried out at once, wherever the program is.
bool dropAtOnce = false;

// Somewhere below the caller an action may still run: a yield or a modal window is in progress
// (the socket's events are handled inside the waits of a deal, a flight, the opponent's move...),
// or the program is busy with a move. Only a handler called by the event loop itself (or by a wait
// in which the program is at rest, as the start button's), with nothing of an action below it, can
// end the session there and then.
bool ActionMayRunBelow() {
    const CoreState& core = Core();
    return !AtLoopTop() || core.MustWait || core.BusyHolds > 0;
}

// Carries out a tear-down that had to wait for the actions in progress to unwind; see
// DeferTearDown. It ticks inside yields too, and waits there for the loop's top.
void DeferredTearDown_Timer();

Timer& DeferredTearDownTimer() {
    static Timer* timer = [] {
        auto* made = new Timer(QCoreApplication::instance());
        made->SetEnabled(false);
        made->SetInterval(kDeferredTearDownPollMs);
        made->OnTimer = [] { DeferredTearDown_Timer(); };
        return made;
    }();
    return *timer;
}

// The online game's end while an action may still run below: the offline game must not come back
// under it (the action would go on with the online round over the game just brought back, as a
// deal laying the online round's cards over it), so the end waits for the event loop's top, where
// no action is left. Meanwhile the link counts as dropped and a drop as pending, so every wait of
// the action ends and the action gives up its move (LinkEnded, AwaitPeerMove); the online game
// stays the game in memory until then, so nothing of it is kept as the player's.
void DeferTearDown(bool showNotice) {
    OnlineState& o = Online();
    o.LinkDropped = true;
    if (o.PendingDrop == 0) o.PendingDrop = kDropPeer;
    o.PendingDropNotice = o.PendingDropNotice || showNotice;
    // The peer learns of the end at once; nothing more goes to it.
    if (Winsock().State() != net::kClosed) Winsock().Close();
    WindowView().Unload();
    DeferredTearDownTimer().SetEnabled(true);
}

void DeferredTearDown_Timer() {
    try {
        if (!AtLoopTop()) return;  // still inside an action: its waits run the loop
        DeferredTearDownTimer().SetEnabled(false);
        OnlineState& o = Online();
        if (!LinkState().OnlineGame || o.PendingDrop == 0) return;  // carried out meanwhile
        bool notice = o.PendingDropNotice;
        dropAtOnce = true;
        IPLinkDisconnect(notice);
        dropAtOnce = false;
        // Nothing runs below the loop's top: the offline game is not busy with any move.
        if (Core().BusyHolds == 0) ClearMustWait();
    } catch (...) {
        dropAtOnce = false;
        ReportCurrentError(Where("Commcode:DeferredTearDown_Timer"));
    }
}

// The session under way: the online game, or a guest's handshake once it has spoken to its host
// (a box of the rule agreement may be up then).
bool SessionUnderWay() {
    const GameLinkState& link = LinkState();
    return link.OnlineGame || (link.OnlineRole == kRoleGuest && !Online().LastSentCode.isEmpty());
}

}  // namespace

// A message box is up during the session: a lost peer can be neither told nor torn down under it
// (its box could not show, and the offline game would come back under an action that is still
// running). The loss is noted as the box's watch (the EventCatcher) notes a vanished peer, and the
// box tells it and carries it out once it has closed (core/message_box.h); the watch has nothing
// left to notice, and the events that follow stay quiet. A box that only waits for the peer waits
// in vain: it is closed now, so the player is told at once.
bool LossLeftToTheOpenBox() {
    OnlineState& o = Online();
    if (!Core().MessageBoxOpen || !SessionUnderWay()) return false;
    o.LinkDropped = true;
    o.DisconnectCause = kCausePeerVanished;
    o.DropReported = true;
    // What the peer will never send is no longer awaited, as the tear-down would end those waits.
    o.AwaitingReceipt = false;
    o.AwaitingConfirmation = false;
    o.AwaitingAck = false;
    if (FormLoaded<IconsForm>()) Icons().EventCatcher.SetEnabled(false);
    CloseBoxAwaitingThePeer();
    return true;
}

void IPListen(int port) {
    try {
        net::Socket& socket = Winsock();
        if (socket.State() != net::kClosed) IPClose();
        socket.SetLocalPort(port);
        if (!socket.Listen()) {
            socket.Close();
            Box(QStringLiteral("Could not initialize IP port: ") + CStr(port) + QStringLiteral(".") + CrLf + CrLf +
                    QStringLiteral("It is probably in use or invalid."),
                QStringLiteral("Initialization Failed"));
            return;
        }
        // Listening again after a refused or declined guest (IPClose reset the link) is still
        // hosting.
        LinkState().OnlineRole = kRoleHost;
        GuestTakenAt(-1);
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPListen", port));
    }
}

void IPClose() {
    try {
        Winsock().Close();
        AutoModeState& a = AutoState();
        if (a.AutoPilotOn) {
            a.AutoPilotOn = false;
            a.AutoActive = false;
            a.AutoPlayMode = false;
        }
        IPReset();
        OnlineNeighbours().menus->OnlineMenusEnable(true);
        GoDoEvents();
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPClose"));
    }
}

void IPListenAgain() {
    try {
        const OnlineState& o = Online();
        // Only a host listed in the directory has an entry a guest could reserve.
        if (o.HostingMode == 2 && !o.HostEntryName.isEmpty()) FTPReInstateHost(o.HostEntryName);
        IPClose();
        IPListen(o.ListenPort);
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPListenAgain"));
    }
}

bool LetUnacceptedGuestGo(GuestEnd why) {
    try {
        const GameLinkState& link = LinkState();
        if (link.OnlineRole != kRoleHost || !link.WaitingAsHost || link.OnlineGame) return false;
        CloseGuestAcceptance();
        if (WindowView().Shown()) {
            if (why == GuestEnd::Unreadable) WindowView().Print(UnreadableGuestLine());
            if (why == GuestEnd::Silent) WindowView().Print(SilentGuestLine());
        }
        IPListenAgain();
        return true;
    } catch (...) {
        ReportCurrentError(Where("Commcode:LetUnacceptedGuestGo", static_cast<int>(why)));
    }
    return false;
}

QString UnreadableGuestLine() { return QStringLiteral("A guest was let go: it sent a message this game cannot read."); }

QString SilentGuestLine() { return QStringLiteral("A guest was let go: it did not introduce itself in time."); }

void WithdrawGuestConnection() {
    try {
        const GameLinkState& link = LinkState();
        if (link.OnlineRole == kRoleGuest && !link.OnlineGame && Winsock().State() != net::kClosed) IPClose();
    } catch (...) {
        ReportCurrentError(Where("Commcode:WithdrawGuestConnection"));
    }
}

void IPLinkPrepareDrop(bool showNotice) {
    try {
        CoreState& core = Core();
        OnlineState& o = Online();
        if (Winsock().State() != net::kConnected) core.MustWait = false;
        Speak(QStringLiteral("Disconnecting"));
        if (core.MustWait && Game().PlayStatus != kStatusOpponentMoves) {
            // An action of this side still runs: the drop waits for its end (ClearMustWait).
            HurryTheAction();
            o.PendingDrop = kDropOwn;
            o.PendingDropNotice = showNotice;
            return;
        }
        if (LinkState().OnlineGame) {
            IPSend(QStringLiteral("EX"), QStringLiteral("OK"));
            o.DisconnectCause = kCauseOwnDisconnect;
        }
        o.LinkDropped = true;
        o.PendingDrop = 0;
        IPLinkDisconnect(showNotice);
        WindowView().Unload();
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPLinkPrepareDrop", showNotice));
    }
}

void IPLinkDropForClose() {
    dropAtOnce = true;
    IPLinkPrepareDrop(false);
    dropAtOnce = false;
}

void IPLinkDroppedByThem(const QString& code) {
    try {
        OnlineState& o = Online();
        o.LinkDropped = true;
        o.AwaitingAck = false;
        Core().MouseInhibited = true;
        SetMousePointer(pointercode::Normal);

        if (code == QLatin1String("WG")) {
            // The data is the host's own frame prefix; its third character names its game.
            const QString game = o.ReceivedData.mid(2, 1);
            const QString waiting = game == QLatin1String("3") || game == QLatin1String("C")
                                        ? QStringLiteral("waiting with an older version")
                                        : QStringLiteral("not waiting for a Zodazoda && Ruvuduz");
            Speak(QStringLiteral("Wrong game."));
            Box(QStringLiteral("The host is ") + waiting + QStringLiteral(" player.") + CrLf + CrLf +
                    QStringLiteral("You are not online."),
                GameTitle + QStringLiteral(" - Game Mismatch"));
        } else if (code == QLatin1String("DE")) {
            Speak(QStringLiteral("Your opponent has declined."));
            Box(QStringLiteral("The host party has declined.") + CrLf + CrLf + QStringLiteral("You are not online."),
                GameTitle + QStringLiteral(" - Offline"));
        } else if (LossLeftToTheOpenBox()) {
            return;
        } else if (!o.DropReported) {
            Speak(kOpponentDisconnected);
            Box(kOpponentDisconnected + CrLf + CrLf + QStringLiteral("You are no longer online."), GameTitle + QStringLiteral(" - Offline"));
            o.DropReported = true;
        }

        if (Core().MustWait) {
            // The tear-down waits for the running action's end (ClearMustWait).
            HurryTheAction();
            o.PendingDrop = kDropPeer;
        } else {
            bool notice = false;
            IPLinkDisconnect(notice);
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPLinkDroppedByThem", code));
    }
}

void IPLinkDisconnect(bool& showNotice) {
    try {
        OnlineState& o = Online();
        GameLinkState& link = LinkState();
        const bool wasOnlineGame = link.OnlineGame;
        if (wasOnlineGame && !dropAtOnce && !ShutdownUnderway() && Core().PlayerName != FinishingSentinel &&
            ActionMayRunBelow()) {
            DeferTearDown(showNotice);
            return;
        }
        WindowView().Unload();
        IPClose();
        GoDoEvents();
        if (!o.HostEntryName.isEmpty() && (!IsFtpLocation(o.ForumLocation) || o.ForumOpen)) {
            // Both names: a guest may hold the entry as its reserved copy.
            FTPRemoveOwnHost();
            GoDoEvents();
        }
        GoDoEvents();
        o.ChatLineCount = 0;
        // Every end of the link ends the host's watch: a timer left running would listen again.
        SetHostWaitingTimerEnabled(false);
        if (Core().PlayerName != FinishingSentinel) {
            if (wasOnlineGame) {
                link.OnlineGame = false;
                // The offline game's return tells the user enough.
                OfflineGameState(3, 4);
                showNotice = false;
                ShowOfflineStatus();
            } else if (link.WaitingAsHost) {
                link.WaitingAsHost = false;
                ShowOfflineStatus();
            }
        }
        FTPClose();
        IPReset();
        link.WaitingAsHost = false;
        if (showNotice) Box(QStringLiteral("You are no longer online."), GameTitle + QStringLiteral(" - Offline"));
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPLinkDisconnect", showNotice));
    }
}

void Winsock_ConnectionRequest(int requestId) {
    try {
        net::Socket& socket = Winsock();
        // Only a listener takes a guest: closed, or already holding one, the request is refused.
        if (socket.State() != net::kListening) return;
        socket.Close();
        socket.SetLocalPort(Online().ListenPort);
        socket.Accept(requestId);
        if (socket.State() == net::kConnected) GuestTakenAt(TickCount());
    } catch (...) {
        ReportCurrentError(Where("Icons:Winsock_ConnectionRequest", requestId));
    }
}

void Winsock_Connect() {
    try {
        OnlineState& o = Online();
        net::Socket& socket = Winsock();
        if (socket.State() != net::kConnected) {
            SetMousePointer(pointercode::Normal);
            return;
        }
        // Only the connection a joining guest asked for speaks first.
        if (LinkState().OnlineRole != kRoleGuest) return;
        bool reserved = true;
        // A host chosen from the host list (2), also once the attempt to reach it is under way
        // (3): its entry is reserved first.
        if (o.GuestMode == 2 || o.GuestMode == 3) {
            const int slot = o.SelectedHost;
            reserved = slot >= 1 && slot <= kMaxHosts && FTPReserveHost(o.HostEntryNames[slot]);
        }
        if (!reserved) {
            // Another guest holds the host: this one lets the host go at once, so that the host
            // is not kept waiting on a connection that will never speak.
            socket.Close();
            Box(QStringLiteral("Another guest beat you to it."), QStringLiteral("Host No Longer Available"));
            FTPGetHostList(false);
            SetMousePointer(pointercode::Normal);
            return;
        }
        // Online from here on (the menus are off): the player's files take the offline game now,
        // as the end of the program would keep it, so that a copy killed at any step of the
        // handshake starts again from it. The host keeps it as it accepts.
        KeepPlayersGame();
        GetIPAddresses();
        o.OwnHostText = WS_GetLocalHostName() + QStringLiteral(" (") + o.LocalAddress + QStringLiteral(":") + CStr(o.ListenPort) +
                        QStringLiteral(")");
        o.DefaultRuleMaskA = OnlinePrefsEncodeA();
        o.DefaultRuleMaskB = OnlinePrefsEncodeB();
        IPSend(QStringLiteral("xL"), CStr(kOfferedLevel) + QStringLiteral("%") + Core().PlayerName + QStringLiteral("%"));
        IPSend(QStringLiteral("PF"), QStringLiteral("Y") + CStr(o.DefaultRuleMaskA) + QStringLiteral("&") + CStr(o.DefaultRuleMaskB));
        // The online window stays up while the host decides: it shows what the guest waits for,
        // and its Cancel withdraws. The host's acceptance unloads it.
        SetMousePointer(pointercode::Normal);
    } catch (...) {
        ReportCurrentError(Where("Icons:Winsock_Connect"));
    }
}

void Winsock_Close() {
    try {
        OnlineState& o = Online();
        if (o.LinkDropped) return;
        if (LetUnacceptedGuestGo(GuestEnd::Left)) return;
        if (o.DisconnectCause != kCauseOwnDisconnect && LossLeftToTheOpenBox()) return;
        if (o.DisconnectCause != kCauseOwnDisconnect && !o.DropReported) {
            Speak(kOpponentDisconnected);
            Box(kOpponentDisconnected + CrLf + CrLf + QStringLiteral("You are no longer online."), GameTitle + QStringLiteral(" - Offline"));
            o.DropReported = true;
        }
        bool notice = false;
        IPLinkDisconnect(notice);
    } catch (...) {
        ReportCurrentError(Where("Icons:Winsock_Close"));
    }
}

void Winsock_Error(const net::SocketError& error) {
    try {
        OnlineState& o = Online();
        if (o.LinkDropped) return;
        bool notice = false;
        if (LinkState().OnlineRole == kRoleGuest && !LinkState().OnlineGame) {
            if (error.refused) {
                // The connecting guest gives up on its own.
                o.ConnectRefused = true;
                return;
            }
            // The host lost while a box of the agreement is up: told as the box closes.
            if (LossLeftToTheOpenBox()) return;
            Box(QStringLiteral("Cannot communicate with specified host."), QStringLiteral(" - Cannot Connect"));
            UnloadDialog();
            WindowView().Unload();
            IPLinkDisconnect(notice);
            return;
        }
        if (LetUnacceptedGuestGo(GuestEnd::Left)) return;
        if (LossLeftToTheOpenBox()) return;
        UnloadDialog();
        WindowView().Unload();
        if (!o.DropReported) {
            Box(QStringLiteral("Can no longer communicate with opponent.") + CrLf + CrLf + QStringLiteral("You are no longer online."),
                QStringLiteral(" - Offline"));
            o.DropReported = true;
        }
        IPLinkDisconnect(notice);
    } catch (...) {
        ReportCurrentError(Where("Icons:Winsock_Error", error.number, error.description, 0, QString(), QString(), 0, false));
    }
}

Timer& HostWaitingTimer() {
    static Timer* timer = [] {
        auto* made = new Timer(QCoreApplication::instance());
        made->SetEnabled(false);
        made->SetInterval(kHostWaitingTimerMs);
        made->OnTimer = [] { HostWaitingTimer_Timer(); };
        return made;
    }();
    return *timer;
}

void SetHostWaitingTimerEnabled(bool on) {
    LinkState().HostWaitingTimerEnabled = on;
    HostWaitingTimer().SetEnabled(on);
}

void HostWaitingTimer_Timer() {
    // A tick never runs inside its own yield or box.
    static bool ticking = false;
    if (ticking) return;
    ticking = true;
    try {
        GameLinkState& link = LinkState();
        // Only a waiting host is watched: a host that withdrew must not listen again.
        if (!link.WaitingAsHost) {
            SetHostWaitingTimerEnabled(false);
            ticking = false;
            return;
        }
        const int state = Winsock().State();
        const bool silentGuest = GuestSilentTooLong();
        if (state == net::kClosed || state == net::kError || silentGuest) {
            if (silentGuest) {
                if (!LetUnacceptedGuestGo(GuestEnd::Silent)) IPListenAgain();
            } else {
                IPClose();
                IPListen(Online().ListenPort);
            }
            if (Winsock().State() != net::kListening) {
                SetHostWaitingTimerEnabled(false);
                Box(QStringLiteral("A port error has occured.") + CrLf + CrLf + QStringLiteral("You are no longer connected."),
                    QStringLiteral("Can No Longer Listen."));
                bool notice = false;
                IPLinkDisconnect(notice);
                ticking = false;
                return;
            }
        }
        link.HostWaitingTimerTag = link.HostWaitingTimerTag == 1 ? -1 : 1;
        if (StatusBarShown()) {
            DrawButtonUp(TableLayout().ChatButtonIndex);
            RefreshStatusBar();
        }
        GoDoEvents();
        SetHostWaitingTimerEnabled(link.WaitingAsHost);
    } catch (...) {
        ReportCurrentError(Where("Icons:HostWaitingTimer_Timer"));
    }
    ticking = false;
}

void LinkForDisplay::StartHostWaitingTimer() {
    LinkState().HostWaitingTimerTag = 1;
    SetHostWaitingTimerEnabled(true);
}

LinkForDisplay& TheLinkForDisplay() {
    static LinkForDisplay link;
    return link;
}

}  // namespace rvz
