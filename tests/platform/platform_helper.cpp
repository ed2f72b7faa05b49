// A small program the platform tests start as a second process:
//   hold <name>     takes the single-instance lock, prints "held <identity>" (or "refused"),
//                   and waits until another copy asks it to show itself; then prints "shown".
//   exit <code>     ends with that exit code.
//   sleep <ms>      sleeps, then ends with 0.
//   args ...        prints each argument on a line of its own.
//   env <name> <v>  ends with 0 when the environment variable holds exactly v, else with 1.
//   pictures <file>...
//                   as the program starts: a window with a menu bar and toolbars made under the
//                   program's style, then each picture read as the program reads its own (a line
//                   with its width and height, 0 0 when it cannot be read); last "plugins" when an
//                   image-format plugin was loaded by then, else "no plugins".
#include "platform/image_file.h"
#include "platform/instance.h"
#include "platform/style.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <cstring>

namespace {

int ReadPictures(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    rvz::InstallProgramStyle();
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Game"));
    (new QToolBar(&window))->setOrientation(Qt::Vertical);
    new QToolBar(&window);
    for (const QString& file : app.arguments().mid(2)) {
        const QImage image = rvz::imagefile::Read(file);
        out << image.width() << ' ' << image.height() << '\n';
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    const bool loaded = maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    out << (loaded ? "plugins" : "no plugins") << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "pictures") == 0) return ReadPictures(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    if (args.isEmpty()) return 2;
    const QString command = args.first();
    if (command == QLatin1String("exit") && args.size() == 2) return args[1].toInt();
    if (command == QLatin1String("sleep") && args.size() == 2) {
        QThread::msleep(args[1].toULong());
        return 0;
    }
    if (command == QLatin1String("env") && args.size() == 3) {
        return qEnvironmentVariableIsSet(args[1].toLocal8Bit().constData()) &&
                       qEnvironmentVariable(args[1].toLocal8Bit().constData()) == args[2]
                   ? 0
                   : 1;
    }
    if (command == QLatin1String("args")) {
        for (const QString& a : args.mid(1)) out << a << '\n';
        return 0;
    }
    if (command == QLatin1String("hold") && args.size() == 2) {
        if (rvz::instance::Acquire(args[1]) != rvz::instance::LockResult::Acquired) {
            out << "refused\n";
            return 1;
        }
        rvz::instance::SetShowHandler([&] {
            out << "shown\n";
            out.flush();
            app.quit();
        });
        out << "held " << rvz::instance::OwnIdentity() << '\n';
        out.flush();
        QTimer::singleShot(20000, &app, [&] { app.exit(3); });
        return app.exec();
    }
    return 2;
}
