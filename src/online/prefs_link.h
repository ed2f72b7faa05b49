// What the preference store asks of online play, handed to it at start-up:
// PrefsNeighbours().online = &TheOnlineForPrefs(). Reading and saving all preferences read and
// write the online settings (online/online_settings.h); the list of the options in which the
// peer differs compares the peer's rule masks with the working ones.
#pragma once

#include "prefs/neighbours.h"

namespace rvz {

class OnlinePrefsLink final : public OnlinePrefsNeighbour {
public:
    void OnlineOptionsRead() override;
    void OnlineOptionsSave() override;
    int PeerRuleMaskA() const override;
    int PeerRuleMaskB() const override;
    int DefaultRuleMaskA() const override;
    int DefaultRuleMaskB() const override;
};

OnlinePrefsLink& TheOnlineForPrefs();

}  // namespace rvz
