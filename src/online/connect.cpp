#include "online/connect.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/table/boxes.h"
#include "display/table/table_redraw.h"
#include "display/table/status_bar_geometry.h"
#include "model/auto_state.h"
#include "model/deck.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"
#include "online/addresses.h"
#include "online/frames.h"
#include "online/host_dir.h"
#include "online/host_list.h"
#include "online/lifecycle.h"
#include "online/link_socket.h"
#include "online/neighbours.h"
#include "online/online_settings.h"
#include "online/state.h"
#include "online/window_view.h"
#include "platform/basic.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/web.h"
#include "prefs/rule_masks.h"
#include "prefs/state.h"
#include "scoring/score_sheet.h"

#include <algorithm>

namespace rvz {

namespace {

const QString kTimedOutTitle = QStringLiteral("Connection Timed Out");

bool StatusBarShown() { return TableBoxes().picStatusBar != nullptr; }

void ShowStatusBarButtons() {
    if (!StatusBarShown()) return;
    SetButtonPositions();
    RedrawStatusBar(true);
}

int OkBox(const QString& text, const QString& title) { return ShowMessage(text, 2, QStringLiteral("OK"), {}, {}, {}, 1, title); }

bool IsNumber(const QString& text) {
    if (text.isEmpty() || text.size() > 9) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The listed host chosen in the host list, or "" when none is.
QString ChosenEntry() {
    const OnlineState& o = Online();
    if (o.SelectedHost < 1 || o.SelectedHost > kMaxHosts) return {};
    return o.HostEntryNames[o.SelectedHost];
}

QString ChosenOnlineName() {
    const OnlineState& o = Online();
    if (o.SelectedHost < 1 || o.SelectedHost > kMaxHosts) return {};
    return o.HostOnlineNames[o.SelectedHost];
}

void JumpOntoCancel() {
    if (Prefs().AutoDialog) JumpOnto(OnlineButton::StopDiscon);
}

// The guest's socket set up and connecting; no when its own port cannot be bound.
bool StartConnecting() {
    OnlineState& o = Online();
    net::Socket& socket = Winsock();
    if (socket.State() != net::kClosed) socket.Close();
    socket.SetLocalPort(o.RemotePort + 1);
    socket.SetRemoteHost(o.PeerAddress);
    socket.SetRemotePort(o.RemotePort);
    o.ConnectRefused = false;
    return socket.Connect();
}

void PortInUse() {
    WindowView().Unload();
    SetMousePointer(pointercode::Normal);
    OkBox(QStringLiteral("IP Port ") + CStr(Online().RemotePort) + QStringLiteral(" is reported as being in use."),
          QStringLiteral("Cannot Open Port"));
}

// A listed host that did not answer: its entry goes, and the list is fetched again.
void ListedHostSilent() {
    OnlineState& o = Online();
    WindowView().Clear();
    SetMousePointer(pointercode::Normal);
    OkBox(QStringLiteral("\"") + ChosenOnlineName() + QStringLiteral("\" did not respond."), kTimedOutTitle);
    FTPRemoveHost(ChosenEntry());
    FTPGetHostList(true);
    IPClose();
    o.GuestMode = 0;
}

}  // namespace

ConnectSetup& ConnectSettings() {
    static ConnectSetup setup;
    return setup;
}

QString GuestTimeoutText(const QString& address, bool again) {
    return address + QStringLiteral(" is ") + (again ? QStringLiteral("still ") : QString()) + QStringLiteral("not responding.");
}

QString AwaitingConfirmationText() {
    return QStringLiteral("The game will commence when your opponent") + CrLf + QStringLiteral("acknowledges that they are ready.") +
           CrLf + CrLf + QStringLiteral("This message will be removed when") + CrLf +
           QStringLiteral("acknowledgement has been received.") + CrLf + CrLf +
           QStringLiteral("If you get weary of waiting, you may disconnect.");
}

QString DirectHostText() {
    const OnlineState& o = Online();
    const QString addresses = o.AddressIsLocal
                                  ? QStringLiteral("IP Address: ") + o.LocalAddress
                                  : QStringLiteral("Local IP Address: ") + o.LocalAddress + CrLf + QStringLiteral("Public IP Address: ") +
                                        o.PublicAddress;
    return QStringLiteral("You will be listening to...") + CrLf + QStringLiteral("Port: ") + CStr(o.ListenPort) + CrLf + addresses +
           CrLf + CrLf + QStringLiteral("Press \"OK\" and you will be notified ") + CrLf + QStringLiteral(" when your guest joins you.") +
           CrLf + CrLf + QStringLiteral("NOTE: You must press \"OK\" before") + CrLf + QStringLiteral("your guest attempts to connect.");
}

void ConnectAsGuest(const QString& address, const QString& port) {
    try {
        OnlineState& o = Online();
        SetMousePointer(pointercode::PointerWait);
        IPReset();
        o.DropReported = false;
        LinkState().WaitingAsHost = false;
        o.ListenPort = Prefs().OnlineIPPort;

        if (IsNumber(port)) o.RemotePort = port.toInt();
        IPDecodeFiledAddress(address);
        const bool listed = o.GuestMode == 2 || o.GuestMode == 3;
        // An entry name carries no port that ends it: every listed host listens on the same one.
        if (listed) o.RemotePort = ConnectSettings().listedPort;

        const bool loopback = o.PeerAddress == QLatin1String("127.0.0.1");
        if (!loopback && WS_GetHostByNameAlias(o.PeerAddress) == kNoAddress) {
            SetMousePointer(pointercode::Normal);
            OkBox(QStringLiteral("The IP address is not valid."), QStringLiteral("Invalid IP Address"));
            // Only a host of the list has an entry to take out: a typed address has none.
            if (listed) {
                FTPRemoveHost(ChosenEntry());
                WindowView().Clear();
                FTPGetHostList(true);
            }
            return;
        }
        if (!loopback && o.PeerAddress != QLatin1String("localhost") && web::DesktopOffline()) {
            if (o.CommFormMode == kCommFormDirect) WindowView().Unload();
            SetMousePointer(pointercode::Normal);
            OkBox(QStringLiteral("Cannot connect to the Internet."), QStringLiteral("Connection Failure"));
            return;
        }

        if (Winsock().State() != net::kClosed) IPClose();
        LinkState().OnlineRole = kRoleGuest;
        JumpOntoCancel();
        if (!StartConnecting()) {
            PortInUse();
            return;
        }
        GoDoEvents();
        std::int64_t start = TickCount();
        if (o.GuestMode == 2 && WindowView().Shown()) {
            WindowView().Clear();
            WindowView().Print(QStringLiteral("Connecting to \"") + ChosenOnlineName() + QStringLiteral("\"..."));
            o.GuestMode = 3;
        }

        bool again = false;
        for (;;) {
            net::Socket& socket = Winsock();
            bool timedOut = false;
            WaitFor([&] {
                const int state = socket.State();
                if (state == net::kConnected || state == net::kClosed || o.GuestMode == 2 || ShutdownUnderway()) return true;
                if (!WindowView().Shown()) return true;
                if (TickCount() - start > ConnectSettings().guestLimitMs || o.ConnectRefused) return timedOut = true;
                return false;
            });
            if (socket.State() == net::kConnected) {
                OnlineNeighbours().menus->OnlineMenusEnable(false);
                return;
            }
            if (!timedOut) {
                // A window closed meanwhile withdrew the attempt (and closed its socket).
                if (!WindowView().Shown()) o.GuestMode = 0;
                SetMousePointer(pointercode::Normal);
                return;
            }
            if (o.GuestMode == 3) {
                ListedHostSilent();
                return;
            }
            SetMousePointer(pointercode::Normal);
            const int answer = ShowMessage(GuestTimeoutText(o.PeerAddress, again), 2, QStringLiteral("Wait"), QStringLiteral("OK"), {}, {}, 2,
                                           kTimedOutTitle);
            again = true;
            if (answer != 1) {
                WindowView().Unload();
                IPClose();
                return;
            }
            SetMousePointer(pointercode::PointerWait);
            JumpOntoCancel();
            // A host that refused has closed this attempt: waiting on means trying again.
            if (o.ConnectRefused || Winsock().State() != net::kConnecting) {
                if (!StartConnecting()) {
                    PortInUse();
                    return;
                }
            }
            start = TickCount();
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:ConnectAsGuest", address, port));
    }
}

void ConnectAsHost() {
    try {
        OnlineState& o = Online();
        OnlineWindowView& window = WindowView();
        const bool listed = o.HostingMode == 2;
        const int selectedHost = o.SelectedHost;
        if (listed) {
            window.SetEnabled(OnlineButton::Request, false);
            window.SetEnabled(OnlineButton::ButtButton, false);
            window.SetEnabled(OnlineButton::BeHost, false);
            o.SelectedHost = 0;
            o.ListenPort = ConnectSettings().listedPort;
        } else {
            o.ListenPort = Prefs().OnlineIPPort;
        }
        IPReset();
        o.DropReported = false;
        LinkState().OnlineRole = kRoleHost;
        o.RemotePort = o.ListenPort + 1;

        if (!listed) {
            GetIPAddresses();
            GoDoEvents();
            GetIPAddresses();
            const int answer = ShowMessage(DirectHostText(), 2, QStringLiteral("Withdraw"), QStringLiteral("OK"), {}, {}, 2,
                                           QStringLiteral("Wait For ") + GameTitle + QStringLiteral(" Guest (Direct)"));
            // A box the program's close answered by its default is no choice of the player's.
            if (answer != 2 || Core().ForcedEnd || ShutdownUnderway()) return;
            IPListen(o.ListenPort);
            if (Winsock().State() == net::kListening) {
                LinkState().WaitingAsHost = true;
                if (StatusBarShown()) SetButtonPositions();
                OnlineNeighbours().menus->CheckOnlineButtons();
                if (StatusBarShown()) RedrawStatusBar(true);
            } else {
                IPClose();
            }
            return;
        }

        // Hosting that could not begin leaves the list as it was, with its ways on: connecting to
        // the host chosen, Refresh and Be A Host (hidden as hosting began) to try again. The
        // window is looked up afresh: it may have been closed while the entry was being added.
        const auto offerListAgain = [&o, selectedHost] {
            o.SelectedHost = selectedHost;
            OnlineWindowView& view = WindowView();
            for (const OnlineButton button : {OnlineButton::Request, OnlineButton::ButtButton, OnlineButton::BeHost})
                view.SetEnabled(button, true);
            view.SetVisible(OnlineButton::ButtButton, true);
            view.SetVisible(OnlineButton::BeHost, true);
        };
        IPListen(o.ListenPort);
        if (Winsock().State() != net::kListening) {
            IPClose();
            offerListAgain();
            return;
        }
        Neighbours().sound->SpeakOut(1, QStringLiteral("Creating host reservation."));
        if (FTPAddHost()) {
            GetIPAddresses();
            GoDoEvents();
            LinkState().WaitingAsHost = true;
            OnlineNeighbours().menus->CheckOnlineButtons();
            FTPGetHostList(false);
            window.SetEnabled(OnlineButton::BeHost, true);
            if (o.HostListingPending) ShowStatusBarButtons();
            return;
        }
        // No entry, no guest can find this host: it stops listening.
        IPClose();
        if (o.HostListingPending) OkBox(QStringLiteral("Please try again"), QStringLiteral("Problem Initiating Connection"));
        offerListAgain();
    } catch (...) {
        ReportCurrentError(Where("Commcode:ConnectAsHost"));
    }
}

void DoFirstOnlineDeal() {
    try {
        OnlineState& o = Online();
        GameState& g = Game();
        ScoreState& s = Scores();
        OnlineGameNeighbour& game = *OnlineNeighbours().game;

        // A link that ended before the first deal began has no game to put aside for.
        if (!LinkState().OnlineGame || o.LinkDropped || o.PendingDrop != 0) return;
        OfflineGameState(1, 1);
        if (!LinkState().OnlineGame) {
            // The link ended while the put-aside's box was up, and its end found nothing aside yet
            // to bring back: the game comes back now, with the player's own options.
            OfflineGameState(3, 4);
            return;
        }
        OnlinePrefsDecodeA(o.AgreedRuleMaskA);
        OnlinePrefsDecodeB(o.AgreedRuleMaskB);

        Neighbours().gameFlow->ShowRules();
        s.PlayerGamesWon = 0;
        s.OpponentGamesWon = 0;
        g.GameNumber = 1;
        g.RoundNumber = 1;
        g.TurnCounter = 1;
        AutoState().TurnFileNumber = kNoTurnFile;
        AutoState().LastTurnFileNumber = kNoTurnFile;
        game.CheckGameMenu();
        s.SessionPlayerPoints = 0;
        s.SessionOpponentPoints = 0;
        ResetRoundScores();
        g.PlayerGameTotal = 0;
        g.OpponentGameTotal = 0;
        RedrawScoresheet();

        const bool host = LinkState().OnlineRole == kRoleHost;
        g.DealSeedStatus = host ? 1 : 2;
        if (host) {
            game.Shuffle();
            o.PeerConfirmedDeal = false;
            if (IPSend(QStringLiteral("DF"), DealSeedText(GameSeed()))) {
                if (Prefs().OnlineMinDialog != 0) {
                    o.WaitEndedByPeer = true;
                } else if (!o.PeerConfirmedDeal) {
                    o.WaitEndedByPeer = false;
                    ShowMessage(AwaitingConfirmationText(), 2, QStringLiteral("Disconnect"), {}, {}, {}, 0,
                                QStringLiteral("Awaiting Confirmation"));
                } else {
                    o.WaitEndedByPeer = true;
                    ShowMessage(QStringLiteral("Your opponent is ready to start."), 2, QStringLiteral("OK"), {}, {}, {}, 0,
                                QStringLiteral("Confirmation Received"));
                }
                // A guest lost while the box was up has been told, and the link ended (or its end
                // left for the loop's top), as it closed.
                if (!o.WaitEndedByPeer && LinkState().OnlineGame && !o.LinkDropped) {
                    IPLinkPrepareDrop(true);
                } else {
                    o.WaitEndedByPeer = false;
                }
            }
        } else {
            game.Shuffle();
        }

        // A link lost meanwhile is not dealt on, also while its end waits for the loop's top.
        if (!LinkState().OnlineGame || o.LinkDropped || o.PendingDrop != 0) return;
        ShowStatusBarButtons();
        g.GameLeader = WhoStartsGame(g.GameNumber);
        o.PeerProtocolLevel = std::max(o.PeerProtocolLevel, 1);
        o.ProtocolLevel = std::min(o.PeerProtocolLevel, 4);
        if (o.ProtocolLevel > 2) {
            o.FrameTerminator = CrLf;
            o.TerminatorOptional = true;
        }
        // The message that started the first deal (the host's acceptance, the guest's seed) has
        // been acted on: the game's own messages must get through while the game is played.
        if (o.InputBusy) CompleteInputProcessing();
        game.InitiateRedeal(true);
        o.TerminatorOptional = false;
    } catch (...) {
        ReportCurrentError(Where("Commcode:DoFirstOnlineDeal"));
    }
}

}  // namespace rvz
