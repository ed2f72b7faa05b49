#include "ui/mouse_gate.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/system.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/gesture.h"
#include "display/animation/hand_slide.h"
#include "display/cards/table_cards.h"
#include "display/cards/trick_display.h"
#include "display/cards/hand_drawing.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "game/finish_loading.h"
#include "game/selection.h"
#include "input/deck_mouse.h"
#include "input/hand_mouse.h"
#include "input/hand_select.h"
#include "input/status_bar_mouse.h"
#include "input/table_mouse.h"
#include "model/auto_state.h"
#include "model/deck.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/sorting.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/controls.h"
#include "prefs/state.h"
#include "ui/main_window_link.h"
#include "ui/menu_explore.h"
#include "ui/menu_player.h"
#include "ui/menu_view.h"
#include "ui/menu_preferences.h"
#include "ui/menu_routing.h"

#include <optional>
#include <utility>

namespace rvz {

namespace {

constexpr int kBoth = mouse::Left | mouse::Right;
// The preferences dialog's pages the side panels open.
constexpr int kRulesPage = 13;
constexpr int kScoringPage = 14;
// The left edge of the band of the trick area that shows the tricks played.
constexpr int kTrickReviewLeft = 18;

bool CardInFlight() {
    const PictureBox* floatCard = TableBoxes().picFloatCard;
    return floatCard && floatCard->Visible();
}

// A position in whole pixels, halves to even.
int Px(double v) { return CInt(v); }

void ResetSpeech() { Neighbours().sound->ResetSpeechActions(); }

bool& MouseUpActive() { return TableLayout().MouseUpActive; }
bool& MouseDownRejected() { return AnimState().MouseDownRejected; }

// A flag of the window's mouse state that a handler raises: on an error it is lowered again, but
// only by the handler that raised it.
class RaisedFlag {
public:
    explicit RaisedFlag(bool& (*flag)()) : flag_(flag) {}
    void Raise() {
        flag_() = true;
        held_ = true;
    }
    void Lower() {
        flag_() = false;
        held_ = false;
    }
    // After an error: whether this handler held the flag (it is lowered now).
    bool Release() {
        if (!held_) return false;
        Lower();
        return true;
    }

private:
    bool& (*flag_)();
    bool held_ = false;
};

// The flags one handler sets and the busy bracket it holds: on an error every one of them is given
// back, so that the table takes clicks again and menu commands act.
class GateHold {
public:
    GateHold() = default;
    GateHold(const GateHold&) = delete;
    GateHold& operator=(const GateHold&) = delete;

    RaisedFlag mouseUpActive{&MouseUpActive};
    RaisedFlag inHandMouseUp{[]() -> bool& { return MouseGate().InHandMouseUp; }};
    RaisedFlag pressAwaitingRelease{[]() -> bool& { return MouseGate().PressAwaitingRelease; }};
    RaisedFlag moveInProgress{[]() -> bool& { return MouseGate().MoveInProgress; }};
    RaisedFlag moveQueueLock{[]() -> bool& { return MouseGate().MoveQueueLock; }};

    // The busy bracket: the program is busy from Enter to Leave, whatever the procedures inside
    // do (a BusyHold: the end of a move inside the handler, as the play handed back to the player,
    // does not open the table while the handler's action still runs). Leave ends the busy state
    // through ClearMustWait (unless an action around this handler still holds it); at the end of
    // a drag step it is cleared directly.
    void Enter() {
        if (!busy_) busy_.emplace();
    }
    void Leave() { busy_.reset(); }
    void LeaveDirectly() {
        Keep();
        if (Core().BusyHolds == 0) Core().MustWait = false;
    }
    // The program stays busy past the handler (an automatic mode or the online game ends it).
    void Keep() {
        if (!busy_) return;
        busy_->GiveBackBusy();
        busy_.reset();
    }
    ~GateHold() { Keep(); }

