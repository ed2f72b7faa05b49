// Online play as the preference and command tests see it (they do not link it): the online rows
// of the catalogue read and written as they stand, reading them making the stored masks the
// working ones; the peer's and the working masks are plain fields a test sets.
#pragma once

#include "prefs/neighbours.h"
#include "prefs/pref_io.h"
#include "prefs/state.h"

namespace rvz::testing {

class OnlinePrefsStandIn final : public OnlinePrefsNeighbour {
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

}  // namespace rvz::testing
