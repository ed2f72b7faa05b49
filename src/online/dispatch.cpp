#include "online/dispatch.h"

#include "core/dialog.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/waiting.h"
#include "model/deck.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/addresses.h"
#include "online/comm_stack.h"
#include "online/comm_form.h"
#include "online/connect.h"
#include "online/frames.h"
#include "online/host_dir.h"
#include "online/host_list.h"
#include "online/lifecycle.h"
#include "online/online_commands.h"
#include "online/link_socket.h"
#include "online/neighbours.h"
#include "online/pref_neg.h"
#include "online/state.h"
#include "online/waits.h"
#include "online/window_view.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "prefs/rule_masks.h"
#include "prefs/state.h"
#include "scoring/scoreboard_file.h"

#include <algorithm>
#include <optional>

namespace rvz {

namespace {

// The level this side offers in "xL".
constexpr int kOfferedLevel = 4;
constexpr std::int32_t kMaskALimit = 1 << 24;
constexpr std::int32_t kMaskBLimit = 1 << 11;

const QString kAwaitingConfirmation = QStringLiteral("Awaiting Confirmation");
const QString kGuestAcceptanceTitle = GameTitle + QStringLiteral(" - Guest Acceptance");
const QString kWaitingAsHostTitle = QStringLiteral("Waiting As Host");
const QString kStillWaitingAsHost = QStringLiteral("You are still connected as a waiting host.");

// The receipt goes straight to the socket: no digit of its own, no wait flags, no change of
// InputBusy.
void SendReceipt() {
    const OnlineState& o = Online();
    const QString digit = CStr(o.InSequence);
    if (Winsock().State() == net::kConnected) {
        Winsock().SendData(FrameText(QStringLiteral("xR"), digit, o.InSequence, o.FrameTerminator).toUtf8());
    }
}

void Speak(const QString& text) { Neighbours().sound->SpeakOut(0, text); }

int OkBox(const QString& text, const QString& title) { return ShowMessage(text, 2, QStringLiteral("OK"), {}, {}, {}, 1, title); }

// A plain decimal number of at most the digits given.
std::optional<std::int32_t> ReadDigits(QStringView text, int maxDigits) {
    if (text.isEmpty() || text.size() > maxDigits) return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return static_cast<std::int32_t>(text.toString().toLong());
}

// The message box with this title is up.
bool BoxUp(const QString& title) {
    if (!FormLoaded<Dialog>()) return false;
    Dialog& d = FormInstance<Dialog>();
    return d.isVisible() && d.Caption() == title;
}

// Closes the box from outside: its ShowMessage returns to the handler that waits in it.
void CloseBox() {
    FormInstance<Dialog>().Unload();
    Core().MessageBoxOpen = false;
}

// The program is closing (the desktop's close, an end signal, a forced end): a box it closed
// answered its default, which is no answer of the player's, and nothing is sent for it.
bool Closing() { return Core().ForcedEnd || ShutdownUnderway(); }

// The host's "Awaiting Confirmation" box is up, waiting for the guest's readiness.
bool AwaitingConfirmationUp() { return BoxUp(kAwaitingConfirmation) && Online().LastSentCode == QLatin1String("DF"); }

// The chat asked for while the message was acted on (a chat line that opens it, the player's
// click meanwhile) opens now that the message is done, unless a send further out still runs (its
// end opens it). A link that ended meanwhile opens nothing.
void OpenChatAskedFor() {
    const OnlineState& o = Online();
    if (!o.ChatRequestPending || o.InputBusy || o.LinkDropped || o.PendingDrop != 0 || !LinkState().OnlineGame) return;
    ClickOnlineChat();
}

// What a handler did: the dispatch goes on to its end, or stops there (the link was closed or
// reset, which cleared InputBusy).
enum class After { Continue, Stop };

class Dispatch {
public:
    After Run() {
        const QString code = o.ReceivedCode;
        if (HostHandshake()) return FromGuest(code);
        if (code == QLatin1String("EX")) return Exit();
        if (code == QLatin1String("xL")) return Level();
        if (code == QLatin1String("PF")) return Offer();
        if (code == QLatin1String("NG")) return Counter();
        if (code == QLatin1String("HC")) return GuestAsks(QString());
        if (code == QLatin1String("FS")) return GuestRefused();
        if (code == QLatin1String("OK")) return HostAccepted();
        if (code == QLatin1String("DE")) return HostDeclined();
        if (code == QLatin1String("WG")) return WrongGame();
        if (code == QLatin1String("AK")) return Ack();
        if (code == QLatin1String("DF")) return FirstDeal();
        if (!link.OnlineGame) return After::Continue;
        // The game's codes, during the online game only.
        if (code == QLatin1String("Rs")) {
            if (g.DealSeed != 0) IPSend(QStringLiteral("DN"), DealSeedText(g.DealSeed));
        } else if (code == QLatin1String("DN")) {
            return Seed();
        } else if (code == QLatin1String("Dr")) {
            o.PeerReadyToDeal = true;
        } else if (code == QLatin1String("Dp")) {
            o.PeerReadyToPlay = true;
        } else if (code == QLatin1String("OR")) {
            // The peer may send its next move as soon as this one is receipted: one not yet
            // taken by the game flow waits its turn, never overwritten. An empty one is a move
            // too, which the game flow refuses as it refuses every move it cannot read.
            const QString move = o.ReceivedData;
            if (IPSend(QStringLiteral("AK"), QStringLiteral("OK"))) {
                if (!o.OpponentMoveHere) {
                    o.OpponentMoveData = move;
                    o.OpponentMoveHere = true;
                } else {
                    o.LaterMoveData << move;
                }
            }
        } else if (code == QLatin1String("MA")) {
            return MoveAwaited();
        } else if (code == QLatin1String("CV")) {
            Chat();
        }
        return After::Continue;
    }

private:
    OnlineState& o = Online();
    GameLinkState& link = LinkState();
    GameState& g = Game();

