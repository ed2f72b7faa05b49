// What the mouse procedures ask of the main window, which lies above them: the status bar's
// buttons give the Assist menu's commands, and the right-click menu's items are the window's.
// The main window hands over its answer at start-up (`InputNeighbours()`, ui/menu_links.h);
// until then the base class answers neutrally: every call does nothing, every item is disabled.
#pragma once

#include <QString>

namespace rvz {

class InputMenusNeighbour {
public:
    virtual ~InputMenusNeighbour() = default;
    // The turn assistant, the hint, and the player's undo (depth 0: the whole turn, else the last
    // action), as their menu items give them.
    virtual void ClickmenuAssist() {}
    virtual void ClickmenuHint() {}
    virtual void ClickmenuPlayerUndo(int /*depth*/) {}
    // "Undo &Last Action" is enabled.
    virtual bool UndoLastActionEnabled() const { return false; }
    // The right-click menu's play item (menuDiscard, with its separator discdummy): shown with the
    // caption given, or hidden with its caption kept (an empty caption); its undo item (menupopundo).
    virtual void SetPopupPlayItem(bool /*shown*/, const QString& /*caption*/) {}
    virtual void SetPopupUndoItem(bool /*shown*/) {}
};

struct InputNeighbourSet {
    InputMenusNeighbour* menus;
};

// Never null: the neutral neighbours until others are handed over.
InputNeighbourSet& InputNeighbours();
// Back to the neutral neighbours (tests).
void ResetInputNeighbours();

}  // namespace rvz
