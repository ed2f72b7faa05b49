// Seam: joining a host as guest and hosting, as the online window and the online commands call
// them, while the work that builds them has not landed. Each call is only noted in JoinSeam().calls
// (the address and port as typed, or the chosen host's entry name and an empty port); nothing
// connects, lists or listens.
#pragma once

#include "core/seam_record.h"

#include <QString>

namespace rvz {

struct JoinSeamState {
    SeamCallRecord calls;
};

inline JoinSeamState& JoinSeam() {
    static JoinSeamState seam;
    return seam;
}

// Joins the host at the address and port as typed, or the listed host of the entry name with an
// empty port.
inline void ConnectAsGuest(const QString& address, const QString& port) {
    JoinSeam().calls << SeamCall("ConnectAsGuest", address, port);
}

// Lists this side in the host directory (HostingMode 2) or waits for a direct guest (1).
inline void ConnectAsHost() { JoinSeam().calls << SeamCall("ConnectAsHost"); }

}  // namespace rvz
