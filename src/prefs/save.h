// Writing the current player's preferences back: the full save of the section, the window size,
// and the copy kept at each normal exit for safe mode.
#pragma once

#include "prefs/typed_access.h"

namespace rvz {

// Rewrites the section of the current player with every preference that differs from its
// not-stored value. The new section replaces the old one in one step: a save that fails half-way
// leaves the old section as it was.
void SaveOptions();
// Stores the window-size code ("Resolution", unless it equals `notWrittenIf`) and the custom
// window size.
void SaveWindowSize(const IniValue& notWrittenIf);
// Copies the preferences into the player's "-PreSafe" section and marks it "PreSafeActive" = 0.
void BackupPrefs();

}  // namespace rvz
