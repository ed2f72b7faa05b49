#include "core/entry.h"

#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/system.h"
#include "core/tray.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/registry.h"

#include <QFileInfo>

namespace rvz {

namespace {

const QString kProgram = QString::fromLatin1(kProgramSettings);

// The systems on which each user has folders of their own (the others keep everything in the
// program folder).
bool HasUserFolders(const QString& version) {
    static const QStringList kUserFolderSystems{QStringLiteral("XP"), QStringLiteral("Vista"),
                                                QStringLiteral("Win 7"), QStringLiteral("Win 8"),
                                                QStringLiteral("Linux")};
    return kUserFolderSystems.contains(version);
}

// Creates the folder unless a folder or a file of that name is there.
void MakeFolder(const QString& path) {
    if (!QFileInfo::exists(path)) folders::EnsureFolder(path);
}

void LockNotice() {
    ShowMessage(QStringLiteral("Zodazoda && Ruvuduz cannot tell whether another copy of it is running.") + NewLine +
                    NewLine + QStringLiteral("It starts anyway. Please run one copy at a time, so that two copies") +
                    NewLine + QStringLiteral("do not overwrite each other's scoreboards and preferences."),
                2, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle);
}

void RemovalNotice() {
    ShowMessage(QStringLiteral("Zodazoda && Ruvuduz cannot start now: its uninstaller is removing its files.") + NewLine +
                    NewLine + QStringLiteral("Please let the uninstaller finish, then start the game again") + NewLine +
                    QStringLiteral("if it is still installed."),
                2, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle);
}

// The uninstaller held the lock at the start: this copy told the player and ends.
bool uninstallerAtWork = false;

}  // namespace

void Main() {
    try {
        CoreState& s = Core();
        WatchSettingsNotices();
        s.DevMode = FileExists(folders::Join(folders::ProgramFolder(), QStringLiteral("devmode.fdg")));
        // The lock comes before the folders: a copy that does not run makes nothing, least of all
        // the folders the uninstaller is removing.
        if (AppAlreadyRunning()) {
            // While the uninstaller works nothing of the game runs, not even a developer's copy,
            // and there is no copy to wake.
            if (!uninstallerAtWork) WakeIfAsleep();
            if (!s.DevMode || uninstallerAtWork) {
                EndProcess(0);
                return;
            }
        } else {
            instance::SetShowHandler([] { ShowAtRequest(); });
        }
        SetFileLocations();
        ReadStartPicturesAhead();
        if (Form* main = Neighbours().mainWindow->MainForm()) main->Load();
    } catch (...) {
        ReportCurrentError(Where("General:Main"));
    }
}

QString GetSpecialfolder(int folderId) {
    try {
        QString folder;
        if (folderId == 26) folder = folders::AppDataFolder();
        else if (folderId == 5) folder = folders::DocumentsFolder();
        while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
            folder.chop(1);
        return folder;
    } catch (...) {
        return {};
    }
}

void SetFileLocations() {
    try {
        CoreState& s = Core();
        if (!HasUserFolders(WindowsVersion())) {
            s.WorkFolder = folders::ProgramFolder();
            s.ScoreboardFolder = folders::ProgramFolder();
            return;
        }
        s.WorkFolder = folders::Join(GetSpecialfolder(26), QStringLiteral("Farrowdale Games"));
        MakeFolder(s.WorkFolder);
        MakeFolder(folders::Join(s.WorkFolder, QStringLiteral("Turn Data")));
        MakeFolder(folders::Join(s.WorkFolder, QStringLiteral("Downloads")));
        const QString maker = folders::Join(GetSpecialfolder(5), QStringLiteral("Farrowdale Games"));
        MakeFolder(maker);
        const QString transfer = folders::Join(s.WorkFolder, QStringLiteral("xferpend.pn"));
        if (FileExists(transfer)) KillFile(transfer);
        s.ScoreboardFolder = folders::Join(maker, QStringLiteral("Zodazoda & Ruvuduz"));
        MakeFolder(s.ScoreboardFolder);
    } catch (...) {
        ReportCurrentError(Where("General:SetFileLocations"));
    }
}

instance::LockResult SetMutex() {
    try {
        DoEvents();
        return instance::Acquire(QString::fromLatin1(kInstanceName));
    } catch (...) {
        ReportCurrentError(Where("General:SetMutex"));
    }
    return instance::LockResult::Failed;
}

bool AppAlreadyRunning() {
    const instance::LockResult lock = SetMutex();
    if (lock == instance::LockResult::Failed) {
        // Refusing to start would lock the user out for a problem of the desktop's folders.
        LockNotice();
        return false;
    }
    uninstallerAtWork = lock == instance::LockResult::HeldForRemoval;
    if (uninstallerAtWork) RemovalNotice();
    return lock == instance::LockResult::HeldElsewhere || uninstallerAtWork;
}

void CloseMutex() {
    try {
        instance::Release();
    } catch (...) {
    }
}

bool KeepsTheRunRecord() { return instance::Held(); }

void WriteRunState(int runState) {
    PrefsNeighbour& prefs = *Neighbours().prefs;
    registry::Batch both;  // one replace of the settings file
    const int identity = static_cast<int>(instance::OwnIdentity());
    // Written every time: the not-stored value is one that can never be the identity.
    prefs.IniWrite(kProgram, QStringLiteral("RunningHwnd"), identity, identity - 1);
    prefs.IniWrite(kProgram, QStringLiteral("RunState"), runState, 99);
}

void WakeIfAsleep() {
    try {
        const PrefsNeighbour& prefs = *Neighbours().prefs;
        const std::int64_t recorded = prefs.IniReadLong(kProgram, QStringLiteral("RunningHwnd"), 0);
        const int runState = prefs.IniReadInteger(kProgram, QStringLiteral("RunState"), 99);
        const QString name = QString::fromLatin1(kInstanceName);
        const std::int64_t running = instance::RunningIdentity(name);
        // A copy still loading is left alone: it shows itself when it is ready.
        if (running > 0 && running == recorded && runState == 2) instance::AskToShow(name);
    } catch (...) {
        ReportCurrentError(Where("Winmin:WakeIfAsleep"));
    }
}

}  // namespace rvz