    // After an error.
    void Abandon() {
        mouseUpActive.Release();
        inHandMouseUp.Release();
        pressAwaitingRelease.Release();
        if (moveInProgress.Release()) MouseGate().QueuedKind = kQueueEmpty;
        moveQueueLock.Release();
        Leave();
    }

private:
    std::optional<BusyHold> busy_;
};

// Runs a handler's body; an error gives back what the handler held and is reported.
template <class Body>
void Guarded(const QString& where, Body body) {
    GateHold hold;
    try {
        body(hold);
    } catch (...) {
        hold.Abandon();
        ReportCurrentError(where);
    }
}

using MouseProcedure = void (*)(int, int, int, int);

// A move is under way: an action holds the program busy, or the event came while a procedure
// yields.
bool MoveUnderWay() {
    const CoreState& c = Core();
    return c.MustWait || c.InDoEvents;
}

// Every press and double click of the table and the status bar is judged here. One that comes
// while a move is under way is refused, and with it its whole gesture: its moves and its release
// are passed over when they come, in the move or after it, and they touch nothing of the gate's
// or the move's state (MouseDownRejected stays the move's own). The double click's event does not
// say its button: the next release of any button ends it.
constexpr int kAnyButton = -1;
void RefuseGesture(int button) { MouseGate().RefusedPress = button; }
void TakeGesture() { MouseGate().RefusedPress = 0; }
// Refuses the press while a move is under way; true when refused.
bool PressRefusedWhileBusy(int button) {
    if (!MoveUnderWay()) {
        TakeGesture();
        return false;
    }
    RefuseGesture(button);
    return true;
}
// The moves of a refused press.
bool OfRefusedGesture() { return MouseGate().RefusedPress != 0; }
// The release of a refused press: nothing is done; what its press left awaiting is given back.
bool RefusedGestureEnds(int button) {
    MouseGateState& gate = MouseGate();
    if (gate.RefusedPress == 0 || (gate.RefusedPress != kAnyButton && gate.RefusedPress != button)) return false;
    gate.RefusedPress = 0;
    gate.PressAwaitingRelease = false;
    gate.PressSeen = false;
    return true;
}

// A release queued behind the running drag step; it replaces a queued move.
void QueueRelease(int shift, double x, double y) {
    MouseGateState& gate = MouseGate();
    gate.QueuedButton = mouse::Left;
    gate.QueuedX = Px(x);
    gate.QueuedY = Px(y);
    gate.QueuedShift = shift;
    gate.QueuedKind = kQueuedRelease;
}

// One drag step of the hand or the stock, the moves that came meanwhile merged into the newest
// and a release that came meanwhile done at its end. While a step runs, the event is queued.
void DragStep(GateHold& hold, MouseProcedure move, MouseProcedure release, int shift, double x, double y) {
    MouseGateState& gate = MouseGate();
    if (gate.MoveInProgress) {
        if (gate.QueuedKind != kQueuedRelease && gate.MoveEventCount > gate.QueuedEventNumber) {
            hold.moveQueueLock.Raise();
            gate.QueuedEventNumber = gate.MoveEventCount;
            gate.QueuedButton = mouse::Left;
            gate.QueuedX = Px(x);
            gate.QueuedY = Px(y);
            gate.QueuedShift = shift;
            gate.QueuedKind = kQueuedMove;
            hold.moveQueueLock.Lower();
        }
        return;
    }
    hold.Enter();
    hold.moveInProgress.Raise();
    move(mouse::Left, shift, Px(x), Px(y));
    while (gate.QueuedKind == kQueuedMove) {
        gate.QueuedKind = kQueueEmpty;
        move(gate.QueuedButton, gate.QueuedShift, gate.QueuedX, gate.QueuedY);
    }
    if (gate.QueuedKind == kQueuedRelease) {
        gate.QueuedKind = kQueueEmpty;
        release(gate.QueuedButton, gate.QueuedShift, gate.QueuedX, gate.QueuedY);
    }
    hold.moveInProgress.Lower();
    hold.LeaveDirectly();
    Core().MenuCommandsBlocked = false;
}

// A move with a button held over the hand or the stock is counted; while a drag step runs, a
// left (or left-and-right) move is queued for it even though the step holds MustWait, so that the
// newest position survives. The moves of a refused press are not.
bool DragMoveRefused(int button) {
    const MouseGateState& gate = MouseGate();
    const bool queued = gate.MoveInProgress && (button == mouse::Left || button == kBoth);
    return OfRefusedGesture() || (!queued && (Core().MustWait || MouseDownRejected()));
}

// The move handlers of the areas without drags: the status bar's hover ends; the wait pointer
// while an automatic mode plays.
void SimpleMove() {
    TheTableLayoutLink().ClearButtonHilite();
    if (AutoState().AutoActive) SetMousePointer(pointercode::Wait);
}

// The right-click menu without the play item.
void PopupWithoutPlay() {
    PreparemenuPopup(-1);
    DoPopupMenu();
}

// A side panel's right click opens the preferences dialog at a page.
void ConfigureAt(int page) { OpenPreferencesPage(page); }

void TakenHiliteEnds() {
    GameState& g = Game();
    g.TakenCardHilite = false;
    g.TakenCardSlot = 0;
    ShowPlayer(true, 1);
}

// The trick area's and the mat's release: taken once, and only for a press the box saw, never for
// a right button while a card flies. Speech is reset on the mat's (`resetSpeech`) before the
// flight is looked at. False: nothing more is done.
bool TakeSeenRelease(int button, bool resetSpeech) {
    MouseGateState& gate = MouseGate();
    if (!gate.PressAwaitingRelease) return false;
    gate.PressAwaitingRelease = false;
    if (resetSpeech) ResetSpeech();
    if (button == mouse::Right && CardInFlight()) return false;
    if (!gate.PressSeen) return false;
    gate.PressSeen = false;
    return true;
}

// The status bar's buttons refuse the mouse while a move is under way, except in the cut for the
// deal and while an automatic mode plays (its buttons control it).
bool StatusBarBusy() { return Game().CuttingForDeal == 0 && !AutoState().AutoActive && Core().MustWait; }

// The stock's, the trick area's and the mat's double click (the second press of a click).
void CountDoubleClick() {
    if (CardInFlight() || PressRefusedWhileBusy(kAnyButton)) return;
    MouseGate().DoubleClickSeen = true;
    TrapDoubleClick();
}

}  // namespace

MouseGateState& MouseGate() {
    static MouseGateState state;
    return state;
}

void ResetMouseGate() { MouseGate() = MouseGateState{}; }

// The hand.

void PlayerArea_DblClick() {
    Guarded(Where("Rovavuzi:PlayerArea_DblClick"), [](GateHold&) {
        if (!MouseGate().InHandMouseUp) PlayerAreaDblClick();
    });
}

void PlayerArea_MouseDown(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:PlayerArea_MouseDown", button, shift, x, y), [&](GateHold& hold) {
        if (MouseGate().InHandMouseUp) {
            // The hand's own release runs its move.
            RefuseGesture(button);
            return;
        }
        hold.pressAwaitingRelease.Raise();
        PlayerAreaMouseDown(button, shift, x, y);
    });
}