    bool Host() const { return link.OnlineRole == kRoleHost; }
    bool Guest() const { return link.OnlineRole == kRoleGuest; }
    // The host has a guest it has not accepted yet.
    bool HostHandshake() const { return Host() && link.WaitingAsHost && !link.OnlineGame; }
    bool GuestHandshake() const { return Guest() && !link.OnlineGame; }

    // A message that breaks its form: the link ends, and the user is told why (a guest not
    // accepted yet is let go instead, and the host waits for the next).
    After Unreadable() {
        IPPeerUnreadable();
        return After::Continue;
    }

    // A guest the host has not accepted is taken only as a copy of this game joins: its level
    // (at any time), its offer, then its request to play, its counter-proposal or its refusal, each
    // once and in that order. Its "EX" is its leaving; anything else is not a guest doing its part.
    After FromGuest(const QString& code) {
        if (code == QLatin1String("EX")) {
            LetUnacceptedGuestGo(GuestEnd::Left);
            return After::Stop;
        }
        if (code == QLatin1String("xL")) return Level();
        if (code == QLatin1String("PF") && o.GuestStep == kGuestTaken) return Offer();
        if (o.GuestStep == kGuestOffered) {
            if (code == QLatin1String("HC")) return GuestAsks(QString());
            if (code == QLatin1String("NG")) return Counter();
            if (code == QLatin1String("FS")) return GuestRefused();
        }
        return Unreadable();
    }

    After Level() {
        if (link.OnlineGame) return After::Continue;
        const QStringList fields = o.ReceivedData.split(u'%');
        if (fields.size() < 2) return Unreadable();
        const std::optional<std::int32_t> level = ReadDigits(fields[0], 1);
        if (!level || *level < 1 || *level > kOfferedLevel) return Unreadable();
        o.PeerProtocolLevel = *level;
        link.PeerPlayerName = PeerText(fields[1], kMaxPeerNameLength);
        NoteWholeHello();
        return After::Continue;
    }

    // A guest's hello is its level and its offer, which a copy of this game sends one after the
    // other as its connection stands: once both have come (in either order) the guest is no silent
    // guest, since from then on a person decides and may take long over the rules box. A part
    // alone is no hello: a connection that goes quiet after it is let go at the silent guest's
    // limit, as one that said nothing.
    void NoteWholeHello() {
        if (HostHandshake() && o.PeerProtocolLevel != 0 && o.GuestStep != kGuestTaken) o.GuestHeard = true;
    }

    void SendLevel() {
        IPSend(QStringLiteral("xL"), CStr(kOfferedLevel) + QStringLiteral("%") + Core().PlayerName + QStringLiteral("%"));
    }

    QString OwnRequest() const { return o.OwnHostText + Prefs().OnlineName; }

