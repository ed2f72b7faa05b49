// The players as the scoreboard folder shows them: a player exists while its scoreboard file
// "<name>.psb" lies there. The listing holds every file whose extension is or begins with "psb",
// in alphabetical order (letter case ignored); a listed name ending in "off" or "tmp" is a
// leftover copy, and a name that could not be a player's is passed over, so neither is offered
// as a player; nor is a link, wherever it leads. A player's display name is the file's name
// without ".psb", its first letter in upper case (one letter for one: "ß" stays "ß", so the
// display name is as long as the file's name and names the same files).
#pragma once

#include <QString>
#include <QStringList>

namespace rvz {

// The file names of the listing, taken afresh.
QStringList ScoreboardListing();
// A typed name as it is stored: in lower case, its first letter in upper case.
QString NewPlayerName(const QString& typed);
// The player's files (named in lower case) would be listed under this very name, so a player
// made under it can be chosen and removed.
bool ListedAsItself(const QString& player);
// A listed name that is a leftover copy of an online session or an automatic mode.
bool IsLeftoverName(const QString& file);
// The display name of a listed file; "" for a leftover, a name no player could have or a link.
QString DisplayNameOf(const QString& file);
// The players of the listing, in its order.
QStringList ListedPlayers();
// The plain notice naming the players whose scoreboards could not be read and were left out of a
// report: "The scoreboard of Anna could not be read, so it is left out of the hall of fame."
QString LeftOutNotice(const QStringList& players, const QString& report);

}  // namespace rvz
