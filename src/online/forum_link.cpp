#include "online/forum_link.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/pointer.h"
#include "core/programs.h"
#include "core/waiting.h"
#include "online/state.h"
#include "online/window_view.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/shell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <array>
#include <vector>

namespace rvz {

namespace {

const QString kAck = QStringLiteral("ACK");
const QString kEndOfList = QStringLiteral("<end filelist>");

// A connection to the port that has not shown the token yet: the bytes it sent so far.
struct Newcomer {
    net::Socket* socket = nullptr;
    QByteArray received;
};

// What the link keeps beside the shared state: the token of the child being started ("" while
// none is awaited: every connection is refused), the connections being looked at, and the watch
// on the reply awaited.
struct ForumLinkInside {
    QByteArray token;
    std::vector<Newcomer> newcomers;
    QTimer* replyLimit = nullptr;
    bool replyAwaited = false;
    QString lastArrival;
};

ForumLinkInside& Inside() {
    static ForumLinkInside inside;
    return inside;
}

// 32 hex digits from the system's random source.
QByteArray NewToken() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), int(sizeof(words))).toHex();
}

// The text of a command as an error report may show it: "OPEN" without its location, which
// holds the account's password.
QString CommandForReport(const QString& text) {
    return text.startsWith(QLatin1String("OPEN")) ? QStringLiteral("OPEN") : text;
}

void DropNewcomer(net::Socket* socket) {
    auto& all = Inside().newcomers;
    const auto it = std::find_if(all.begin(), all.end(), [socket](const Newcomer& n) { return n.socket == socket; });
    if (it == all.end()) return;
    all.erase(it);
    // It may be running one of its own events: it goes once that has returned.
    socket->Close();
    socket->deleteLater();
}

void DropNewcomers() {
    while (!Inside().newcomers.empty()) DropNewcomer(Inside().newcomers.front().socket);
}

// A newcomer's bytes: the token's length of them, exactly the token's bytes and nothing more,
// and the connection is the forum server's; anything else and it is closed. The listener stays
// open for the right one meanwhile.
void LookAtNewcomer(net::Socket* socket) {
    ForumLinkInside& inside = Inside();
    const auto it = std::find_if(inside.newcomers.begin(), inside.newcomers.end(),
                                 [socket](const Newcomer& n) { return n.socket == socket; });
    if (it == inside.newcomers.end()) return;
    it->received += socket->GetData();
    if (inside.token.isEmpty() || it->received.size() > inside.token.size()) {
        DropNewcomer(socket);
        return;
    }
    if (it->received.size() < inside.token.size()) return;
    if (it->received != inside.token) {
        DropNewcomer(socket);
        return;
    }
    // One connection is taken; the listener closes with it and the token is spent.
    inside.token.clear();
    LocalWinsock().TakeConnection(*socket);
    DropNewcomers();
}

void ArmReplyLimit(const QString& command) {
    ForumLinkInside& inside = Inside();
    // The "ACK" that answers the end of a listing gets no reply.
    if (command == kAck && inside.lastArrival == kEndOfList) {
        inside.replyAwaited = false;
        inside.replyLimit->stop();
        return;
    }
    inside.replyAwaited = true;
    inside.replyLimit->start(std::max(0, ForumSetup().replyLimitMs));
}

// No reply within the limit: the caller reads "FTPFAIL", and the directory counts as closed, so
// that a late reply of this forum server is not taken for the answer to a later command (the
// next listing starts the server afresh).
void ReplyOverdue() {
    ForumLinkInside& inside = Inside();
    if (!inside.replyAwaited) return;
    inside.replyAwaited = false;
    OnlineState& o = Online();
    if (!o.ForumProcessRunning) return;
    o.ForumReply = QString::fromLatin1(kForumFailReply);
    o.AwaitingAck = false;
    o.ForumOpen = false;
}

