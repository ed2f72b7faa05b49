// What the forum server's tests and benchmark need around it: a real FTP server on this computer
// (pyftpdlib, run by the system's own Python) and the game's side of the local link, played
// plainly: listen on 127.0.0.1, start kestrow with its token in the environment and the one
// argument "PN<port>", take its connection, send commands, read replies.
#pragma once

#include "support/patience.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>

#include <memory>
#include <optional>

namespace rvz::testing {

// The kestrow the build made.
QString KestrowProgram();

class FtpServer {
public:
    ~FtpServer() { Stop(); }
    // Serves `folder` on `address` (a free port) to the one account given, with the right to
    // write. False, with the reason in Error(), when the server did not come up.
    bool Start(const QString& folder, const QString& user, const QString& password,
               const QString& address = QStringLiteral("127.0.0.1"));
    // The same on 127.0.0.1, but a server that refuses to rename a file onto one that exists.
    bool StartNoReplace(const QString& folder, const QString& user, const QString& password);
    // The same on 127.0.0.1, but a server that closes a session idle for `seconds` (pyftpdlib's
    // own limit is 300 s).
    bool StartWithIdleLimit(const QString& folder, const QString& user, const QString& password, double seconds);
    void Stop();
    quint16 Port() const { return port_; }
    QString Error() const { return error_; }
    // What the server has logged so far.
    QString Log();
    // "server:port/folder:user:password" for this server.
    QString Location(const QString& folder, const QString& user, const QString& password) const;

private:
    bool Launch(const QString& address, const QStringList& arguments);
    // tests/kestrow/ftp_server.py with its options.
    bool LaunchScript(const QStringList& options, const QString& folder, const QString& user, const QString& password);

    std::unique_ptr<QProcess> process_;
    QString address_;
    quint16 port_ = 0;
    QString error_;
    std::unique_ptr<QTemporaryFile> logFile_;
};

class GameSide {
public:
    ~GameSide();
    // Listens on 127.0.0.1 and starts kestrow as the game does, with a fresh token. False when
    // either failed.
    bool StartChild(const QStringList& arguments = {}, bool withToken = true);
    // Takes kestrow's connection and reads its token; false when none came or it brought another.
    bool Accept(int timeoutMs = kPatienceMs);
    bool Start() { return StartChild() && Accept(); }

    // Sends bytes in one write.
    void Send(const QByteArray& bytes);
    // Sends `count` copies of the bytes in a row, without a pause, each written whole before the
    // next; false when they could not all go within the time.
    bool SendRepeated(const QByteArray& bytes, int count, int timeoutMs = 120000);
    // What arrived in one read: the reply to the command sent; std::nullopt when nothing came.
    std::optional<QByteArray> Reply(int timeoutMs = kPatienceMs);
    QByteArray Ask(const QByteArray& command) {
        Send(command);
        return Reply().value_or(QByteArrayLiteral("<no reply>"));
    }
    // Nothing arrives for a while.
    bool Quiet(int ms = 300);
    // Closes the game's end of the link.
    void Drop();
    // The child's exit code once it ended within the time; std::nullopt while it still runs.
    std::optional<int> WaitForExit(int timeoutMs = kPatienceMs);
    // A connection came to the listener at all (also one that brought no token).
    bool ConnectionCame(int timeoutMs);

    quint16 Port() const { return server_.serverPort(); }
    QByteArray Token() const { return token_; }
    QProcess* Child() { return child_.get(); }

private:
    QTcpServer server_;
    std::unique_ptr<QProcess> child_;
    QTcpSocket* link_ = nullptr;
    QByteArray token_;
};

}  // namespace rvz::testing
