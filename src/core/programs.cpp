/*
 * Opens documents and addresses through the desktop, runs helper programs and waits for a linked
 * game's window. LaunchText builds on CanRunFile and LaunchFile, and those two use the replaceable
 * launcher where it has a function set and the shell otherwise. Failures in the launching routines
 * are caught there and come back as a plain result, so callers have to look at the return value.
 */
#include "core/programs.h"

#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/waiting.h"
#include "platform/events.h"
#include "platform/folders.h"

#include <QFileInfo>
#include <QUrl>

namespace rvz {

namespace {

constexpr int kHandedOver = 33;
constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;
constexpr int kLinkedProgramWaitMs = 15000;

DesktopLauncher& Launcher() {
    static DesktopLauncher launcher;
    return launcher;
}

// "http://...", "mailto:..." and the like; a path has no scheme of its own.
bool IsAddress(const QString& target) {
    // A scheme of one letter is taken for a drive, so "C:/a.txt" counts as a path, and so does a
    // file: address.
    const QUrl url(target.trimmed());
    return url.scheme().size() > 1 && !url.isLocalFile();
}

}  // namespace

void SetDesktopLauncher(DesktopLauncher launcher) { Launcher() = std::move(launcher); }

QString CanRunFile(const QString& file) {
    try {
        if (Launcher().associatedProgram) return Launcher().associatedProgram(file);
        return shell::AssociatedProgram(file);
    } catch (...) {
        ReportCurrentError(Where("General:CanRunFile", file));
    }
    return {};
}

int LaunchFile(const QString& target) {
    try {
        if (!IsAddress(target) && !QFileInfo::exists(folders::ResolveCase(folders::NativePath(target.trimmed()))))
            return kFileNotFound;
        const bool opened = Launcher().open ? Launcher().open(target) : shell::Open(target);
        return opened ? kHandedOver : kNoAssociation;
    } catch (...) {
        ReportCurrentError(Where("General:LaunchFile", target));
    }
    // Neither 2 nor 31: the routine itself failed, and LaunchText shows no message for this
    // result.
    return 0;
}

bool LaunchText(const QString& file) {
    try {
        // No reader known to the desktop, or none took the file (its opener, xdg-open, missing).
        if (CanRunFile(file).isEmpty() || LaunchFile(file) == kNoAssociation) {
            ShowMessage(QStringLiteral("Cannot locate associated reader for txt files."), 2, QStringLiteral("OK"), {}, {},
                        {}, 1, QStringLiteral("Zodazoda & Ruvuduz - Cannot Display TXT File"));
        }
        return true;
    } catch (...) {
        return false;
    }
}

int RunProgWait(const QString& program, const QStringList& arguments, bool wait) {
    try {
        if (!wait) return shell::StartDetached(program, arguments) ? shell::kStillActive : 0;
        const shell::RunResult run = shell::Run(program, arguments, kRunProgWaitLimitMs);
        if (!run.started) return 0;
        return run.finished ? run.exitCode : shell::kStillActive;
    } catch (...) {
        // Joined for the report alone; the program gets its arguments as a list.
        ReportCurrentError(Where("General:RunProgWait", (QStringList{program} + arguments).join(QLatin1Char(' ')), wait));
    }
    return 0;
}

// Each step has its own try block, so that a failure to end the child or to clear one flag does
// not keep the next flag from being cleared. A child of 0 returns before the flags are touched.
bool EndShelledProcess(shell::ChildId child) {
    if (child == 0) return false;
    bool ended = false;
    try {
        if (shell::ChildRunning(child)) ended = shell::EndChild(child);
    } catch (...) {
    }
    try {
        Neighbours().online->SetForumOpen(false);
    } catch (...) {
    }
    try {
        Neighbours().online->SetForumProcessRunning(false);
    } catch (...) {
    }
    return ended;
}

void WaitforLinkedProgram() {
    try {
        TableNeighbour& table = *Neighbours().table;
        const std::int32_t start = ElapsedTime(1);
        bool seen = false;
        for (;;) {
            // A plain yield: the queued events run, sleeping until the next at most one poll.
            WaitFor([] { return false; }, kWaitPollMs);
            const std::int32_t now = ElapsedTime(3);
            // Zero before the first sighting means not started yet, zero afterwards means gone, so
            // the sighting has to be remembered. With readings of 0, 0 and 1 the loop goes round
            // twice, and the third pass returns at once if the window is visible.
            if (!seen && table.LinkedProgActive() > 0) seen = true;
            if (seen && (table.LinkedProgActive() == 0 || table.FoundWindowVisible())) return;
            if (now - start > kLinkedProgramWaitMs) return;
        }
    } catch (...) {
        ReportCurrentError(Where("General:WaitforLinkedProgram"));
    }
}

}  // namespace rvz
