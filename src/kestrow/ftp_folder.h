// The FTP folder of the host directory, reached through libcurl: listing its names, storing a
// small file, deleting and renaming files. One connection is kept open between operations; one
// found closed when the next operation begins (the server's idle limit, or libcurl's own) is opened
// again and the operation made on the new one.
//
// Every operation is bounded in time, so that an answer reaches the game well before it gives up
// waiting, and can be cut short from outside (the game's connection is gone).
//
// The account's password is handed to libcurl only; nothing here writes it anywhere.
#pragma once

#include "kestrow/location.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace rvz::kestrow {

enum class FtpResult {
    Done,
    // The server refused the operation (a file missing or in the way, no right to it).
    Refused,
    // The server refused the account's log-in (its user name or password).
    LoginRefused,
    // The server could not be reached, refused the TLS, or did not answer in time.
    Failed,
};

class FtpFolder {
public:
    // Limits of one operation, in seconds.
    static constexpr long kConnectTimeout = 15;
    static constexpr long kOperationTimeout = 25;
    // A listing larger than this is not a directory of waiting hosts.
    static constexpr qsizetype kMaxListingBytes = 4 * 1024 * 1024;

    explicit FtpFolder(FtpLocation location);
    ~FtpFolder();
    FtpFolder(const FtpFolder&) = delete;
    FtpFolder& operator=(const FtpFolder&) = delete;

    // Asked while an operation runs; true ends it as Failed.
    void SetAbortCheck(std::function<bool()> check) { abortCheck_ = std::move(check); }
    // A command of the game may take several operations: together they get kOperationTimeout
    // from here on, and one that would start later fails at once.
    void BeginCommand() { deadline_ = QDeadlineTimer(kOperationTimeout * 1000); }

    // Logs in and goes to the server's starting folder.
    FtpResult Connect();
    // Logs in (when not connected) and goes to the directory's folder.
    FtpResult EnterFolder();
    // The names in the folder, as the server lists them (paths cut to the file name).
    FtpResult List(QStringList& names);
    // Stores `content` as the file `name` of the folder, replacing one of that name.
    FtpResult Store(const QString& name, const QByteArray& content);
    FtpResult Remove(const QString& name);
    FtpResult Rename(const QString& from, const QString& to);

private:
    struct Handle;
    struct Request;
    struct Attempt {
        FtpResult result = FtpResult::Failed;
        // The connection kept from before was found closed before the server answered anything
        // of this request: it may be made again on a new one.
        bool keptConnectionLost = false;
    };
    FtpResult Perform(const Request& request);
    Attempt PerformOnce(const Request& request, bool freshConnection);

    FtpLocation location_;
    std::unique_ptr<Handle> handle_;
    std::function<bool()> abortCheck_;
    QDeadlineTimer deadline_{QDeadlineTimer::Forever};
};

}  // namespace rvz::kestrow
