// The shared state of the automatic modes and saved games: the flags that mark an automatic mode
// (the tutorial, AutoPlay, AutoStep, the online AutoPilot), the turn files written in the round and
// the depth of the player's undo stack. The game flow, the message box, the status bar, the input
// handlers and the card display read them to decide whether to pause, highlight, refuse a click or
// move the pointer; only the automatic modes, the saved games and the windows that start a mode
// (the players window's "Quickly" and "Quietly") write them. One instance for the whole run,
// reached through AutoState().
//
// The pause between automatic steps is the preference AutoPlaySpeed (prefs/state.h): the store
// reads and writes it with the player's other values.
#pragma once

#include "platform/basic.h"

namespace rvz {

// A turn-file number of none.
inline constexpr int kNoTurnFile = -99;

// What AutoStepStates(0) says the status bar shows: no auto-mode buttons, the running set, the
// paused set.
inline constexpr int kStepButtonsNone = 0;
inline constexpr int kStepButtonsRunning = 1;
inline constexpr int kStepButtonsPaused = 2;

struct AutoModeState {
    // An automatic mode plays the human's hand (set once the mode has taken over, cleared when its
    // loop ends): highlights are not drawn, clicks on the table are refused, the pointer stays.
    bool AutoActive = false;
    // The mode runs; clearing it asks the mode's loop to end.
    bool AutoSessionOn = false;
    // The mode is AutoPlay (or, online, the AutoPilot), the tutorial; both clear in AutoStep.
    bool AutoPlayMode = false;
    bool TutorialMode = false;
    // The online AutoPilot plays the human's hand.
    bool AutoPilotOn = false;
    // "Quickly": with AutoActive no pause waits at all. "Quietly": no sound or speech.
    bool AutoFullSpeed = false;
    bool AutoDisplayQuiet = false;
    // The skill 0..5 at which the automatic modes play the human's hand (-1 while it is chosen).
    int AutoPlayerSkill = 0;
    // AutoStep stops before each move until a step or a run is asked for; the next step has been
    // asked for; run on without stops; a step is being carried out; the next step wait is skipped.
    bool AutoStepPaused = false;
    bool AutoStepRequested = false;
    bool AutoNoPause = false;
    bool AutoStepRunning = false;
    bool SkipNextStepWait = false;
    // Element 0: the button set the status bar shows (kStepButtons...); 1..7 the buttons' states.
    VbArray<int, 0, 7> AutoStepStates{};
    // The auto-mode buttons are drawn on the status bar.
    bool AutoButtonsShown = false;
    // The mode itself presses the start button (which then leaves the pointer and menus alone).
    bool AutoStartPress = false;

    // The tutorial: where its narration shows (0 the message box, 1 the underbar of the window as
    // it was, 2 the underbar after a switch to a smaller window), the player skipping ahead (Shift
    // held on "Next >>"), its overview of the rules shown once, the underbar laid out and waiting
    // for one of its buttons (which clear it).
    int TutorialNarration = 0;
    bool TutorialSkipping = false;
    bool BriefOverviewShown = false;
    bool TutorialUnderbarState = false;

    // The turn numbers of the last two turn files written in the round; kNoTurnFile none.
    int TurnFileNumber = kNoTurnFile;
    int LastTurnFileNumber = kNoTurnFile;
    // The number of single actions of the turn that can be undone (0..30).
    int UndoDepth = 0;
};

AutoModeState& AutoState();
// An AutoPlay or tutorial session is being finished (its mode still active, the session stopped):
// the game flow stops where it stands.
bool AutoSessionFinishing();
// A fresh state (tests, and nothing else: the state lives for the whole run).
void ResetAutoState();

}  // namespace rvz