void PlayerArea_MouseMove(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:PlayerArea_MouseMove", button, shift, x, y), [&](GateHold&) {
        if (!MouseGate().InHandMouseUp) PlayerAreaMouseMove(button, shift, x, y);
    });
}

void PlayerArea_MouseUp(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:PlayerArea_MouseUp", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        if (RefusedGestureEnds(button) || !gate.PressAwaitingRelease) return;
        gate.PressAwaitingRelease = false;
        if (gate.InHandMouseUp) return;
        hold.inHandMouseUp.Raise();
        PlayerAreaMouseUp(button, shift, x, y);
        hold.inHandMouseUp.Lower();
    });
}

void PlayerAreaMouseDown(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:PlayerAreaMouseDown", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        AnimationState& animation = AnimState();
        CoreState& c = Core();
        GameState& g = Game();
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return;
        gate.PressSeen = true;
        // Refused silently while a move is under way; a press the move's own guard refuses is
        // noted for its release to clear.
        if (PressRefusedWhileBusy(button) || MouseDownRejected()) return;
        gate.LastHandButton = button;
        animation.SwallowMouseUp = false;
        if (g.TakenCardHilite) TakenHiliteEnds();
        g.HiliteDragStart = 0;
        if (MoveUnderWay()) {
            // The redraw above yielded and a move began meanwhile.
            RefuseGesture(button);
            if (!c.InDoEvents) {
                if (g.PlayStatus == kStatusOpponentMoves)
                    ErrorMessage(1);
                else
                    SoundBell();
            }
        } else {
            gate.MoveInProgress = false;
            MouseDownRejected() = false;
            gate.MoveEventCount = 0;
            gate.QueuedEventNumber = 0;
            gate.QueuedKind = kQueueEmpty;
            hold.Enter();
            PlayerMouseDown(button, shift, Px(x), Px(y));
            hold.Leave();
        }
    });
}

