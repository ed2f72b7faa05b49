// The gate between the mouse events of the main window's table and the mouse procedures: the
// player's hand (PlayerArea), the stock (DeckBox), the trick area (DiscardArea), the mat (Table),
// the opponent's row (OpponentArea), the status bar (picStatusBar), the banners (picBanner 0, 1),
// the rules panel (picRules) and the score sheet (picScoresheet).
//
// The procedures called from here yield to the event loop while a card flies or the program
// waits, so a second event can arrive before the first handler has returned. The gate keeps such
// re-entry out or defers it. A handler that calls the procedures keeps the program busy until it
// returns, whatever the moves inside it do (a BusyHold: the hand-back to the player inside a move
// does not open the table while the move still runs). A press while a move is under way (or while
// a procedure yields) is refused, and with it its whole gesture: its moves and its release do
// nothing, even once the move is over. Moves during a drag step wait in a one-entry queue (only
// the newest survives) and a release during a step is done by that step; a stock click released
// while the top card still turns over is done by the press handler; one release runs at a time.
// Every way out of a handler, an error included, ends the busy bracket it began and clears the
// flags it set, so the table never stays deaf; the error is reported.
//
// Positions are the box's own pixels, compared with the layout's values as they come; a deferred
// move or release is rounded to whole pixels, halves to even.
#pragma once

#include <cstdint>

namespace rvz {

// The queue record's kinds.
inline constexpr int kQueueEmpty = 0;
inline constexpr int kQueuedMove = 1;
inline constexpr int kQueuedRelease = 2;

struct MouseGateState {
    // The last press on the hand that got past its busy test; a release of the hand runs; a press
    // on a play area or on the status bar awaits its release.
    int LastHandButton = 0;
    bool InHandMouseUp = false;
    bool PressAwaitingRelease = false;
    // A press arrived (refused ones too); a double click was counted.
    bool PressSeen = false;
    // The button of the last press that came while a move was under way: its gesture is refused
    // until its release (-1 a double click, any button; 0 none).
    int RefusedPress = 0;
    bool DoubleClickSeen = false;
    // A drag step runs; moves with a button held since the last taken press; the number of the
    // move queued last; the queue record is being written.
    bool MoveInProgress = false;
    std::int32_t MoveEventCount = 0;
    std::int32_t QueuedEventNumber = 0;
    bool MoveQueueLock = false;
    // The one-entry queue.
    int QueuedButton = 0;
    int QueuedX = 0;
    int QueuedY = 0;
    int QueuedShift = 0;
    int QueuedKind = kQueueEmpty;
    // A left press on the stock awaits its release; that release came while the top card was
    // still turning over.
    bool DeckPressed = false;
    bool DeckReleasePending = false;
    // The opponent's cards are shown for a quick peek while the left button is held on them.
    bool QuickPeekActive = false;
    // A status bar press of an online game, outside automatic play, made the program busy until
    // its release: the release ends that busy state.
    bool StatusPressMadeBusy = false;
};

MouseGateState& MouseGate();
void ResetMouseGate();

// Button bits of a mouse event: 1 left, 2 right, 4 middle; 3 left and right together.
// The handlers take the event's button, shift, x and y as the box reports them.

// The hand.
void PlayerArea_DblClick();
void PlayerArea_MouseDown(int button, int shift, double x, double y);
void PlayerArea_MouseMove(int button, int shift, double x, double y);
void PlayerArea_MouseUp(int button, int shift, double x, double y);
void PlayerAreaDblClick();
void PlayerAreaMouseDown(int button, int shift, double x, double y);
void PlayerAreaMouseMove(int button, int shift, double x, double y);
void PlayerAreaMouseUp(int button, int shift, double x, double y);
// The stock.
void DeckBox_DblClick();
void DeckBox_MouseDown(int button, int shift, double x, double y);
void DeckBox_MouseMove(int button, int shift, double x, double y);
void DeckBox_MouseUp(int button, int shift, double x, double y);
// The trick area.
void DiscardArea_DblClick();
void DiscardArea_MouseDown(int button, int shift, double x, double y);
void DiscardArea_MouseMove(int button, int shift, double x, double y);
void DiscardArea_MouseUp(int button, int shift, double x, double y);
// The mat.
void Table_DblClick();
void Table_MouseDown(int button, int shift, double x, double y);
void Table_MouseMove(int button, int shift, double x, double y);
void Table_MouseUp(int button, int shift, double x, double y);
// The opponent's row: the quick peek.
void OpponentArea_MouseDown(int button, int shift, double x, double y);
void OpponentArea_MouseMove(int button, int shift, double x, double y);
void OpponentArea_MouseUp(int button, int shift, double x, double y);
// The status bar.
void picStatusBar_DblClick();
void picStatusBar_MouseDown(int button, int shift, double x, double y);
void picStatusBar_MouseMove(int button, int shift, double x, double y);
void picStatusBar_MouseUp(int button, int shift, double x, double y);
// The banners, the rules panel and the score sheet.
void picBanner_MouseMove(int index, int button, int shift, double x, double y);
void picBanner_MouseUp(int index, int button, int shift, double x, double y);
void picRules_MouseMove(int button, int shift, double x, double y);
void picRules_MouseUp(int button, int shift, double x, double y);
void picScoresheet_MouseMove(int button, int shift, double x, double y);
void picScoresheet_MouseUp(int button, int shift, double x, double y);

}  // namespace rvz
