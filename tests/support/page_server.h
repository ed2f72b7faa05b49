// A web page served on the loopback address for the code that fetches pages: each request is
// answered with one page, or never (the connection stays open).
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <optional>

namespace rvz::testing {

class PageServer {
public:
    explicit PageServer(std::optional<QByteArray> body) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, body] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++requests_;
                if (!body) continue;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body->size()) +
                                  "\r\nConnection: close\r\n\r\n" + *body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl Page() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/ipinfo/").arg(server_.serverPort())); }
    int Requests() const { return requests_; }

private:
    QTcpServer server_;
    int requests_ = 0;
};

}  // namespace rvz::testing
