/*
 * Runs the two processes a test needs and talks to them with blocking calls, most of them bounded
 * by a timeout. The FTP server is started on a port the system picks, and its log file is polled
 * until it names that port, which Location() then builds on. On the game's side the listener is up
 * before the child starts, the child's connection is taken once, and its token is read off before
 * any reply. So StartChild() comes first, then Accept(), then the sending and reading; Send()
 * relies on the link being there.
 */
#include "kestrow/forum_harness.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QRegularExpression>
#include <QThread>

namespace rvz::testing {

QString KestrowProgram() { return QStringLiteral(KESTROW_PROGRAM); }

// Port 0 lets the system choose a free port, so servers can run side by side; Launch() learns the
// number from the log.
bool FtpServer::Start(const QString& folder, const QString& user, const QString& password, const QString& address) {
    return Launch(address, {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), address,
                            QStringLiteral("-p"), QStringLiteral("0"), QStringLiteral("-w"), QStringLiteral("-d"),
                            folder, QStringLiteral("-u"), user, QStringLiteral("-P"), password});
}

bool FtpServer::StartNoReplace(const QString& folder, const QString& user, const QString& password) {
    return LaunchScript({QStringLiteral("--no-replace")}, folder, user, password);
}

bool FtpServer::StartWithIdleLimit(const QString& folder, const QString& user, const QString& password,
                                   double seconds) {
    return LaunchScript({QStringLiteral("--idle-limit"), QString::number(seconds)}, folder, user, password);
}

// The script must log the same starting line as pyftpdlib itself, since Launch() waits for it.
bool FtpServer::LaunchScript(const QStringList& options, const QString& folder, const QString& user,
                             const QString& password) {
    const QString address = QStringLiteral("127.0.0.1");
    return Launch(address, QStringList{QStringLiteral(KESTROW_TESTS_FOLDER "/ftp_server.py")} + options +
                               QStringList{address, folder, user, password});
}

bool FtpServer::Launch(const QString& address, const QStringList& arguments) {
    // Lets one object be started again: the old process is gone before its log file is replaced.
    Stop();
    address_ = address;
    // The server logs every command it carries out; into a file, so that nobody has to keep
    // reading a pipe that would otherwise fill and stall the server.
    logFile_ = std::make_unique<QTemporaryFile>();
    if (!logFile_->open()) {
        error_ = QStringLiteral("no log file for the FTP server");
        return false;
    }
    process_ = std::make_unique<QProcess>();
    // Python logs to standard error by default; merged, those lines reach the file as well.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardOutputFile(logFile_->fileName());
    // The system's Python: one found earlier on PATH may lack the module.
    process_->start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process_->waitForStarted(kPatienceMs)) {
        error_ = QStringLiteral("/usr/bin/python3 did not start: ") + process_->errorString();
        return false;
    }
    static const QRegularExpression started(QStringLiteral(">>> starting FTP server on [^ ]*:(\\d+)"));
    const QDeadlineTimer deadline(kPatienceMs);
    while (!deadline.hasExpired()) {
        const QRegularExpressionMatch match = started.match(Log());
        if (match.hasMatch()) {
            port_ = quint16(match.captured(1).toUInt());
            return true;
        }
        // Both the pause between two looks at the log and an early way out: true means the server
        // has ended, so waiting longer is pointless.
        if (process_->waitForFinished(50)) break;
    }
    error_ = QStringLiteral("the FTP server did not come up (python3-pyftpdlib installed?): ") + Log();
    Stop();
    return false;
}

// Leaves the log file in place, so Log() still works after the server has stopped.
void FtpServer::Stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
    process_.reset();
}

