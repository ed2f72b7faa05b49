// What may stand in the place of one of the game's own files or folders that is none of its own:
// an ordinary file where a folder belongs, a folder where a file belongs, a pipe (which would hold
// a reader or a writer up for good), a socket, a link to a device, a link leading nowhere, a link to
// a file or a folder outside the game's. The tests of those places make each kind they care about and
// check that nothing is followed, waited on or written through it.
//
// Qt Core and the system only: the uninstaller's tests, which share nothing else with the game's,
// use it too.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace rvz::testing {

enum class Special { File, Folder, Pipe, Socket, LinkToDevice, LinkToNothing, LinkToFile, LinkToFolder };

struct SpecialEntry {
    const char* name;
    // Makes it at the path; false when it could not be made.
    std::function<bool(const QString& path)> make;
};

// The kinds asked for, in that order. The links to a file and to nothing lead into `outside`
// ("<outside>/file", which must be there, and "<outside>/made", which must not), the link to a
// folder to `outside` itself.
inline std::vector<SpecialEntry> SpecialEntries(const QString& outside, std::initializer_list<Special> kinds) {
    std::vector<SpecialEntry> entries;
    for (const Special kind : kinds) {
        switch (kind) {
            case Special::File:
                entries.push_back({"ordinary file", [](const QString& p) {
                                       QFile file(p);
                                       return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
                                   }});
                break;
            case Special::Folder:
                entries.push_back({"folder", [](const QString& p) { return QDir().mkpath(p + QStringLiteral("/inside")); }});
                break;
            case Special::Pipe:
                entries.push_back({"pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }});
                break;
            case Special::Socket:
                entries.push_back({"socket", [](const QString& p) {
                                       // A socket bound at the path stays as its entry once closed.
                                       const QByteArray name = QFile::encodeName(p);
                                       sockaddr_un address{};
                                       address.sun_family = AF_UNIX;
                                       if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
                                       std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
                                       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                       const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
                                       if (fd >= 0) ::close(fd);
                                       return bound;
                                   }});
                break;
            case Special::LinkToDevice:
                entries.push_back({"link to /dev/zero", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); }});
                break;
            case Special::LinkToNothing:
                entries.push_back({"link leading nowhere", [outside](const QString& p) { return QFile::link(outside + QStringLiteral("/made"), p); }});
                break;
            case Special::LinkToFile:
                entries.push_back({"link to a file", [outside](const QString& p) { return QFile::link(outside + QStringLiteral("/file"), p); }});
                break;
            case Special::LinkToFolder:
                entries.push_back({"link to a folder", [outside](const QString& p) { return QFile::link(outside, p); }});
                break;
        }
    }
    return entries;
}

}  // namespace rvz::testing