void PlayerAreaMouseMove(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:PlayerAreaMouseMove", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        AnimationState& animation = AnimState();
        GameState& g = Game();
        TheTableLayoutLink().ClearButtonHilite();
        if (Prefs().NoDragDrop) return;
        if (button == 0 && g.TakenCardHilite) {
            GetPlayerSelect(4, button, Px(x), Px(y));
            if (animation.FirstPointedSlot == 0)
                animation.FirstPointedSlot = g.PlayerSelect;
            else if (g.PlayerSelect != animation.FirstPointedSlot)
                TakenHiliteEnds();
        }
        if (AutoState().AutoActive) {
            SetMousePointer(pointercode::Wait);
            return;
        }
        if (gate.DoubleClickSeen || gate.MoveQueueLock || DragMoveRefused(button)) return;
        if (button != 0) ++gate.MoveEventCount;
        if (button == mouse::Left || button == kBoth) {
            DragStep(hold, &PlayerMouseMove, &PlayerMouseUp, shift, x, y);
            return;
        }
        // The right-button drag selects cards while a meld may be declared.
        if (button != mouse::Right || g.PlayerSelect < 1 || g.PlayerSelect > g.PlayerCardCount) return;
        const int card = g.PlayerCards[g.PlayerSelect];
        const bool mayMeld =
            g.PlayerMayMeld == -1 || (g.PlayerMayMeld == 1 && ValueOf(card) == DixValue() && SuitOf(card) == g.TrumpSuit);
        if (mayMeld && g.PlayStatus == kStatusPlayerTakes && y >= 0 && y <= TheTableLayoutLink().cardHeight && !Prefs().NoMultiSelect) {
            GetPlayerSelect(1, mouse::Right, Px(x), Px(y));
            AutoHilite();
        }
    });
}

void PlayerAreaMouseUp(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:PlayerAreaMouseUp", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        AnimationState& animation = AnimState();
        GameState& g = Game();
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return;
        if (!gate.PressSeen) return;
        gate.PressSeen = false;
        if (MouseUpActive()) return;
        hold.mouseUpActive.Raise();
        if (animation.SwallowMouseUp || gate.DoubleClickSeen) {
            animation.SwallowMouseUp = false;
            gate.DoubleClickSeen = false;
            hold.mouseUpActive.Lower();
            MouseDownRejected() = false;
            return;
        }
        if (MouseDownRejected()) {
            MouseDownRejected() = false;
            hold.mouseUpActive.Lower();
            return;
        }
        const int b = button == kBoth ? mouse::Left : button;
        if (gate.MoveInProgress) {
            if (b == mouse::Left) QueueRelease(shift, x, y);
        } else if (button == mouse::Right && MoveUnderWay()) {
            // A move began after the press: a right click plays no card inside it.
        } else if (button == mouse::Right) {
            const CardDisplayGeometry& hand = HandGeometry();
            const int left = hand.PlayerHandLeft;
            const int right = hand.PlayerHandLeft + hand.PlayerHandWidth;
            const int height = PlayerArea().Height();
            if (x >= left && x <= right && y >= 0 && y <= height && g.PlayStatus == kStatusPlayerPlays && Prefs().ConfirmPlay) {
                GetPlayerSelect(1, mouse::Right, Px(x), Px(y));
                if (g.PlayerSelect != 0) {
                    g.DraggedCardSlot = g.PlayerSelect;
                    AnimState().MouseDownCard = g.PlayerCards[g.PlayerSelect];
                    const int slot = CardMousedSeq();
                    PreparemenuPopup(slot >= 1 ? g.PlayerCards[slot] : -1);
                } else {
                    PreparemenuPopup(-1);
                }
                DoPopupMenu();
            } else if ((x < left || x > right) && g.HiliteDragStart == 0 && y > 0 && y < height) {
                PopupWithoutPlay();
            } else {
                hold.Enter();
                PlayerMouseUp(mouse::Right, shift, Px(x), Px(y));
                hold.Leave();
            }
        } else {
            hold.Enter();
            PlayerMouseUp(b, shift, Px(x), Px(y));
            hold.Leave();
        }
        hold.mouseUpActive.Lower();
        MouseDownRejected() = false;
    });
}