    After Offer() {
        if (!(HostHandshake() || GuestHandshake())) return After::Continue;
        const std::optional<RuleMaskPair> masks = ReadRuleMasks(QStringView(o.ReceivedData).mid(1));
        if (!masks || !OneGameBasis(*masks)) return Unreadable();
        o.PeerRuleMaskA = masks->a;
        o.PeerRuleMaskB = masks->b;
        o.DefaultRuleMaskA = Prefs().OnlinePrefsA;
        o.DefaultRuleMaskB = Prefs().OnlinePrefsB;
        if (Host()) {
            // A guest has begun the handshake: from here on the host may go online at any moment,
            // so the player's files take the offline game now, as the end of the program would
            // keep it (not in the middle of a move: a half-made move is no game to keep).
            if (!Core().MustWait && Core().BusyHolds == 0) KeepPlayersGame();
            // The guest's answer to this offer may come while it is still being sent.
            o.GuestStep = kGuestOffered;
            NoteWholeHello();
            SendLevel();
            IPSend(QStringLiteral("PF"), QStringLiteral("Y") + CStr(o.DefaultRuleMaskA) + QStringLiteral("&") + CStr(o.DefaultRuleMaskB));
            return After::Continue;
        }
        // The host's answer may be dispatched while the request is still being sent: what it
        // needs is set before the request goes.
        if (o.DefaultRuleMaskA == o.PeerRuleMaskA && o.DefaultRuleMaskB == o.PeerRuleMaskB) {
            o.AgreedRuleMaskA = o.PeerRuleMaskA;
            o.AgreedRuleMaskB = o.PeerRuleMaskB;
            o.GuestAskedToPlay = true;
            IPSend(QStringLiteral("HC"), OwnRequest());
        } else {
            AgreeGuestPrefs();
            // The link may have gone while the window was up, or the program may be closing.
            if (!GuestHandshake() || Winsock().State() != net::kConnected || Closing()) return After::Continue;
            switch (o.GuestPrefsAnswer) {
                case kGuestDisconnects:
                    IPSend(QStringLiteral("FS"), QStringLiteral("OK"));
                    IPClose();
                    WindowView().Unload();
                    return After::Stop;
                case kGuestAccepts:
                    o.AgreedRuleMaskA = o.PeerRuleMaskA;
                    o.AgreedRuleMaskB = o.PeerRuleMaskB;
                    o.GuestAskedToPlay = true;
                    IPSend(QStringLiteral("HC"), OwnRequest());
                    break;
                case kGuestCounters:
                    o.AgreedRuleMaskA = o.DefaultRuleMaskA;
                    o.AgreedRuleMaskB = o.DefaultRuleMaskB;
                    o.GuestAskedToPlay = true;
                    IPSend(QStringLiteral("NG"), CStr(o.DefaultRuleMaskA) + QStringLiteral("&") + CStr(o.DefaultRuleMaskB) +
                                                     QStringLiteral("/") + OwnRequest());
                    break;
                default:
                    return After::Continue;
            }
        }
        SendLevel();
        // The online window, still up, says what the guest now waits for.
        if (GuestHandshake() && WindowView().Shown()) WindowView().Print(WaitingForHostLine());
        return After::Continue;
    }

    After Counter() {
        if (!HostHandshake()) return After::Continue;
        const qsizetype slash = o.ReceivedData.indexOf(u'/');
        if (slash < 0) return Unreadable();
        const std::optional<RuleMaskPair> masks = ReadRuleMasks(QStringView(o.ReceivedData).left(slash));
        if (!masks || !OneGameBasis(*masks)) return Unreadable();
        o.PeerRuleMaskA = masks->a;
        o.PeerRuleMaskB = masks->b;
        o.ReceivedData = o.ReceivedData.mid(slash + 1);
        QString discrepancies = OnlinePrefsDiscrepencies();
        if (!discrepancies.isEmpty()) {
            discrepancies = CrLf + CrLf + QStringLiteral("Acceptance is contingent upon your agreement") + CrLf +
                            QStringLiteral("to the following preference changes:") + discrepancies;
        }
        o.ReceivedCode = QStringLiteral("HC");
        return GuestAsks(discrepancies);
    }

