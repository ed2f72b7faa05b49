/*
 * Finds the machine's local and public IPv4 addresses and decides which of them the online state
 * publishes. GetIPAddresses drives this: the host name is resolved to a local address, and when
 * that one is private, web pages are fetched in turn and their text is scanned for a dotted
 * address. The results stay in Online(), where an empty public address means not looked up yet and
 * "X" means none is to be had. AddressLookup() holds the pages, the limits and optional
 * replacements for the system's own lookups. Addresses held as 32-bit numbers are in network byte
 * order.
 */
#include "online/addresses.h"

#include "core/error.h"
#include "core/files.h"
#include "core/state.h"
#include "online/state.h"
#include "platform/clock.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "platform/web.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace rvz {

namespace {

// Our what-is-my-address pages, in the order they are tried: five sites, each answering with a
// page that shows the caller's address somewhere in its text.
constexpr const char* kLookupPages[] = {
    "https://ip.farrowdale-games.example/",
    "https://myaddress.farrowdale-games.example/",
    "https://www.farrowdale-tools.example/programs/ipinfo/",
    "https://www.farrowdale-net.example/internet/utilities/show-ip.shtml",
    "https://whereami.farrowdale-games.example/",
};

const QString kNoAddressText = QStringLiteral("255.255.255.255");
const QString kNoPublicAddress = QStringLiteral("X");

AddressSources FreshSources() {
    AddressSources s;
    for (const char* page : kLookupPages) s.Pages << QUrl(QString::fromLatin1(page));
    return s;
}

// The system resolver blocks until it has an answer; a failed lookup gives an empty list, so
// callers find no candidate.
QList<QHostAddress> Resolve(const QString& name) {
    const AddressSources& s = AddressLookup();
    return s.Resolve ? s.Resolve(name) : QHostInfo::fromName(name).addresses();
}

// The IPv4 addresses of the interfaces that are up, the loopback's left out.
QList<QHostAddress> InterfaceAddresses() {
    const AddressSources& s = AddressLookup();
    if (s.InterfaceAddresses) return s.InterfaceAddresses();
    QList<QHostAddress> found;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : i.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) found << entry.ip();
    }
    return found;
}

// The address in network byte order, when it is an IPv4 one.
std::optional<std::uint32_t> IPv4Of(const QHostAddress& address) {
    bool ok = false;
    const quint32 host = address.toIPv4Address(&ok);
    if (!ok) return std::nullopt;
    return qToBigEndian(host);
}

bool IsLoopbackText(const QString& dotted) { return QHostAddress(dotted).isLoopback(); }

// What the host name resolves to; when that is the loopback alone, another address of the
// machine (one of the name's own first, else one of its interfaces).
QString LocalAddressOf(const QString& hostName) {
    const QString first = WS_AddrToIP(hostName);
    if (!IsLoopbackText(first)) return first;
    // Both lists are built before the loop starts, so the interfaces are read even when one of the
    // name's own addresses is chosen.
    for (const QList<QHostAddress>& candidates : {Resolve(hostName), InterfaceAddresses()}) {
        for (const QHostAddress& address : candidates) {
            const std::optional<std::uint32_t> ip = IPv4Of(address);
            if (ip && !QHostAddress(qFromBigEndian(*ip)).isLoopback()) return WS_GetAscIP(*ip);
        }
    }
    // Nothing better was found, so the loopback address stands.
    return first;
}

bool IsPrivateAddress(const QString& dotted) {
    const QHostAddress address(dotted);
    if (address.protocol() != QAbstractSocket::IPv4Protocol) return false;
    const struct {
        const char* network;
        int bits;
    } ranges[] = {{"10.0.0.0", 8}, {"172.16.0.0", 12}, {"192.168.0.0", 16}, {"100.64.0.0", 10}};
    for (const auto& r : ranges)
        if (address.isInSubnet(QHostAddress(QString::fromLatin1(r.network)), r.bits)) return true;
    return false;
}

// Marks the public lookup as running for its length.
class LookupUnderway {
public:
    explicit LookupUnderway(bool& flag) : flag_(flag) { flag_ = true; }
    // Clearing in the destructor ends the mark on an exception too; a flag left set would keep
    // GetIPAddresses from starting another lookup.
    ~LookupUnderway() { flag_ = false; }
    // A copy would clear the flag when it died, while the lookup was still running.
    LookupUnderway(const LookupUnderway&) = delete;
    LookupUnderway& operator=(const LookupUnderway&) = delete;

private:
    bool& flag_;
};