void InstallHandlers(net::Socket& socket) {
    socket.OnConnectionRequest = [](int requestId) { LocalWinsock_ConnectionRequest(requestId); };
    socket.OnDataArrival = [](qint64 bytesTotal) { LocalWinsock_DataArrival(bytesTotal); };
    socket.OnError = [](const net::SocketError& error) { LocalWinsock_Error(error); };
    // The forum server's end closed (it ended): as an error, so that a wait for its reply ends.
    socket.OnClose = [] {
        net::SocketError closed;
        closed.description = QStringLiteral("The forum server closed the connection.");
        LocalWinsock_Error(closed);
    };
}

}  // namespace

ForumLinkSetup& ForumSetup() {
    static ForumLinkSetup setup;
    return setup;
}

QString ForumServerProgram() {
    if (!ForumSetup().program.isEmpty()) return ForumSetup().program;
    const QString inProgramFolder = folders::ResolveCase(folders::Join(folders::ProgramFolder(), QStringLiteral("online/kestrow")));
    if (QFileInfo(inProgramFolder).isFile()) return inProgramFolder;
    return folders::Join(QCoreApplication::applicationDirPath(), QStringLiteral("kestrow"));
}

net::Socket& LocalWinsock() {
    static net::Socket* socket = [] {
        auto* made = new net::Socket(QCoreApplication::instance());
        InstallHandlers(*made);
        Inside().replyLimit = new QTimer(made);
        Inside().replyLimit->setSingleShot(true);
        QObject::connect(Inside().replyLimit, &QTimer::timeout, made, [] { ReplyOverdue(); });
        return made;
    }();
    return *socket;
}

bool LocalIPOpen() {
    try {
        OnlineState& o = Online();
        if (LocalWinsock().State() == net::kConnected) LocalIPClose();
        // The forum's own port: the game link's ListenPort stays the host's, which its entry
        // names and its listener opens again.
        const int port = ForumSetup().port;
        o.ForumReply.clear();
        LocalIPListen(port);
        if (o.ForumProcessId != 0) {
            EndShelledProcess(o.ForumProcessId);
            o.ForumProcessId = 0;
        }
        // Nothing could connect back: the forum server is not started.
        if (LocalWinsock().State() != net::kListening) return false;

        Inside().token = NewToken();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kForumTokenVariable), QString::fromLatin1(Inside().token));
        o.ForumProcessId = shell::StartChild(ForumServerProgram(), {QStringLiteral("PN") + QString::number(port)},
                                             environment);
        if (o.ForumProcessId == 0) {
            LocalIPClose();
            return false;
        }
        o.ForumProcessRunning = true;

        const shell::ChildId child = o.ForumProcessId;
        WaitFor([child] { return LocalWinsock().State() != net::kListening || !shell::ChildRunning(child); },
                std::max(0, ForumSetup().connectLimitMs));
        if (LocalWinsock().State() == net::kConnected) return true;
        // It did not connect back in time, or ended first.
        EndShelledProcess(child);
        o.ForumProcessId = 0;
        LocalIPClose();
    } catch (...) {
    }
    return false;
}

