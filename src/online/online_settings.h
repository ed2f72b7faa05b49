// The online settings of the player's preference section, and the offline game put aside while an
// online session runs.
//
// The settings are the catalogue's online rows (prefs/catalogue.cpp): the private forum's location
// (a secret: it may hold a password), the online name, the direct host and port, the minimal
// dialog, the private forum and AutoPilot switches, and the stored online rule masks. Reading them
// makes the stored masks the working ones the negotiation edits (Online().DefaultRuleMaskA/B) and
// shows or hides the AutoPilot menu item. The online name becomes part of host-entry and file
// names, so a stored name that the entry-name rule refuses reads as the default, and a stored port
// outside 1..65535 as the default port.
//
// The private forum's location may carry the FTP account's password ("server/folder:user:password",
// as the forum server reads it). The password is kept for this session only, never written: the
// settings get the location without it (up to the colon before it), and a password an earlier
// version stored there in clear is taken for the session as it is read and removed from the player's
// section and its safe-mode copy. A protected store (the desktop's secret service) would need a
// library and a service that many desktops lack; a password typed once a session leaks nowhere:
// after a start the first listing asks for it (online/forum_password.h).
//
// Putting the offline game aside writes its scoreboard and saved game as "off" copies in the work
// folder (the player's name in lower case with ".psboff" and ".pskoff"), sets the rule and play
// options aside and, when asked to announce, switches them off for the online game with a notice.
// Bringing it back reads the copies and the options again, with a notice. Only a game whose two
// copies were written in this session comes back: a link that falls before the put-aside leaves
// the game in place as it is, and stale copies of an earlier session are never read.
#pragma once

#include <QString>

namespace rvz {

// The mode of OfflineGameState that puts the game aside; any other brings it back.
inline constexpr int kPutOfflineGameAside = 1;
// OfflineGameState's announce: the rule options are switched off for the online game, and said so.
inline constexpr int kAnnounceOptionsOff = 1;

// Reads the online settings from the player's section (with the rest of the preferences).
void OnlineOptionsRead();
// Writes them into the player's section (with the rest of the preferences, into an emptied section);
// the forum location without its password, which this session keeps.
void OnlineOptionsSave();

// Where the FTP account's password begins in a forum location ("server[:port]/folder:user:" and the
// password, split as the forum server splits it); -1 for a location with no place for one (a
// folder, or no user name).
qsizetype LocationPasswordStart(const QString& location);
// The location as the settings keep it: without its password (the colon before it stays).
QString LocationWithoutPassword(const QString& location);

// True when `location` has an empty place for a password (as it comes back from the settings after
// a start) and this session keeps none for it: its password must be asked for before it is used.
bool ForumPasswordAwaited(const QString& location);
// Keeps `password` for this session as the one of `location` (given without it) and returns the
// location with it; the private forum's location in the preferences takes it too, so the Online
// panel shows it (masked) and the next listing uses it.
QString UseForumPassword(const QString& location, const QString& password);
// The forum server refused the log-in of `location`: its password is no longer kept, nor held in the
// private forum's location, so the next listing asks for it again.
void ForgetForumPassword(const QString& location);

// kPutOfflineGameAside puts the offline game aside (with kAnnounceOptionsOff switching the rule
// options off when any is on); any other mode brings it back when it was put aside.
void OfflineGameState(int mode, int announce);

}  // namespace rvz
