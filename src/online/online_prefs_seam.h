// Seam: the online settings and rule masks as the preference store uses them, until online play
// is built. The online settings are read and written as the catalogue's online rows stand, and
// reading them makes the stored masks the player's own; the peer's masks are plain fields.
#pragma once

#include "prefs/neighbours.h"
#include "prefs/pref_io.h"
#include "prefs/state.h"

namespace rvz {

class OnlinePrefsSeam final : public OnlinePrefsNeighbour {
public:
    int peerRuleMaskA = 0, peerRuleMaskB = 0;
    int defaultRuleMaskA = 0, defaultRuleMaskB = 0;

    void OnlineOptionsRead() override {
        ReadPrefs(PrefOwner::Online);
        defaultRuleMaskA = Prefs().OnlinePrefsA;
        defaultRuleMaskB = Prefs().OnlinePrefsB;
    }
    void OnlineOptionsSave() override { WritePrefs(PrefOwner::Online); }
    int PeerRuleMaskA() const override { return peerRuleMaskA; }
    int PeerRuleMaskB() const override { return peerRuleMaskB; }
    int DefaultRuleMaskA() const override { return defaultRuleMaskA; }
    int DefaultRuleMaskB() const override { return defaultRuleMaskB; }
};

}  // namespace rvz
