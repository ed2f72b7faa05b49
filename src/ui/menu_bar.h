// The main window's menus: the nine menus of the menu bar in their order, every item under its
// control name with its caption, access key, first state and help number, and the two menus that
// only ever pop up (the right-click menu menuPopup and the tray menu mPopupSys). The separators
// the game names keep their names (discdummy, menureknockdiv); the others are named after their
// menu and their place in it. Nothing here acts: the routing (ui/menu_routing.h) gives every item
// and every menu's opening its handler.
#pragma once

#include "platform/controls.h"
#include "platform/menus.h"

namespace rvz {

class Form;

// The help numbers of the menus and items that carry one.
inline constexpr int kHelpGameMenu = 1022;
inline constexpr int kHelpScores = 1043;
inline constexpr int kHelpPlayerChange = 1007;
inline constexpr int kHelpExplain = 1004;
inline constexpr int kHelpAutoPlay = 1034;
inline constexpr int kHelpHelpMenu = 1024;
inline constexpr int kHelpAbout = 1016;

// The captions of the Preferences menu's pages, menupref(0) to menupref(18).
inline constexpr const char* kPrefMenuCaptions[19] = {
    "Animation Preferences", "Card Preferences",     "CardBack Preferences", "Color Preferences",  "Dealing Preferences",
    "Game Preferences",      "Message Preferences",  "Microphone Preferences", "Mouse Preferences", "Music Preferences",
    "Online Preferences",    "Opponent Preferences", "Player Preferences",   "QuickSet Preferences", "Rule Preferences",
    "Scoring Preferences",   "Screen Preferences",   "Sound Preferences",    "Speech Preferences"};

struct MainMenus {
    explicit MainMenus(Form& window);
    MainMenus(const MainMenus&) = delete;
    MainMenus& operator=(const MainMenus&) = delete;

    // Game.
    Menu menuGame;
    Menu menuRestartRound;
    Menu menuRestartgame;
    Menu menuGameSep1;
    Menu menuDeal;
    Menu menuReplicate;
    Menu menuGameSep2;  // hidden: it stands before the (empty) group of linked games
    Menu menuGameSep3;
    Menu menuTerminate;
    Menu MenuQuit;

    // Online.
    Menu menuOnline;
    Menu menuolprefpanel;
    Menu menuOnlinePrefs;
    Menu menuOnlineSep1;
    Menu menuonlinedirecthost;
    Menu menuonlinedirectguest;
    Menu menuOnlineSep2;
    Menu menuOnlineSeek;
    Menu menuOnlineSep3;
    Menu menuonlinechat;
    Menu menuOnlineSep4;
    Menu menuAutopilot;
    Menu menuonlinestatus;
    Menu menuOnlineSep5;
    Menu menuonlinedisconnect;

    // Player.
    Menu menuPlayer;
    Menu menuchangename;
    Menu menuPlayerSep1;
    ControlArray<Menu> menuplayname;  // 1 to 12
    Menu menuPlayerSep2;
    Menu menuPlayerChange;
    Menu menuPlayerSep3;
    Menu menuSaveScoreboard;
    Menu menuClearScoreboard;
    Menu menuPlayerSep4;
    Menu menuPlayerUndoAction;
    Menu menuPlayerUndo;
    Menu menuReturnTurn;

    // Preferences.
    Menu menuEdit;
    ControlArray<Menu> menupref;  // 0 to 18
    Menu menuEditSep1;
    Menu menusaferestore;
    Menu menuregreset;

    // View.
    Menu menuView;
    Menu menuReviewTricks;
    Menu menuViewSep1;
    Menu menuShowMeldTypes;
    Menu menuShowOppMeldTypes;
    Menu menuViewSep2;
    Menu menuScoreTurns;
    Menu menuViewSep3;
    Menu menuScorerounds;
    Menu MenuScoreBoard;
    Menu menuViewSep4;
    Menu menuLeague;
    Menu menuHallOfFame;
    Menu menuViewSep5;
    Menu menuMusicNowPlaying;
    Menu menuViewSep6;
    Menu menuenabletoolbar;
    Menu menuRulesBonuses;
    Menu menuViewSep7;
    Menu menuRefreshDisplay;

    // Assist.
    Menu menuAssistant;
    Menu menututorial;
    Menu menuAssistSep1;
    Menu menuAssist;
    Menu menuHint;
    Menu menuAssistSep2;
    Menu menuautostep;
    Menu menuAutoPlay;

    // Explore.
    Menu menuexplore;
    Menu menuAnalyzePlayer;
    Menu menuExploreSep1;
    Menu menuShowDistribution;
    Menu menuExploreSep2;
    Menu menuRecall;
    Menu menudeduce;
    Menu menurecded;
    Menu menuExploreSep3;
    Menu menudoctorhand;
    Menu menuExploreSep4;
    Menu menuswitch;

    // Admin.
    Menu menuadmin;
    Menu menuUpdater;
    Menu menuoldinstall;
    Menu menureknockdiv;
    Menu menureknock;
    Menu menuAdminSep1;
    Menu menudiag;
    Menu menuprefback;
    Menu menuAdminSep2;  // hidden: it stands before the speech items
    Menu menuspeechtrain;
    Menu menuspreccheck;

    // Help.
    Menu menuHelp;
    Menu menushowtips;
    Menu menuHelpSep1;
    Menu menuHelpContents;
    Menu menuHelpTopics;
    Menu menuHelpSep2;
    Menu menuuserguide;
    Menu menuHelpSep3;
    Menu menuReadMe;
    Menu menuReadMegs;
    Menu menuHelpSep4;
    Menu menuHomePage;
    Menu menuemailsupp;
    Menu menuHelpSep5;
    Menu MenuAbout;

    // The right-click menu, never on the bar.
    Menu menuPopup;
    Menu menuDiscard;
    Menu discdummy;
    Menu menuPopPreferences;
    Menu menuPopPlaying;
    Menu menuPopSep1;
    Menu menupopexplain;
    Menu menupophint;
    Menu menupopundo;
    Menu menuPopSep2;
    Menu menuPopChangePlayers;
    Menu menuPopChangeSkill;
    Menu menuPopSep3;
    Menu menuPopMeldDetails;
    Menu menuPopRoundScoreboard;
    Menu menuPopGameScoreboard;
    Menu menuPopSep4;
    Menu menuPopHelp;
    Menu menupopquit;

    // The tray icon's menu, never on the bar.
    Menu mPopupSys;
    Menu mPopRestore;
    Menu mPopSeparator;
    Menu mPopExit;

    // The nine menus of the bar, left to right.
    Menu* BarMenus[9];
};

// The main window's menus, registered by the window that owns them (tests register their own);
// error 91 while none is.
MainMenus& Menus();
bool MenusRegistered();
void RegisterMenus(MainMenus* menus);

}  // namespace rvz
