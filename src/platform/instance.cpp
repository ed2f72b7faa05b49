#include "platform/instance.h"

#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>

namespace rvz::instance {

namespace {

constexpr qint64 kLongestRequest = 64;
// A connection has this long to send its line; idle ones are closed, so that a program opening
// connections and sending nothing cannot use up this copy's files.
constexpr int kRequestDeadlineMs = 2000;
// The connections open at once; a further one closes the oldest.
constexpr std::size_t kMostConnections = 8;
// How often the holder makes sure that it still listens (the toolkit closes a listening socket
// whose accept failed, and removes its file).
constexpr int kListenCheckMs = 1000;

struct InstanceState {
    int lockFd = -1;
    std::unique_ptr<QLocalServer> server;
    std::function<void()> showHandler;
    QString folder;
    QString name;
    std::deque<QPointer<QLocalSocket>> connections;
    std::unique_ptr<QTimer> listenCheck;
};

InstanceState& State() {
    static InstanceState state;
    return state;
}

// The runtime folder, made when missing, opened as it stands and made readable by the user only;
// -1 when it cannot be. A link in its place is not followed: it could lead to any folder, whose
// mode would be changed and where the lock and the channel would be made.
int OpenPrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return -1;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    ::fchmod(fd, 0700);
    return fd;
}

QString SocketPath(const QString& folder, const QString& name) { return folders::Join(folder, name + QStringLiteral(".socket")); }

void Answer(QLocalSocket* socket) {
    if (!socket->canReadLine() && socket->bytesAvailable() < kLongestRequest) return;
    const QByteArray request = socket->readLine(kLongestRequest).trimmed();
    socket->write(QByteArray::number(OwnIdentity()) + '\n');
    socket->flush();
    socket->disconnectFromServer();
    if (request == "show") {
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            if (State().showHandler) State().showHandler();
        });
    }
}

void Drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

void Accept(QLocalSocket* socket) {
    InstanceState& st = State();
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { Answer(socket); });
    QTimer::singleShot(kRequestDeadlineMs, socket, [socket] { Drop(socket); });
    auto& open = st.connections;
    open.erase(std::remove_if(open.begin(), open.end(), [](const QPointer<QLocalSocket>& c) { return c.isNull(); }),
               open.end());
    open.emplace_back(socket);
    while (open.size() > kMostConnections) {
        if (QLocalSocket* oldest = open.front()) Drop(oldest);
        open.pop_front();
    }
    Answer(socket);
}

void Listen() {
    InstanceState& st = State();
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = SocketPath(st.folder, st.name);
    // Only the holder of the lock listens, so a socket file left by a copy that died is stale.
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        st.server.reset();
        return;
    }
    QLocalServer* s = server.get();
    QObject::connect(s, &QLocalServer::newConnection, s, [s] {
        while (QLocalSocket* socket = s->nextPendingConnection()) Accept(socket);
    });
    st.server = std::move(server);
}

// Listens, and listens again whenever the channel has stopped listening (or could not start).
void KeepListening(const QString& folder, const QString& name) {
    InstanceState& st = State();
    st.folder = folder;
    st.name = name;
    Listen();
    st.listenCheck = std::make_unique<QTimer>();
    st.listenCheck->setInterval(kListenCheckMs);
    QObject::connect(st.listenCheck.get(), &QTimer::timeout, [] {
        const InstanceState& now = State();
        if (now.lockFd >= 0 && (!now.server || !now.server->isListening())) Listen();
    });
    st.listenCheck->start();
}

// Sends one request to the running copy and reads its identity back; 0 when it does not answer.
std::int64_t Ask(const QString& name, const QByteArray& request, int timeoutMs) {
    const QString folder = folders::RuntimeFolder();
    QLocalSocket socket;
    QElapsedTimer clock;
    clock.start();
    socket.connectToServer(SocketPath(folder, name));
    if (!socket.waitForConnected(timeoutMs)) return 0;
    socket.write(request + '\n');
    if (!socket.waitForBytesWritten(std::max(1, timeoutMs - static_cast<int>(clock.elapsed())))) return 0;
    while (!socket.canReadLine()) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left)) return 0;
        if (socket.bytesAvailable() > kLongestRequest) return 0;
    }
    bool ok = false;
    const std::int64_t identity = socket.readLine(kLongestRequest).trimmed().toLongLong(&ok);
    return ok ? identity : 0;
}

// The lock taken exclusively on the open lock file, without waiting. A copy of the game holds it
// exclusively, the uninstaller shared: when it is refused, only the uninstaller's lets this copy
// take it shared too. A copy that ends between the two tries lets it too, so a shared lock granted
// is tried exclusively again (a conversion, which gives the shared lock up when refused) before
// the uninstaller is named: refused again, the shared lock tells whether another copy has taken
// it meanwhile. A few rounds, so that two copies starting while a third ends settle on one. Once
// the lock was found busy, a try the system refuses otherwise counts as another copy's lock.
LockResult TakeExclusively(int fd) {
    constexpr int kRounds = 3;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockResult::Acquired;
    if (errno != EWOULDBLOCK) return LockResult::Failed;
    for (int round = 0; round < kRounds; ++round) {
        if (::flock(fd, LOCK_SH | LOCK_NB) != 0) return LockResult::HeldElsewhere;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockResult::Acquired;
    }
    // Shared with somebody who holds it shared too, round after round: the uninstaller.
    return ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? LockResult::HeldForRemoval : LockResult::HeldElsewhere;
}

}  // namespace

LockResult Acquire(const QString& name) {
    InstanceState& s = State();
    if (s.lockFd >= 0) return LockResult::Acquired;
    const QString folder = folders::RuntimeFolder();
    const int dir = OpenPrivateFolder(folder);
    if (dir < 0) return LockResult::Failed;
    const QByteArray file = QFile::encodeName(LockFileName(name));
    // The lock is an ordinary file of its own. A link in its place is not followed (it could make
    // or lock any file), a pipe not waited on; what is no ordinary file is no lock anybody could
    // take: whether another copy runs cannot be told.
    const int fd = ::openat(dir, file.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    ::close(dir);
    if (fd < 0) return LockResult::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return LockResult::Failed;
    }
    const LockResult found = TakeExclusively(fd);
    if (found != LockResult::Acquired) {
        ::close(fd);  // gives back a shared lock the look took
        return found;
    }
    s.lockFd = fd;
    KeepListening(folder, name);
    return LockResult::Acquired;
}

void Release() {
    InstanceState& s = State();
    s.listenCheck.reset();
    for (const QPointer<QLocalSocket>& c : s.connections)
        if (c) Drop(c);
    s.connections.clear();
    if (s.server) {
        const QString path = s.server->fullServerName();
        s.server->close();
        s.server.reset();
        QLocalServer::removeServer(path);
    }
    if (s.lockFd >= 0) {
        ::flock(s.lockFd, LOCK_UN);
        ::close(s.lockFd);
        s.lockFd = -1;
    }
}

bool Held() { return State().lockFd >= 0; }

std::int64_t OwnIdentity() { return QCoreApplication::applicationPid(); }

std::int64_t RunningIdentity(const QString& name, int timeoutMs) { return Ask(name, "who", timeoutMs); }

bool AskToShow(const QString& name, int timeoutMs) { return Ask(name, "show", timeoutMs) != 0; }

void SetShowHandler(std::function<void()> handler) { State().showHandler = std::move(handler); }

}  // namespace rvz::instance