void LocalIPListen(int port) {
    net::Socket& socket = LocalWinsock();
    try {
        if (socket.State() != net::kClosed) LocalIPClose();
        socket.SetLocalPort(port);
    } catch (...) {
        ReportCurrentError(Where("Commcode:LocalIPListen", port));
        return;
    }
    // This computer's own programs only: the forum server connects to 127.0.0.1.
    if (!socket.Listen(QHostAddress(QHostAddress::LocalHost))) {
        ShowMessage(QStringLiteral("Could not initialize local IP port.\r\n\r\nIt is probably in use or invalid."), 2,
                    QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Initialization Failed"));
    }
}

void LocalIPSend(const QString& text) {
    OnlineState& o = Online();
    try {
        net::Socket& socket = LocalWinsock();
        if (socket.State() == net::kConnected) {
            // The reply to the command before (its own limit ends this wait in time).
            WaitFor([&] { return !o.AwaitingAck || socket.State() != net::kConnected; },
                    std::max(0, ForumSetup().replyLimitMs));
            if (socket.SendData(text.toUtf8())) {
                o.AwaitingAck = true;
                ArmReplyLimit(text);
                GoDoEvents();
                return;
            }
        }
    } catch (...) {
    }
    try {
        LocalIPClose();
        if (WindowView().Shown()) {
            WindowView().Clear();
            WindowView().Print(QString::fromLatin1(kLostForumConnection));
        }
        o.AwaitingAck = false;
        SetMousePointer(pointercode::Normal);
    } catch (...) {
        ReportCurrentError(Where("Commcode:LocalIPSend", CommandForReport(text)));
    }
}

void LocalIPClose() {
    try {
        OnlineState& o = Online();
        o.ForumProcessRunning = false;
        o.ForumOpen = false;
        o.AwaitingAck = false;
        LocalWinsock().Close();
        ForumLinkInside& inside = Inside();
        DropNewcomers();
        inside.token.clear();
        inside.replyAwaited = false;
        inside.replyLimit->stop();
    } catch (...) {
        ReportCurrentError(Where("Commcode:LocalIPClose"));
    }
}

void LocalWinsock_ConnectionRequest(int requestId) {
    try {
        // None awaited (no child being started, or it has connected): refused once this returns.
        if (Inside().token.isEmpty() || LocalWinsock().State() != net::kListening) return;
        auto* socket = new net::Socket();
        socket->Accept(requestId);
        if (socket->State() != net::kConnected) {
            socket->deleteLater();
            return;
        }
        Inside().newcomers.push_back({socket, {}});
        socket->OnDataArrival = [socket](qint64) { LookAtNewcomer(socket); };
        socket->OnClose = [socket] { DropNewcomer(socket); };
        socket->OnError = [socket](const net::SocketError&) { DropNewcomer(socket); };
        // One that keeps quiet is not kept longer than the forum server may take to connect.
        QTimer::singleShot(std::max(0, ForumSetup().connectLimitMs), socket, [socket] { DropNewcomer(socket); });
    } catch (...) {
        ReportCurrentError(Where("Icons:LocalWinsock_ConnectionRequest", requestId));
    }
}

void LocalWinsock_DataArrival(std::int64_t bytesTotal) {
    try {
        const QString text = QString::fromUtf8(LocalWinsock().GetData());
        OnlineState& o = Online();
        if (!o.ForumProcessRunning) return;
        o.AwaitingAck = false;
        o.ForumReply = text;
        ForumLinkInside& inside = Inside();
        inside.lastArrival = text;
        // "ACK" means nothing yet: the reply is still awaited, within the same limit.
        if (!text.isEmpty() && text != kAck) {
            inside.replyAwaited = false;
            inside.replyLimit->stop();
        }
    } catch (...) {
        ReportCurrentError(Where("Icons:LocalWinsock_DataArrival", bytesTotal));
    }
}

void LocalWinsock_Error(const net::SocketError& error) {
    try {
        if (Online().ForumProcessRunning) LocalIPClose();
    } catch (...) {
        ReportCurrentError(Where("Icons:LocalWinsock_Error", error.number, error.description));
    }
}

void ResetForumLink() {
    OnlineState& o = Online();
    if (o.ForumProcessId != 0) shell::EndChild(o.ForumProcessId);
    o.ForumProcessId = 0;
    net::Socket& socket = LocalWinsock();
    socket.Close();
    InstallHandlers(socket);
    ForumLinkInside& inside = Inside();
    DropNewcomers();
    inside.token.clear();
    inside.replyAwaited = false;
    inside.replyLimit->stop();
    inside.lastArrival.clear();
    ForumSetup() = ForumLinkSetup{};
}

}  // namespace rvz
