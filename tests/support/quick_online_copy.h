// A copy of the game without a window that plays online on this machine as fast as it can: the two
// peer programs of the two-copy tests set themselves up alike.
#pragma once

#include "online/addresses.h"
#include "online/connect.h"
#include "platform/web.h"
#include "prefs/state.h"

#include <QString>

namespace rvz::testing {

// The player's online preferences for a direct link on `port` with the fewest boxes, and play with
// no animation and a quick deal.
inline void PlayOnlineQuickly(const QString& name, int port) {
    PrefsState& p = Prefs();
    p.OnlineName = name;
    p.OnlineIPPort = port;
    p.OnlineMinDialog = 1;
    p.OnlinePrefsA = 0;
    p.OnlinePrefsB = 512;
    p.QuickDisplay = true;
    p.NoAnimation = true;
    p.QuickDeal = true;
}

// This machine's own address is the one published on `port`: no page of the world is asked.
inline void PublishThisMachinesAddress(int port) {
    AddressLookup().Pages.clear();
    AddressLookup().LanProbe = [] { return false; };
    web::SetOfflineProbe([] { return false; });
    ConnectSettings().listedPort = port;
}

}  // namespace rvz::testing
