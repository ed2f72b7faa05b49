// Seam: the table layout, the status bar and the mouse input on the table, as the application
// core and the game flow see them, until the display subsystems are built. Values are plain
// fields; calls are recorded. The picture boxes of the table are plain rectangles with a visible
// and an enabled flag, and the card size is the standard one. The game flow reaches the one
// instance through TableDisplay(); start-up hands the same instance to the core.
#pragma once

#include "core/neighbours.h"
#include "core/seam_record.h"
#include "game/automode_seam.h"

#include <QStringList>

namespace rvz {

// The place of one of the main window's picture boxes, in pixels.
struct BoxRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
    bool enabled = true;
};

class TableSeam final : public TableNeighbour {
public:
    bool greyedOut = false;
    QString statusErrorText;
    double statusBarFontSize = 8;
    double masterFontSize = 8;
    bool modalFormOpen = false;

    // The card cell pitch, the drawn card's width (CardSize - 1) and height.
    int cardSize = 72;
    int cardWidth = 71;
    int cardHeight = 96;
    BoxRect table{10, 110, 560, 330};
    BoxRect deckBox{30, 227, 71, 96};
    BoxRect upcard{110, 227, 71, 96};
    BoxRect playerArea{1, 440, 780, 96};
    BoxRect opponentArea{16, 1, 548, 96};
    BoxRect statusBar{0, 560, 800, 30};
    BoxRect scoresheet{580, 110, 200, 330};
    BoxRect floatCard{0, 0, 71, 96, false, true};
    BoxRect floatTemp{0, 0, 71, 96, false, true};
    int statusButtonsLeft = 200;
    int statusButtonSize = 24;
    // The status bar's start (or cut) button is live.
    bool awaitingStartClick = false;
    // Mouse input on the table is blocked; the re-entry guard of the mouse-up handlers.
    bool mouseInhibited = false;
    bool mouseUpActive = false;
    // The player's hand is drawn staggered by suit.
    bool handStaggered = false;
    // The player may undo (the undo snapshots hold the turn's base).
    bool canUndo = false;
    QStringList calls;

    bool GreyedOut() const override { return greyedOut; }
    QString StatusErrorText() const override { return statusErrorText; }
    void SetStatusErrorText(const QString& text) override { statusErrorText = text; }
    void DrawButtonDown(int zone) override { calls << QStringLiteral("DrawButtonDown(%1)").arg(zone); }
    void ClearButtonHilite() override { calls << QStringLiteral("ClearButtonHilite"); }
    void RaiseMain() override { calls << QStringLiteral("RaiseMain"); }
    double StatusBarFontSize() const override { return statusBarFontSize; }
    double MasterFontSize() const override { return masterFontSize; }
    void CheckMousePosition() override { calls << QStringLiteral("CheckMousePosition"); }
    bool ModalFormOpen() const override { return modalFormOpen; }
    void SetModalFormOpen(bool open) override { modalFormOpen = open; }

    // Status-bar items by zone: 13 the hand counter and 131 its label, 14 the goal, 15 the stock,
    // 16 the round, 17 the trick counter; 995 the action button of the cut.
    void DrawButtonUp(int zone) { calls << SeamCall("DrawButtonUp", zone); }
    void ClearCounters() { calls << SeamCall("ClearCounters"); }
    void DisplayGameCounter() { calls << SeamCall("DisplayGameCounter"); }
    void ShowButtons(int mode) { calls << SeamCall("ShowButtons", mode); }
    // Clear the stock box, the upcard box (which is also hidden) and the trick area.
    void ClearDeckBox() { calls << SeamCall("ClearDeckBox"); }
    void ClearUpcard() {
        calls << SeamCall("ClearUpcard");
        upcard.visible = false;
    }
    void ClearDiscard(bool blank) { calls << SeamCall("ClearDiscard", blank); }
    // The core's 3-D frame drawn round one of the boxes above (which are not picture boxes yet).
    void Effect3D(const QString& box, bool sunken, bool clearFirst) { calls << SeamCall("Effect3D", box, sunken, clearFirst); }
    // Switches undo on (saving the turn's base snapshot when it was off) or off; redraws the undo
    // button.
    void SetCanUndo(bool on) {
        calls << SeamCall("SetCanUndo", on);
        if (on && !canUndo) AutoModes().BackupGameStatus(kPlayerSide, 1);
        canUndo = on;
    }
    // Repaints one of the main window's boxes ("picStatusBar", "DiscardArea").
    void Refresh(const QString& box) { calls << SeamCall("Refresh", box); }
    // Blocks (yes) or frees mouse input on the table.
    void MouseInhibit(bool block) {
        calls << SeamCall("MouseInhibit", block);
        mouseInhibited = block;
    }
};

// The instance the game flow uses.
inline TableSeam& TableDisplay() {
    static TableSeam seam;
    return seam;
}

}  // namespace rvz
