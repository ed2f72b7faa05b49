// The export of everything the maker's programs keep in the settings store (the maker's key with
// all keys below it) into a text file of ours: one "[key]" line per key, then one
// "name"="text" line per value (a "\" and a quotation mark inside a text are written "\\" and
// "\""; a binary value is written name=hex:00,ff,...). A password inside a value is never
// written: it reads "<hidden>". Nothing in the program reads the file back.
#pragma once

#include <QString>

namespace rvz {

inline constexpr const char* kExportPlaceholder = "<Unable to capture registry information>";

// Mode 1: into "pindiag.tmp" of the scoreboard folder, for the diagnostic file (which copies it
// and deletes it); mode 4: the user's backup "fdgprefs.reg" of the scoreboard folder, and a
// message saying where it is (or that it could not be written); any other mode: the backup file
// without a message. When no export can be written, a temporary file gets the placeholder line.
void ExportReg(int mode);

// The settings text ExportReg writes.
QString ExportText();
// A private host-list location "server/folder:user:password" with the password hidden; a text
// without two colons holds no password and is returned as it is.
QString RedactPrivateServer(const QString& location);

}  // namespace rvz
