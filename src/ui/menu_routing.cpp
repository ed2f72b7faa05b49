/*
 * Binds menu clicks to commands and decides whether a click may run. After RouteMenus has filled
 * in the handlers, opening a menu goes through RouteOpening, which refreshes the items and stores
 * the blocked state in Core().MenuCommandsBlocked; choosing an item goes through RunItem, which
 * reads that flag and runs the command. The menus share the one flag, so an item is judged by the
 * last opening that computed it, not by the state at the click. The right-click menu differs:
 * DoPopupMenu tests the busy states before showing it, and its opening computes no flag.
 */
#include "ui/menu_routing.h"

#include "audio/listen.h"
#include "automode/menu_commands.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/system.h"
#include "core/tray.h"
#include "core/waiting.h"
#include "input/hand_select.h"
#include "display/cards/doctor_hand.h"
#include "display/cards/trick_display.h"
#include "display/table/status_bar_tips.h"
#include "display/table/table_link.h"
#include "game/hint_action.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/online_commands.h"
#include "platform/forms.h"
#include "platform/pointer.h"
#include "prefs/export.h"
#include "scoring/round_details.h"
#include "ui/game_commands.h"
#include "ui/help_documents.h"
#include "ui/intro.h"
#include "ui/update_check.h"
#include "ui/menu_admin.h"
#include "ui/menu_bar.h"
#include "ui/menu_explore.h"
#include "ui/menu_player.h"
#include "ui/menu_view.h"
#include "ui/menu_preferences.h"
#include "ui/menus_availability.h"
#include "ui/tip_day.h"

#include <QCursor>

