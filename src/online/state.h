// The state of online play that only the online subsystem and the layers above it read: the game
// link's frames, sequence digits and waits, the session's flags, what the peer sent, the drop of
// the link, the ports and addresses, the forum server's flags, this machine's addresses, the
// offline game put aside and the message log. The flags that layers below read (the online game,
// the role, waiting as host, a move in transit, the peer's name, the host timer) are the model's
// (model/link_state.h). One instance for the whole run, reached through Online(); IPReset
// (online/frames.h) returns the link's part to its start at every session's start and end.
#pragma once

#include "platform/basic.h"
#include "platform/shell.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace rvz {

// DisconnectCause: this side disconnected; the peer vanished while a message box was up; none.
inline constexpr int kCauseOwnDisconnect = 1;
inline constexpr int kCausePeerVanished = 2;
inline constexpr int kCauseNone = -998;

// PendingDrop: this side asked to disconnect while busy; the peer ended the link while busy.
inline constexpr int kDropOwn = 1;
inline constexpr int kDropPeer = 2;

// One entry of the message log: "In:" or "Out:", the sequence digit as text, the two-letter code
// ("" an empty slot), the data, and how many times more it was added right after itself.
struct CommStackEntry {
    QString Direction;
    QString Sequence;
    QString Code;
    QString Data;
    int Repeats = 0;
};

inline constexpr int kCommStackSize = 30;

// How far a guest the host took has come in the handshake, which goes in one order: its level
// ("xL", also again later), its offer ("PF"), answered with the host's own, then its request to play
// ("HC", or "NG" with its own rules) or its refusal ("FS").
inline constexpr int kGuestTaken = 0;
inline constexpr int kGuestOffered = 1;
inline constexpr int kGuestAsked = 2;

// The host list's slots (slot 0 holds no host).
inline constexpr int kMaxHosts = 100;
inline constexpr int kHostJoinable = 1;
inline constexpr int kHostSelf = -2;
// The online window's layouts: a direct connection, the host list, the chat.
inline constexpr int kCommFormDirect = 1;
inline constexpr int kCommFormHostList = 2;
inline constexpr int kCommFormChat = 3;
// The chat history's lines: sent by this side, received from the peer; how many are kept.
inline constexpr int kChatSent = 1;
inline constexpr int kChatReceived = 2;
inline constexpr int kChatLinesKept = 12;

struct OnlineState {
    // The frames. The level in use (0 not settled yet, 1..4) and the peer's offer; the frame's
    // terminator ("" below level 3, CR LF at 3 and 4); the first online deal is starting, so the
    // peer's frames without terminator may still come (the receive path tells them by their lack
    // of a sequence digit, at any time).
    int ProtocolLevel = 0;
    int PeerProtocolLevel = 0;
    QString FrameTerminator;
    bool TerminatorOptional = false;
    // The sequence digits of this side's last data frame and of the peer's last one taken (0
    // before the first).
    int OutSequence = 0;
    int InSequence = 0;
    // This side's last data frame has no receipt yet; its last receipt no confirmation yet (level
    // 4); a level-1 "DF", "OR" or "CV" no answer yet (the forum link waits on it for its replies).
    bool AwaitingReceipt = false;
    bool AwaitingConfirmation = false;
    bool AwaitingAck = false;
    // Code and data of the data frame last sent under each sequence digit (1..9 used).
    VbArray<QString, 0, 10> ResendCodes{};
    VbArray<QString, 0, 10> ResendData{};
    // The code of the last message put on the connected socket.
    QString LastSentCode;
    // The message being handed to the dispatcher, and the dispatcher acting on one.
    QString ReceivedCode;
    QString ReceivedData;
    bool InputBusy = false;
    // What came and is not taken yet: whole frames still to be taken and a frame not whole yet,
    // which the next arrival continues; from level 3 on a frame half come holds this side's sends
    // back (PartialFrameWaiting, PartialFrameKept).
    QString ReceiveRemainder;
    bool PartialFrameWaiting = false;
    bool PartialFrameKept = false;
    // Tick count when the last data frame went out (0 once its round trip is taken); the last
    // and the smallest round trip in milliseconds (0 until measured; -1 none since the reset).
    std::int64_t SendTick = 0;
    std::int64_t RoundTrip = 0;
    std::int64_t MinRoundTrip = -1;
    // The waits: 0 while none runs, else 1 plus the time-outs so far; the link stopwatch's start.
    int ReceiptWaitCount = 0;
    int ConfirmWaitCount = 0;
    std::int64_t LinkStopwatchStart = 0;
    // The link was given up after its waits timed out (one give-up per link).
    bool LinkGivenUp = false;

