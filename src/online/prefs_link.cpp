/*
 * Forwards the preference store's calls to the online settings and reads the rule masks afresh
 * from Online(), keeping no copy.
 */
#include "online/prefs_link.h"

#include "online/online_settings.h"
#include "online/state.h"

namespace rvz {

// Without rvz:: the name would find this member and recurse without end.
void OnlinePrefsLink::OnlineOptionsRead() { rvz::OnlineOptionsRead(); }
void OnlinePrefsLink::OnlineOptionsSave() { rvz::OnlineOptionsSave(); }
int OnlinePrefsLink::PeerRuleMaskA() const { return Online().PeerRuleMaskA; }
int OnlinePrefsLink::PeerRuleMaskB() const { return Online().PeerRuleMaskB; }
int OnlinePrefsLink::DefaultRuleMaskA() const { return Online().DefaultRuleMaskA; }
int OnlinePrefsLink::DefaultRuleMaskB() const { return Online().DefaultRuleMaskB; }

OnlinePrefsLink& TheOnlineForPrefs() {
    static OnlinePrefsLink link;
    return link;
}

}  // namespace rvz
