// The uninstaller's program entry: one window that waits for one of its two buttons.
#include "uninstaller/main_form.h"

#include <QApplication>

int main(int, char*[]) {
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