    After GuestAsks(const QString& discrepancies) {
        if (!HostHandshake()) return After::Continue;
        const QString data = o.ReceivedData;
        const qsizetype close = data.indexOf(u')');
        const qsizetype open = data.indexOf(u'(');
        if (close < 0 || open < 0 || open > close) return Unreadable();
        // The guest has done its part of the handshake: from here on the host's player decides,
        // and the guest waits for that without a word (a guest that never said its level is no
        // silent guest either now).
        o.GuestStep = kGuestAsked;
        o.GuestHeard = true;
        o.PeerOnlineName = PeerText(QStringView(data).mid(close + 1), kMaxPeerNameLength);
        IPDecodeFiledAddress(QStringView(data).mid(open + 1, close - open - 1));
        // The address shown is the one the guest's connection comes from, not what it claims.
        o.PeerAddress = Winsock().RemoteHostIP();
        // The guest's connection: one that ends meanwhile, even with another guest come since, is
        // this guest gone.
        const std::uint64_t session = o.LinkSession;
        if (!IPSend(QStringLiteral("AK"), QStringLiteral("OK"))) return After::Continue;
        // Gone before the player heard of it (it asked and closed at once): nothing to ask.
        if (o.LinkSession != session) return After::Stop;
        if (PeerFinishedSending()) {
            LetUnacceptedGuestGo(GuestEnd::Left);
            return After::Stop;
        }
        if (o.HostingMode == 2) WindowView().Unload();
        Speak(QStringLiteral("You have a guest."));
        const int answer = ShowMessage(GuestAcceptanceText(o.PeerOnlineName, discrepancies, Prefs().OnlineMinDialog == 1), 2,
                                       QStringLiteral("Disconnect"), QStringLiteral("Decline"), QStringLiteral("Accept"), {}, 3,
                                       kGuestAcceptanceTitle);
        // The guest left, or was let go, while the box was up, which closed then: the player is
        // told once, and the host waits on for the next guest (unless it stopped hosting).
        const auto tellGuestGone = [this] {
            if (link.WaitingAsHost) OkBox(GuestGoneText() + CrLf + CrLf + kStillWaitingAsHost, kWaitingAsHostTitle);
            return After::Stop;
        };
        if (o.LinkSession != session) return tellGuestGone();
        if (!HostHandshake() || Closing()) return After::Continue;
        // Accepted as the guest went: its close came with the answer and is still to be acted on
        // (or was acted on without letting it go). It is let go now, which drops what is left of
        // its connection, and told as a guest that left while the box was up.
        if (answer == 3 && (!Winsock().ConnectionStands() || PeerFinishedSending())) {
            LetUnacceptedGuestGo(GuestEnd::Left);
            return tellGuestGone();
        }
        if (Winsock().State() != net::kConnected) return After::Continue;
        if (answer != 3) {
            IPSend(QStringLiteral("DE"), QStringLiteral("OK"));
            if (answer == 1) {
                FTPRemoveHost(o.HostEntryName);
                bool notice = true;
                IPLinkDisconnect(notice);
                return After::Stop;
            }
            FTPReInstateHost(o.HostEntryName);
            IPClose();
            IPListen(o.ListenPort);
            OkBox(kStillWaitingAsHost, kWaitingAsHostTitle);
            return After::Stop;
        }
        if (!discrepancies.isEmpty()) {
            o.AgreedRuleMaskA = o.PeerRuleMaskA;
            o.AgreedRuleMaskB = o.PeerRuleMaskB;
        } else {
            o.AgreedRuleMaskA = o.DefaultRuleMaskA;
            o.AgreedRuleMaskB = o.DefaultRuleMaskB;
        }
        // The host leaves the directory while it still counts as waiting, so that both its entry
        // and the guest's reserved copy go.
        FTPClose();
        link.WaitingAsHost = false;
        OnlineNeighbours().menus->CheckOnlineButtons();
        SetHostWaitingTimerEnabled(false);
        link.OnlineGame = true;
        Speak(QStringLiteral("Connection has been made."));
        OnlineNeighbours().menus->OnlineMenusEnable(false);
        GetIPAddresses();
        o.OwnHostText = WS_GetLocalHostName() + QStringLiteral(" (") + o.LocalAddress + QStringLiteral(")");
        IPSend(QStringLiteral("OK"), OwnRequest());
        DoFirstOnlineDeal();
        return After::Continue;
    }

    After GuestRefused() {
        if (!HostHandshake()) return After::Continue;
        IPListenAgain();
        return After::Stop;
    }

