// Reading all preferences of the current player into their variables and bringing the running
// program into line with them: menus, toolbar, table effects, font, rule masks, colours, sound
// files, music, window size, card size and speech. At start-up and whenever the whole set
// changes (a player switch, the end of a tutorial, the reset, the restore after safe mode).
#pragma once

#include <QString>

namespace rvz {

// Reads the section named by Core().PlayerName. Older sections are brought up to date on the
// way ("GameType", "DixPlus"), a section that names another in "InheritPending" takes that
// one's preferences (unless that section is gone: the player was renamed or removed meanwhile),
// and safe mode forces its values and saves them.
void ReadOptions();

// A player's new name reaches the copies of his preferences still pending: every other player's
// section whose "InheritPending" names `from` (in any letter case) names `to` instead.
void RenamePendingCopies(const QString& from, const QString& to);

}  // namespace rvz
