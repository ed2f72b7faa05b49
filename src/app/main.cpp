// The game's program entry.
#include "app/main_window.h"
#include "app/wiring.h"
#include "core/entry.h"
#include "core/state.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rovavuzi"));
    QApplication::setOrganizationName(QStringLiteral("Farrowdale Games"));
    // Forms never end the event loop: the shut-down ends the process itself.
    QApplication::setQuitOnLastWindowClosed(false);

    rvz::Core().ProgramArguments = QCoreApplication::arguments().mid(1);
    rvz::MainWindowForm window;
    rvz::InstallNeighbours(window);
    rvz::WatchEndRequests([&window](rvz::CloseReason reason) { window.Unload(reason); });
    rvz::Main();
    return app.exec();
}