void PlayerAreaDblClick() {
    Guarded(Where("Rovavuzi:PlayerAreaDblClick"), [](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        const GameState& g = Game();
        CoreState& c = Core();
        if (CardInFlight() || PressRefusedWhileBusy(kAnyButton)) return;
        if (MouseUpActive()) return;
        hold.mouseUpActive.Raise();
        if (gate.LastHandButton == mouse::Left) {
            if (g.PlayerMayMeld != 0 && g.PlayStatus == kStatusPlayerTakes && !Prefs().NoAutoMeld) {
                GoDoEvents();
                if (!MouseDownRejected() && !c.MustWait) {
                    MouseDownRejected() = true;
                    hold.Enter();
                    AutoMeld();
                    hold.Leave();
                    MouseDownRejected() = false;
                    MouseInhibit(false);
                }
            }
        } else {
            gate.DoubleClickSeen = true;
            TrapDoubleClick();
        }
        hold.mouseUpActive.Lower();
    });
}

// The stock.

void DeckBox_DblClick() {
    Guarded(Where("Rovavuzi:DeckBox_DblClick"), [](GateHold&) { CountDoubleClick(); });
}

void DeckBox_MouseDown(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:DeckBox_MouseDown", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        CoreState& c = Core();
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return;
        gate.PressSeen = true;
        if (PressRefusedWhileBusy(button)) {
            // Silently inside a yield. A release held back while this stock's own card turns
            // over stays held.
            if (!c.InDoEvents) {
                if (Game().PlayStatus == kStatusOpponentMoves)
                    ErrorMessage(1);
                else
                    SoundBell();
            }
        } else {
            gate.DeckReleasePending = false;
            gate.MoveInProgress = false;
            MouseDownRejected() = false;
            gate.MoveEventCount = 0;
            gate.QueuedEventNumber = 0;
            gate.QueuedKind = kQueueEmpty;
            hold.pressAwaitingRelease.Raise();
            if (button == mouse::Left) {
                hold.Enter();
                gate.DeckPressed = true;
                DeckMouseDown(button, shift, Px(x), Px(y));
                // The release came while the top card turned over: it is done now.
                if (gate.DeckReleasePending) DeckMouseUp(button, shift, Px(x), Px(y));
                hold.Leave();
            } else {
                TableCards().DeckFaceUp = false;
            }
        }
    });
}

void DeckBox_MouseMove(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:DeckBox_MouseMove", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        TheTableLayoutLink().ClearButtonHilite();
        if (AutoState().AutoActive) {
            SetMousePointer(pointercode::Wait);
            return;
        }
        if (!gate.DeckPressed || Prefs().NoDragDrop) return;
        if (gate.MoveQueueLock || DragMoveRefused(button)) return;
        if (button != 0) ++gate.MoveEventCount;
        if (button == mouse::Left || button == kBoth)
            DragStep(hold, &DeckMouseMove, &DeckMouseUp, shift, x, y);
    });
}

void DeckBox_MouseUp(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:DeckBox_MouseUp", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        if (RefusedGestureEnds(button) || !gate.PressAwaitingRelease) return;
        gate.PressAwaitingRelease = false;
        if (button == mouse::Left && !gate.DeckPressed) {
            gate.PressSeen = false;
            return;
        }
        if (button == mouse::Right && gate.DeckPressed) return;
        gate.DeckPressed = false;
        if (!gate.PressSeen) return;
        gate.PressSeen = false;
        if (MouseUpActive()) return;
        hold.mouseUpActive.Raise();
        if (button == mouse::Right && CardInFlight()) {
            SuperSlideCheckPop();
        } else if (gate.DoubleClickSeen) {
            gate.DoubleClickSeen = false;
        } else if (MouseDownRejected()) {
            gate.DeckReleasePending = true;
        } else if (gate.MoveInProgress) {
            if (button == mouse::Left || button == kBoth) QueueRelease(shift, x, y);
        } else if (button == mouse::Right && !TableCards().DeckFaceUp && !Core().MustWait) {
            PopupWithoutPlay();
        } else if (button == mouse::Left || button == kBoth) {
            hold.Enter();
            DeckMouseUp(mouse::Left, shift, Px(x), Px(y));
            hold.Leave();
        }
        hold.mouseUpActive.Lower();
        MouseDownRejected() = false;
    });
}

