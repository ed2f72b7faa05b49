/*
 * Builds the main window's whole menu tree in one constructor and keeps a single pointer through
 * which the rest of the program reaches it. The owner constructs a MainMenus on its window and
 * then registers it; from then on Menus() hands out that object, and before that it raises an
 * error. The constructor sets captions, help numbers and first states only, so what an item does
 * and when its state changes is decided elsewhere.
 */
#include "ui/menu_bar.h"

#include "platform/basic.h"
#include "platform/forms.h"

namespace rvz {

namespace {

// Keeps the long list below readable. QStringLiteral builds its data at compile time and takes
// only a literal, so a caption held in a variable can't go through S. The #undef after the
// constructor ends the short name's reach.
#define S QStringLiteral

// Returns the pointer by reference, so one function serves both for reading it and, in
// RegisterMenus, for setting it. The static inside starts as null and is shared by the whole
// process.
MainMenus*& Registered() {
    static MainMenus* menus = nullptr;
    return menus;
}

}  // namespace

// Members are built in the order the struct declares them, whatever the order of this list, so in
// the header each menu must stand before the items that take it as their parent. In captions "&"
// marks the access key, "&&" shows a plain ampersand, and "-" alone makes a separator. The two
// arrays take their first and last index: menuplayname runs from 1 to 12, menupref from 0 to 18.
// BarMenus is filled last with the addresses of this object's own menus, so a copied MainMenus
// would point into the original; the header deletes copying.
MainMenus::MainMenus(Form& window)
    : menuGame(window, S("&Game")),
      menuRestartRound(menuGame, S("&Replay This Round/Hand")),
      menuRestartgame(menuGame, S("Replay This &Game")),
      menuGameSep1(menuGame, S("-")),
      menuDeal(menuGame, S("&Start New Game")),
      menuReplicate(menuGame, S("Replicate &Previous Game")),
      menuGameSep2(menuGame, S("-")),
      menuGameSep3(menuGame, S("-")),
      menuTerminate(menuGame, S("Ter&minate")),
      MenuQuit(menuGame, S("E&xit")),

      menuOnline(window, S("&Online")),
      menuolprefpanel(menuOnline, S("&Online Preferences")),
      menuOnlinePrefs(menuOnline, S("&Preference Alignment")),
      menuOnlineSep1(menuOnline, S("-")),
      menuonlinedirecthost(menuOnline, S("Direct &Host")),
      menuonlinedirectguest(menuOnline, S("Direct &Guest")),
      menuOnlineSep2(menuOnline, S("-")),
      menuOnlineSeek(menuOnline, S("&Find A Partner")),
      menuOnlineSep3(menuOnline, S("-")),
      menuonlinechat(menuOnline, S("&Chat Window")),
      menuOnlineSep4(menuOnline, S("-")),
      menuAutopilot(menuOnline, S("&AutoPilot")),
      menuonlinestatus(menuOnline, S("&Show Status")),
      menuOnlineSep5(menuOnline, S("-")),
      menuonlinedisconnect(menuOnline, S("&Disconnect")),

      menuPlayer(window, S("&Player")),
      menuchangename(menuPlayer, S("Change &Name")),
      menuPlayerSep1(menuPlayer, S("-")),
      menuplayname(1, 12, menuPlayer, S("menuplayname")),
      menuPlayerSep2(menuPlayer, S("-")),
      menuPlayerChange(menuPlayer, S("Add/&Remove Player")),
      menuPlayerSep3(menuPlayer, S("-")),
      menuSaveScoreboard(menuPlayer, S("&Save Scoreboard")),
      menuClearScoreboard(menuPlayer, S("Reset Score&board")),
      menuPlayerSep4(menuPlayer, S("-")),
      menuPlayerUndoAction(menuPlayer, S("Undo &Last Action")),
      menuPlayerUndo(menuPlayer, S("&Undo Turn")),
      menuReturnTurn(menuPlayer, S("Undo &Previous Turn")),

      menuEdit(window, S("Pre&ferences")),
      menupref(0, 18, menuEdit, S("menupref")),
      menuEditSep1(menuEdit, S("-")),
      menusaferestore(menuEdit, S("&Restore Pre-\"Safe Mode\" Preferences")),
      menuregreset(menuEdit, S("Reset Preferences to &Defaults")),

