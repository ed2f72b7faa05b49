#include "ui/menu_preferences.h"

#include "audio/music.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/tray.h"
#include "display/table/table_link.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/registry.h"
#include "prefs/read_options.h"
#include "prefs/save.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "scoring/window_layout.h"
#include "ui/command_items.h"
#include "ui/config.h"
#include "ui/menu_explore.h"
#include "ui/menus_availability.h"
#include "ui/options.h"
#include "ui/options_state.h"
#include "ui/toolbar.h"

namespace rvz {

namespace {

constexpr int kFirstPageItem = 0;
constexpr int kLastPageItem = 18;

// Asks "Are you sure?" under the title; true for "Yes".
bool Confirmed(const QString& title) {
    return ShowMessage(QStringLiteral("Are you sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, title) == 1;
}

// Reads the player's preferences afresh and writes them back as the player's section: from an
// empty section (the defaults), or from the "-PreSafe" copy of the last normal exit, which is then
// marked as restored and gives every value it holds back. The old section goes in the same write that stores the new one, so a failure
// leaves it as it was; and whatever happens, the reading's flags, the frozen display, the player's
// name and safe mode are as before.
void ReloadPreferences(bool fromBackup, const char* location) {
    PrefsState& p = Prefs();
    TableLayoutLink& table = TheTableLayoutLink();
    QString& playerName = Core().PlayerName;
    const QString player = playerName;
    const bool safeMode = p.SafeModeActive;
    try {
        table.ClearDisplay(1);
        {
            registry::Batch batch;
            try {
                IniDelete(player);
                p.SafeModeActive = false;
                p.PrefsReloading = true;
                table.SetDisplayFrozen(true);
                const QString backup = player + QStringLiteral("-PreSafe");
                if (fromBackup) {
                    playerName = backup;
                    ReadOptions();
                    IniWrite(playerName, QStringLiteral("PreSafeActive"), 0, -999);
                    playerName = player;
                } else {
                    ReadOptions();
                }
                // The values written where they change (the size a maximised window returns to,
                // the knock question declined...) come back from the copy too: the section they
                // were carried in is gone.
                if (fromBackup)
                    SaveOptions(backup);
                else
                    SaveOptions();
            } catch (...) {
                batch.Discard();
                throw;
            }
        }
        if (fromBackup) SetItemVisible(CommandMenus().menusaferestore, false);
        if (p.EnableToolbar) {
            ShowToolbar();
            table.SetToolbarRecheck(true);
            CheckSoundButts();
        }
        table.AdjustTableLayout();
        p.PrefsReloading = false;
        table.SetDisplayFrozen(false);
        StartMusic(p.Music);
        table.AdjustTableLayout();
        table.RedrawDisplay();
    } catch (...) {
        ReportCurrentError(Where(location));
    }
    playerName = player;
    p.PrefsReloading = false;
    table.SetDisplayFrozen(false);
    // Safe mode stays in force for the rest of the run.
    if (safeMode) p.SafeModeActive = true;
}

}  // namespace

void menuEdit_Click() {
    try {
        SetItemCaption(CommandMenus().menuregreset, QStringLiteral("Reset Preferences for ") + Core().PlayerName);
        ClickmenuEdit();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:menuEdit_Click"));
    }
}

void ClickmenuEdit() {
    try {
        OpenMenuGuarded();
        const GameState& g = Game();
        // Before the round has scored, and only where the swap itself may act.
        SetItemEnabled(CommandMenus().menuswitch, g.OpponentRoundScore + g.PlayerRoundScore == 0 && SwapCardsOffered());
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuEdit"));
    }
}

void menupref_Click(int index) {
    if (Core().MustWait) return;
    if (index < kFirstPageItem || index > kLastPageItem) Raise(9);
    OpenPreferencesPage(kPreferencePageOfItem[index]);
}

void OpenPreferencesPage(int page) {
    OptionsState& o = Options();
    o.PreferencesPage = page;
    o.PreferencesNode = o.PanelTreeMap[page];
    ClickmenuConfigure();
}

void ClickmenuConfigure() {
    try {
        if (MenuCommandRefused()) return;
        // The dialog puts the normal pointer back once it has come up.
        SetMousePointer(pointercode::Wait);
        Config& config = FormInstance<Config>();
        PlaceOverMainWindow(config);
        // Its previews and Apply show on the table: a small main window stays in sight beside it.
        KeepMainWindowInSight(config);
        SetConfigSelector();
        config.cmdApply.SetEnabled(false);
        config.Refresh();
        OptionsState& o = Options();
        o.ColorWarningShown = false;
        o.ConfigActivated = false;
        config.Show(true);
        SetTrayNID();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuConfigure"));
    }
}

void ClickMenuResetReg() {
    try {
        if (!Confirmed(QStringLiteral("Reset Preferences for ") + Core().PlayerName)) return;
        ReloadPreferences(false, "Menus:ClickMenuResetReg");
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickMenuResetReg"));
    }
}

void clickmenuSafeRestore() {
    try {
        if (!Confirmed(QStringLiteral("Recover Preferences for ") + Core().PlayerName)) return;
        ReloadPreferences(true, "Menus:clickmenuSafeRestore");
    } catch (...) {
        ReportCurrentError(Where("Menus:clickmenuSafeRestore"));
    }
}

}  // namespace rvz
