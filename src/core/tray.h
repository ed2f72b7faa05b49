// Tray, sleep and taskbar. Minimising puts the main window on the taskbar, into the tray or out
// of sight, as the player chose (MinState); closing the window or Exit can put the program to
// sleep instead of ending it (ExitMode, or a "/S" start). A sleeping program keeps its process
// and its single-instance lock, so clicking the tray icon, its menu's "Restore", a message box of
// the program or starting the game again wakes it.
//
// Where the desktop has no tray, the tray icon stays away and the window is minimised to the
// taskbar instead, so that it can always be found again.
#pragma once

#include <QString>

#include <functional>

namespace rvz {

// The plain tip of the tray icon, and the tip the icon shows now.
inline constexpr const char* kTrayTip = "Rovavuzi &&& Rorizid";
void SetTrayNID();

// A mouse message of the tray icon: 514 left button released, 515 double click (both wake the
// program), 517 right button released (the tray menu).
void CheckTrayIcon(int message);
// The tray menu's items.
void mPopRestore_Click();
void mPopExit_Click();

// True when Exit or Close must put the program to sleep instead of ending it (after "Are You
// Sure?" unless it need not ask).
bool SleepExit();
// Puts the program to sleep: the scoreboard and the saved game secured, the window minimised
// with the sleeping tip and hidden.
void ExittoTaskbar();
// Wakes the program or brings back the minimised window; the first wake after a "/S" start
// brings the window on screen and greets.
void RestoreFromTray();
// Another copy of the game asked this one to show itself; nothing once the close has begun.
void ShowAtRequest();

// The main window's resize handler, and its minimise and restore handling.
void MainForm_Resize();
void ResizeCheck();
// -1 shows the main window's taskbar button, 0 hides it; any other value does nothing.
void SetShowInTaskbar(int show);

// The tray icon: shown (false where the desktop has none) and removed.
bool AddTrayIcon();
void RemoveTrayIcon();

// The desktop's tray as this program uses it; tests put a recorder in its place.
struct DesktopTray {
    std::function<bool()> available;
    std::function<bool(const QString& tip)> show;
    std::function<void()> hide;
};
// Empty members: the desktop's own tray.
void SetDesktopTray(DesktopTray tray);

}  // namespace rvz