    After HostAccepted() {
        if (!GuestHandshake() || !o.GuestAskedToPlay) return After::Continue;
        const QString data = o.ReceivedData;
        const qsizetype close = data.indexOf(u')');
        if (close < 0) return Unreadable();
        if (!IPSend(QStringLiteral("AK"), QStringLiteral("OK"))) return After::Continue;
        // The whole of the name, an "=" in it too (the frame's first "=" came before the data).
        o.PeerOnlineName = PeerText(QStringView(data).mid(close + 1), kMaxPeerNameLength);
        link.OnlineGame = true;
        // The connection is made: the online window the guest waited in goes.
        WindowView().Unload();
        Speak(QStringLiteral("Connection has been made."));
        OnlineNeighbours().menus->OnlineMenusEnable(false);
        if (o.GuestMode == 3) {
            o.AwaitingAck = false;
            if (o.SelectedHost >= 1 && o.SelectedHost <= kMaxHosts) FTPRemoveHost(o.HostEntryNames[o.SelectedHost]);
            FTPClose();
        }
        return After::Continue;
    }

    After HostDeclined() {
        if (!GuestHandshake()) return After::Continue;
        IPLinkDroppedByThem(QStringLiteral("DE"));
        o.WaitEndedByPeer = true;
        return After::Continue;
    }

    After WrongGame() {
        if (!GuestHandshake()) return After::Continue;
        IPLinkDroppedByThem(QStringLiteral("WG"));
        o.WaitEndedByPeer = true;
        return After::Continue;
    }

    After Ack() {
        // Only the guest answers the first deal with its readiness.
        if (!Host()) return After::Continue;
        // Only "DEAL" is the guest's readiness: its receipt of the acceptance ("AK" "OK") may be
        // taken late, once its frame is whole (the next frame begins, or the guest's close), while
        // the box already awaits the readiness the guest has not given.
        if (o.ReceivedData != QLatin1String("DEAL")) return After::Continue;
        o.PeerConfirmedDeal = true;
        if (AwaitingConfirmationUp()) {
            CloseBox();
            o.WaitEndedByPeer = true;
            OkBox(QStringLiteral("The opponent is ready for you to deal."), GameTitle + QStringLiteral(" - Online"));
        }
        return After::Continue;
    }

    After FirstDeal() {
        // Once, from the host, after its "OK" and before the level is settled.
        if (!Guest() || !link.OnlineGame || o.ProtocolLevel != 0 || g.DealSeedStatus != 0) return After::Continue;
        const std::optional<double> seed = ReadDealSeed(o.ReceivedData);
        if (!seed) return Unreadable();
        int answer = 2;
        if (Prefs().OnlineMinDialog != 1) {
            const QString text = QStringLiteral("Connection confirmed.") + CrLf + CrLf + QStringLiteral("Your opponent is \"") +
                                 EscapeAmpersands(o.PeerOnlineName) + QStringLiteral("\"") + CrLf + CrLf +
                                 QStringLiteral("Your opponent is ready to deal.");
            answer = ShowMessage(text, 2, QStringLiteral("Disconnect"), QStringLiteral("OK"), {}, {}, 2, GameTitle + QStringLiteral(" - Online"));
        }
        // A copy that is closing sends no readiness its player did not give: its close ends the link.
        if (Closing()) return After::Continue;
        if (!link.OnlineGame) {
            // A host lost while the box was up has been told as the box closed.
            if (o.DropReported) return After::Continue;
            if (answer == 1) {
                OkBox(QStringLiteral("You are no longer online."), GameTitle + QStringLiteral(" - Offline"));
            } else {
                OkBox(QStringLiteral("Your opponent has disconnected.") + CrLf + CrLf + QStringLiteral("You are not online"),
                      GameTitle + QStringLiteral(" - Offline"));
            }
            return After::Continue;
        }
        if (answer == 1) {
            IPLinkPrepareDrop(true);
            return After::Continue;
        }
        if (!IPSend(QStringLiteral("AK"), QStringLiteral("DEAL"))) return After::Continue;
        g.DealSeed = *seed;
        DoFirstOnlineDeal();
        return After::Continue;
    }

    After Seed() {
        // Only a seed awaited is taken: the peer deals and none has come yet.
        if (g.DealSeed != 0 || g.DealSeedStatus != 0) return After::Continue;
        const std::optional<double> seed = ReadDealSeed(o.ReceivedData);
        if (!seed || *seed == 0) return Unreadable();
        if (IPSend(QStringLiteral("AK"), QStringLiteral("OK"))) g.DealSeed = *seed;
        return After::Continue;
    }

