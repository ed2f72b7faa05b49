#include "kestrow/forum_server.h"

#include "kestrow/location.h"
#include "online/entry_name.h"

namespace rvz::kestrow {

namespace {

const QByteArray kDone = QByteArrayLiteral("DONE");
const QByteArray kFail = QByteArrayLiteral("FAIL");
const QByteArray kFtpFail = QByteArrayLiteral("FTPFAIL");
const QByteArray kDenied = QByteArrayLiteral("DENIED");

QByteArray Answer(FtpResult result) {
    switch (result) {
    case FtpResult::Done: return kDone;
    case FtpResult::Refused: return kFail;
    case FtpResult::LoginRefused:
    case FtpResult::Failed: break;
    }
    return kFtpFail;
}

// The reply to a step of the opening that logs in: the refused log-in said apart from every other
// failure, so that the game can tell the player the password was refused.
QByteArray LoginAnswer(FtpResult result, const QByteArray& done) {
    if (result == FtpResult::Done) return done;
    return result == FtpResult::LoginRefused ? kDenied : kFtpFail;
}

// The reserved copy of a host's entry: the same name ending ".pxp".
QString ReservedCopy(const QString& hostEntry) { return hostEntry.chopped(4) + QStringLiteral(".pxp"); }

bool IsHostEntry(const Command& command) {
    return !command.badText && online::CheckEntryName(command.argument) == online::EntryKind::Host;
}

}  // namespace

std::optional<QByteArray> ForumServer::Handle(const Command& command) {
    const Stage stage = stage_;
    // The reply must reach the game before it stops waiting, whatever the command takes.
    if (folder_) folder_->BeginCommand();
    // Whatever comes next, a listing or a stage of the opening is over unless it goes on below.
    if (command.word != CommandWord::Ack) stage_ = folder_ ? Stage::Ready : Stage::Closed;

    switch (command.word) {
    case CommandWord::Open:
        return Open(command.badText ? QString() : command.argument);
    case CommandWord::Ack:
        switch (stage) {
        case Stage::IconSent:
            stage_ = Stage::ServSent;
            return QByteArrayLiteral("SERV");
        case Stage::ServSent:
            stage_ = Stage::Ready;
            return LoginAnswer(folder_->Connect(), QByteArrayLiteral("ACCS"));
        case Stage::ScanSent:
            stage_ = Stage::Ready;
            return QByteArrayLiteral("RETR");
        case Stage::Listing:
            return NextName();
        case Stage::Closed:
        case Stage::Ready:
            break;
        }
        // The "ACK" after "<end filelist>" and any other out of turn.
        return std::nullopt;
    case CommandWord::Conn: {
        if (!folder_) return kFtpFail;
        const FtpResult entered = folder_->EnterFolder();
        if (entered == FtpResult::Done) stage_ = Stage::ScanSent;
        return LoginAnswer(entered, QByteArrayLiteral("SCAN"));
    }
    case CommandWord::List: {
        if (!folder_) return kFtpFail;
        QStringList names;
        if (folder_->List(names) != FtpResult::Done) return kFtpFail;
        pending_.clear();
        // Only the entries of waiting hosts, and only names that are entries at all.
        for (const QString& name : names) {
            if (online::CheckEntryName(name) == online::EntryKind::Host) pending_.append(name);
        }
        stage_ = Stage::Listing;
        return NextName();
    }
    case CommandWord::AddHost:
        return IsHostEntry(command) ? AddHost(command.argument) : kFail;
    case CommandWord::RemoveHost:
        if (command.badText || !online::IsEntryName(command.argument)) return kFail;
        return RemoveHost(command.argument);
    case CommandWord::Reserve:
        return IsHostEntry(command) ? Reserve(command.argument) : kFail;
    case CommandWord::Reinstate:
        return IsHostEntry(command) ? Reinstate(command.argument) : kFail;
    case CommandWord::Shut:
        shutDown_ = true;
        return kDone;
    case CommandWord::Unknown:
        break;
    }
    return kFail;
}

QByteArray ForumServer::Open(const QString& location) {
    folder_.reset();
    pending_.clear();
    stage_ = Stage::Closed;
    std::optional<FtpLocation> parsed = ParseLocation(location);
    if (!parsed) return kFtpFail;
    folder_ = std::make_unique<FtpFolder>(std::move(*parsed));
    folder_->SetAbortCheck(abortCheck_);
    stage_ = Stage::IconSent;
    return QByteArrayLiteral("ICON");
}

QByteArray ForumServer::NextName() {
    if (pending_.isEmpty()) {
        stage_ = Stage::Ready;
        return QByteArray(kEndOfList);
    }
    return pending_.takeFirst().toUtf8();
}

QByteArray ForumServer::AddHost(const QString& name) {
    // The game treats every reply but "FAIL" as the entry added.
    if (!folder_) return kFail;
    const QByteArray line = "\"FN=" + name.toUtf8() + "\"\r\n";
    return folder_->Store(name, line) == FtpResult::Done ? kDone : kFail;
}

QByteArray ForumServer::RemoveHost(const QString& name) {
    if (!folder_) return kFail;
    return Answer(folder_->Remove(name));
}

QByteArray ForumServer::Reserve(const QString& name) {
    if (!folder_) return kFail;
    const QString reserved = ReservedCopy(name);
    const FtpResult first = folder_->Rename(name, reserved);
    if (first != FtpResult::Refused) return Answer(first);
    // A server that will not rename onto an existing file: a reserved copy left behind by an
    // earlier guest stands in the way. It goes only while the host's entry is still there, so a
    // guest whose rename failed because another was quicker takes nothing from that one.
    const std::optional<bool> hostThere = Exists(name);
    if (!hostThere) return kFtpFail;
    if (!*hostThere) return kFail;
    const std::optional<bool> copyThere = Exists(reserved);
    if (!copyThere) return kFtpFail;
    if (!*copyThere) return kFail;
    if (folder_->Remove(reserved) == FtpResult::Failed) return kFtpFail;
    return Answer(folder_->Rename(name, reserved));
}

QByteArray ForumServer::Reinstate(const QString& name) {
    if (!folder_) return kFail;
    return Answer(folder_->Rename(ReservedCopy(name), name));
}

std::optional<bool> ForumServer::Exists(const QString& name) {
    QStringList names;
    if (folder_->List(names) != FtpResult::Done) return std::nullopt;
    return names.contains(name);
}

}  // namespace rvz::kestrow
