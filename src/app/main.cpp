// The game's program entry.
#include "ui/main_window.h"
#include "app/wiring.h"
#include "core/entry.h"
#include "core/state.h"
#include "platform/heap.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const char kNeedsDesktop[] =
    "Zodazoda & Ruvuduz needs a graphical desktop session: start it from your desktop, or make sure that\n"
    "DISPLAY (or WAYLAND_DISPLAY) names a display this user may use.\n";

bool& OpeningDisplay() {
    static bool opening = false;
    return opening;
}

QtMessageHandler& ToolkitHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// While the toolkit opens the display, its failure (a fatal message with the advice to reinstall,
// then an abort) becomes our own message and a plain non-zero end.
void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (OpeningDisplay() && type == QtFatalMsg) {
        std::fputs(kNeedsDesktop, stderr);
        std::fflush(stderr);
        ::_exit(1);
    }
    if (ToolkitHandler()) {
        ToolkitHandler()(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
        if (type == QtFatalMsg) std::abort();
    }
}

bool NamesADisplay() {
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Under a limit on the size of files (ulimit -f) a write past it would end the program by
    // SIGXFSZ, before any window where the sound library sizes its shared memory: ignored, such a
    // write fails as on a full disk, which the game tells and plays on.
    std::signal(SIGXFSZ, SIG_IGN);
    rvz::heap::PrepareForPictures();
    if (!NamesADisplay()) {
        std::fputs(kNeedsDesktop, stderr);
        return 1;
    }
    ToolkitHandler() = qInstallMessageHandler(OnToolkitMessage);
    OpeningDisplay() = true;
    QApplication app(argc, argv);
    OpeningDisplay() = false;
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
