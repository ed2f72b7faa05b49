// Seam: the mouse input on the stock, the mat and the status bar, until the rest of the animation
// and mouse subsystem is built (the float card, its corners, the hand slide, the gesture's state,
// the flights and the automatic pointer are built in display/animation/; the hand by mouse in
// input/). Every move is recorded; the mouse state is plain fields. The game flow reaches the one
// instance through Animation().
#pragma once

#include "core/pointer.h"
#include "core/rule_messages.h"
#include "core/system.h"
#include "core/seam_record.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_moves.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_seam.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "online/link_seam.h"
#include "prefs/state.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace rvz {

// The status bar's zones as its mouse procedures tell them.
inline constexpr int kZoneMessage = 10;
inline constexpr int kZoneCounter = 13;
inline constexpr int kZoneGoal = 14;
inline constexpr int kZoneCut = 995;
inline constexpr int kZoneStart = 998;
inline constexpr int kZoneStop = 999;

class AnimationSeam {
public:
    // The mouse state: the rest of a click, and the release after a double click, are to be
    // ignored.
    bool mouseDownRejected = false;
    bool swallowMouseUp = false;
    // The slot a drag pointed at first; a press on the stock waits for its release.
    int firstPointedSlot = 0;
    bool deckPressed = false;
    // The status bar's meld field is being filled (the hint's meld lines then go without indent).
    bool statusMeldHint = false;
    // What the stock's mouse procedures hand over to the game flow, which lies above them: a click
    // on the stock that takes a card. The game installs it (game/mouse_actions.h); no hook:
    // nothing happens.
    std::function<void()> takeCard;
    QStringList calls;

    // Press and release on the stock; a release of the left button after its press there is a
    // click on the stock.
    void DeckMouseDown(int button, int shift, int x, int y) {
        calls << SeamCall("DeckMouseDown", button, shift, x, y);
        deckPressed = button == 1;
        if (whileBusy) whileBusy();
    }
    void DeckMouseUp(int button, int shift, int x, int y) {
        calls << SeamCall("DeckMouseUp", button, shift, x, y);
        if (button == 1 && deckPressed) MouseOnDeck();
        deckPressed = false;
    }
    // A click on the stock: refused while the player is to play (2) or has cards selected (11),
    // and when the stock is empty (3); otherwise the player takes its next card.
    void MouseOnDeck() {
        calls << SeamCall("MouseOnDeck");
        deckPressed = false;
        const GameState& g = Game();
        if (g.PlayStatus == kStatusPlayerPlays) {
            ErrorMessage(2);
        } else if (g.HiliteCount > 0) {
            ErrorMessage(11);
        } else if (g.StockPointer > g.DeckSize) {
            ErrorMessage(3);
        } else if (takeCard) {
            SetMousePointer(pointercode::Wait);
            takeCard();
            SetMousePointer(pointercode::Normal);
        }
    }
    // A drag step over the stock, with the left button. (whileBusy, a test's hook, runs inside
    // each step and inside the stock's press, as the events that arrive meanwhile would.)
    void DeckMouseMove(int button, int shift, int x, int y) {
        calls << SeamCall("DeckMouseMove", button, shift, x, y);
        if (whileBusy) whileBusy();
    }
    std::function<void()> whileBusy;
    // A left click on the mat: the cut's pick of a spread card, or the knock.
    void TableMouseUp(int x, int y) { calls << SeamCall("TableMouseUp", x, y); }

    // The status bar by mouse. The zone under a point, from the status bar's places: the stock and
    // message fields left of the icon buttons (the cut's button 995 while cutting, the start
    // button 998 while awaited, AutoPlay's stop 999 while it plays, else the message field, 10),
    // the icon buttons 1.. (offline, 998 and 999 over their row too, where those are drawn), the
    // counter fields right of them (13, the goal field 14); 0 outside the bar.
    int WhereMouseOnStatus(int x, int y) const {
        const TableLayoutState& bar = TableLayout();
        const PictureBox* box = TableBoxes().picStatusBar;
        if (x < 0 || y < 0 || (box && (x >= box->Width() || y >= box->Height())) || bar.StatusFieldCount == 0) return 0;
        if (x < bar.StatusButtonsLeft) {
            if (Game().CuttingForDeal != 0) return kZoneCut;
            if (TableLayout().AwaitingStartClick) return kZoneStart;
            if (AutoState().AutoActive) return kZoneStop;
            return x >= bar.StatusMessageLeft ? kZoneMessage : 0;
        }
        // Offline, the start button and AutoPlay's stop button are drawn over the row of icon
        // buttons.
        if (x < bar.StatusButtonsLeft + bar.StatusButtonSize * bar.StatusButtonCount + 10 && !GameLink().onlineGame) {
            if (TableLayout().AwaitingStartClick) return kZoneStart;
            if (AutoState().AutoActive && AutoState().AutoPlayMode) return kZoneStop;
        }
        if (bar.StatusButtonSize > 0) {
            const int button = (x - bar.StatusButtonsLeft) / bar.StatusButtonSize + 1;
            if (button <= bar.StatusButtonCount) return button;
        }
        return x >= bar.StatusCounter2Left ? kZoneGoal : kZoneCounter;
    }
    // Press: the zone drawn pressed, the bell on nothing. Move: hover and pressed look. Release:
    // the zone released on acts (statusZoneAction, installed by the main window; none: nothing).
    void StatusBarMouseDown(int button, int shift, int x, int y) {
        calls << SeamCall("StatusBarMouseDown", button, shift, x, y);
        if (WhereMouseOnStatus(x, y) == 0) SoundBell();
    }
    void StatusBarMouseMove(int button, int shift, int x, int y) { calls << SeamCall("StatusBarMouseMove", button, shift, x, y); }
    void StatusBarMouseUp(int button, int shift, int x, int y) {
        calls << SeamCall("StatusBarMouseUp", button, shift, x, y);
        const int zone = WhereMouseOnStatus(x, y);
        if (zone != 0 && statusZoneAction) statusZoneAction(zone, button);
    }
    std::function<void(int zone, int button)> statusZoneAction;
};

// The instance the game flow uses.
inline AnimationSeam& Animation() {
    static AnimationSeam seam;
    return seam;
}

}  // namespace rvz
