// A small program the platform tests start as a second process:
//   hold <name>     takes the single-instance lock, prints "held <identity>" (or "refused"),
//                   and waits until another copy asks it to show itself; then prints "shown".
//   exit <code>     ends with that exit code.
//   sleep <ms>      sleeps, then ends with 0.
//   args ...        prints each argument on a line of its own.
//   env <name> <v>  ends with 0 when the environment variable holds exactly v, else with 1.
#include "platform/instance.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>
#include <QTimer>

int main(int argc, char** argv) {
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