QString FtpServer::Log() {
    if (!logFile_) return QString();
    // A second handle reads from the start each time and leaves the server's writing position
    // alone.
    QFile file(logFile_->fileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Nothing is escaped: the password comes last, so one such as "se:cret pw" keeps its colon.
QString FtpServer::Location(const QString& folder, const QString& user, const QString& password) const {
    return address_ + u':' + QString::number(port_) + u'/' + folder + u':' + user + u':' + password;
}

GameSide::~GameSide() {
    Drop();
    if (child_ && child_->state() != QProcess::NotRunning) {
        child_->kill();
        child_->waitForFinished(5000);
    }
}

bool GameSide::StartChild(const QStringList& arguments, bool withToken) {
    // Listening comes before the start, as the child needs the port number and may connect at
    // once.
    if (!server_.isListening() && !server_.listen(QHostAddress::LocalHost, 0)) return false;
    // Two 64-bit numbers in hex without leading zeros: up to 32 digits, sometimes fewer, so
    // Accept() goes by the token's real size.
    token_ = QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
             QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A token inherited from the test's own environment would otherwise reach a child meant to
    // have none.
    environment.remove(QStringLiteral("KESTROW_TOKEN"));
    if (withToken) environment.insert(QStringLiteral("KESTROW_TOKEN"), QString::fromLatin1(token_));
    child_ = std::make_unique<QProcess>();
    child_->setProcessEnvironment(environment);
    child_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList childArguments =
        arguments.isEmpty() ? QStringList{QStringLiteral("PN") + QString::number(Port())} : arguments;
    child_->start(KestrowProgram(), childArguments);
    return child_->waitForStarted(kPatienceMs);
}

bool GameSide::ConnectionCame(int timeoutMs) {
    // The link is taken once and kept, so a test may ask again or call Accept() afterwards.
    if (link_) return true;
    if (!server_.waitForNewConnection(timeoutMs)) return false;
    link_ = server_.nextPendingConnection();
    return link_ != nullptr;
}

bool GameSide::Accept(int timeoutMs) {
    if (!ConnectionCame(timeoutMs)) return false;
    QByteArray received;
    const QDeadlineTimer deadline(timeoutMs);
    // The token may come in pieces. Each read asks only for what is still missing, so bytes sent
    // right behind it stay for Reply().
    while (received.size() < token_.size() && !deadline.hasExpired()) {
        if (link_->bytesAvailable() == 0) link_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        received += link_->read(token_.size() - received.size());
        // A closed link can still hold unread bytes; the loop gives up only when those are used up
        // too.
        if (link_->state() != QAbstractSocket::ConnectedState && link_->bytesAvailable() == 0) break;
    }
    return received == token_;
}

void GameSide::Send(const QByteArray& bytes) {
    link_->write(bytes);
    link_->waitForBytesWritten(kPatienceMs);
}

bool GameSide::SendRepeated(const QByteArray& bytes, int count, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (int i = 0; i < count; ++i) {
        link_->write(bytes);
        // Emptying the buffer before the next copy keeps at most one copy in this process's
        // memory. The deadline covers all copies together.
        while (link_->bytesToWrite() > 0) {
            if (deadline.hasExpired() || link_->state() != QAbstractSocket::ConnectedState) return false;
            link_->waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
        }
    }
    return true;
}

// Takes whatever has arrived, so two quick replies can come back as one, and a closed link looks
// the same as silence.
std::optional<QByteArray> GameSide::Reply(int timeoutMs) {
    if (!link_) return std::nullopt;
    if (link_->bytesAvailable() == 0 && !link_->waitForReadyRead(timeoutMs)) return std::nullopt;
    return link_->readAll();
}

// Anything that does arrive is read and lost.
bool GameSide::Quiet(int ms) { return !Reply(ms).has_value(); }

void GameSide::Drop() {
    if (!link_) return;
    // Closes at once and discards unsent bytes. The pointer is cleared below, so a second call
    // does nothing.
    link_->abort();
    delete link_;
    link_ = nullptr;
}

std::optional<int> GameSide::WaitForExit(int timeoutMs) {
    if (!child_) return std::nullopt;
    // The state is asked first because waitForFinished() also returns false for a process that has
    // already ended.
    if (child_->state() != QProcess::NotRunning && !child_->waitForFinished(timeoutMs)) return std::nullopt;
    // A crash gives -1, apart from the exit codes the tests expect.
    if (child_->exitStatus() != QProcess::NormalExit) return -1;
    return child_->exitCode();
}

}  // namespace rvz::testing