      menuView(window, S("&View")),
      menuReviewTricks(menuView, S("Review &Tricks")),
      menuViewSep1(menuView, S("-")),
      menuShowMeldTypes(menuView, S("Review &Player Meld Types")),
      menuShowOppMeldTypes(menuView, S("Review &Opponent Meld Types")),
      menuViewSep2(menuView, S("-")),
      menuScoreTurns(menuView, S("&Points Details")),
      menuViewSep3(menuView, S("-")),
      menuScorerounds(menuView, S("&Round Scores")),
      MenuScoreBoard(menuView, S("&Game Scores")),
      menuViewSep4(menuView, S("-")),
      menuLeague(menuView, S("&League Table")),
      menuHallOfFame(menuView, S("&Hall Of Fame")),
      menuViewSep5(menuView, S("-")),
      menuMusicNowPlaying(menuView, S("&Music Status")),
      menuViewSep6(menuView, S("-")),
      menuenabletoolbar(menuView, S("Hide &Toolbar")),
      menuRulesBonuses(menuView, S("Toggle Rules/&Bonuses")),
      menuViewSep7(menuView, S("-")),
      menuRefreshDisplay(menuView, S("Refresh &Display")),

      menuAssistant(window, S("&Assist")),
      menututorial(menuAssistant, S("Rovavuzi &Tutorial")),
      menuAssistSep1(menuAssistant, S("-")),
      menuAssist(menuAssistant, S("&Explain Options")),
      menuHint(menuAssistant, S("&Suggest Hint")),
      menuAssistSep2(menuAssistant, S("-")),
      menuautostep(menuAssistant, S("AutoSte&p")),
      menuAutoPlay(menuAssistant, S("&AutoPlay")),

      menuexplore(window, S("E&xplore")),
      menuAnalyzePlayer(menuexplore, S("&Analyze Hand")),
      menuExploreSep1(menuexplore, S("-")),
      menuShowDistribution(menuexplore, S("&Distribution")),
      menuExploreSep2(menuexplore, S("-")),
      menuRecall(menuexplore, S("&Recall")),
      menudeduce(menuexplore, S("Ded&uce")),
      menurecded(menuexplore, S("Re&call && Deduce")),
      menuExploreSep3(menuexplore, S("-")),
      menudoctorhand(menuexplore, S("Doctor Player &Hand")),
      menuExploreSep4(menuexplore, S("-")),
      menuswitch(menuexplore, S("S&wap Cards")),

      menuadmin(window, S("Ad&min")),
      menuUpdater(menuadmin, S("Check For &Updates")),
      menuoldinstall(menuadmin, S("Old Install Files")),
      menureknockdiv(menuadmin, S("-")),
      menureknock(menuadmin, S("&Reinstate Knock Prompt")),
      menuAdminSep1(menuadmin, S("-")),
      menudiag(menuadmin, S("&Create Diagnostic File")),
      menuprefback(menuadmin, S("Create &Preferences Backup")),
      menuAdminSep2(menuadmin, S("-")),
      menuspeechtrain(menuadmin, S("Speech Recognition &Training")),
      menuspreccheck(menuadmin, S("Reinstate Speech Recognition Check")),

      menuHelp(window, S("&Help")),
      menushowtips(menuHelp, S("&Tip Of The Day")),
      menuHelpSep1(menuHelp, S("-")),
      menuHelpContents(menuHelp, S("Help &Contents")),
      menuHelpTopics(menuHelp, S("Help &Index")),
      menuHelpSep2(menuHelp, S("-")),
      menuuserguide(menuHelp, S("&User Guide (Printable)")),
      menuHelpSep3(menuHelp, S("-")),
      menuReadMe(menuHelp, S("&Revision History")),
      menuReadMegs(menuHelp, S("ReadMe &File")),
      menuHelpSep4(menuHelp, S("-")),
      menuHomePage(menuHelp, S("&Farrowdale Home Page")),
      menuemailsupp(menuHelp, S("Send &Email To Farrowdale Games")),
      menuHelpSep5(menuHelp, S("-")),
      MenuAbout(menuHelp, S("&About Zodazoda && Ruvuduz")),

