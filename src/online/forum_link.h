// The forum link: the game's side of the local TCP link to its forum server kestrow, which keeps
// the host directory in an FTP folder. The game starts kestrow on demand with the one argument
// "PN<port>", lets it connect back to a port on 127.0.0.1, and drives it with short commands,
// one command and one reply at a time (the host directory's operations send them).
//
// Only our own child is let in: LocalIPOpen puts a fresh random token into the child's
// environment (never on its command line), and of the connections that come to the port only the
// one that first sends exactly the token's bytes is kept; the listener then closes. Every other
// connection is closed and changes nothing.
//
// Commands and replies are UTF-8 text without terminator or length. Each arrival is one reply,
// whole, in ForumReply (Online()). A command awaits its reply through AwaitingAck: LocalIPSend
// sets it, the arrival clears it, and the next LocalIPSend first waits for it to clear, so at most
// one command is unanswered. The text of "OPEN" carries the directory's location with its
// password: it goes to the child only and is never logged, shown or reported.
//
// The waits are bounded: the child's connection 10 s (LocalIPOpen answers no), a reply 30 s
// (ForumReply becomes "FTPFAIL", AwaitingAck clears, and the directory counts as closed, so the
// next listing starts the forum server afresh).
#pragma once

#include "platform/net.h"

#include <QString>

#include <cstdint>

namespace rvz {

inline constexpr int kForumServerPort = 54000;
inline constexpr int kForumConnectLimitMs = 10000;
inline constexpr int kForumReplyLimitMs = 30000;
// The variable of the child's environment that carries the token.
inline constexpr const char* kForumTokenVariable = "KESTROW_TOKEN";
// What the failing listing reads when no reply came in time.
inline constexpr const char* kForumFailReply = "FTPFAIL";
// The forum server's reply when the FTP server refused the account's log-in.
inline constexpr const char* kForumLoginRefusedReply = "DENIED";
inline constexpr const char* kLostForumConnection = "Lost connection with the Forum Server, please try later.";

// Where the forum server is started from, the port it is told and the waits' limits. In play the
// defaults; tests start the built kestrow (or a stand-in) on a free port with shorter limits.
struct ForumLinkSetup {
    // "" the usual places (ForumServerProgram).
    QString program;
    int port = kForumServerPort;
    int connectLimitMs = kForumConnectLimitMs;
    int replyLimitMs = kForumReplyLimitMs;
};
ForumLinkSetup& ForumSetup();

// The forum server's program: "online/kestrow" in the program folder when it is there, else
// "kestrow" beside the game's executable, where the build puts it.
QString ForumServerProgram();

// The local socket (LocalWinsock): closed, listening, or connected to the forum server.
net::Socket& LocalWinsock();

// Starts the forum server and returns once it has connected back with its token (yes); no when
// the port cannot be listened on, the program cannot be started, or it has not connected within
// the limit (it is then ended). No message; a port that cannot be had shows its box.
bool LocalIPOpen();
// (Re)opens the local socket listening on 127.0.0.1 at `port`; "Could not initialize local IP
// port." when that fails (the socket stays closed).
void LocalIPListen(int port);
// Sends one command: waits for the reply to the one before, writes `text`, sets AwaitingAck.
// When the link is down: the link is closed, "Lost connection with the Forum Server, please try
// later." goes into the online window's log (when it shows), AwaitingAck clears.
void LocalIPSend(const QString& text);
// Ends the link on the game's side (the forum server is not ended): ForumProcessRunning,
// ForumOpen and AwaitingAck clear and the socket closes.
void LocalIPClose();

// The local socket's events: a connection offered; bytes arrived (a reply); an error or the
// forum server's end closed (the link is closed, nothing shown).
void LocalWinsock_ConnectionRequest(int requestId);
void LocalWinsock_DataArrival(std::int64_t bytesTotal);
void LocalWinsock_Error(const net::SocketError& error);

// The link back at its start: the socket closed, a child still running ended, the setup's
// defaults (tests; ResetOnline calls it).
void ResetForumLink();

}  // namespace rvz
