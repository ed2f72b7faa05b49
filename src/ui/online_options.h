// The Online panel of the preferences window and the online settings behind it: the private
// forum's location and switch, the online name, the minimal dialog and AutoPilot switches, the
// port and the direct host (Prefs(), the catalogue's online rows), and the rule masks the player
// edits for online games. An FTP location's password shows masked in a field of its own, the
// location without it (online/online_settings.h: the password is this session's only).
#pragma once

#include <QString>

namespace rvz {

// Fills the panel from the settings, then makes the rule masks being edited
// (PrefsNeighbours().online's DefaultRuleMaskA/B) the stored ones.
void OnlineOptionsLoad();

// What of the panel cannot be applied, in the order the panel shows it: the forum location or its
// password with a control character, an online name longer than 32 characters or holding "/", "\", "..", "=",
// "%" or a control character (it becomes part of file names and of the link's frames), a port
// that is not a whole number 1..65535, a direct host with a blank or a control character.
enum class OnlineFault { None, ForumLocation, Name, Port, DirectHost };
OnlineFault OnlineOptionsFault();
// The message that explains a fault ("" for None).
QString OnlineFaultMessage(OnlineFault fault);

// Copies the panel into the settings (the caller has made sure OnlineOptionsFault finds nothing),
// shows or hides the AutoPilot command, and makes the rule masks being edited the stored ones.
void OnlineOptionsApply();

}  // namespace rvz