bool IsNumChar(QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); }

}  // namespace

AddressSources& AddressLookup() {
    static AddressSources sources = FreshSources();
    return sources;
}

// Assigns into the same static object, so references already taken from AddressLookup() stay valid
// and see the fresh values.
void ResetAddressLookup() { AddressLookup() = FreshSources(); }

QString WS_GetLocalHostName() {
    QString result;
    try {
        const AddressSources& s = AddressLookup();
        result = s.HostName ? s.HostName() : QHostInfo::localHostName();
        if (result.isEmpty()) result = QStringLiteral("Unknown");
    } catch (...) {
        ReportCurrentError(Where("Commcode:WS_GetLocalHostName"));
    }
    return result;
}

std::uint32_t WS_GetHostByNameAlias(const QString& name) {
    std::uint32_t result = kNoAddress;
    try {
        QHostAddress literal;
        // A dotted address is answered here without asking the resolver.
        if (literal.setAddress(name)) {
            if (const std::optional<std::uint32_t> ip = IPv4Of(literal); ip && *ip != kNoAddress) return *ip;
        }
        // The first IPv4 address in the resolver's order wins; addresses with no IPv4 form are
        // passed over.
        for (const QHostAddress& address : Resolve(name)) {
            if (const std::optional<std::uint32_t> ip = IPv4Of(address)) return *ip;
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:WS_GetHostByNameAlias", name));
    }
    return result;
}

QString WS_GetAscIP(std::uint32_t address) {
    QString result;
    try {
        result = QHostAddress(qFromBigEndian(address)).toString();
        if (result.isEmpty()) result = kNoAddressText;
        result.truncate(32);
    } catch (...) {
        ReportCurrentError(Where("Commcode:WS_GetAscIP", address));
    }
    return result;
}

QString WS_AddrToIP(const QString& name) {
    QString result;
    try {
        result = WS_GetAscIP(WS_GetHostByNameAlias(name));
    } catch (...) {
        ReportCurrentError(Where("Commcode:WS_AddrToIP", name));
    }
    return result;
}

// Without a probe this reads Online().LocalAddress, so that field must be filled in first, as
// GetIPAddresses does.
bool ViaLAN() {
    try {
        const AddressSources& s = AddressLookup();
        return s.LanProbe ? s.LanProbe() : IsPrivateAddress(Online().LocalAddress);
    } catch (...) {
        ReportCurrentError(Where("Getpublicip:ViaLAN"));
    }
    return false;
}

void GetIPAddresses() {
    try {
        OnlineState& o = Online();
        const std::int64_t now = TickCount();
        // The time is noted before the lookup, and a failed one leaves "X", which is not empty.
        // Either way the pages are not asked again until the interval has passed, while the local
        // address is worked out afresh at every call.
        if (o.LastAddressLookup == 0 || now - o.LastAddressLookup > kAddressLookupInterval) {
            o.LastAddressLookup = now;
            o.PublicAddress.clear();
        }
        o.LocalAddress = LocalAddressOf(WS_GetLocalHostName());
        // The pages wait with the event loop running: a refresh asked for meanwhile takes the
        // local address until the lookup has its answer.
        if (o.PublicAddress.isEmpty() && !o.PublicLookupRunning) {
            // Only a machine with a private address needs the pages to learn how it is seen from
            // outside; otherwise the local address is already the one to publish.
            if (ViaLAN()) {
                const LookupUnderway underway(o.PublicLookupRunning);
                o.PublicAddress = GetPublicIP();
            } else {
                o.PublicAddress = kNoPublicAddress;
            }
        }
        // The public address is empty here when this call came in during a running lookup; the
        // outer call overwrites the published address once its answer arrives.
        o.AddressIsLocal = o.PublicAddress == o.LocalAddress || o.PublicAddress == kNoPublicAddress || o.PublicAddress.isEmpty();
        o.PublishedAddress = o.AddressIsLocal ? o.LocalAddress : o.PublicAddress;
    } catch (...) {
        ReportCurrentError(Where("Getpublicip:GetIPAddresses"));
    }
}

QString GetPublicIP() {
    QString result = kNoPublicAddress;
    try {
        const QString file = folders::Join(Core().WorkFolder, QStringLiteral("ip.txt"));
        for (const QUrl& page : AddressLookup().Pages) {
            // Removing the last page's file first keeps a failed download from being answered with
            // old text.
            KillFile(file);
            if (!DownloadFile(page, file)) continue;
            // Only the ordinary file just written is read, of a page's size, never waited on.
            const folders::FileBytes downloaded =
                folders::ReadOrdinaryFile(folders::ResolveCase(file), AddressLookup().MaxPageBytes, folders::Links::Refuse);
            if (downloaded.result != folders::FileRead::Read) continue;
            const QString text = QString::fromLatin1(downloaded.bytes);
            const QString found = ExtractIPs(text);
            // ExtractIPs returns an empty string when it finds nothing; IsIP refuses that and the
            // next page is tried.
            if (IsIP(found)) {
                result = found;
                break;
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Getpublicip:GetPublicIP"));
    }
    return result;
}

bool DownloadFile(const QUrl& url, const QString& path) {
    try {
        const AddressSources& s = AddressLookup();
        const std::optional<QByteArray> page = web::Fetch(url, s.MaxPageBytes, s.TimeoutMs);
        if (!page) return false;
        // Never written through a link or into a pipe: what stands there is kept aside and told.
        return WriteGameFile(path, page->left(s.MaxPageBytes), QStringLiteral("downloaded file"));
    } catch (...) {
        ReportCurrentError(Where("Getpublicip:DownloadFile", url.toString(), path));
    }
    return false;
}

// Accepts exactly four dot-separated fields of digits, each 0 to 255; leading zeros pass. Empty
// text, an empty field as in "1..2.3" and a trailing dot all fail.
bool IsIP(QStringView text) {
    int fields = 0;
    qsizetype start = 0;
    while (true) {
        qsizetype end = text.indexOf(u'.', start);
        if (end < 0) end = text.size();
        if (++fields > 4 || end == start) return false;
        int value = 0;
        for (qsizetype i = start; i < end; ++i) {
            const QChar c = text[i];
            if (c < u'0' || c > u'9') return false;
            // The cap at 256 keeps a long run of digits from overflowing while still marking the
            // field as too large: 999 goes 9, 99, 256 and is refused.
            value = std::min(value * 10 + (c.unicode() - u'0'), 256);
        }
        if (value > 255) return false;
        if (end == text.size()) return fields == 4;
        start = end + 1;
    }
}

// Searches leftwards from the position itself, counting from 1, for a character that is neither
// digit nor dot. A position past the end starts at the last character.
int NextNonNumBack(QStringView text, int position) {
    try {
        for (qsizetype i = std::min<qsizetype>(position, text.size()); i >= 1; --i)
            if (!IsNumChar(text[i - 1])) return static_cast<int>(i);
    } catch (...) {
        ReportCurrentError(Where("Getpublicip:NextNonNumBack", text.toString(), position));
    }
    return 0;
}

// The same search rightwards; a position below 1 starts at the first character, and one past the
// end gives 0.
int NextNonNumFor(QStringView text, int position) {
    try {
        for (qsizetype i = std::max(position, 1); i <= text.size(); ++i)
            if (!IsNumChar(text[i - 1])) return static_cast<int>(i);
    } catch (...) {
        ReportCurrentError(Where("Getpublicip:NextNonNumFor", text.toString(), position));
    }
    return 0;
}

// Takes each dot as a hint, widens it to the whole run of digits and dots around it, and returns
// the first run that IsIP accepts.
QString ExtractIPs(QStringView text) {
    try {
        // Positions count from 1, as the scanners' do; 0 is none.
        qsizetype p = text.indexOf(u'.') + 1;
        while (p > 0) {
            const int before = NextNonNumBack(text, static_cast<int>(p));
            if (before <= 0) break;
            const int after = NextNonNumFor(text, static_cast<int>(p));
            if (after <= 0) break;
            const QStringView candidate = text.mid(before, after - before - 1);
            if (!candidate.isEmpty() && IsIP(candidate)) return candidate.toString();
            // Resumes at the character that ended the run, so the other dots of a refused run such
            // as "1.2.3" are not tried again and the scan moves forward.
            p = text.indexOf(u'.', after - 1) + 1;
        }
    } catch (...) {
        ReportCurrentError(Where("Getpublicip:ExtractIPs", text.toString()));
    }
    return {};
}

}  // namespace rvz