    // The session. The peer waits for this side's move; the receipt of this side's last "OR"
    // came; this side waits for the peer's move, whose data is the last "OR" (consumed by the
    // game flow); this side's "OR" data being sent; the peer's actions as received.
    bool PeerAwaitingMove = false;
    bool MoveReceiptReceived = false;
    bool AwaitingPeerMove = false;
    QString OpponentMoveData;
    // A move of the peer is at hand in OpponentMoveData, not taken yet (its text may be empty: a
    // move that cannot be read, which the game flow refuses).
    bool OpponentMoveHere = false;
    // Moves that came while an earlier one was not yet taken, oldest first: each is taken in turn.
    QStringList LaterMoveData;
    QString OutgoingActions;
    QString IncomingActions;
    // "Dr" and "Dp" came: the peer is ready to deal, to play.
    bool PeerReadyToDeal = false;
    bool PeerReadyToPlay = false;
    // The chat window was asked for while a move was in transit.
    bool ChatRequestPending = false;
    // The guest's readiness "AK" "DEAL" came; a wait box was closed by the peer's message.
    bool PeerConfirmedDeal = false;
    bool WaitEndedByPeer = false;

    // The end of the link. It is known to have ended; a drop waits for the busy action's end
    // (kDropOwn, kDropPeer) and whether it then tells the user; who ended it (kCause...); the loss
    // was reported; the host refused the connection; the online window was closed by the user.
    bool LinkDropped = false;
    int PendingDrop = 0;
    bool PendingDropNotice = false;
    int DisconnectCause = kCauseNone;
    bool DropReported = false;
    bool ConnectRefused = false;
    bool OnlineWindowClosed = false;

    // Hosting and joining: the port this side listens on; the peer's address and port; this side's
    // host name and address as sent; 1 direct host, 2 listed; 1 direct guest, 2 a listed host
    // chosen, 3 connecting to it, 0 none; this side's own host entry ("" none).
    int ListenPort = 0;
    int RemotePort = 0;
    QString PeerAddress;
    QString OwnHostText;
    int HostingMode = 0;
    int GuestMode = 0;
    QString HostEntryName;
    // The host took a guest at this tick count (-1 none since it last listened), and has had its
    // whole hello since (its level and its offer, or its request): a guest that has not said it by
    // the limit is let go (online/lifecycle.h); the guest's step in the handshake (kGuestTaken...).
    std::int64_t GuestTakenTick = -1;
    bool GuestHeard = false;
    int GuestStep = kGuestTaken;
    // Counts the link's resets (IPReset): a handler that yielded tells by it that the connection
    // it acted for has gone meanwhile, even when another has come since.
    std::uint64_t LinkSession = 0;
    // The chat lines kept for the chat window; the link's end drops them.
    int ChatLineCount = 0;
    // The chat history: each kept line's text and kind (kChatSent, kChatReceived), oldest in slot
    // 1, at most kChatLinesKept; the online window is showing (activation to its closing steps).
    VbArray<QString, 0, 20> ChatLineTexts{};
    VbArray<int, 0, 20> ChatLineKinds{};
    bool OnlineWindowShown = false;
    // The rule masks: the peer's as received, this side's offer, the agreed ones of the game.
    std::int32_t PeerRuleMaskA = 0;
    std::int32_t PeerRuleMaskB = 0;
    std::int32_t DefaultRuleMaskA = 0;
    std::int32_t DefaultRuleMaskB = 0;
    std::int32_t AgreedRuleMaskA = 0;
    std::int32_t AgreedRuleMaskB = 0;
    // The rule negotiation (online/pref_neg.h): the online-rules window's texts are those of the
    // guest's agreement (kPrefNegAgreement) or of editing the online defaults (any other value);
    // the guest's answer to the host's masks (kGuestDisconnects, kGuestCounters, kGuestAccepts).
    int PrefNegMode = 0;
    int GuestPrefsAnswer = 0;
    // The peer's online name.
    QString PeerOnlineName;

