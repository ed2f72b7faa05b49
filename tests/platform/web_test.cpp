// The small downloads: which addresses are asked at all, and a redirect away from them.

#include "platform/web.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace rvz::web {
namespace {

// Only SafeAddress is asked, so nothing goes over the network. Any https address passes, while
// http passes only for a numeric loopback address: all of 127.x.x.x and ::1, but not the name
// localhost.
TEST(Web, OnlyHttpsAndPlainHttpFromTheLoopbackAreAsked) {
    struct Case {
        const char* address;
        bool safe;
    };
    const Case cases[] = {{"https://www.farrowdale-games.example/farrowdale/pinbld.txt", true},
                          {"https://127.0.0.1/x", true},
                          {"http://127.0.0.1:8080/x", true},
                          {"http://127.1.2.3/x", true},
                          {"http://[::1]/x", true},
                          {"http://www.farrowdale-games.example/farrowdale/pinbld.txt", false},
                          {"http://localhost/x", false},
                          {"http://10.0.0.1/x", false},
                          {"ftp://127.0.0.1/x", false},
                          {"file:///etc/passwd", false},
                          {"", false}};
    for (const Case& c : cases) EXPECT_EQ(SafeAddress(QUrl(QString::fromLatin1(c.address))), c.safe) << c.address;
}

TEST(Web, ARedirectToAnAddressOutsideTheRulesIsNotFollowed) {
    QTcpServer server;
    // No port is given, so the system picks a free one, which serverPort() tells below.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket* socket = server.nextPendingConnection();
        // Answers at the first bytes without parsing the request. The server lives on the test's
        // own thread, so this runs only while Fetch lets events through.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 302 Found\r\nLocation: http://www.farrowdale-games.example/x\r\nContent-Length: 0\r\n\r\n");
        });
    });
    // This address itself passes the rule; only the Location in the answer breaks it.
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/x").arg(server.serverPort()));
    EXPECT_FALSE(Fetch(address, 100, 2000).has_value());
}

TEST(Web, ALongerFileGivesOneByteMoreThanAsked) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // The length must agree with the Content-Length written below.
    const QByteArray body(5000, '7');
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, body] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body] {
            socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body);
        });
    });
    const std::optional<QByteArray> got = Fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(server.serverPort())), 100, 2000);
    ASSERT_TRUE(got.has_value());
    // The limit is 100. The extra byte lets a caller tell a file that is too long from one of
    // exactly 100 bytes.
    EXPECT_EQ(got->size(), 101);
}

}  // namespace
}  // namespace rvz::web
