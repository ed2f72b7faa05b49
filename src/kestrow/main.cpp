// kestrow, the game's forum server: it keeps the list of waiting hosts in an FTP folder for the
// game, which starts it with the one argument "PN<port>" and drives it over that local port.
#include "kestrow/game_connection.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // A write past a limit on the size of files (ulimit -f; its error output may be a file) fails
    // as on a full disk instead of ending the server in the middle of a command.
    std::signal(SIGXFSZ, SIG_IGN);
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
