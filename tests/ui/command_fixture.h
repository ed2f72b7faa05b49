// The fixture of the main window's command tests: the game tests' fixture (temporary root, fresh
// state, the seams installed, message boxes recorded), the preference store's neighbours as seams
// so that the real store reads and saves, a window holding the menu items the commands set, the
// preferences window's state fresh and its openings noted (config_recorder.h), and the update
// check's addresses put back.
#pragma once

#include "config_recorder.h"
#include "support/card_display_double.h"
#include "support/play_state_double.h"
#include "support/sound_recorder.h"
#include "core/system_box.h"
#include "prefs/table_layout_stand_in.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "ui/menu_bar.h"
#include "support/game_fixture.h"
#include "support/online_prefs_stand_in.h"
#include "support/main_window_prefs_double.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace rvz::testing {

// A window with the main window's menus, routed as the program routes them; the items the
// commands set are named here too.
class CommandWindow final : public Form {
public:
    MainMenus menus{*this};
    Menu& menuEdit = menus.menuEdit;
    Menu& menusaferestore = menus.menusaferestore;
    Menu& menuregreset = menus.menuregreset;
    Menu& menuswitch = menus.menuswitch;
    Menu& menuadmin = menus.menuadmin;
    Menu& menuoldinstall = menus.menuoldinstall;
    Menu& menureknockdiv = menus.menureknockdiv;
    Menu& menureknock = menus.menureknock;
    Menu& dumspeechin = menus.menuAdminSep2;
    Menu& menuspeechtrain = menus.menuspeechtrain;
    Menu& menuspreccheck = menus.menuspreccheck;
};

// Answers every request with one response, or with none at all (the connection stays open).
class BuildServer {
public:
    explicit BuildServer(std::optional<QByteArray> body, QByteArray status = "200 OK") {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, body, status] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections_;
                if (!body) continue;  // never answers
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body, status] {
                    socket->readAll();
                    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body->size()) +
                                  "\r\nConnection: close\r\n\r\n" + *body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl Address(const char* scheme = "http") const {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/farrowdale/pinbld.txt").arg(QLatin1String(scheme)).arg(server_.serverPort()));
    }
    int Connections() const { return connections_; }

private:
    QTcpServer server_;
    int connections_ = 0;
};

// A plain box (SystemBox) as it came up.
struct SystemBoxSeen {
    QString text;
    QString title;
    QString buttons;  // "OK" or "&Yes No"
    QString sign;     // "", "critical", "question" or "information"
};

class CommandTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next SystemBox is recorded into SystemBoxes() and answered with its first button
    // ("OK" or "Yes") or its second ("No").
    void AnswerSystemBox(bool first);
    std::vector<SystemBoxSeen>& SystemBoxes() { return systemBoxes_; }

    std::unique_ptr<CommandWindow> window;
    PlayStateDouble playState;
    CardDisplayDouble cardDisplay;
    TableLayoutStandIn tableLayout;
    MainWindowPrefsDouble mainWindowPrefs;
    SoundPrefsRecorder soundPrefs;
    OnlinePrefsStandIn onlinePrefs;

private:
    std::vector<SystemBoxSeen> systemBoxes_;
};

}  // namespace rvz::testing
