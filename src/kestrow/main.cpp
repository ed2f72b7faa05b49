// kestrow, the game's forum server: it keeps the list of waiting hosts in an FTP folder for the
// game, which starts it with the one argument "PN<port>" and drives it over that local port.
#include "kestrow/game_connection.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // The token is read and taken out of the environment before anything else could see it.
    const QByteArray token = qgetenv(rvz::kestrow::kTokenVariable);
    qunsetenv(rvz::kestrow::kTokenVariable);

    QCoreApplication app(argc, argv);
    const std::optional<quint16> port = rvz::kestrow::PortFromArguments(app.arguments().mid(1));
    if (!port || token.isEmpty()) {
        std::fputs("kestrow: the game's forum server; it is started by the game.\n", stderr);
        return rvz::kestrow::kExitUsage;
    }
    rvz::kestrow::GameConnection connection(token);
    connection.Start(*port);
    return app.exec();
}
