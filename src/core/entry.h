// The program's entry: the two data folders, the developer marker, one running copy per user, and
// the main window, whose load handler runs the rest of the start-up (startup.h).
//
// The first copy takes the single-instance lock and holds it to the end of its process, past the
// shut-down's last write: until then the uninstaller removes nothing and a second copy finds it.
// A second copy asks the first to show itself (only once the first has fully started) and ends
// without loading a window, unless the developer marker "devmode.fdg" lies in the program folder.
// A copy that finds the uninstaller holding the lock says so and ends, making and writing nothing.
#pragma once

#include "platform/instance.h"

#include <QString>

namespace rvz {

// The name of the single-instance lock (the uninstaller knows it too).
using instance::kInstanceName;
// The caption of the main window.
inline constexpr const char* kMainCaption = "Zodazoda & Ruvuduz by Farrowdale Games";
// The settings section of the program-wide values.
inline constexpr const char* kProgramSettings = "Rovavuzi";

// Notes the developer marker, makes sure of a single running copy, fixes the folders and loads
// the main window (Neighbours().mainWindow->MainForm()). A second copy ends the process here,
// having made no folder.
void Main();

// Sets Core().WorkFolder (application data & "/Farrowdale Games", with "Turn Data" and
// "Downloads") and Core().ScoreboardFolder (documents & "/Farrowdale Games/Zodazoda & Ruvuduz"),
// creating what is missing. A file standing where a folder belongs counts as present.
void SetFileLocations();
// The folder of a shell folder number, without a trailing separator: 26 the application data,
// 5 the documents; "" for any other.
QString GetSpecialfolder(int folderId);

// Takes the single-instance lock; true when another copy holds it, or the uninstaller (which is
// told to the user). A lock that cannot be made at all is told to the user, and the program starts
// anyway.
bool AppAlreadyRunning();
instance::LockResult SetMutex();
// Releases the lock; later calls do nothing. Only the end of the process calls it (EndProcess).
void CloseMutex();
// Whether this copy keeps the record of how its run ends ("LastExitOK"): only the holder of the
// lock does. A copy without it (the lock could not be made, or a developer's second copy) cannot
// tell an abnormal end from a copy still running, and a record of its own would be taken by the
// holder, or by the next copy to hold the lock, for the holder's.
bool KeepsTheRunRecord();
// Records this copy's identity ("RunningHwnd") and how far it has come ("RunState": 1 loading,
// 2 running), where a second copy looks for them.
void WriteRunState(int runState);
// In a second copy: asks the running copy to show itself, only when it answers with the
// identity it recorded ("RunningHwnd") and has fully started ("RunState" 2).
void WakeIfAsleep();

}  // namespace rvz
