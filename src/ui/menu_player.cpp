#include "ui/menu_player.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/pointer.h"
#include "core/startup.h"
#include "core/state.h"
#include "display/cards/hand_drawing.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/play_status.h"
#include "game/undo.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "prefs/state.h"
#include "saved/restart_form.h"
#include "saved/state.h"
#include "saved/turn_files.h"
#include "scoring/banners.h"
#include "scoring/player_list.h"
#include "scoring/player_switch.h"
#include "scoring/players.h"
#include "scoring/score_sheet.h"
#include "scoring/scoreboard_file.h"
#include "scoring/switch_form.h"
#include "ui/command_items.h"
#include "ui/menu_bar.h"

namespace rvz {

namespace {

constexpr int kUndoButton = 3;
// ResetScoreboard's mode that leaves the status bar's counters as they are.
constexpr int kKeepCounters = 4;
const QString kSwitchTo = QStringLiteral("Switch To ");

}  // namespace

void SetPlayerMenu() {
    try {
        if (!MenusRegistered()) return;
        MainMenus& m = Menus();
        const QString& player = Core().PlayerName;
        // A name no player may have is never listed: it would become a settings section and file
        // names once chosen.
        QStringList names;
        for (const QString& file : folders::ListFiles(Core().ScoreboardFolder, QStringLiteral("*.psb"))) {
            const QString name = DisplayNameOf(file);
            if (!name.isEmpty()) names << name;
            if (names.size() == kPlayerSlots) break;
        }
        int shown = 0;
        for (int i = 0; i < kPlayerSlots; ++i) {
            Menu& entry = m.menuplayname[i + 1];
            if (i >= names.size() || names[i] == player) {
                entry.SetVisible(false);
                continue;
            }
            entry.SetCaption(kSwitchTo + QLatin1Char('"') + names[i] + QLatin1Char('"'));
            entry.SetVisible(true);
            ++shown;
        }
        m.menuPlayerSep2.SetVisible(shown > 0);
        m.menuchangename.SetCaption(QStringLiteral("Change Name for \"") + player + QLatin1Char('"'));
    } catch (...) {
        ReportCurrentError(Where("Menus:SetPlayerMenu"));
    }
}

void ClickmenuPlayer() {
    try {
        OpenMenuGuarded();
        if (!MenusRegistered()) return;
        MainMenus& m = Menus();
        const AutoModeState& a = AutoState();
        if (LinkState().OnlineGame && m.menuAutoPlay.Enabled())
            m.menuAutoPlay.SetCaption(a.AutoActive ? QStringLiteral("Stop AutoLoop") : QStringLiteral("AutoLoop"));
        else
            m.menuAutoPlay.SetCaption(QStringLiteral("&AutoPlay"));
        m.menuPlayerUndo.SetEnabled(Game().HiliteCount > 0 || TableLayout().CanUndo);
        // The numbers of the turns written can outlive their files (a deal of AutoStep or the
        // tutorial clears the turn files before the player's game comes back): the item is
        // offered only while a turn file of the round in play is there to go back to.
        m.menuReturnTurn.SetEnabled(SavingTurns() && a.LastTurnFileNumber > 0 && a.LastTurnFileNumber < Game().TurnCounter &&
                                    TurnFileToReturnTo());
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuPlayer"));
    }
}

void menuplayname_Click(int index) {
    try {
        if (MenuCommandRefused()) return;
        // The name between the caption's quotation marks.
        const QString caption = Menus().menuplayname[index].Caption().mid(kSwitchTo.size() + 1, 99);
        const QString name = caption.left(caption.size() - 1);
        if (name.isEmpty()) return;
        Core().NextPlayerName = name;
        ChangePlayers(kChangeToNamed);
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:menuplayname_Click", index));
    }
}

void clickmenuchangename() {
    try {
        if (MenuCommandRefused()) return;
        SwitchPlayers(kRenamePlayer);
    } catch (...) {
        ReportCurrentError(Where("Menus:clickmenuchangename"));
    }
}

void ClickmenuPlayerChange() {
    try {
        if (MenuCommandRefused()) return;
        ChangePlayers(kChangeByMenu);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuPlayerChange"));
    }
}

void clickmenuChangeSkill() {
    try {
        const int before = Prefs().OpponentSkill;
        SetMousePointer(pointercode::Wait);
        Players().SwitchFormMode = kChooseOpponentSkill;
        PrepareSwitchForm();
        FormInstance<SwitchForm>().Show(true);
        if (Prefs().OpponentSkill != before) CheckScoremasts();
    } catch (...) {
        ReportCurrentError(Where("Menus:clickmenuChangeSkill"));
    }
}

void ClickmenuSaveScoreboard() {
    try {
        if (MenuCommandRefused()) return;
        // The player hears of the save only when the file was written; a failure has been reported,
        // or told (a scoreboard folder that cannot be had or written).
        if (!SaveScoreboard(kPlayerScoreboard)) return;
        CoreState& c = Core();
        c.MessageVoice = 0;
        c.SpeechText = QStringLiteral("Scoreboard saved.");
        ShowMessage(QStringLiteral("Scoreboard saved for ") + c.PlayerName, 4, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuSaveScoreboard"));
    }
}

void ClickmenuClearScoreboard() {
    try {
        if (MenuCommandRefused()) return;
        // Asked whatever NoRUSure says: a reset loses every game on record.
        if (ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                        QStringLiteral("Reset Scoreboard")) != 1)
            return;
        Scores().ScoreboardDirty = true;
        // The game left unread belongs to the record dropped: it goes with the next save.
        SavedGameNoLongerWaits();
        ResetScoreboard(kKeepCounters);
        CheckScoremasts();
        DisplayGameCounter();
        RedrawScoresheet();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuClearScoreboard"));
    }
}

void ClickmenuPlayerUndo(int depth) {
    try {
        if (MenuCommandRefused()) return;
        const AutoModeState& a = AutoState();
        if (Game().StockPointer == -1 || a.AutoActive) return;
        ClearPlayerHilites();
        if (TableLayout().CanUndo)
            UndoPlayer(depth);
        else
            ShowPlayer(true, 1);
        SetPlayStatus(Game().PlayStatus);
        if (!a.TutorialMode && !a.AutoActive) DrawButtonUp(kUndoButton);
        if (TableBoxes().picStatusBar) StatusBar().Refresh();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuPlayerUndo", depth));
    }
}

void ClickmenuReturnTurn() {
    try {
        ShowRestart(kReturnToTurn);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuReturnTurn"));
    }
}

}  // namespace rvz
