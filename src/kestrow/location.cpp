#include "kestrow/location.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace rvz::kestrow {

namespace {

bool HostNameAllowed(const QString& host) {
    // A host name or a dotted address; anything else (a user part, a bracket, a space) would make
    // the address mean something other than what was written.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    return allowed.match(host).hasMatch();
}

// A loopback address written as such, or "localhost" and the names below it, which libcurl itself
// takes to the loopback without asking any name server. Any other name could be made to lead
// elsewhere.
bool Loopback(const QString& host) {
    QHostAddress address;
    if (address.setAddress(host)) return address.isLoopback();
    const QString name = host.toLower();
    return name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"));
}

}  // namespace

std::optional<FtpLocation> ParseLocation(const QString& text) {
    FtpLocation location;
    qsizetype firstColon = text.indexOf(u':');
    if (firstColon < 0) return std::nullopt;

    // "server:port/folder": the colon of a port, not the one before the user.
    static const QRegularExpression portThenFolder(QStringLiteral("^:(\\d{1,5})/"));
    const QRegularExpressionMatch portMatch = portThenFolder.match(text.mid(firstColon));
    QString serverAndFolder;
    if (portMatch.hasMatch()) {
        const int port = portMatch.captured(1).toInt();
        if (port < 1 || port > 65535) return std::nullopt;
        location.port = port;
        const qsizetype folderStart = firstColon + portMatch.capturedLength(0) - 1;
        const qsizetype userColon = text.indexOf(u':', folderStart);
        if (userColon < 0) return std::nullopt;
        serverAndFolder = text.left(firstColon) + text.mid(folderStart, userColon - folderStart);
        firstColon = userColon;
    } else {
        serverAndFolder = text.left(firstColon);
    }
    const qsizetype secondColon = text.indexOf(u':', firstColon + 1);
    if (secondColon < 0) return std::nullopt;
    location.user = text.mid(firstColon + 1, secondColon - firstColon - 1);
    location.password = text.mid(secondColon + 1);

    const qsizetype slash = serverAndFolder.indexOf(u'/');
    location.host = slash < 0 ? serverAndFolder : serverAndFolder.left(slash);
    if (!HostNameAllowed(location.host) || location.user.isEmpty()) return std::nullopt;
    for (const QChar c : location.user + location.password) {
        // The account's names travel on FTP's command lines.
        if (c.category() == QChar::Other_Control) return std::nullopt;
    }
    if (slash >= 0) {
        for (const QString& name : serverAndFolder.mid(slash + 1).split(u'/', Qt::SkipEmptyParts)) {
            if (name == QLatin1String("..") || name == QLatin1String(".")) return std::nullopt;
            for (const QChar c : name) {
                if (c.category() == QChar::Other_Control) return std::nullopt;
            }
            location.folder.append(name);
        }
    }
    location.plainAllowed = Loopback(location.host);
    return location;
}

}  // namespace rvz::kestrow