    After MoveAwaited() {
        if (o.ReceivedData == QLatin1String("FALSE")) {
            o.PeerAwaitingMove = false;
            o.MoveReceiptReceived = false;
        } else if (o.ReceivedData == QLatin1String("TRUE")) {
            o.PeerAwaitingMove = true;
        } else {
            return Unreadable();
        }
        return After::Continue;
    }

    void Chat() {
        const QString line = o.ReceivedData;
        if (!IPSend(QStringLiteral("AK"), QStringLiteral("OK"))) return;
        // The history lives in the online state, so a line received while the window is closed is
        // kept for the chat that the line opens (once this message is done: see ClickOnlineChat).
        ChatUpdate(kChatReceived, ChatLineText(line));
        if (WindowView().Shown()) {
            ChatShow();
        } else {
            ClickOnlineChat();
        }
    }

    After Exit() {
        if (AwaitingConfirmationUp()) CloseBox();
        WindowView().Unload();
        IPLinkDroppedByThem(QStringLiteral("EX"));
        o.WaitEndedByPeer = true;
        return After::Continue;
    }
};

}  // namespace

std::optional<RuleMaskPair> ReadRuleMasks(QStringView text) {
    const qsizetype amp = text.indexOf(u'&');
    const QStringView first = amp < 0 ? text : text.left(amp);
    const QStringView second = amp < 0 ? QStringView() : text.mid(amp + 1);
    RuleMaskPair masks;
    if (!first.isEmpty()) {
        const std::optional<std::int32_t> a = ReadDigits(first, 8);
        if (!a || *a >= kMaskALimit) return std::nullopt;
        masks.a = *a;
    }
    if (!second.isEmpty()) {
        const std::optional<std::int32_t> b = ReadDigits(second, 4);
        if (!b || *b >= kMaskBLimit) return std::nullopt;
        masks.b = *b;
    }
    // "&" alone names no mask at all.
    if (first.isEmpty() && second.isEmpty()) return std::nullopt;
    return masks;
}

bool OneGameBasis(const RuleMaskPair& masks) {
    const int count = ((masks.a >> kBinokelBitA) & 1) + ((masks.b >> kBeziqueBitB) & 1) + ((masks.b >> kRovavuziBitB) & 1);
    return count == 1;
}

QString PeerText(QStringView text, int maxLength) {
    QString kept;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) continue;
        kept += c;
    }
    if (kept.size() > maxLength) {
        kept.truncate(maxLength);
        // A character is never cut in half.
        if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
    }
    return kept;
}

qsizetype ChatLineEnd(QStringView line) {
    qsizetype end = 0;
    int counted = 0;
    while (end < line.size()) {
        if (line.sliced(end).startsWith(u"~F X") && counted + 3 <= kMaxChatLength) {
            end += 4;
            counted += 3;
            continue;
        }
        // A character is never cut in half.
        const int units = line[end].isHighSurrogate() && end + 1 < line.size() ? 2 : 1;
        if (counted + units > kMaxChatLength) break;
        end += units;
        counted += units;
    }
    return end;
}

QString ChatLineText(QStringView data) {
    QString kept = PeerText(data, static_cast<int>(data.size()));
    kept.truncate(ChatLineEnd(kept));
    return kept;
}

void IPPeerUnreadable() {
    try {
        // A guest not accepted yet costs the host only that guest.
        if (LetUnacceptedGuestGo(GuestEnd::Unreadable)) return;
        // Under a box of the session (a deal's, say) this one could not show: the player is told
        // the link is lost once that box has gone, and the link ends then.
        if (LossLeftToTheOpenBox()) return;
        Speak(QStringLiteral("Disconnecting"));
        IPLinkPrepareDrop(false);
        OkBox(UnreadableMessageText(), GameTitle + QStringLiteral(" - Offline"));
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPPeerUnreadable"));
    }
}

QString UnreadableMessageText() { return QStringLiteral("The other copy sent a message this game cannot read."); }

QString GuestGoneText() { return QStringLiteral("Your guest is no longer connected."); }

QString WaitingForHostLine() { return QStringLiteral("Waiting for the host to accept..."); }

void CloseBoxAwaitingThePeer() {
    try {
        if (AwaitingConfirmationUp()) CloseBox();
    } catch (...) {
        ReportCurrentError(Where("Commcode:CloseBoxAwaitingThePeer"));
    }
}

