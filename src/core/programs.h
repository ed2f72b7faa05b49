// Starting other programs and opening documents: documents, folders and web pages are opened with
// the desktop's programs; our own helper programs are started from a path and a list of
// arguments (never a command line a shell would read) and waited for at most a while; a program
// that online play started is ended only through the handle this copy got when it started it.
#pragma once

#include "platform/shell.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace rvz {

// The desktop's program for a document ("" when there is none, also for a missing document).
QString CanRunFile(const QString& file);
// Opens a document, a folder or a web address with the desktop's program: above 32 when it was
// handed over, 2 when the document is missing, 31 when nothing took it.
int LaunchFile(const QString& target);
// Opens a text file with the desktop's reader, or says that there is none. True unless the
// routine itself failed.
bool LaunchText(const QString& file);

// The longest a waited-for program may run before it is ended.
inline constexpr int kRunProgWaitLimitMs = 60000;
// Starts a program with its arguments. With wait, answers its exit code once it has ended, or
// shell::kStillActive when it had to be ended at the time limit; without, kStillActive once it
// runs on its own. 0 when it could not be started.
int RunProgWait(const QString& program, const QStringList& arguments, bool wait);

// Ends a program this copy started and still owns (the host directory's server); the host
// directory and its server count as closed afterwards. True when it was running and was ended.
bool EndShelledProcess(shell::ChildId child);

// After handing over to a linked game: yields until its window has shown (or shown and gone
// again), at most 15 seconds.
void WaitforLinkedProgram();

// How documents reach the desktop's programs; tests put recorders in place. Empty members: the
// desktop's own.
struct DesktopLauncher {
    std::function<QString(const QString& file)> associatedProgram;
    std::function<bool(const QString& target)> open;
};
void SetDesktopLauncher(DesktopLauncher launcher);

}  // namespace rvz
