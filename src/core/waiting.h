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
// Hands a pending drop of the game link to its tear-down (which waits for the event loop's top
// while an action may still run below), then ends the busy state unless an automatic mode
// plays the human's hand or a BusyHold keeps it.
void ClearMustWait();

// Keeps the program busy (MustWait) for as long as it lives, for an action: a move made by one
// input (the mouse gate holds one for every call of the mouse procedures, to the handler's end) or
// an action made of several moves (the hint's "Do It": the card, the opponent's answer and the
// trick, then the melds). The end of a move inside it (the hand-back after the opponent's turn, the
// end of a mouse procedure) does not end the busy state, so the table, the menus and the toolbar
// refuse input until the whole action is done: the waits inside it run the event loop, and a click
// or command taken meanwhile would start a second move inside the first.
// The last hold to go ends the busy state as ClearMustWait does; one made while the program was
// not busy inside another (a wait that lets the player act, as the start button's) leaves the
// program not busy again.
class BusyHold {
public:
    BusyHold();
    ~BusyHold();
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

    // The action goes on past its holder (an automatic mode or the online game ends the busy state
    // later): the hold is given back now and the program left busy.
    void GiveBackBusy();

private:
    bool wasBusy_;
    bool held_ = true;
};

// The busy state set for a window that only shows something (the scoreboard from the menu): the
// table and the menus stay shut while it is up, but as long as nothing else holds the program busy
// it is no move under way. Made while the program is at rest; a move begun inside it (the
// scoreboard's replication) says so with MoveBegins.
class ShowingOnly {
public:
    ShowingOnly();
    ~ShowingOnly();
    ShowingOnly(const ShowingOnly&) = delete;
    ShowingOnly& operator=(const ShowingOnly&) = delete;

private:
    bool saved_;
};

// A window that only showed something begins a move: from here its busy state is the move's.
void MoveBegins();

// A move is under way: an action holds the program busy, or the busy state is not only that of a
// window that only shows something. What the close takes for a move half made.
bool BusyWithAMove();

// A wait inside an action that lets the player act meanwhile (the cut for the deal): for its time
// the program is not busy, as at the action's end (ClearMustWait, the holds around it set aside);
// then busy again with the holds back.
class BusyLifted {
public:
    BusyLifted();
    ~BusyLifted();
    BusyLifted(const BusyLifted&) = delete;
    BusyLifted& operator=(const BusyLifted&) = delete;

private:
    int holds_;
};
// Counts a double click on the table; the 4th and every 54th after it ring the bell and advise.
void TrapDoubleClick();

// A plain yield (InDoEvents untouched): handles the queued events, waiting up to `maxMs` for one
// to arrive when none is queued.
void PlainYield(int maxMs);

}  // namespace rvz