void CloseGuestAcceptance() {
    try {
        if (BoxUp(kGuestAcceptanceTitle)) CloseBox();
    } catch (...) {
        ReportCurrentError(Where("Commcode:CloseGuestAcceptance"));
    }
}

QString GuestAcceptanceText(const QString& peerName, const QString& discrepancies, bool minDialog) {
    QString text = QStringLiteral("Your online invitation has been accepted.") + CrLf + CrLf + QStringLiteral("Your opponent is \"") +
                   EscapeAmpersands(peerName) + QStringLiteral("\"") + discrepancies;
    if (!minDialog) {
        const QString six = QStringLiteral("      ");
        text += CrLf + CrLf + QStringLiteral("Select:") + CrLf + six + QStringLiteral("\"Disconnect\" if you no longer wish to be online.") +
                CrLf + six + QStringLiteral("\"Decline\" to decline this opponent, but remain") + CrLf + QString(22, u' ') +
                QStringLiteral("as a waiting host.") + CrLf + six + QStringLiteral("\"Accept\" if you are ready to start.");
    }
    return text;
}

void IPDataReceived() {
    try {
        OnlineState& o = Online();
        const QString code = o.ReceivedCode;
        const QString data = o.ReceivedData;
        AddToCommStack(QStringLiteral("In:"), o.InSequence, code, o.ReceivedData);
        // The waits below let the next frames in, and each is read into the same fields: the
        // frame at hand is put back before it is acted on, or a move could be taken for a receipt
        // and lost.
        const auto atHand = [&o, &code, &data] {
            o.ReceivedCode = code;
            o.ReceivedData = data;
        };

        const bool receipt = code == QLatin1String("xR");
        const bool confirmation = code == QLatin1String("xZ");
        // The handshake has no receipts: a guest not accepted yet that sends one is not doing its part.
        if ((receipt || confirmation) && LetUnacceptedGuestGo(GuestEnd::Unreadable)) return;
        // A data frame's handler runs after its receipt (and its confirmation): until then no
        // later frame is acted on ahead of it.
        std::optional<FrameOnItsWay> onItsWay;
        if (!receipt && !confirmation) {
            onItsWay.emplace();
            if (o.ProtocolLevel >= 2) {
                if (o.ProtocolLevel == 4) o.AwaitingConfirmation = true;
                SendReceipt();
            }
            // The log shows the receipt below level 2 too, where none is sent.
            AddToCommStack(QStringLiteral("Out:"), o.InSequence, QStringLiteral("xR"), CStr(o.InSequence));
            if (o.ProtocolLevel >= 2) GoDoEvents();
            if (o.ProtocolLevel == 4 && o.ConfirmWaitCount == 0) IPAwaitingConfirm();
        }
        // At level 1 any message from the peer is the answer awaited.
        o.AwaitingAck = false;

        if (receipt) {
            if (o.ProtocolLevel < 4) {
                if (Val(o.ReceivedData) == o.OutSequence) o.AwaitingReceipt = false;
            } else {
                if (o.ResendCodes[o.OutSequence] == QLatin1String("OR")) o.MoveReceiptReceived = true;
                // The receipt is here: no wait for it may start inside the confirmation's send
                // (it came before the send's own receipt wait began, or during it). Should the
                // send fail, the frame goes on waiting for a receipt.
                o.AwaitingReceipt = false;
                if (!IPSend(QStringLiteral("xZ"), CStr(o.OutSequence))) o.AwaitingReceipt = true;
            }
        } else if (confirmation) {
            // Only below level 2 does a confirmation get here. It changes no level: the level is
            // the one the first online deal settled, whatever the peer sends.
            o.AwaitingConfirmation = false;
        } else {
            // A peer that has already settled the level of the game ends its frames with CR LF
            // while this side still reads them whole: the terminator is no part of the data.
            atHand();
            if (o.ReceivedData.endsWith(CrLf)) o.ReceivedData.chop(2);
            // A socket closed or closing: whatever came, the peer has left.
            const int state = Winsock().State();
            if (state == net::kClosed || state == net::kClosing) o.ReceivedCode = QStringLiteral("EX");
            onItsWay.reset();
            if (Dispatch().Run() == After::Stop) return;
            if (o.InputBusy) CompleteInputProcessing();
            OpenChatAskedFor();
            GoDoEvents();
            return;
        }

        if (o.InputBusy) CompleteInputProcessing();
        OpenChatAskedFor();
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPDataReceived"));
    }
}

}  // namespace rvz
