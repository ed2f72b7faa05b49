#include "display/table/window_size.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/system.h"
#include "core/tray.h"
#include "display/cards/hand_layout.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/status_bar_labels.h"
#include "display/table/table_geometry.h"
#include "display/table/table_link.h"
#include "display/table/usable_screen.h"
#include "display/table/window_frame.h"
#include "platform/basic.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "prefs/card_size.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

namespace rvz {

namespace {

struct PresetSize {
    int choice;  // its mark in WindowSizeChecks
    int width;
    int height;
    const char* location;
};

constexpr PresetSize k640{1, 640, 480, "Layout:SwitchToRes640"};
constexpr PresetSize k800{2, 800, 600, "Layout:SwitchToRes800"};
constexpr PresetSize k1024{3, 1024, 768, "Layout:SwitchToRes1024"};
constexpr PresetSize k1280{4, 1280, 1024, "Layout:SwitchToRes1280"};

// The longest the window system may take to make a maximised window normal, or a normal one
// maximised.
constexpr int kRestoreWaitMs = 2000;
constexpr int kMaximiseWaitMs = kRestoreWaitMs;

// A maximised window made normal for a preset to size it. The program sizes it itself: the resize
// handler is not to take this for the player's restoring (which would put back the size from
// before maximising, or ask for that preset again). The window system restores the old size in its
// own time; its answer is awaited, while ResizeInProgress keeps it from being laid out, so that it
// cannot come after the preset's size and undo it.
void MakeNormalForPreset(Form& main) {
    if (main.GetWindowState() != WindowState::Maximized) return;
    TableLayoutState& s = TableLayout();
    HeldFlag resizing(s.ResizeInProgress, true);
    s.MaximisedAsStored = false;
    const QSize maximised = main.size();
    Core().LastWindowState = 0;
    s.ResizeLastState = 0;
    main.SetWindowState(WindowState::Normal);
    if (main.isVisible()) WaitFor([&] { return main.size() != maximised; }, kRestoreWaitMs);
}

// The card size marks of a preset: every size up to its own, the next one when the window is
// already high enough for it.
void MarkCardSizes(int choice) {
    VbArray<bool, 1, 4>& available = Prefs().CardSizeAvailable;
    const double h = WindowHeightPixels(), room = TopRoom();
    available[1] = true;
    for (int code = 2; code <= 4; ++code)
        available[code] = code <= choice || (code == choice + 1 && h >= CardHeightLimit(code) + room);
}

// Too big cards for the two small presets are reloaded smaller first; false when that failed
// (LoadCards has told the player).
bool ReloadSmallerCards(int choice) {
    const int reloadAt = choice == 1 && TheTableLayoutLink().cardSize >= 90 ? 72 : choice == 2 && TheTableLayoutLink().cardSize >= 112 ? 90 : 0;
    if (reloadAt == 0) return true;
    if (!TheTableLayoutLink().LoadCards(reloadAt)) return false;
    VbArray<bool, 1, 4>& current = Prefs().CardSizeCurrent;
    const int code = reloadAt == 72 ? 2 : 3;
    for (int larger = code + 1; larger <= 4; ++larger) current[larger] = false;
    current[code] = true;
    return true;
}

// The window's rectangle in twips for a size of pw x ph pixels, as CheckWindowBounds places it.
struct Placement {
    std::int32_t left, top, width, height;
};
Placement PlacementFor(int pw, int ph, float scale) {
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    const double screenW = static_cast<double>(screen::Width()) * tx;
    const double screenH = static_cast<double>(screen::Height()) * ty;
    const double aspect = screenH / screenW;
    const double usableW = RealScreenWidth(), usableH = RealScreenHeight();
    std::int32_t w = CLng(screenW * scale);
    if (w > usableW) w = CLng(usableW);
    // Three quarters of the width before the clamp, plus what a tall menu bar takes.
    const auto heightScale = static_cast<float>(scale * 0.75 / aspect);
    std::int32_t h = CLng(screenH * heightScale);
    if (screen::MenuBarHeight() > 18) h += (screen::MenuBarHeight() - 17) * ty;
    if (h > usableH) h = CLng(usableH);
    if (static_cast<std::int64_t>(pw) * tx < w) w = pw * tx;
    if (static_cast<std::int64_t>(ph) * ty < h) h = ph * ty;
    return {CLng((usableW - w) / 2), std::max(0, CLng((usableH - h) / 2)), w, h};
}

float ScaleFor(int pw) { return static_cast<float>(pw / static_cast<double>(UsableWidth())); }

void ApplyPreset(const PresetSize& preset) {
    try {
        TableLayoutState& s = TableLayout();
        s.WindowSizeChecks.Fill(false);
        s.WindowSizeChecks[preset.choice] = true;
        if (Prefs().CustomWidth == 0) s.CustomSizeAvailable = false;
        MarkCardSizes(preset.choice);
        s.PresetSwitching = true;
        if (preset.choice <= 2) {
            if (!ReloadSmallerCards(preset.choice)) return;
            s.PresetScale = preset.width / static_cast<double>(UsableWidth());
        }
        CheckWindowBounds(preset.width, preset.height);
        s.PresetHeight = preset.height;
    } catch (...) {
        ReportCurrentError(Where(preset.location));
    }
}

}  // namespace

void SwitchToRes640() { ApplyPreset(k640); }
void SwitchToRes800() { ApplyPreset(k800); }
void SwitchToRes1024() { ApplyPreset(k1024); }
void SwitchToRes1280() { ApplyPreset(k1280); }

void CheckWindowBounds(int pw, int ph) {
    try {
        Form* main = MainWindowForm();
        if (!main) return;
        TableLayoutState& s = TableLayout();
        const PrefsState& p = Prefs();
        const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
        if (s.PresetSwitching && TableBoxes().Table) TableBoxes().Table->SetVisible(false);
        s.PresetScale = ScaleFor(pw);
        const auto [left, top, w, h] = PlacementFor(pw, ph, s.PresetScale);

        // The window the start sizes now is hidden: it is drawn once it is sized and its table
        // laid out, each at the size it is shown at, instead of before at the size it passes
        // through.
        const bool drawAfterLayout = s.WindowUnsized;
        const auto drawWindow = [&] {
            if (!p.PrefsReloading) CheckMainEffect(4, CInt(w / static_cast<double>(tx)), CInt(h / static_cast<double>(ty)));
        };
        {
            HeldFlag resizing(s.ResizeInProgress, true);
            if (main->GetWindowState() == WindowState::Maximized) {
                MakeNormalForPreset(*main);
                main->Refresh();
            }
            if (!drawAfterLayout) drawWindow();
            if (Core().LastWindowState != 2) {
                main->Move(left, top, w, h);
                main->Refresh();
            }
            WindowPosition(1);
        }
        SetSlices();
        if (!p.PrefsReloading) {
            // The bar, the banners and the sheet hidden while the table is laid out anew; the
            // bar's redraw shows it again, the table's redraw the rest.
            ShowLabels(false);
            ClearScoresheet();
            AdjustTableLayout();
            if (drawAfterLayout) {
                HeldFlag resizing(s.ResizeInProgress, true);
                drawWindow();
            }
            SetButtonPositions();
            TheTableLayoutLink().RedrawStatusBar(true);
            if (s.PresetSwitching && !p.SuspendAutoSave && !main->isVisible()) main->Show();
            NoteLaidOut(*main);
        }
        s.PresetSwitching = false;
        SetCardLimits();
    } catch (...) {
        ReportCurrentError(Where("Layout:CheckWindowBounds", pw, ph));
    }
}

void SwitchToResCustom() {
    try {
        Form* main = MainWindowForm();
        if (!main) return;
        TableLayoutState& s = TableLayout();
        const PrefsState& p = Prefs();
        // Straight to the rectangle the bounds below give it: a shown window's size is answered
        // by the window system later, and an answer to a size it only passed through would come
        // after the guards are down, taken for the player's own resize (and stored as his custom
        // size).
        const Placement at = PlacementFor(p.CustomWidth, p.CustomHeight, ScaleFor(p.CustomWidth));
        MakeNormalForPreset(*main);
        {
            HeldFlag frozen(s.DisplayFrozen, true);
            main->Move(at.left, at.top, at.width, at.height);
        }
        for (int choice = 1; choice <= 4; ++choice) s.WindowSizeChecks[choice] = false;
        SetmenuresCustomCaption();
        s.WindowSizeChecks[5] = true;
        s.PresetHeight = p.CustomHeight;
        CheckWindowBounds(p.CustomWidth, p.CustomHeight);
        AdjustTableLayout();
    } catch (...) {
        ReportCurrentError(Where("Layout:SwitchToResCustom"));
    }
}

void SwitchToResMax() {
    try {
        Form* main = MainWindowForm();
        if (!main) return;
        if (main->GetWindowState() != WindowState::Maximized) main->SetLeft(TableLayout().MainLeft);
        main->Cls();
        TableLayout().PresetHeight = -1;
        const bool shownNormal = main->isVisible() && main->GetWindowState() != WindowState::Maximized;
        const QSize normal = main->size();
        // The start's maximise and the one a reading of the player's preferences asks give him
        // the window he stored: the cards they loaded stay when it is answered. One he chooses
        // now is a resize of his.
        if (!Core().FullyStarted || Prefs().OptionsBeingRead) TableLayout().MaximisedAsStored = true;
        main->SetWindowState(WindowState::Maximized);
        // A shown window is maximised by the window system in its own time. Its answer is awaited
        // (and laid out as it comes, by the resize handler, as at a maximised start), so that what
        // the caller lays out and draws next is for the size the window is shown at: a slide of
        // the stock begun before it would end at a place of the smaller table.
        if (shownNormal) WaitFor([&] { return main->size() != normal; }, kMaximiseWaitMs);
    } catch (...) {
        ReportCurrentError(Where("Layout:SwitchToResMax"));
    }
}

void WindowPosition(int mode) {
    try {
        Form* main = MainWindowForm();
        if (!main) return;
        std::array<std::int32_t, 4>& r = TableLayout().SavedWindowRect;
        if (mode == 1)
            r = {main->Left(), main->Width(), main->Top(), main->Height()};
        else if (r[1] > 0 && r[3] > 0)
            main->Move(r[0], r[2], r[1], r[3]);
    } catch (...) {
        ReportCurrentError(Where("Layout:WindowPosition", mode));
    }
}

void SetmenuresCustomCaption() {
    try {
        TableLayoutState& s = TableLayout();
        s.CustomSizeCaption = QStringLiteral("Custom (%1 x %2)").arg(Prefs().CustomWidth).arg(Prefs().CustomHeight);
        s.CustomSizeAvailable = true;
    } catch (...) {
        ReportCurrentError(Where("Layout:SetmenuresCustomCaption"));
    }
}

void CheckWindowSizeSetting() {
    try {
        Form* main = MainWindowForm();
        if (!main) return;
        TableLayoutState& s = TableLayout();
        PrefsState& p = Prefs();
        s.WindowSizeChecks.Fill(false);
        if (p.CustomWidth == 0) s.CustomSizeAvailable = false;
        const std::int32_t w = CLng(main->Width() / static_cast<double>(TwipsPerPixelX()));
        const std::int32_t h = CLng(main->Height() / static_cast<double>(TwipsPerPixelY()));
        for (const PresetSize& preset : {k640, k800, k1024, k1280}) {
            if (w == preset.width && h == preset.height) {
                s.WindowSizeChecks[preset.choice] = true;
                return;
            }
        }
        if (main->GetWindowState() != WindowState::Normal) return;
        p.CustomHeight = h;
        p.CustomWidth = w;
        IniWrite(Core().PlayerName, QStringLiteral("CustomHeight"), h, -1);
        IniWrite(Core().PlayerName, QStringLiteral("CustomWidth"), w, -1);
        SetmenuresCustomCaption();
        s.CustomSizeAvailable = true;
        s.WindowSizeChecks[5] = true;
    } catch (...) {
        ReportCurrentError(Where("Layout:CheckWindowSizeSetting"));
    }
}

void RaiseMain() {
    try {
        if (Prefs().MinState == 1) {
            RestoreFromTray();
        } else if (Form* main = MainWindowForm()) {
            main->SetWindowState(static_cast<WindowState>(Core().PreMinimizeState));
        }
        DoEvents();
    } catch (...) {
        ReportCurrentError(Where("Layout:RaiseMain"));
    }
}

}  // namespace rvz
