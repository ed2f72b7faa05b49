// This machine's name and address as a test has them: "testhost" at 192.0.2.17, no interfaces of
// its own, so that nothing asks the system or the public lookup pages (192.0.2.17 is no local
// network's address). ResetAddressLookup() puts the system's answers back.
#pragma once

#include "online/addresses.h"

#include <QHostAddress>
#include <QList>

namespace rvz::testing {

inline void AnswerAsTestHost() {
    AddressSources& s = AddressLookup();
    s.HostName = [] { return QStringLiteral("testhost"); };
    s.Resolve = [](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.0.2.17"))}; };
    s.InterfaceAddresses = [] { return QList<QHostAddress>{}; };
}

}  // namespace rvz::testing
