// Reading all preferences of the current player into their variables and bringing the running
// program into line with them: menus, toolbar, table effects, font, rule masks, colours, sound
// files, music, window size, card size and speech. At start-up and whenever the whole set
// changes (a player switch, the reset, the restore after safe mode).
#pragma once

#include "prefs/state.h"

#include <QString>

namespace rvz {

// Reads the section named by Core().PlayerName. Older sections are brought up to date on the
// way ("GameType", "DixPlus"), a section that names another in "InheritPending" takes that
// one's preferences (unless that section is gone: the player was renamed or removed meanwhile),
// and safe mode forces its values and saves them.
void ReadOptions();

// The preferences in force, kept while something plays under others (the tutorial under the
// standard options) to be put back as they were: what the player applied and did not save as
// much as what he stored.
struct OptionsInForce {
    PrefsState values;
    int windowCode = 0;    // as "Resolution" holds it (WindowSizeCode)
    int cardSizeCode = 0;  // as "CardSize" holds it (CardSizeCode)
};
OptionsInForce KeepOptionsInForce();
// Puts the kept preferences back in force as a reading would bring the program into line with
// them: every value the reading reads, the rule masks, the Game menu's basis, the window size and
// the card size. Nothing is written, and nothing of the kept set is read from the settings file
// (only the size a maximised window had before, which is stored the moment it is maximised).
void PutOptionsBack(const OptionsInForce& kept);

// A player's new name reaches the copies of his preferences still pending: every other player's
// section whose "InheritPending" names `from` (in any letter case) names `to` instead.
void RenamePendingCopies(const QString& from, const QString& to);

}  // namespace rvz
