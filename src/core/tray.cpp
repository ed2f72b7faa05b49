#include "core/tray.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/system.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "platform/tray.h"

#include <QPixmap>

namespace rvz {

namespace {

const QString kTip = QString::fromLatin1(kTrayTip);

DesktopTray& Replacement() {
    static DesktopTray tray;
    return tray;
}

// The icon in the desktop's tray, made when first needed (it needs the application) and kept
// until the process ends.
TrayIcon& Icon() {
    static TrayIcon* icon = [] {
        auto* made = new TrayIcon;
        made->OnClick = [] { CheckTrayIcon(514); };
        made->OnDoubleClick = [] { CheckTrayIcon(515); };
        // The desktop shows the tray menu on a right click itself (some report no click of
        // their own), so the right click is not handled here.
        if (Menu* menu = Neighbours().mainWindow->TrayMenu()) made->SetMenu(menu);
        return made;
    }();
    return *icon;
}

bool TrayAvailable() { return Replacement().available ? Replacement().available() : TrayIcon::Available(); }

Form* Main() { return Neighbours().mainWindow->MainForm(); }

int StateOf(const Form& form) { return static_cast<int>(form.GetWindowState()); }

// Clears a re-entry guard however its procedure ends, so that it never keeps the window from
// being woken or its taskbar button from coming back.
class GuardScope {
public:
    explicit GuardScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~GuardScope() { flag_ = false; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

private:
    bool& flag_;
};

// The greeting of the first wake after a "/S" start.
void GreetOnWake() {
    SoundNeighbour& sound = *Neighbours().sound;
    if (sound.SpeechModeType() > 0)
        sound.SpeakOut(0, sound.GetRandomText(1));
    else
        sound.PlaySoundEffect(Neighbours().prefs->SoundWelcome(), false, false);
    sound.SpeakOut(1, sound.GetRandomText(2));
}

}  // namespace

void SetDesktopTray(DesktopTray tray) { Replacement() = std::move(tray); }

void SetTrayNID() {
    try {
        Core().TrayTip = kTip;
    } catch (...) {
        ReportCurrentError(Where("General:SetTrayNID"));
    }
}

bool AddTrayIcon() {
    CoreState& s = Core();
    const bool shown = Replacement().show ? Replacement().show(s.TrayTip)
                                          : Icon().Show(QIcon(QPixmap::fromImage(ProgramIcon())), s.TrayTip);
    s.TrayIconShown = shown;
    return shown;
}

void RemoveTrayIcon() {
    if (Replacement().hide)
        Replacement().hide();
    else
        Icon().Hide();
    Core().TrayIconShown = false;
}

void CheckTrayIcon(int message) {
    try {
        if (message == 514 || message == 515) {
            RestoreFromTray();
        } else if (message == 517) {
            if (Menu* menu = Neighbours().mainWindow->TrayMenu()) menu->Popup(pointer::Position());
        }
    } catch (...) {
        ReportCurrentError(Where("Winmin:CheckTrayIcon", message));
    }
}

void mPopRestore_Click() { RestoreFromTray(); }

void mPopExit_Click() {
    try {
        RemoveTrayIcon();
        DoEvents();
        // The end of session then saves a changed scoreboard without asking.
        Core().LinkedGameCode = -1;
        Neighbours().mainWindow->ClickmenuTerminate();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:mPopExit_Click"));
    }
}

bool SleepExit() {
    bool result = false;
    try {
        CoreState& s = Core();
        const NeighbourSet& n = Neighbours();
        const int exitMode = n.prefs->ExitMode();
        const bool sleeps = exitMode > 0 || s.StartAsleep;
        if (sleeps) {
            const QString title = s.LinkedGameCode >= 1 ? QStringLiteral("Switch and Sleep") : QStringLiteral("Exit and Sleep");
            int answer = 1;
            if (!(n.gameFlow->SessionFinishing() || n.prefs->NoRUSure() || s.StartAsleep)) {
                Core().RemarkGroupOffset = 100;
                answer = ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {},
                                     1, title);
                Core().RemarkGroupOffset = 0;
            }
            if (answer != 1) {
                n.table->SetModalFormOpen(false);
                return false;
            }
        }
        if (exitMode != 1) {
            RemoveTrayIcon();
            DoEvents();
        }
        if (sleeps) {
            // A paused track is stopped too: it starts again on waking.
            if (!n.sound->MusicTrack().isEmpty()) {
                n.sound->StopMusic();
                s.MusicStoppedForSleep = true;
            }
            if (s.LinkedGameCode > 0 && n.table->LinkedProgActive() == 0) n.table->GoGray(true);
            result = true;
        }
    } catch (...) {
        ReportCurrentError(Where("Winmin:SleepExit"));
    }
    return result;
}

void ExittoTaskbar() {
    try {
        CoreState& s = Core();
        const NeighbourSet& n = Neighbours();
        const int keptMinState = n.prefs->MinState();
        const bool asTrayIcon = n.prefs->ExitMode() == 1 || s.StartAsleep;
        n.prefs->SetMinState(asTrayIcon ? 1 : 2);
        if (n.prefs->AutoRestore() && !n.online->OnlineGame() && !n.autoModes->AutoActive()) {
            n.gameFlow->SaveScoreboard(1);
            StoreOrDropSavedGame();
        }
        n.mainWindow->SetMouseTimerEnabled(false);
        s.TrayTip = kTip + QStringLiteral(" (Sleeping)");
        Form* main = Main();
        if (main) main->SetWindowState(WindowState::Minimized);
        n.prefs->SetMinState(keptMinState);
        // Without a tray to wake it from, a sleeper that should have had an icon stays on the
        // taskbar, minimised.
        if (main && (!asTrayIcon || s.TrayIconShown)) main->Hide();
        n.table->GoGray(false);
    } catch (...) {
        ReportCurrentError(Where("Winmin:ExittoTaskbar"));
    }
}

void RestoreFromTray() {
    try {
        CoreState& s = Core();
        const NeighbourSet& n = Neighbours();
        Form* main = Main();
        if (!main || main->GetWindowState() != WindowState::Minimized || s.RestoringFromTray) return;
        GuardScope guard(s.RestoringFromTray);
        n.table->SetDisplayFrozen(true);
        main->Hide();
        SetShowInTaskbar(-1);
        main->SetWindowState(static_cast<WindowState>(s.PreMinimizeState));
        main->Show();
        n.table->SetDisplayFrozen(false);
        if (s.MusicStoppedForSleep || (n.sound->MusicPlayMethod() < 3 && s.StartAsleep && n.sound->MusicOn())) {
            n.sound->StartMusic(n.sound->Music());
            s.MusicStoppedForSleep = false;
        }
        main->BringToFront();
        SetTrayNID();
        DoEvents();
        SetMousePointer(pointercode::Normal);
        if (main->Left() >= screen::Width() * s.TwipsPerPixelX && s.StartAsleep) {
            main->SetLeft(n.table->MainLeft());
            n.mainWindow->RecoverBar();
            s.StartAsleep = false;
            GreetOnWake();
        }
    } catch (...) {
        ReportCurrentError(Where("Winmin:RestoreFromTray"));
    }
}

void ShowAtRequest() {
    try {
        Form* main = Main();
        if (!main || !Core().FullyStarted) return;
        // A copy that is closing holds its lock to its last write, so a second copy may find it
        // and ask: it neither wakes nor greets nor comes forward then.
        if (Core().AccessClosed || ShutdownUnderway()) return;
        // Asleep or minimised, it wakes as from the tray (a "/S" sleeper comes on screen).
        RestoreFromTray();
        main->BringToFront();
        DoEvents();
    } catch (...) {
        ReportCurrentError(Where("Winmin:ShowAtRequest"));
    }
}

void MainForm_Resize() {
    try {
        CoreState& s = Core();
        const NeighbourSet& n = Neighbours();
        Form* main = Main();
        if (!main) return;
        if (n.autoModes->TutorialMode() && n.mainWindow->TutorialLabelVisible()) {
            // The tutorial's panel below the table needs the window as it is.
            if (main->GetWindowState() != WindowState::Normal) main->SetWindowState(WindowState::Normal);
            return;
        }
        ResizeCheck();
        const int state = StateOf(*main);
        if (state != 1) n.prefs->SetCardLimits();
        if (state == 0 && s.LastWindowState == 2) n.table->CheckResizeOK();
        if (state == 0 && main->Left() <= -10000) CentreMainWindow(*main);
        // The table lays the window out, or holds the resize while its display is frozen.
        if (state == 1 || s.LastWindowState == 1) {
            if (state == 2 && s.PreMinimizeState != 2) n.table->ResizeWindow(state);
        } else {
            n.table->ResizeWindow(state);
        }
        s.LastWindowState = state;
        if (state != 1) s.PreMinimizeState = state;
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Form_Resize"));
    }
}

void ResizeCheck() {
    try {
        CoreState& s = Core();
        const NeighbourSet& n = Neighbours();
        Form* main = Main();
        if (!main) return;
        const bool minimised = main->GetWindowState() == WindowState::Minimized;
        if (!minimised && s.MusicStoppedForSleep) {
            n.sound->StartMusic(n.sound->Music());
            s.MusicStoppedForSleep = false;
        }
        if (minimised) {
            if (!s.TrayTip.contains(QLatin1String("Sleeping"))) s.TrayTip = kTip + QStringLiteral(" (Minimized)");
            const int minState = n.prefs->MinState();
            bool inTray = false;
            if (minState == 1 && TrayAvailable()) {
                if (n.mainWindow->ToolbarVisible()) {
                    n.mainWindow->SetToolbarVisible(false);
                    s.ToolbarHiddenForTray = true;
                }
                inTray = AddTrayIcon();
            }
            // Without a tray, a window meant for it keeps its taskbar button.
            SetShowInTaskbar(minState == 0 || (minState == 1 && !inTray) ? -1 : 0);
        } else {
            SetShowInTaskbar(-1);
            if (s.ToolbarHiddenForTray) {
                n.mainWindow->SetToolbarVisible(true);
                s.ToolbarHiddenForTray = false;
            }
            RemoveTrayIcon();
        }
    } catch (...) {
        ReportCurrentError(Where("Winmin:ResizeCheck"));
    }
}

void SetShowInTaskbar(int show) {
    CoreState& s = Core();
    try {
        Form* main = Main();
        if (!main || s.TaskbarStyleBusy || (show != -1 && show != 0)) return;
        const bool on = show == -1;
        if (main->ShowInTaskbar() == on) return;
        GuardScope guard(s.TaskbarStyleBusy);
        DoEvents();
        main->SetShowInTaskbar(on);
    } catch (...) {
        ReportCurrentError(Where("Winmin:SetShowInTaskbar", show));
    }
}

}  // namespace rvz
