// Which commands the player may use now: the menu items and toolbar buttons enabled, shown or
// pressed from the shared state, at the moments the game flow, the online link, the automatic
// modes, the music and the preferences call these. Nothing is remembered here: each procedure
// reads the state as it is and sets the controls; a control keeps what the last one set.
//
// Toolbar buttons are found by their whole key, by the first four letters of it ("Pref") or by
// the first seven of their tooltip ("Switch "); a key no button carries is simply not found.
#pragma once

namespace rvz {

// The commands that start, replay or inspect a game (nothing during an online game); the Online
// menu's items by CheckOnlineMenu when enabling, all off when not; the start buttons likewise.
void StartMenusEnabled(bool enable);
// "&Start New Game" hidden under tournament dealing, "Replicate &Previous Game" shown from game 2,
// their separator while either shows.
void CheckGameMenu();
// The Online menu as it opens: the voice command forgotten, MenuCommandsBlocked computed, then
// (not during the cut for deal) its items by the online state.
void CheckOnlineMenu();
// The nine menus and every toolbar button off.
void DisableMenus();
// The menus AutoStep and the tutorial leave usable on: Help, and during the tutorial View too
// (whose commands that change anything ring the bell meanwhile); the other menus as they are.
void EnableHelpMenu();
// The nine menus on (not during an online game or the doctor-hand spread), every button on, then
// the online rules; nothing once access is closed.
void EnableMenus();
// What an online game forbids, off (false) or on again (true).
void OnlineMenusEnable(bool enable);
// The five start buttons ("New Game", "Restart Game", "Restart Round", "ChangePlayer", "OppSkill").
void CheckStartToolButtons(bool enable);
// The toolbar against the online state.
void CheckOnlineButtons();
// The four sound buttons shown when their output is available, the separator after them while any
// is; every button's description renewed from its tooltip.
void CheckSoundButts();
// The four sound buttons pressed while their output is switched off; every description renewed;
// then the online rules. A failure ends it quietly.
void CheckMuteButtons();

}  // namespace rvz
