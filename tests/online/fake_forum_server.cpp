// A stand-in for the forum server in the forum link's tests: the game's link starts it as it starts
// kestrow (one argument "PN<port>", the token in its environment), and it plays what a test asks
// of it through variables of the environment it inherits:
//   FAKE_FORUM_RECORD   a file to write its arguments into, one a line, then "token <length>"
//                       (0 when its environment had none)
//   FAKE_FORUM_DELAY    milliseconds to wait before it connects
//   FAKE_FORUM_HELLO    what it sends on connecting: "token" (the default), "wrong" (as many bytes
//                       as the token, other ones), "none" (nothing); "exit" ends it at once
//   FAKE_FORUM_REPLIES  its replies, "CMD=reply|reply;CMD2=reply": each arrival that is a command
//                       named there gets those replies, each its own write, 150 ms apart; any
//                       other command gets none
// It ends when the game's end closes.
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

int main(int argc, char** argv) {
    const QByteArray token = qgetenv("KESTROW_TOKEN");
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);

    const QString record = qEnvironmentVariable("FAKE_FORUM_RECORD");
    if (!record.isEmpty()) {
        QFile file(record);
        if (file.open(QIODevice::WriteOnly)) {
            for (const QString& a : arguments) file.write(a.toUtf8() + '\n');
            file.write("token " + QByteArray::number(token.size()) + '\n');
        }
    }
    const QString hello = qEnvironmentVariable("FAKE_FORUM_HELLO", QStringLiteral("token"));
    if (hello == QLatin1String("exit")) return 0;
    if (arguments.size() != 1 || !arguments[0].startsWith(QLatin1String("PN"))) return 2;

    QHash<QByteArray, QList<QByteArray>> replies;
    for (const QByteArray& entry : qgetenv("FAKE_FORUM_REPLIES").split(';')) {
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0) replies.insert(entry.left(equals), entry.mid(equals + 1).split('|'));
    }

    QThread::msleep(qEnvironmentVariableIntValue("FAKE_FORUM_DELAY"));
    QTcpSocket socket;
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        if (hello == QLatin1String("token")) socket.write(token);
        if (hello == QLatin1String("wrong")) socket.write(QByteArray(token.size(), 'x'));
        socket.flush();
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        const QList<QByteArray> answer = replies.value(socket.readAll());
        for (qsizetype i = 0; i < answer.size(); ++i) {
            QTimer::singleShot(int(150 * i), &socket, [&socket, reply = answer[i]] {
                socket.write(reply);
                socket.flush();
            });
        }
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &app, [] { QCoreApplication::exit(1); });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &app, [] { QCoreApplication::exit(1); });
    socket.connectToHost(QHostAddress::LocalHost, quint16(arguments[0].mid(2).toUInt()));
    return app.exec();
}
