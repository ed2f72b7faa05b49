// The fixture of the game link's tests: a fresh link and core state in developer mode (so the
// message log shows every message the dispatcher took), the menus' AutoPilot caption recorded, and
// a peer on 127.0.0.1 at a port the system chose (support/test_peer.h), silent unless a test has
// it answer.
#pragma once

#include "core/neighbours.h"
#include "core/state.h"
#include "model/state.h"
#include "online/comm_form.h"
#include "online/frames.h"
#include "online/core_link.h"
#include "online/link_socket.h"
#include "online/neighbours.h"
#include "online/state.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "support/fresh_link.h"
#include "support/test_peer.h"
#include "support/temp_root.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace rvz::testing {

class CaptionRecorder final : public OnlineMenusNeighbour {
public:
    QString caption;
    void SetAutopilotCaption(const QString& text) override { caption = text; }
};

class LinkTest : public TempRootTest {
protected:
    // A safety limit for the waits, never a verdict: generous, for a machine under load.
    static constexpr int kPatience = 60000;
    // What the link writes after the test's action so the peer knows it has read all before it.
    static constexpr char kMarker[] = "<END>";

    void SetUp() override {
        TempRootTest::SetUp();
        ResetCore();
        ResetGame();
        Core().DevMode = true;
        FreshLink();
        ResetNeighbours();
        Neighbours().online = &TheLinkForCore();
        OnlineNeighbours().menus = &menus;
        testPeer.receipts = testPeer.confirms = testPeer.acks = false;
        testPeer.ignored = QString::fromLatin1(kMarker);
    }
    void TearDown() override {
        // A chat a line opened stays up (it is modeless): it goes with the test.
        if (FormLoaded<CommForm>()) FormInstance<CommForm>().Unload();
        ResetOnline();
        ResetOnlineNeighbours();
        ResetNeighbours();
        ResetGame();
        ResetCore();
        TempRootTest::TearDown();
    }

    // The link's socket connected to the peer.
    void Connect() {
        ASSERT_TRUE(testPeer.Connect());
        peer = &testPeer.Socket();
    }
    void SetLevel(int level) { testPeer.SetLevel(level); }
    // A port nobody listens on now (the system's choice), for a host of the test to listen on.
    static int FreePort() {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::AnyIPv4, 0)) return 0;
        const int port = probe.serverPort();
        probe.close();
        return port;
    }

    void PeerSends(const QByteArray& bytes) {
        peer->write(bytes);
        peer->flush();
    }
    // The peer's bytes, and the link's handling of the arrival they make finished (with the
    // frame they end, TestPeer::Taken).
    void PeerSendsAndWait(const QByteArray& bytes) {
        const int before = testPeer.arrivals;
        PeerSends(bytes);
        ASSERT_TRUE(WaitFor([&] { return testPeer.arrivals > before && TestPeer::Taken(); }, kPatience));
    }
    // Everything the link wrote to the peer since the last call.
    QByteArray PeerGot() {
        const QByteArray marker(kMarker);
        EXPECT_TRUE(Winsock().SendData(marker));
        QByteArray got;
        EXPECT_TRUE(WaitFor(
            [&] {
                testPeer.ReadNow();
                got += testPeer.TakeRaw();
                return got.endsWith(marker);
            },
            kPatience));
        got.chop(marker.size());
        return got;
    }

    // The messages the dispatcher took, oldest first, as the log keeps them ("CV=hi"), and the
    // confirmations the sequence rules logged ("xZ=0").
    static QStringList Dispatched() {
        QStringList taken;
        const auto& stack = Online().CommStack;
        for (int slot = kCommStackSize; slot >= 1; --slot) {
            const CommStackEntry& e = stack[slot];
            if (e.Code.isEmpty() || e.Direction != QLatin1String("In:")) continue;
            for (int i = 0; i <= e.Repeats; ++i) taken << e.Code + QLatin1Char('=') + e.Data;
        }
        return taken;
    }
    static void ClearLog() { Online().CommStack = {}; }

    CaptionRecorder menus;
    TestPeer testPeer;
    QTcpSocket* peer = nullptr;
};

}  // namespace rvz::testing