    // The forum server (online/forum_link.h): the directory is open; the program runs and its
    // replies are taken; the child it runs as (0 none known); its latest reply, whole ("" none
    // since the game last cleared it).
    bool ForumOpen = false;
    bool ForumProcessRunning = false;
    shell::ChildId ForumProcessId = 0;
    QString ForumReply;

    // The host directory (online/host_dir.h): the location of the last listing (its password
    // included: never logged or shown); the user asked to be listed as host and has not cancelled
    // since; the list was fetched once while the online window is open.
    QString ForumLocation;
    // The private forums' passwords of this session, by the location without them
    // (online/online_settings.h): never written to the settings.
    QHash<QString, QString> ForumPasswords;
    // The layout the online window was opened in (kCommFormHostList the host list; 0 none).
    int CommFormMode = 0;
    bool HostListingPending = false;
    bool HostListFetched = false;

    // The host list (online/host_list.h): the hosts in slots 1..HostCount (-1 while a listing has
    // added nothing yet, and after a failed one); the selected slot (0 none); each slot's entry
    // name, the host's online name and its kind (kHostJoinable, kHostSelf, 0 empty).
    int HostCount = 0;
    int SelectedHost = 0;
    VbArray<QString, 0, kMaxHosts> HostEntryNames{};
    VbArray<QString, 0, kMaxHosts> HostOnlineNames{};
    VbArray<int, 0, kMaxHosts> HostKinds{};
    // Names of the last listing beyond the list's last slot (the log says that more wait).
    int HostsBeyondList = 0;

    // The addresses (online/addresses.h): this machine's own; the one the lookup pages saw ("X"
    // none, or the machine is not behind a local network; "" to be looked up at the next
    // refresh); the world sees the local one; the one this side's host entry publishes. The tick
    // count of the last new lookup (0 never) and a lookup under way (its pages wait with the event
    // loop running, so a refresh may come meanwhile).
    QString LocalAddress;
    QString PublicAddress;
    bool AddressIsLocal = false;
    QString PublishedAddress;
    std::int64_t LastAddressLookup = 0;
    bool PublicLookupRunning = false;

    // The offline game put aside for an online session (online/online_settings.h): play waited
    // for the start button, no round was in play and what play waited for, the hand's card just
    // taken from the stock (marked, and its slot), when it was put aside; its copies are both
    // written and not brought back yet.
    bool AsideAwaitingStartClick = false;
    bool AsideNoRoundInPlay = false;
    int AsidePlayStatus = 0;
    bool AsideTakenCardHilite = false;
    int AsideTakenCardSlot = 0;
    // How the player's own scoreboard file stood to the scoreboard in memory when it was put
    // aside (the games and rounds the file holds, and whether memory held more), and the game and
    // round count put aside: the copy read back tells only what it holds itself.
    int AsideSavedGameCount = 0;
    int AsideSavedRoundCount = 0;
    bool AsideScoreboardDirty = false;
    int AsideGameNumber = 0;
    int AsideRoundCount = 0;
    // What the saved game does not hold of how the next deal is made: whether the pack in memory
    // is to be dealt again (a round restarted) rather than shuffled. (The game's seed comes back
    // with the game read back, named by the scoreboard's copy.)
    bool AsideReplayDeal = false;
    bool OfflineGameAside = false;

    // The message log (developer mode): slot 1 the newest, slot 0 unused.
    VbArray<CommStackEntry, 0, kCommStackSize> CommStack{};

    // The guest has asked to play ("HC" or "NG" sent): only then does the host's "OK" count.
    bool GuestAskedToPlay = false;
};

OnlineState& Online();
// A fresh state, the link's socket and the forum link closed (tests, and nothing else: the state lives for the
// whole run).
void ResetOnline();

}  // namespace rvz
