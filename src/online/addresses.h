// This machine's addresses, and the small name-service routines of the game link. IPv4 only.
//
// The local address is what the machine's host name resolves to. Debian resolves the host name to
// 127.0.1.1, which nobody else can reach: when the name gives only the loopback, the local address
// is the first IPv4 address of the machine's other interfaces. The public address is read from
// five fixed what-is-my-address pages of ours, tried in order, each fetched over https (the
// certificate checked) within five seconds with the event loop running, into "ip.txt" in the work
// folder; the first page that shows a well-formed dotted address gives it. It is looked up only
// when the machine is behind a local network (its local address is a private one) and at most
// once in 180 000 ms; else, and when no page gives one, it is "X" and the local address is the one
// the world sees. The addresses themselves are kept in Online() (online/state.h).
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <cstdint>
#include <functional>

namespace rvz {

// An address as a 32-bit value in network byte order (its bytes in memory in the dotted order);
// this value for a name that does not resolve.
inline constexpr std::uint32_t kNoAddress = 0xFFFFFFFFu;
// The public address looked up at most once in this many milliseconds.
inline constexpr std::int64_t kAddressLookupInterval = 180000;

// Where the addresses come from: the pages, their time limit and size, and the machine's name,
// its resolution, its interfaces and its place behind a local network, each of which a test may
// answer in place of the system (an empty function asks the system).
struct AddressSources {
    QList<QUrl> Pages;
    int TimeoutMs = 5000;
    int MaxPageBytes = 1 << 20;
    std::function<QString()> HostName;
    std::function<QList<QHostAddress>(const QString& name)> Resolve;
    std::function<QList<QHostAddress>()> InterfaceAddresses;
    std::function<bool()> LanProbe;
};

AddressSources& AddressLookup();
// Our five pages, five seconds, and the system's answers (tests).
void ResetAddressLookup();

// The machine's host name; "Unknown" when it cannot be read.
QString WS_GetLocalHostName();
// The address of a dotted address or a host name; kNoAddress when it does not resolve.
std::uint32_t WS_GetHostByNameAlias(const QString& name);
// The dotted text of an address (at most 32 characters).
QString WS_GetAscIP(std::uint32_t address);
// WS_GetAscIP(WS_GetHostByNameAlias(name)): "255.255.255.255" for a name that does not resolve.
QString WS_AddrToIP(const QString& name);

// The machine reaches the internet through a local network: its local address is a private one
// (10/8, 172.16/12, 192.168/16, or the carrier's 100.64/10).
bool ViaLAN();
// Refreshes Online()'s LocalAddress, PublicAddress, AddressIsLocal and PublishedAddress; the
// public address is looked up again once 180 000 ms have passed since the last lookup.
void GetIPAddresses();
// The address shown by the first page that shows one; "X" when none does.
QString GetPublicIP();
// Fetches the page into the file; yes once the file holds it.
bool DownloadFile(const QUrl& url, const QString& path);

// The first well-formed dotted address in the text, in the text's order; "" when none. Each run
// of digits and dots around a dot is a candidate; the search stops at a run that reaches the
// text's start or end.
QString ExtractIPs(QStringView text);
// Four fields of digits separated by dots, each 0..255 (leading zeros allowed).
bool IsIP(QStringView text);
// From the 1-based position down to 1 (up to the text's end), the first position whose character
// is neither a digit nor a dot; 0 when there is none.
int NextNonNumBack(QStringView text, int position);
int NextNonNumFor(QStringView text, int position);

}  // namespace rvz