      menuPopup(window, S("Popup")),
      menuDiscard(menuPopup, S("Discard")),
      discdummy(menuPopup, S("-")),
      menuPopPreferences(menuPopup, S("Preferences...")),
      menuPopPlaying(menuPopup, S("Music Status")),
      menuPopSep1(menuPopup, S("-")),
      menupopexplain(menuPopup, S("Explain Options")),
      menupophint(menuPopup, S("Suggest Hint")),
      menupopundo(menuPopup, S("Undo")),
      menuPopSep2(menuPopup, S("-")),
      menuPopChangePlayers(menuPopup, S("Add/S&witch Player...")),
      menuPopChangeSkill(menuPopup, S("Change Skill")),
      menuPopSep3(menuPopup, S("-")),
      menuPopMeldDetails(menuPopup, S("Points Details")),
      menuPopRoundScoreboard(menuPopup, S("Round Scores")),
      menuPopGameScoreboard(menuPopup, S("Game Scores")),
      menuPopSep4(menuPopup, S("-")),
      menuPopHelp(menuPopup, S("Help")),
      menupopquit(menuPopup, S("Exit")),

      mPopupSys(window, S("&SysTray ")),
      mPopRestore(mPopupSys, S("&Restore")),
      mPopSeparator(mPopupSys, S("-")),
      mPopExit(mPopupSys, S("&Terminate")),
      BarMenus{&menuGame, &menuOnline, &menuPlayer, &menuEdit, &menuView, &menuAssistant, &menuexplore, &menuadmin, &menuHelp} {
    // Replaces the text the array was built with by each page's own caption, so menupref(0) reads
    // "Animation Preferences" and menupref(18) "Speech Preferences". The index goes unchecked into
    // a table of 19 entries: a wider range in the constructor's list needs as many new captions,
    // or this reads past the table's end.
    menupref.ForEach([](Menu& item) { item.SetCaption(QString::fromLatin1(kPrefMenuCaptions[item.Index()])); });

    // Help numbers.
    menuGame.SetHelpContextID(kHelpGameMenu);
    menuDeal.SetHelpContextID(kHelpGameMenu);
    MenuQuit.SetHelpContextID(kHelpGameMenu);
    menuPlayerChange.SetHelpContextID(kHelpPlayerChange);
    // Saving the scoreboard sits in the Player menu but shares the Game menu's help number, as
    // "Swap Cards" in the Explore menu does below.
    menuSaveScoreboard.SetHelpContextID(kHelpGameMenu);
    // The four score and ranking items of the View menu share one help number; their twins in the
    // right-click menu are given none here.
    for (Menu* item : {&menuScorerounds, &MenuScoreBoard, &menuLeague, &menuHallOfFame}) item->SetHelpContextID(kHelpScores);
    menuAssist.SetHelpContextID(kHelpExplain);
    menuAutoPlay.SetHelpContextID(kHelpAutoPlay);
    menuswitch.SetHelpContextID(kHelpGameMenu);
    menuHelp.SetHelpContextID(kHelpHelpMenu);
    MenuAbout.SetHelpContextID(kHelpAbout);

    // What the window starts with hidden or disabled.
    for (Menu* item : {&menuGameSep2, &menuTerminate, &menuoldinstall, &menureknockdiv, &menureknock, &menuAdminSep2,
                       &menuspeechtrain, &menuspreccheck, &menuPopPlaying})
        item->SetVisible(false);
    // Disabled items keep their place in the menu, unlike the hidden ones above. The two "Music
    // Status" items differ in this way: the View menu's is shown but disabled, the right-click
    // menu's is hidden altogether.
    for (Menu* item : {&menuPlayerUndoAction, &menuPlayerUndo, &menuMusicNowPlaying, &menudoctorhand}) item->SetEnabled(false);
    // The two pop-up menus never show on the bar.
    menuPopup.SetVisible(false);
    // Only the top entries of the two menus are hidden here; the items under them keep their own
    // states for when the menu pops up. Neither menu is in BarMenus, so a loop over that array
    // doesn't reach them.
    mPopupSys.SetVisible(false);
}

#undef S

// Callers get a reference and needn't test for null, at the price of an error when no menus are
// registered. Code that can run without the window asks MenusRegistered() first, as
// CheckExploreMenu does.
MainMenus& Menus() {
    if (!Registered()) Raise(err::ObjectNotSet);
    return *Registered();
}

bool MenusRegistered() { return Registered() != nullptr; }

// Stores the pointer without taking ownership, and a second call simply replaces the first. The
// owner must pass null, or another object, before its menus are destroyed; otherwise
// MenusRegistered() still answers true and Menus() returns a reference to a dead object.
void RegisterMenus(MainMenus* menus) { Registered() = menus; }

}  // namespace rvz
