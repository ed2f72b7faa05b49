// This machine's addresses: the dotted address found in a page's text, the name routines, the
// local address behind Debian's loopback name, the local network, and the public address read from
// pages served on 127.0.0.1 (never the internet), at most once in 180 s, the window's events
// running while a page is awaited.

#include "online/addresses.h"

#include "core/error_report.h"
#include "core/state.h"
#include "online/state.h"
#include "platform/folders.h"
#include "support/page_server.h"
#include "support/qstring_print.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace rvz::testing {
namespace {

TEST(ExtractIPs, TheFirstWellFormedAddressInThePagesOrder) {
    struct Case {
        const char* text;
        const char* found;
    };
    const Case cases[] = {
        {"ip: 203.0.113.5<br>", "203.0.113.5"},
        {"<p>Your address is 203.0.113.5</p>", "203.0.113.5"},
        {"v1.2 ... 10.0.0.1 ", "10.0.0.1"},
        {" 1.2.3.4.5 ", ""},
        {" 1.2.3.4.5 then 5.6.7.8 ", "5.6.7.8"},
        {" 256.1.1.1 ", ""},
        {" 01.02.03.04 ", "01.02.03.04"},
        // A run that reaches the text's start or end stops the search.
        {"203.0.113.5 x", ""},
        {"x 203.0.113.5", ""},
        {"x 1.2 and 5.6.7.8", ""},
        {"no dots here", ""},
        {"", ""},
        {" 1..2.3 ", ""},
        {" 1.2.3.4. ", ""},
        {" 192.168.1.20 and 8.8.8.8 ", "192.168.1.20"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtractIPs(QString::fromLatin1(c.text)), QString::fromLatin1(c.found)) << c.text;
}

TEST(ExtractIPs, TheScannersAndTheCheck) {
    // Positions count from 1: the dot stands at 4, the spaces around the run at 2 and 6. Both
    // scanners start at the dot and walk outwards to the nearest character that is neither digit
    // nor dot.
    const QString text = QStringLiteral("a 1.2 b");
    EXPECT_EQ(NextNonNumBack(text, 4), 2);
    EXPECT_EQ(NextNonNumFor(text, 4), 6);
    // A scanner that leaves the text without meeting such a character answers 0, which cannot be
    // mistaken for a position because these begin at 1.
    EXPECT_EQ(NextNonNumBack(QStringLiteral("1.2"), 2), 0);
    EXPECT_EQ(NextNonNumFor(QStringLiteral("1.2"), 2), 0);

    EXPECT_TRUE(IsIP(u"0.0.0.0"));
    EXPECT_TRUE(IsIP(u"255.255.255.255"));
    EXPECT_TRUE(IsIP(u"000255.1.1.1")) << "leading zeros are allowed";
    // 99999999999999 does not fit 32 bits, so a number that long must be refused rather than wrap
    // round into 0 to 255. The trailing space in the last entry shows that the check trims
    // nothing.
    for (const char* no : {"1.2.3", "1.2.3.4.5", "1.2..4", "1.2.3.256", "1.2.3.99999999999999", "a.b.c.d", "", "1.2.3.4 "})
        EXPECT_FALSE(IsIP(QString::fromLatin1(no))) << no;
}

// The machine's name, resolver and interfaces are replaced by members of the fixture. The lookups
// read them through lambdas at the moment of the call, so a test may change a member at any time
// and the next lookup sees it.
class AddressTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ResetCore();
        // A fetched page is written to ip.txt in the work folder, so the folder has to exist
        // before the first lookup.
        QDir().mkpath(Core().WorkFolder);
        ResetOnline();
        ResetAddressLookup();
        // TearDown expects an empty list, so errors left by an earlier test must go first.
        ReportedErrors().clear();
        AddressSources& s = AddressLookup();
        // What a silent page costs; a page that answers does so well within it, on a busy machine too.
        s.TimeoutMs = 3000;
        // These lambdas hold the fixture's own pointer. TearDown resets the lookup so that none of
        // them outlives the fixture. A name missing from the map resolves to an empty list.
        s.HostName = [this] { return hostName; };
        s.Resolve = [this](const QString& name) { return resolved.value(name); };
        s.InterfaceAddresses = [this] { return interfaces; };
    }
    void TearDown() override {
        EXPECT_TRUE(ReportedErrors().empty());
        ResetAddressLookup();
        ResetOnline();
        ResetCore();
        TempRootTest::TearDown();
    }

    // The pages tried, in order, each served by its own server.
    void Serve(const std::vector<std::optional<QByteArray>>& pages) {
        // The old servers go together with their counts, so Requests() starts from zero after a
        // second Serve in the same test. An entry of std::nullopt is a page that does not answer,
        // while QByteArray() is an answer with nothing in it.
        servers.clear();
        AddressLookup().Pages.clear();
        for (const auto& page : pages) {
            servers.push_back(std::make_unique<PageServer>(page));
            AddressLookup().Pages << servers.back()->Page();
        }
    }
    int Requests() const {
        int n = 0;
        for (const auto& s : servers) n += s->Requests();
        return n;
    }
    static QHostAddress A(const char* dotted) { return QHostAddress(QString::fromLatin1(dotted)); }