// The trick area.

void DiscardArea_DblClick() {
    Guarded(Where("Rovavuzi:DiscardArea_DblClick"), [](GateHold&) { CountDoubleClick(); });
}

void DiscardArea_MouseDown(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:DiscardArea_MouseDown", button, shift, x, y), [&](GateHold& hold) {
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return;
        MouseGate().PressSeen = true;
        if (PressRefusedWhileBusy(button)) return;
        const int played = Game().PlayedCount;
        if (x > kTrickReviewLeft && x <= kTrickReviewLeft + TheTableLayoutLink().cardSize + played - 1 && played > 1) {
            hold.pressAwaitingRelease.Raise();
            ClickmenuReviewTricks(1);
        }
    });
}

void DiscardArea_MouseMove(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:DiscardArea_MouseMove", button, shift, x, y), [](GateHold&) { SimpleMove(); });
}

void DiscardArea_MouseUp(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:DiscardArea_MouseUp", button, shift, x, y), [&](GateHold& hold) {
        if (RefusedGestureEnds(button) || !TakeSeenRelease(button, false) || MouseUpActive()) return;
        hold.mouseUpActive.Raise();
        // A double click only leaves its mark here; the release goes on.
        MouseGate().DoubleClickSeen = false;
        if (TableCards().ReviewingTricks)
            ClickmenuReviewTricks(2);
        else if (button == mouse::Right && !Core().MustWait)
            PopupWithoutPlay();
        hold.mouseUpActive.Lower();
        MouseDownRejected() = false;
    });
}

// The mat.

void Table_DblClick() {
    Guarded(Where("Rovavuzi:Table_DblClick"), [](GateHold&) { CountDoubleClick(); });
}

void Table_MouseDown(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:Table_MouseDown", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return;
        gate.PressSeen = true;
        if (PressRefusedWhileBusy(button)) return;
        hold.pressAwaitingRelease.Raise();
        MouseDownRejected() = false;
        gate.MoveInProgress = false;
    });
}

void Table_MouseMove(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:Table_MouseMove", button, shift, x, y), [](GateHold&) { SimpleMove(); });
}

void Table_MouseUp(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:Table_MouseUp", button, shift, x, y), [&](GateHold& hold) {
        if (RefusedGestureEnds(button) || !TakeSeenRelease(button, true) || MouseUpActive()) return;
        hold.mouseUpActive.Raise();
        MouseGateState& gate = MouseGate();
        if (gate.DoubleClickSeen) {
            gate.DoubleClickSeen = false;
        } else if (!Core().MustWait && !MouseDownRejected()) {
            if (button == mouse::Left)
                TableMouseUp(Px(x), Px(y));
            else if (button == mouse::Right)
                PopupWithoutPlay();
        }
        hold.mouseUpActive.Lower();
        MouseDownRejected() = false;
    });
}

// The opponent's row.

void OpponentArea_MouseDown(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:OpponentArea_MouseDown", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        GameState& g = Game();
        const PrefsState& p = Prefs();
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return;
        gate.PressSeen = true;
        if (PressRefusedWhileBusy(button)) return;
        if (button != mouse::Left || !p.QuickPeek || g.OpponentFaceUp || p.ShowOpponent || AutoState().AutoActive || LinkState().OnlineGame)
            return;
        const CardDisplayGeometry& hand = HandGeometry();
        const int right = hand.OpponentHandLeft + TheTableLayoutLink().cardWidth + (g.OpponentCardCount - 1) * hand.OpponentCardPitch;
        if (x < hand.OpponentHandLeft || x > right) return;
        hold.pressAwaitingRelease.Raise();
        gate.QuickPeekActive = true;
        g.OpponentFaceUp = true;
        SortOpponent();
        ShowOpponent(1);
    });
}

