// The host directory: where every host waiting online leaves one entry, a name that carries its
// address, listening port and online name ("192d0d2d17c54001XFred.pxh"; ".pxp" while a guest
// holds it). The location chooses the form: one that begins "ftp." (letter case counting) is an
// FTP folder reached through the forum server kestrow (online/forum_link.h); any other is a
// folder of this computer or the network, its "\" taken as "/".
//
// In the folder form each entry is a file holding the line "FN=<entry name>" in double quotes;
// a guest reserves a host by renaming its file to the reserved copy, which never replaces a file,
// so of two guests exactly one wins. No name from the directory, nor this side's own, becomes a
// path or a command unless it passes the entry-name check (online/entry_name.h).
//
// The location may hold the FTP account's password: it goes to the forum server with "OPEN" and
// is never logged or shown.
#pragma once

#include <QString>

namespace rvz {

// The location in use: the player's private one when OnlinePrivate is exactly 1, else the
// deployment's built-in one (online/forum_location.h).
QString ChooseForumLocation();
// The location is an FTP one: it begins "ftp.".
bool IsFtpLocation(const QString& location);
// This side's entry name: the published address with "d" for each ".", "c", the port, "X", the
// online name, ".pxh"; "" when the address holds anything but digits and ".".
QString HostEntryNameFor(const QString& publishedAddress, int port, const QString& onlineName);

// Fetches the list of waiting hosts into the host list (online/host_list.h) and shows it in the
// online window's log (kept when `keepLog`, else cleared first).
void FTPGetHostList(bool keepLog);
// Starts the forum server and opens the FTP directory (its replies are read by the listing).
void FTPOpen();
// Adds this side's entry (HostEntryName); yes when it is in the directory. A reserved copy of the
// name that an earlier session left in a folder goes first, so that guests can reserve the entry.
bool FTPAddHost();
// Removes an entry (a host's, or its reserved copy); no when it may still be there: the directory
// could not be reached, or the removal could not be carried out (a name that is not there, or
// that no entry can have, counts as removed).
bool FTPRemoveHost(const QString& entryName);
// Removes this side's own entry and its reserved copy: a guest's reservation of this host ends
// with the hosting (a copy left behind would refuse every later reservation of the name). No when
// either may still be there.
bool FTPRemoveOwnHost();
// Reserves a host's entry for this guest; yes when this guest holds it.
bool FTPReserveHost(const QString& entryName);
// Puts a reserved entry back under its host name; yes when it is back.
bool FTPReInstateHost(const QString& entryName);
// The reserved copy's name: the entry name with ".pxp" for its last four characters.
QString FTPBackupName(const QString& entryName);
// Closes the directory: a waiting host's entry and its reserved copy removed, the forum server
// shut down and ended.
void FTPClose();

}  // namespace rvz
