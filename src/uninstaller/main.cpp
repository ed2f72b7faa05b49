// The uninstaller's program entry: one window that waits for one of its two buttons.
#include "uninstaller/main_form.h"

#include <QApplication>

#include <csignal>

int main(int, char*[]) {
    // A write past a limit on the size of files (ulimit -f) fails as on a full disk instead of
    // ending the uninstaller half way through (the toolkit's shared memory is such a write).
    std::signal(SIGXFSZ, SIG_IGN);
    // The uninstaller takes no arguments: Qt is handed only the program's name, so nothing on
    // the command line changes what it does or where.
    static char name[] = "Vandrel";
    static char* arguments[] = {name, nullptr};
    int count = 1;
    QApplication app(count, arguments);
    QApplication::setQuitOnLastWindowClosed(false);
    vandrel::Main window([] { QCoreApplication::exit(0); });
    window.Form_Load();
    return app.exec();
}