void OpponentArea_MouseMove(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:OpponentArea_MouseMove", button, shift, x, y), [](GateHold&) { SimpleMove(); });
}

void OpponentArea_MouseUp(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:OpponentArea_MouseUp", button, shift, x, y), [&](GateHold&) {
        MouseGateState& gate = MouseGate();
        if (RefusedGestureEnds(button) || !gate.PressAwaitingRelease) return;
        gate.PressAwaitingRelease = false;
        if (button == mouse::Right && CardInFlight()) return;
        ResetSpeech();
        if (!gate.PressSeen) return;
        gate.PressSeen = false;
        if (gate.QuickPeekActive) {
            gate.QuickPeekActive = false;
            Game().OpponentFaceUp = false;
            ShowOpponent(1);
        } else if (button == mouse::Right && !Core().MustWait) {
            PopupWithoutPlay();
        }
    });
}

// The status bar.

void picStatusBar_DblClick() {
    Guarded(Where("Rovavuzi:picStatusBar_DblClick"), [](GateHold&) {
        if (CardInFlight()) return;
        if (StatusBarBusy()) {
            RefuseGesture(kAnyButton);
            return;
        }
        TakeGesture();
        MouseGate().DoubleClickSeen = true;
        if (!AutoState().AutoActive) TrapDoubleClick();
    });
}

void picStatusBar_MouseDown(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:picStatusBar_MouseDown", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        CoreState& c = Core();
        const TableLayoutState& table = TableLayout();
        const bool online = LinkState().OnlineGame;
        const bool autoActive = AutoState().AutoActive;
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return;
        gate.PressSeen = true;
        const int zone = WhereMouseOnStatus(Px(x), Px(y));
        if (zone == table.ChatButtonIndex && online) {
            // The chat button answers whatever the program does and leaves the gate as it was.
            const bool rejected = MouseDownRejected(), mustWait = c.MustWait, mouseUp = MouseUpActive();
            TakeGesture();
            gate.StatusPressMadeBusy = false;
            hold.pressAwaitingRelease.Raise();
            StatusBarMouseDown(button, shift, Px(x), Px(y));
            MouseDownRejected() = rejected;
            c.MustWait = mustWait;
            MouseUpActive() = mouseUp;
            return;
        }
        if (StatusBarBusy()) {
            RefuseGesture(button);
            if (zone != 0 && Game().PlayStatus == kStatusOpponentMoves && !online) ErrorMessage(1);
            return;
        }
        TakeGesture();
        if (zone == 0) return;
        if (zone != table.StatusButtonCount && autoActive && online) return;
        MouseDownRejected() = false;
        // Online the busy state set here lasts to the release, which must know it as its press's
        // own and not as a move under way that something else will end.
        gate.StatusPressMadeBusy = online && !autoActive && !c.MustWait;
        hold.Enter();
        hold.pressAwaitingRelease.Raise();
        StatusBarMouseDown(button, shift, Px(x), Px(y));
        // Online or in an automatic mode the program stays busy until the release.
        if (!LinkState().OnlineGame && !AutoState().AutoActive) hold.Leave();
    });
}

void picStatusBar_MouseMove(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:picStatusBar_MouseMove", button, shift, x, y), [&](GateHold&) {
        CoreState& c = Core();
        MainWindowLink& window = TheMainWindowForCore();
        const bool autoActive = AutoState().AutoActive;
        if (WhereMouseOnStatus(Px(x), Px(y)) == TableLayout().ChatButtonIndex && LinkState().OnlineGame && !autoActive)
            SetMousePointer(pointercode::Normal);
        else
            ResetMousePointer();
        if ((!MouseDownRejected() && !c.MustWait) || autoActive) {
            window.inStatusBarMove = true;
            const bool mustWait = c.MustWait;
            c.MustWait = true;
            try {
                if (!TableLayout().StartButtonDrawn) StatusBarMouseMove(button, shift, Px(x), Px(y));
            } catch (...) {
                c.MustWait = mustWait;
                window.inStatusBarMove = false;
                throw;
            }
            c.MustWait = mustWait;
            window.inStatusBarMove = false;
        }
    });
}