namespace rvz {

namespace {

// The flag is read at the click, not when the route is made. The bell and the command both run
// inside the try, so a throw from either is reported under `where` and does not reach the code
// that raised the click.
void RunItem(const QString& where, WhenBlocked blocked, const std::function<void()>& command) {
    try {
        // With the flag set, a Bell item rings and stops here while an Acts item goes on; with the
        // flag clear both run their command.
        if (blocked == WhenBlocked::Bell && Core().MenuCommandsBlocked) {
            SoundBell();
            return;
        }
        command();
    } catch (...) {
        ReportCurrentError(where);
    }
}

// An item of a control array: its handler takes the index.
void RouteArray(ControlArray<Menu>& items, const char* handler, WhenBlocked blocked, std::function<void(int)> command) {
    // The handler's name is kept as a bare pointer and read at click time, so it must be a string
    // literal or outlive the items. The command is copied into each item's closure together with
    // that item's index.
    items.ForEach([handler, blocked, command](Menu& item) {
        const int index = item.Index();
        item.OnClick = [handler, blocked, command, index] {
            // The index becomes part of the error location, which is why the location is built per
            // click here. Where adds no "Rovavuzi:" of its own, so callers of RouteArray pass the
            // full name, unlike callers of RouteItem. Capturing the command by reference holds
            // because RunItem calls it before returning.
            RunItem(Where(handler, index), blocked, [&command, index] { command(index); });
        };
    });
}

QString HandlerWhere(const char* handler) { return QStringLiteral("Rovavuzi:") + QString::fromLatin1(handler); }

// "E&xit" and the right-click menu's "Exit": refused while blocked, except during an online game.
void RouteExit(Menu& item, const char* handler) {
    // The online state is looked up at each click, so one route serves both cases: during an
    // online game the flag is ignored and the player can leave, otherwise a set flag rings the
    // bell.
    item.OnClick = [handler] {
        RunItem(HandlerWhere(handler), LinkState().OnlineGame ? WhenBlocked::Acts : WhenBlocked::Bell,
                clickmenuQuit);
    };
}

}  // namespace

bool MenuBarBlocked() {
    const CoreState& c = Core();
    // DoPopupMenu and CheckOnlineMenu test these same three states in their own code; a change to
    // the rule has to be made there too.
    return c.InDoEvents || c.MustWait || AutoState().AutoActive;
}

bool HelpMenuBlocked() {
    const AutoModeState& a = AutoState();
    // Traced outside the cut: MustWait with no automatic mode gives true; an automatic mode
    // without AutoPlayMode gives false even while MustWait is set; with AutoPlayMode it gives
    // true. InDoEvents plays no part here, unlike in MenuBarBlocked.
    const bool busy = (Core().MustWait && !a.AutoActive) || (a.AutoActive && a.AutoPlayMode);
    // Any cut in progress makes the result false, whatever `busy` says.
    return busy && Game().CuttingForDeal == 0;
}

void RouteItem(Menu& item, const char* handler, WhenBlocked blocked, std::function<void()> command) {
    // The location is built once, when the route is made, and the closure owns it and the command,
    // so neither depends on the caller's arguments afterwards.
    item.OnClick = [where = HandlerWhere(handler), blocked, command = std::move(command)] { RunItem(where, blocked, command); };
}

void RouteOpening(Menu& menu, const char* handler, bool helpMenu, std::function<void()> update) {
    // The order matters: the flag is computed after the update, so it describes the state the
    // update leaves. If the update lets an exception out, the assignment is skipped and the flag
    // keeps its value from the previous opening.
    menu.OnClick = [where = HandlerWhere(handler), helpMenu, update = std::move(update)] {
        try {
            Neighbours().sound->ResetSpeechActions();
            // An empty function is allowed, for menus with nothing to refresh; calling it untested
            // would throw.
            if (update) update();
            Core().MenuCommandsBlocked = helpMenu ? HelpMenuBlocked() : MenuBarBlocked();
        } catch (...) {
            ReportCurrentError(where);
        }
    };
}

void menuPopup_Click() {
    try {
        Neighbours().sound->ResetSpeechActions();
        if (!Core().MustWait) ErrorMessage(0);
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:menuPopup_Click"));
    }
}

void menuDiscard_Click() {
    try {
        // Tested before the hold is taken, so a click during a busy moment neither plays a card
        // nor ends a hold that belongs to something else.
        if (Core().MustWait) return;
        // The play, the opponent's answer and the trick's end: the program stays busy until the
        // whole move is done (and on every way out the hold ends, so that the table takes clicks
        // again).
        BusyHold move;
        // It reports its own errors, so a failed move comes back here normally and the hold ends
        // with the scope.
        ClickmenuDiscard();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:menuDiscard_Click"));
    }
}

void ClickmenuDiscard() {
    try {
        // No card is named in the call: the right click has settled which one is meant before the
        // menu item can be chosen.
        MouseOnPlayer(kHandPlay, 0, 0);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuDiscard"));
    }
}

void DoPopupMenu() {
    try {
        // Done ahead of the tests, so the tip goes even when the menu is then refused.
        HidePicTip();
        const CoreState& c = Core();
        // The popup's opening does not compute MenuCommandsBlocked, so the current state has to be
        // tested here; the flag may date from an earlier menu.
        if (c.InDoEvents || AutoState().AutoActive || c.MustWait) return;
        Menus().menuPopup.Popup(QCursor::pos());
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:DoPopupMenu"));
    }
}

// Lambdas stand where a command needs an argument or a value read at click time. Acts means only
// that the routing does not refuse: a command that must not run at some moment then has to test
// for it itself, as the View commands do with MenuCommandRefused.
void RouteMenus(MainMenus& m) {
    using enum WhenBlocked;

    // Game.
    RouteOpening(m.menuGame, "menuGame_Click", false, ClickmenuGame);
    RouteItem(m.menuRestartRound, "menuRestartRound_Click", Bell, menuRestartRound_Click);
    RouteItem(m.menuRestartgame, "menuRestartgame_Click", Bell, ClickmenuRestartGame);
    RouteItem(m.menuDeal, "MenuDeal_Click", Bell, ClickmenuDeal);
    RouteItem(m.menuReplicate, "menuReplicate_Click", Bell, ClickmenuReplicate);
    RouteItem(m.menuTerminate, "menuTerminate_Click", Acts, ClickmenuTerminate);
    RouteExit(m.MenuQuit, "MenuQuit_Click");

    // Online.
    RouteOpening(m.menuOnline, "menuOnline_Click", false, CheckOnlineMenu);
    // Sets the page before opening the dialog, whereas the right-click menu's Preferences item
    // opens it on whatever page is already set.
    RouteItem(m.menuolprefpanel, "menuolprefpanel_Click", Bell, [] { OpenPreferencesPage(kOnlinePage); });
    RouteItem(m.menuOnlinePrefs, "menuOnlinePrefs_Click", Bell, [] { ClickOnlinePrefs(); });
    RouteItem(m.menuonlinedirecthost, "menuonlinedirecthost_Click", Bell, [] { ClickOnlineDirectConnect(); });
    RouteItem(m.menuonlinedirectguest, "menuonlinedirectguest_Click", Bell, [] { ClickOnlineDirectGuest(); });
    RouteItem(m.menuOnlineSeek, "menuOnlineSeek_Click", Bell, [] { ClickOnlineFind(); });
    RouteItem(m.menuonlinechat, "menuonlinechat_Click", Acts, [] { ClickOnlineChat(); });
    RouteItem(m.menuAutopilot, "menuAutopilot_Click", Acts, [] { ClickmenuAutopilot(); });
    RouteItem(m.menuonlinestatus, "menuonlinestatus_Click", Acts, [] { ClickOnlineStatus(); });
    RouteItem(m.menuonlinedisconnect, "menuonlinedisconnect_Click", Acts, [] { ClickOnlineDisconnect(); });

    // Player.
    RouteOpening(m.menuPlayer, "menuPlayer_Click", false, ClickmenuPlayer);
    RouteItem(m.menuchangename, "menuchangename_Click", Acts, clickmenuchangename);
    RouteArray(m.menuplayname, "Rovavuzi:menuplayname_Click", Bell, menuplayname_Click);
    RouteItem(m.menuPlayerChange, "menuPlayerChange_Click", Acts, ClickmenuPlayerChange);
    RouteItem(m.menuSaveScoreboard, "menuSaveScoreboard_Click", Acts, ClickmenuSaveScoreboard);
    RouteItem(m.menuClearScoreboard, "menuClearScoreboard_Click", Acts, ClickmenuClearScoreboard);
    // The undo depth is read when the item is clicked, so it reflects the play so far and not the
    // moment of routing. The plain undo below passes 0 instead.
    RouteItem(m.menuPlayerUndoAction, "menuPlayerUndoAction_Click", Bell, [] { ClickmenuPlayerUndo(AutoState().UndoDepth); });
    RouteItem(m.menuPlayerUndo, "menuPlayerUndo_Click", Bell, [] { ClickmenuPlayerUndo(0); });
    RouteItem(m.menuReturnTurn, "menuReturnTurn_Click", Bell, ClickmenuReturnTurn);

    // Preferences.
    RouteOpening(m.menuEdit, "menuEdit_Click", false, [] { menuEdit_Click(); });
    // A page item only waits out a busy moment (no bell); the dialog's opener has the guard.
    RouteArray(m.menupref, "Rovavuzi:menupref_Click", Acts, [](int index) { menupref_Click(index); });
    RouteItem(m.menusaferestore, "menusaferestore_Click", Bell, [] { clickmenuSafeRestore(); });
    RouteItem(m.menuregreset, "menuregreset_Click", Bell, [] { ClickMenuResetReg(); });

    // View.
    RouteOpening(m.menuView, "menuView_Click", false, ClickmenuView);
    RouteItem(m.menuReviewTricks, "menuReviewTricks_Click", Acts, [] { ClickmenuReviewTricks(0); });
    RouteItem(m.menuShowMeldTypes, "menuShowMeldTypes_Click", Acts, ClickmenuShowMeldTypes);
    RouteItem(m.menuShowOppMeldTypes, "menuShowOppMeldTypes_Click", Acts, ClickmenuShowOppMeldTypes);
    RouteItem(m.menuScoreTurns, "menuScoreTurns_Click", Acts, [] { ShowToThePlayer(ShowRoundDetails); });
    RouteItem(m.menuScorerounds, "menuScorerounds_Click", Acts, ClickmenuScoreRounds);
    RouteItem(m.MenuScoreBoard, "MenuScoreBoard_Click", Acts, ClickmenuScoreboard);
    RouteItem(m.menuLeague, "menuLeague_Click", Acts, ClickmenuLeague);
    RouteItem(m.menuHallOfFame, "menuHallOfFame_Click", Acts, ClickmenuHallOfFame);
    RouteItem(m.menuMusicNowPlaying, "menuMusicNowPlaying_Click", Acts, clickmenuMusicNowPlaying);
    RouteItem(m.menuenabletoolbar, "menuenabletoolbar_Click", Acts, clickmenuEnableToolbar);
    RouteItem(m.menuRulesBonuses, "menuRulesBonuses_Click", Acts, ClickmenuRulesBonuses);
    RouteItem(m.menuRefreshDisplay, "menuRefreshDisplay_Click", Acts, RefreshDisplay);

    // Assist.
    RouteOpening(m.menuAssistant, "menuAssistant_Click", false, ClickmenuAssistant);
    RouteItem(m.menututorial, "menututorial_Click", Bell, [] { ClickmenuTutorial(); });
    RouteItem(m.menuAssist, "menuAssist_Click", Acts, ClickmenuAssist);
    RouteItem(m.menuHint, "menuHint_Click", Acts, ClickmenuHint);
    RouteItem(m.menuautostep, "menuautostep_Click", Bell, [] { ClickmenuAutoStep(); });
    RouteItem(m.menuAutoPlay, "menuAutoPlay_Click", Bell, [] { ClickmenuAutoPlay(); });

    // Explore.
    RouteOpening(m.menuexplore, "menuexplore_Click", false, CheckExploreMenu);
    RouteItem(m.menuAnalyzePlayer, "menuAnalyzePlayer_Click", Acts, [] { ClickmenuAnalyzePlayer(); });
    RouteItem(m.menuShowDistribution, "menuShowDistribution_Click", Bell, [] { ClickmenuShowDistribution(); });
    // Three items share one command and differ only in the mode they pass.
    RouteItem(m.menuRecall, "menuRecall_Click", Acts, [] { ClickmenuRecall(kRecall); });
    RouteItem(m.menudeduce, "menudeduce_Click", Acts, [] { ClickmenuRecall(kDeduce); });
    RouteItem(m.menurecded, "menurecded_Click", Acts, [] { ClickmenuRecall(kRecallAndDeduce); });
    RouteItem(m.menudoctorhand, "menudoctorhand_Click", Bell, [] { ShowCardsOnTable(true, 1); });
    RouteItem(m.menuswitch, "menuswitch_Click", Acts, ClickmenuSwitch);

    // Admin.
    RouteOpening(m.menuadmin, "menuAdmin_Click", false, {});
    RouteItem(m.menuUpdater, "menuUpdater_Click", Bell, [] { ClickMenuUpdate(); });
    RouteItem(m.menuoldinstall, "menuoldinstall_Click", Acts, [] { clickmenuOldInstalls(); });
    RouteItem(m.menureknock, "menureknock_Click", Acts, [] { ClickmenuReknock(); });
    RouteItem(m.menudiag, "menudiag_Click", Bell, [] { menudiag_Click(); });
    RouteItem(m.menuprefback, "menuprefback_Click", Bell, [] { ExportReg(4); });
    RouteItem(m.menuspeechtrain, "menuspeechtrain_Click", Acts, [] { clickmenuspeechtrain(); });
    RouteItem(m.menuspreccheck, "menuspreccheck_Click", Acts, [] { menuspreccheck_Click(); });

    // Help: its own rule of blocking.
    RouteOpening(m.menuHelp, "menuHelp_Click", true, nullptr);
    RouteItem(m.menushowtips, "menushowtips_Click", Acts, clickmenuShowTips);
    RouteItem(m.menuHelpContents, "menuHelpContents_Click", Bell, clickmenuHelpContents);
    RouteItem(m.menuHelpTopics, "menuHelpTopics_Click", Bell, ClickmenuHelpTopics);
    RouteItem(m.menuuserguide, "menuuserguide_Click", Acts, ClickMenuUserGuide);
    RouteItem(m.menuReadMe, "menuReadMe_Click", Acts, ClickmenuReadMe);
    RouteItem(m.menuReadMegs, "menuReadMegs_Click", Acts, ClickmenuReadMegs);
    RouteItem(m.menuHomePage, "menuHomePage_Click", Acts, ClickmenuHomePage);
    RouteItem(m.menuemailsupp, "menuemailsupp_Click", Acts, clickmenuemailFarrowdale);
    RouteItem(m.MenuAbout, "MenuAbout_Click", Acts, ShowAboutBox);

    // The right-click menu: its opening leaves MenuCommandsBlocked as the last menu left it.
    m.menuPopup.OnClick = [] { menuPopup_Click(); };
    // Set directly and not through RouteItem because menuDiscard_Click has its own try block and
    // its own test of MustWait; the flag is not consulted.
    m.menuDiscard.OnClick = [] { menuDiscard_Click(); };
    RouteItem(m.menuPopPreferences, "menuPopPreferences_Click", Bell, [] { ClickmenuConfigure(); });
    RouteItem(m.menuPopPlaying, "menuPopPlaying_Click", Acts, clickmenuMusicNowPlaying);
    RouteItem(m.menupopexplain, "menupopexplain_Click", Acts, ClickmenuAssist);
    RouteItem(m.menupophint, "menupophint_Click", Acts, ClickmenuHint);
    // Acts here, though the Player menu's undo rings the bell: both call the same command with 0,
    // but this one ignores the flag, which the right-click menu does not refresh.
    RouteItem(m.menupopundo, "menupopundo_Click", Acts, [] { ClickmenuPlayerUndo(0); });
    RouteItem(m.menuPopChangePlayers, "menuPopChangePlayers_Click", Acts, ClickmenuPlayerChange);
    RouteItem(m.menuPopChangeSkill, "menuPopChangeSkill_Click", Acts, clickmenuChangeSkill);
    RouteItem(m.menuPopMeldDetails, "menuPopMeldDetails_Click", Acts, [] { ShowRoundDetails(); });
    RouteItem(m.menuPopRoundScoreboard, "menuPopRoundScoreboard_Click", Acts, ClickmenuScoreRounds);
    RouteItem(m.menuPopGameScoreboard, "menuPopGameScoreboard_Click", Acts, ClickmenuScoreboard);
    RouteItem(m.menuPopHelp, "menuPopHelp_Click", Bell, clickmenuHelpContents);
    RouteExit(m.menupopquit, "menupopquit_Click");

    // The tray menu: both items act whatever the program is doing.
    m.mPopRestore.OnClick = [] { mPopRestore_Click(); };
    // No RunItem stands around the tray handlers, so neither the flag nor this file's error
    // reporting applies to them.
    m.mPopExit.OnClick = [] { mPopExit_Click(); };

    // F1 on an item: its help number.
    SetMenuHelpHandler([](int helpContextId) { Neighbours().mainWindow->ShowHelp(helpContextId); });
}

}  // namespace rvz
