// The deployment's own host directory: the location the game uses when the player has no private
// one. It holds the account's password, so it is not written into the program: a deployment puts
// it as the first line of the file online/location.txt in the program folder (a build has none,
// and then there is no built-in location). The text is handed only to the game's own forum server
// with "OPEN", never logged or shown.
//
// Header-only and of Qt Core alone, like the entry-name check beside it.
#pragma once

#include <QFile>
#include <QString>

namespace rvz::online {

inline constexpr const char* kLocationFile = "online/location.txt";

// The first line of the location file below `programFolder`, without its line end; "" when there
// is no such file or it cannot be read.
inline QString BuiltInForumLocation(const QString& programFolder) {
    QFile file(programFolder + u'/' + QLatin1String(kLocationFile));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    // A location is one short line; a larger file is not one.
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    if (line.startsWith("\xEF\xBB\xBF")) line.remove(0, 3);
    return QString::fromUtf8(line);
}

}  // namespace rvz::online