void picStatusBar_MouseUp(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:picStatusBar_MouseUp", button, shift, x, y), [&](GateHold& hold) {
        MouseGateState& gate = MouseGate();
        CoreState& c = Core();
        const TableLayoutState& table = TableLayout();
        const bool online = LinkState().OnlineGame;
        if (RefusedGestureEnds(button) || !gate.PressAwaitingRelease) return;
        gate.PressAwaitingRelease = false;
        // The busy state of this gesture's own press ends with this release, whatever it does.
        const bool pressMadeBusy = std::exchange(gate.StatusPressMadeBusy, false);
        const auto endPressBusy = [pressMadeBusy] {
            if (pressMadeBusy) ClearMustWait();
        };
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return endPressBusy();
        const int zone = WhereMouseOnStatus(Px(x), Px(y));
        if (zone == table.ChatButtonIndex && online) {
            const bool rejected = MouseDownRejected(), mustWait = c.MustWait, mouseUp = MouseUpActive();
            StatusBarMouseUp(button, shift, Px(x), Px(y));
            MouseDownRejected() = rejected;
            c.MustWait = mustWait;
            MouseUpActive() = mouseUp;
            return endPressBusy();
        }
        if (zone == 0) return endPressBusy();
        if (MouseUpActive()) return;
        hold.mouseUpActive.Raise();
        const AutoModeState& a = AutoState();
        if (gate.DoubleClickSeen) {
            gate.DoubleClickSeen = false;
            endPressBusy();
        } else if (MouseDownRejected() && !a.AutoActive && (zone != table.StatusButtonCount || !online)) {
            // The refused press's release does nothing.
            endPressBusy();
        } else if (zone != table.StatusButtonCount && a.AutoActive && online) {
        } else if (StatusReleaseOnlyShows(Px(x), Px(y)) && c.BusyHolds == 0 && (!c.MustWait || pressMadeBusy)) {
            // A box that only shows something (the hint, the explanation, the meld report) is no
            // move: the program is not made busy for it, as the same command from the menu is not,
            // and an end while it is up keeps the position on the screen.
            endPressBusy();
            StatusBarMouseUp(button, shift, Px(x), Px(y));
        } else {
            // Busy before this gesture (a move under way): that move ends the busy state.
            const bool mustWait = c.MustWait && !pressMadeBusy;
            hold.Enter();
            StatusBarMouseUp(button, shift, Px(x), Px(y));
            if (!LinkState().OnlineGame && (!AutoState().AutoActive || AutoState().AutoPlayMode))
                hold.Leave();
            else if (!mustWait)
                hold.Leave();
            else
                hold.Keep();
        }
        hold.mouseUpActive.Lower();
        MouseDownRejected() = false;
    });
}

// The banners, the rules panel and the score sheet.

void picBanner_MouseMove(int index, int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:picBanner_MouseMove", index, button, shift, x, y), [](GateHold&) { SimpleMove(); });
}

void picBanner_MouseUp(int index, int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:picBanner_MouseUp", index, button, shift, x, y), [&](GateHold&) {
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return;
        if (button == mouse::Right && !Core().MustWait) PopupWithoutPlay();
    });
}

void picRules_MouseMove(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:picRules_MouseMove", button, shift, x, y), [](GateHold&) { SimpleMove(); });
}

void picRules_MouseUp(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:picRules_MouseUp", button, shift, x, y), [&](GateHold&) {
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return;
        if (button == mouse::Left) {
            if (Core().MenuCommandsBlocked || MoveUnderWay())
                SoundBell();
            else
                ClickmenuRulesBonuses();
        } else if (button == mouse::Right && !Core().MustWait) {
            ConfigureAt(Game().ScorePanelShown ? kScoringPage : kRulesPage);
        }
    });
}

void picScoresheet_MouseMove(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:picScoresheet_MouseMove", button, shift, x, y), [](GateHold&) { SimpleMove(); });
}

void picScoresheet_MouseUp(int button, int shift, double x, double y) {
    Guarded(Where("Rovavuzi:picScoresheet_MouseUp", button, shift, x, y), [&](GateHold&) {
        ResetSpeech();
        if (button == mouse::Right && CardInFlight()) return;
        if (button == mouse::Right && !Core().MustWait) ConfigureAt(kScoringPage);
    });
}

}  // namespace rvz