    FakeClock clock;
    QString hostName = QStringLiteral("gamebox");
    QMap<QString, QList<QHostAddress>> resolved{{QStringLiteral("gamebox"), {A("192.168.1.20")}}};
    QList<QHostAddress> interfaces;
    std::vector<std::unique_ptr<PageServer>> servers;
};

TEST_F(AddressTest, TheNameRoutines) {
    const std::uint32_t address = WS_GetHostByNameAlias(QStringLiteral("203.0.113.5"));
    // The bytes are compared in memory order, which gives the same result on machines of either
    // byte order. On a little-endian one the integer itself reads 0x057100CB for 203.0.113.5.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::vector<int>{203, 0, 113, 5}))
        << "network byte order";
    EXPECT_EQ(WS_GetAscIP(address), QStringLiteral("203.0.113.5"));
    EXPECT_EQ(WS_AddrToIP(QStringLiteral("gamebox")), QStringLiteral("192.168.1.20"));
    // A name without an address gives kNoAddress, which prints as 255.255.255.255. The same text
    // turns up later as the local address when the host name does not resolve.
    EXPECT_EQ(WS_GetHostByNameAlias(QStringLiteral("nowhere")), kNoAddress);
    EXPECT_EQ(WS_AddrToIP(QStringLiteral("nowhere")), QStringLiteral("255.255.255.255"));
    resolved[QStringLiteral("dual")] = {QHostAddress(QStringLiteral("2001:db8::1")), A("198.51.100.7")};
    EXPECT_EQ(WS_AddrToIP(QStringLiteral("dual")), QStringLiteral("198.51.100.7")) << "IPv4 only";
    EXPECT_EQ(WS_GetLocalHostName(), QStringLiteral("gamebox"));
    hostName.clear();
    EXPECT_EQ(WS_GetLocalHostName(), QStringLiteral("Unknown"));

    // The system's own answers.
    ResetAddressLookup();
    // The fixture's map is out of play from here on: the real resolver must give localhost its
    // IPv4 address, even where the name has an IPv6 one as well.
    EXPECT_EQ(WS_AddrToIP(QStringLiteral("127.0.0.1")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(WS_AddrToIP(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(WS_GetLocalHostName().isEmpty());
}

TEST_F(AddressTest, AHostNameOfTheLoopbackAloneTakesAnotherAddressOfTheMachine) {
    // Without a local network no page is fetched, so GetIPAddresses comes down to the choice of
    // the local address.
    AddressLookup().LanProbe = [] { return false; };
    struct Case {
        QList<QHostAddress> name;
        QList<QHostAddress> interfaces;
        const char* local;
    };
    // The order of choice: the name's first address outside the loopback, then the first one of
    // the interfaces, then the loopback address itself. A name with no address at all does not
    // fall back on the interfaces, as the last row shows.
    const Case cases[] = {
        {{A("192.168.1.20")}, {A("10.9.9.9")}, "192.168.1.20"},
        {{A("127.0.1.1")}, {A("10.1.2.3"), A("192.168.5.5")}, "10.1.2.3"},
        {{A("127.0.1.1"), A("172.20.0.4")}, {A("10.1.2.3")}, "172.20.0.4"},
        {{A("127.0.1.1")}, {}, "127.0.1.1"},
        {{}, {A("10.1.2.3")}, "255.255.255.255"},
    };
    for (const Case& c : cases) {
        resolved[hostName] = c.name;
        interfaces = c.interfaces;
        GetIPAddresses();
        EXPECT_EQ(Online().LocalAddress, QString::fromLatin1(c.local));
    }
}

TEST_F(AddressTest, ThePrivateRangesAreALocalNetwork) {
    struct Case {
        const char* local;
        bool lan;
    };
    const Case cases[] = {{"10.0.0.1", true},      {"172.16.0.1", true},    {"172.31.255.254", true}, {"172.32.0.1", false},
                          {"192.168.1.20", true},  {"100.64.0.1", true},    {"100.127.255.1", true},  {"100.128.0.1", false},
                          {"203.0.113.5", false},  {"127.0.1.1", false},   {"255.255.255.255", false}};
    for (const Case& c : cases) {
        Online().LocalAddress = QString::fromLatin1(c.local);
        EXPECT_EQ(ViaLAN(), c.lan) << c.local;
    }
    AddressLookup().LanProbe = [] { return true; };
    EXPECT_TRUE(ViaLAN()) << "a test answers in place of the machine";
}

TEST_F(AddressTest, ThePublicAddressIsLookedUpAtMostOnceIn180Seconds) {
    Serve({QByteArray("<html><body>Your IP: 203.0.113.5<br></body></html>")});
    GetIPAddresses();
    const OnlineState& o = Online();
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(o.LocalAddress, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(o.PublicAddress, QStringLiteral("203.0.113.5"));
    EXPECT_FALSE(o.AddressIsLocal);
    EXPECT_EQ(o.PublishedAddress, QStringLiteral("203.0.113.5"));
    QFile file(folders::Join(Core().WorkFolder, QStringLiteral("ip.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("203.0.113.5")) << "the page lies in ip.txt of the work folder";

    // The limit belongs to the waiting time: at exactly 180 000 ms the kept address still serves,
    // and one millisecond later the page is asked again.
    clock.Advance(kAddressLookupInterval);
    GetIPAddresses();
    EXPECT_EQ(Requests(), 1) << "within 180 000 ms the address found stays";
    EXPECT_EQ(o.PublishedAddress, QStringLiteral("203.0.113.5"));
    clock.Advance(1);
    GetIPAddresses();
    EXPECT_EQ(Requests(), 2);
}

TEST_F(AddressTest, WithoutALocalNetworkTheLocalAddressIsPublishedAndNothingIsFetched) {
    Serve({QByteArray("203.0.113.5")});
    AddressLookup().LanProbe = [] { return false; };
    GetIPAddresses();
    // This reference is used again after ResetOnline below, so the reset has to refill the same
    // object and not put a new one in its place.
    const OnlineState& o = Online();
    EXPECT_EQ(Requests(), 0);
    EXPECT_EQ(o.PublicAddress, QStringLiteral("X"));
    EXPECT_TRUE(o.AddressIsLocal);
    EXPECT_EQ(o.PublishedAddress, QStringLiteral("192.168.1.20"));

    // A page showing the machine's own address: the world sees the local one.
    ResetOnline();
    Serve({QByteArray(" 192.168.1.20 ")});
    AddressLookup().LanProbe = nullptr;
    GetIPAddresses();
    EXPECT_TRUE(o.AddressIsLocal);
    EXPECT_EQ(o.PublishedAddress, QStringLiteral("192.168.1.20"));
}

TEST_F(AddressTest, AFailingOrSilentPageGivesWayToTheNext) {
    Serve({std::nullopt, QByteArray("version 1.2 only"), QByteArray(" 198.51.100.7 "), QByteArray(" 203.0.113.5 ")});
    EXPECT_EQ(GetPublicIP(), QStringLiteral("198.51.100.7"));
    EXPECT_EQ(servers[3]->Requests(), 0) << "the first address found ends the search";

    // The first and the fourth page stay silent, so this part may take about twice the 3000 ms
    // timeout. The other three fail without a wait: no address, an empty body, and a page that is
    // not https.
    Serve({std::nullopt, QByteArray("nothing"), QByteArray(), std::nullopt, std::nullopt});
    AddressLookup().Pages[4] = QUrl(QStringLiteral("http://www.farrowdale-games.example/"));  // refused: not https
    GetIPAddresses();
    EXPECT_EQ(Online().PublicAddress, QStringLiteral("X")) << "after the fifth page";
    EXPECT_TRUE(Online().AddressIsLocal);
    EXPECT_EQ(Online().PublishedAddress, QStringLiteral("192.168.1.20"));
    clock.Advance(1000);
    const int requests = Requests();
    GetIPAddresses();
    EXPECT_EQ(Requests(), requests) << "\"X\" too stays for 180 000 ms";
}

TEST_F(AddressTest, ThePageIsAwaitedWithTheEventsRunning) {
    Serve({std::nullopt, QByteArray(" 203.0.113.5 ")});
    bool ticked = false;
    QString publishedMeanwhile;
    // The timer can fire only if the lookup runs the event loop while the first page keeps it
    // waiting. The call inside it must come back at once, with the local address published for the
    // time being.
    QTimer::singleShot(50, [&] {
        ticked = true;
        // A refresh asked for while the lookup waits starts no second one.
        GetIPAddresses();
        publishedMeanwhile = Online().PublishedAddress;
    });
    GetIPAddresses();
    EXPECT_TRUE(ticked);
    EXPECT_EQ(publishedMeanwhile, QStringLiteral("192.168.1.20"));
    // One request for each of the two pages. A second lookup started from the timer would have
    // raised the count.
    EXPECT_EQ(Requests(), 2);
    EXPECT_EQ(Online().PublishedAddress, QStringLiteral("203.0.113.5"));
    EXPECT_FALSE(Online().PublicLookupRunning);
}

TEST_F(AddressTest, OurPagesAreFiveAndEncrypted) {
    // SetUp shortened the timeout to 3000 ms; the reset brings back the program's own pages and
    // its 5000 ms.
    ResetAddressLookup();
    const AddressSources& s = AddressLookup();
    ASSERT_EQ(s.Pages.size(), 5);
    for (const QUrl& page : s.Pages) EXPECT_EQ(page.scheme(), QStringLiteral("https")) << page.toString().toStdString();
    EXPECT_EQ(s.TimeoutMs, 5000);
}

}  // namespace
}  // namespace rvz::testing
