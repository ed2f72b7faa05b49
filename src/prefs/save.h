// Writing the current player's preferences back: the full save of the section, the window size,
// and the copy kept at each normal exit for safe mode.
#pragma once

#include "prefs/typed_access.h"

namespace rvz {

// Rewrites the section of the current player with every preference that differs from its
// not-stored value. The new section replaces the old one in one step: a save that fails half-way
// leaves the old section as it was.
void SaveOptions();
// The same, with the values other code writes the moment they change ("LastNonMaxRes",
// "NoKnockPrompt"...) taken from the section `carriedFrom` rather than from the one rewritten.
void SaveOptions(const QString& carriedFrom);
// The window size in force as "Resolution" holds it: 480, 600, 768 or 1024 a preset, -1
// maximised, 0 the custom size.
int WindowSizeCode();
// Stores the window-size code ("Resolution", unless it equals `notWrittenIf`) and the custom
// window size.
void SaveWindowSize(const IniValue& notWrittenIf);
// Copies the preferences into the player's "-PreSafe" section and marks it "PreSafeActive" = 0.
void BackupPrefs();
// Before safe mode first changes a player's section: unless his "-PreSafe" section already holds
// preferences from before safe mode ("PreSafeActive" = 1), it becomes a copy of his section as
// stored, marked "PreSafeActive" = 1. So no player's preferences are lost, whoever was playing at
// the last normal exit, and the restore brings back what was stored.
void KeepPreSafeCopy(const QString& player);
// A renamed player's "-PreSafe" copy follows him: `to`'s copy becomes `from`'s (none when `from`
// had none), and `from`'s goes.
void MovePreSafeCopy(const QString& from, const QString& to);

}  // namespace rvz
