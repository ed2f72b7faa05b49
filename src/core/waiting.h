// Waiting and the busy state. The program runs on one thread: a long operation does not return to
// the message loop, it yields to it until it may go on. Every wait here sleeps in the loop until
// an event or its time arrives (it never spins), ends at once when the shut-down is under way, and
// lets every queued event run meanwhile, so the busy flags in Core() are what keep an event
// handled during a wait from starting a second action.
#pragma once

#include <cstdint>

namespace rvz {

// One yield to the message loop with InDoEvents set meanwhile.
void GoDoEvents();
// The program's one stopwatch: mode 1 restarts it and answers 0; any other mode answers the
// milliseconds since the last restart (signed 32-bit). Yields once first.
std::int32_t ElapsedTime(int mode);
// Yields until more than the given time has passed on the stopwatch (which it restarts), or an
// autoplay or tutorial session is finishing.
void ForceWait(int milliseconds);
// The paced pause between visible steps: skipped for 0 ms, after SkipNextWait and in the fast
// automatic modes; 50 ms while the tutorial skips its explanations; otherwise ForceWait.
void WaitAMoment(int milliseconds);
// Until the sound effect or speech in progress has ended (a little over 4 seconds at most).
void WaitForSilence();
// Completes a pending drop of the game link, then ends the busy state unless an automatic mode
// plays the human's hand or a BusyHold keeps it.
void ClearMustWait();

// Keeps the program busy (MustWait) for as long as it lives, for an action made of several moves
// (the hint's "Do It": the card, the opponent's answer and the trick, then the melds): the end of a
// move inside it (the hand-back after the opponent's turn, the end of a mouse procedure it drives)
// does not end the busy state, so the menus, the toolbar and the table refuse input until the whole
// action is done; otherwise a command given meanwhile would start a second move inside the first.
// The last hold to go ends the busy state as ClearMustWait does; one made while the program was
// not busy inside another (a wait that lets the player act, as the start button's) leaves the
// program not busy again.
class BusyHold {
public:
    BusyHold();
    ~BusyHold();
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

private:
    bool wasBusy_;
};
// Counts a double click on the table; the 4th and every 54th after it ring the bell and advise.
void TrapDoubleClick();

// A plain yield (InDoEvents untouched): handles the queued events, waiting up to `maxMs` for one
// to arrive when none is queued.
void PlainYield(int maxMs);

}  // namespace rvz
