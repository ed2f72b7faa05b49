// The main window's events that belong to the window as a whole: the tutorial underbar's three
// buttons, the pointer moving and released over the window's own surface, the timer that puts the
// program's pointer back after the sizing frame (MouseTimer, 100 ms) and the one that shows a
// status-bar button's description after the pointer came to rest on it (Timer1, 400 ms).
#pragma once

namespace rvz {

class Timer;
struct TutorialUnderbar;

// The underbar's buttons: a press with a modifier key held notes it (ShiftClick); a click acts only
// while the tutorial waits for them (TutorialUnderbarState): "Help" opens the tutorial's help and
// the wait goes on, "Stop" stops the tutorial, "Next >>" goes on (past the pauses without a rule
// note when a modifier key was held).
void Command1_MouseDown(int index, int button, int shift, double x, double y);
void Command1_Click(TutorialUnderbar& underbar, int index);

// The pointer over the window's own surface: the status bar's hover ends, the Admin menu is
// brought up to date and the wait pointer shows while an automatic mode plays. A right release
// (not during a drag, not while busy) opens the preferences on the rules page inside the rules
// panel's rectangle, else the right-click menu.
void MainForm_MouseMove(int button, int shift, double x, double y);
void MainForm_MouseUp(int button, int shift, double x, double y);

// MouseTimer's tick; Timer1's tick (it disarms the timer).
void MouseTimer_Timer();
void Timer1_Timer(Timer& timer1);

}  // namespace rvz
