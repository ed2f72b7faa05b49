// The diagnostic file: a summary of the computer and the program's display and sound situation,
// the maker's settings as exported text, the saved game, the scoreboard and the current round's
// turn files, written to Core().DiagFilePath (which the caller sets first). No password reaches
// it: the private host directory's password is replaced by asterisks.
#pragma once

#include <QString>

namespace rvz {

// silent = false: the Admin menu's command (a question first, the e-mail offer afterwards; only
// the bell while menu commands are blocked). silent = true: the error report and the dump of a
// forced close, which neither ask nor offer.
void ClickmenuDiag(bool silent);

// The diagnostic file of a forced close, "fdgdump.txt" in the scoreboard folder, which the next
// start names to the player.
QString ForcedEndDumpPath();

// The text with the private host directory's password hidden: in a settings line naming
// "PrivateServer", and wherever the password of the current value appears.
QString RedactSecrets(const QString& text);

}  // namespace rvz
