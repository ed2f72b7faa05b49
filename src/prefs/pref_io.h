// Reading and writing catalogue rows through the typed access, each by its kind, its read default
// and its not-stored value. The full read and save use these for the rows they own; the speech
// and online settings use them for theirs.
#pragma once

#include "prefs/catalogue.h"

#include <QString>

namespace rvz {

// Reads the row's value from a section into its variable, with its read default; a derived
// default is the value the variable holds (the engine's voice settings, the font in use...). A
// number outside the row's range reads as that default too.
void ReadPref(const PrefEntry& e, const QString& section);
// Writes the variable's value to a section, unless it equals the row's not-stored value.
void WritePref(const PrefEntry& e, const QString& section);

// Every row of an owner, in catalogue order, from or to the current player's section.
void ReadPrefs(PrefOwner owner);
void WritePrefs(PrefOwner owner);

// The section a row lives in for the current player.
QString SectionOf(const PrefEntry& e);

}  // namespace rvz
