#include "display/table/window_size.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "display/table/backgrounds.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/table_geometry.h"
#include "display/table/table_link.h"
#include "display/table/window_frame.h"
#include "model/auto_state.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "prefs/card_size.h"
#include "prefs/save.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace rvz {

namespace {

constexpr int kNothingToRestore = -999;

int StateOf(const Form& form) { return static_cast<int>(form.GetWindowState()); }

// Re-applies the preset the window had before it was maximised: its height, or 0 the custom size.
void ReapplyPreset(int code) {
    switch (code) {
        case 0: {
            // The custom size's own resize handling runs as for any placement by the program.
            HeldFlag resizing(TableLayout().ResizeInProgress, false);
            SwitchToResCustom();
            break;
        }
        case 480: SwitchToRes640(); break;
        case 600: SwitchToRes800(); break;
        case 768: SwitchToRes1024(); break;
        case 1024: SwitchToRes1280(); break;
        default: break;
    }
}

// The resize held while a guard was up, now that none is: laid out for the window's size as it is,
// where the table is not laid out for that size already. A guard up again meanwhile holds it on,
// and so does a minimised window, which is not drawn.
void LayOutHeldResize() {
    TableLayoutState& s = TableLayout();
    s.HeldResizePosted = false;
    if (!s.ResizeHeld || s.DisplayFrozen || s.ResizeInProgress) return;
    int state = -1;
    try {
        Form* main = MainWindowForm();
        if (!main) return;
        state = StateOf(*main);
        if (state == 1) return;
        s.ResizeHeld = false;
        // A window whose new state has come but not yet its size: its resize is still to come.
        if (WindowSizes(*main) == s.LaidOutSize) return;
    } catch (...) {
        ReportCurrentError(Where("Layout:LayOutHeldResize"));
        return;
    }
    ResizeWindow(state);
}

}  // namespace

void LayOutHeldResizeLater() {
    TableLayoutState& s = TableLayout();
    if (!s.ResizeHeld || s.HeldResizePosted || s.DisplayFrozen || s.ResizeInProgress) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    s.HeldResizePosted = true;
    QMetaObject::invokeMethod(app, [] { LayOutHeldResize(); }, Qt::QueuedConnection);
}

void ResizeWindow(int state) {
    TableLayoutState& s = TableLayout();
    if (s.ResizeInProgress || s.DisplayFrozen) {
        s.ResizeHeld = true;
        return;
    }
    try {
        Form* main = MainWindowForm();
        if (!main) return;
        // The window system's late answer to a size the table is laid out for already.
        if (state == 0 && s.ResizeLastState == 0 && WindowSizes(*main) == s.LaidOutSize) return;
        HeldFlag resizing(s.ResizeInProgress, true);
        if (AutoState().TutorialMode) {
            main->SetWindowState(WindowState::Normal);
            return;
        }
        // The values one resize stores go to the settings file in one replace.
        registry::Batch batch;
        int restore = kNothingToRestore;
        if (state == 2 && s.PresetHeight != -1) {
            IniWrite(Core().PlayerName, QStringLiteral("LastNonMaxRes"), s.WindowSizeChecks[5] ? 0 : s.PresetHeight,
                     kNothingToRestore);
        } else if (state == 0 && s.ResizeLastState == 2) {
            restore = IniReadInteger(Core().PlayerName, QStringLiteral("LastNonMaxRes"), kNothingToRestore);
        }
        if (state == 0 || state == 2) TheTableLayoutLink().ClearDisplay(1);
        if (s.ResizeLastState == 1) s.ResizeLastState = 0;
        if (main->GetWindowState() == WindowState::Minimized && s.ResizeLastState == 0) {
            // A minimised window is not drawn.
            s.ResizeLastState = 1;
            return;
        }
        if (AutoState().AutoActive) {
            // The computer plays the human's hand: the window goes back as it was.
            if (StateOf(*main) != s.ResizeLastState)
                main->SetWindowState(static_cast<WindowState>(s.ResizeLastState));
            else
                WindowPosition(2);
            TheTableLayoutLink().RedrawDisplay();
            return;
        }
        ReapplyPreset(restore);
        if (state == 0) s.MaximisedAsStored = false;
        if (state == 0 || state == 2) {
            TheTableLayoutLink().ClearDisplay(1);
            HeldFlag frozen(s.DisplayFrozen, true);
            HeldFlag deferred(s.StatusRefreshDeferred, true);
            CheckResizeOK();
            // The size laid out for: one the window system gives meanwhile is held, and laid out
            // after this one.
            const QRect laidOutFor = WindowSizes(*main);
            AdjustTableLayout();
            ClearStatusBar();
            SetButtonPositions();
            frozen.Restore();
            TheTableLayoutLink().RedrawDisplay();
            deferred.Restore();
            WindowPosition(1);
            s.LaidOutSize = laidOutFor;
        }
        batch.Commit();
        s.ResizeLastState = state;
    } catch (...) {
        ReportCurrentError(Where("Layout:ResizeWindow", state));
    }
}

void CheckResizeOK() {
    try {
        Form* main = MainWindowForm();
        if (!main) return;
        TableLayoutState& s = TableLayout();
        const PrefsState& p = Prefs();
        const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
        registry::Batch batch;
        if (main->Width() < kMinWindowWidth * tx) main->SetWidth(kMinWindowWidth * tx);
        const std::int32_t minHeight = CLng((kMinWindowHeight + PrefsNeighbours().mainWindow->ToolBarTopOffset()) * ty);
        if (main->Height() < minHeight) main->SetHeight(minHeight);
        CheckMainEffect(4, -1, -1);
        main->Refresh();
        SetCardLimits();
        for (int choice = 1; choice <= 4; ++choice) s.WindowSizeChecks[choice] = false;
        s.CustomSizeAvailable = true;
        s.WindowSizeChecks[5] = true;
        AutoSizeCards();
        if (WindowHeightPixels() < kStandardCardFloor && TheTableLayoutLink().cardSize == 72)
            main->SetHeight(kStandardCardFloor * ty);
        CheckWindowSizeSetting();
        if (!p.SuspendAutoSave && p.AutoSave) SaveWindowSize(kNothingToRestore);
        batch.Commit();
    } catch (...) {
        ReportCurrentError(Where("Layout:CheckResizeOK"));
    }
}

void AutoSizeCards() {
    try {
        // The cards the start loads stay, and so do those of a window maximised as the player
        // stored it (MaximisedAsStored): the size follows the player's own resizes.
        if (!Core().FullyStarted || TableLayout().MaximisedAsStored) return;
        const PrefsState& p = Prefs();
        const double h = WindowHeightPixels(), room = TopRoom();
        const int inUse = TheTableLayoutLink().cardSize;
        int size = 0;
        if (p.AutoSizePerWindow) {
            size = h >= 1004 ? 112 : h >= 690 ? 90 : h >= 555 ? 72 : 58;
        } else if (p.AutoSizeLargest) {
            size = h >= CardHeightLimit(4) + room ? 112 : h >= CardHeightLimit(3) + room ? 90 : h >= CardHeightLimit(2) + room ? 72 : 58;
        } else if (inUse > 58 && h < CardHeightLimit(2) + room) {
            size = 58;
        } else if (inUse > 72 && h < CardHeightLimit(3) + room) {
            size = 72;
        } else if (inUse > 90 && h < CardHeightLimit(4) + room) {
            size = 90;
        }
        // The size never grows by itself under the fixed policy.
        if (size != 0) TheTableLayoutLink().LoadCards(size);
    } catch (...) {
        ReportCurrentError(Where("Layout:AutoSizeCards"));
    }
}

}  // namespace rvz
