// The shut-down. Closing the main window, a close by the desktop session or a signal asking the
// program to end go through the main window's close query, which refuses the close, turns it
// into sleep (tray.h) or carries it out: the scoreboard and the saved game as the player wants,
// the farewell, how the program ended ("LastExitOK" in the program's settings: -1 a normal end,
// 1 a forced end whose dump file fdgdump.txt was written), then EndProgram and the end of the
// process. The desktop's close (close reason 2: the session's end, SIGTERM, SIGHUP) keeps the
// scoreboard and the game in progress as the Exit command does, without a question, and records a
// normal end, whatever is on screen: at the end-of-round window or the end-of-game question the
// ended round and a decided game are settled as the player's answer would settle them. It and a
// forced end (3) show no box and stop speech at once. A close before the start
// has completed leaves the player's scoreboard, saved game and preferences as they are on the
// disk. The Exit command and a second error reach EndProgram their own way.
#pragma once

#include "platform/forms.h"

namespace rvz {

// The main window's close query and unload handler.
void MainForm_QueryUnload(bool& cancel, CloseReason reason);
void MainForm_Unload(bool& cancel);

// The orderly end: the window's place and the preferences' backup for the player, then nothing
// more is written for the player; the game link dropped, speech finished, timers stopped and
// every other window closed (the main window refuses from now on). The caller ends the process,
// or stops its own work on seeing Core().ProgramFinished.
void EndProgram();

// Held while a player change reads the arriving player's preferences: the reading lets the event
// loop run, and the preferences in memory are then neither player's whole, so an end meanwhile
// takes no copy of them (EndProgram).
class PreferencesBeingRead {
public:
    PreferencesBeingRead();
    ~PreferencesBeingRead();
    PreferencesBeingRead(const PreferencesBeingRead&) = delete;
    PreferencesBeingRead& operator=(const PreferencesBeingRead&) = delete;
};

// Refuses input from now on: menus, toolbar and the main window disabled for good.
void CloseAccess();

// The goodbye of a normal end: the host's farewell (or the goodbye sound with speech off), then
// the exit sound.
void Farewell();

}  // namespace rvz
