// The forum server's side of the conversation with the game: one reply to each command, never a
// reply unasked, and the host directory's operations carried out in the FTP folder.
//
//   "OPEN"+location  "ICON" (or "FTPFAIL" for a location that cannot be used)
//   "ACK" after "ICON"  "SERV";  "ACK" after "SERV"  logs in: "ACCS" (or "DENIED")
//   "CONN"  enters the folder: "SCAN" (or "DENIED");  "ACK" after "SCAN"  "RETR"
//   "LIST", then "ACK" after each name  the next waiting host's entry name, then "<end filelist>";
//           the "ACK" after "<end filelist>" (and any other "ACK" out of turn) gets no reply
//   "ADDH"+name  stores the entry: "DONE" or "FAIL"
//   "REMH"+name  deletes it: "DONE", "FAIL" or "FTPFAIL"
//   "RESV"+name  renames the ".pxh" entry to its ".pxp" reserved copy; "REIN"+name back:
//           "DONE" only when that rename happened
//   "SHUT"  "DONE", then the program ends
//
// "DENIED" answers the two that log in ("ACK" after "SERV", "CONN") when the server refused the
// account's log-in. "FTPFAIL" answers any command whose FTP work failed otherwise (server
// unreachable, TLS refused, no answer in time; a refused log-in in a directory operation). Entry
// names that fail the entry check are never used as paths: "FAIL".
#pragma once

#include "kestrow/commands.h"
#include "kestrow/ftp_folder.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace rvz::kestrow {

inline constexpr const char* kEndOfList = "<end filelist>";

class ForumServer {
public:
    // The reply to one command; std::nullopt when the command gets none.
    std::optional<QByteArray> Handle(const Command& command);
    // "SHUT" has been answered: the program ends.
    bool ShutDown() const { return shutDown_; }
    // Asked while an FTP operation runs; true cuts it short.
    void SetAbortCheck(std::function<bool()> check) { abortCheck_ = std::move(check); }

private:
    enum class Stage { Closed, IconSent, ServSent, Ready, ScanSent, Listing };

    QByteArray Open(const QString& location);
    QByteArray NextName();
    QByteArray AddHost(const QString& name);
    QByteArray RemoveHost(const QString& name);
    QByteArray Reserve(const QString& name);
    QByteArray Reinstate(const QString& name);
    // The name exists in the folder (std::nullopt: the folder could not be listed).
    std::optional<bool> Exists(const QString& name);

    std::unique_ptr<FtpFolder> folder_;
    std::function<bool()> abortCheck_;
    Stage stage_ = Stage::Closed;
    QStringList pending_;
    bool shutDown_ = false;
};

}  // namespace rvz::kestrow
