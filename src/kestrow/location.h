// The directory location that "OPEN" hands to the forum server: where the FTP folder is and the
// account that reaches it, written "server/folder:user:password".
//
// The text is split at its first two colons: server and folder before the first, the user name
// between them, and all the rest the password (which may hold colons itself). A server that is not
// on the usual port writes its port right after the host name, "server:port/folder:user:password";
// a colon followed by digits and a "/" is read that way, since no user name holds a "/".
//
// The password never crosses a network in clear: a server other than this computer's loopback
// (an address 127.x.x.x, or "localhost" and the names below it such as "ftp.localhost", which
// libcurl keeps on the loopback by itself) is spoken to only over TLS (explicit FTPS).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace rvz::kestrow {

struct FtpLocation {
    QString host;
    // 0 for FTP's usual port.
    int port = 0;
    // The folder's names from the server's starting folder, in order; empty for that folder.
    QStringList folder;
    QString user;
    QString password;
    // Plain FTP is allowed: the host is a loopback address (nothing crosses a network).
    bool plainAllowed = false;
};

// std::nullopt for a location that names no usable server, folder or user.
std::optional<FtpLocation> ParseLocation(const QString& text);

}  // namespace rvz::kestrow
