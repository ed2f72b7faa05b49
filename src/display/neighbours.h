// What the display reads and asks of the subsystems built on top of it.
//
// The display lies below the windows that use it, so it cannot call them by name. Each of them
// hands the display an object of the matching class below at start-up (`DisplayNeighbours()`);
// the display calls through it. Until one is handed over the base class answers neutrally: every
// flag false, every list empty, every call does nothing (see docs/ARCHITECTURE.md).
#pragma once

#include <QString>

namespace rvz {

// The preferences window's lists the card designs fill: the face designs (cboCardDesign) and the
// back designs (cboCardBack), both kept sorted, and the names of the chosen back design's backs
// (Combo1), kept in the order added.
enum class CardList { Design, Back, BackNames };

// The preferences window (ui subsystem).
class PrefsDialogNeighbour {
public:
    virtual ~PrefsDialogNeighbour() = default;
    // Set by the window's Apply around its own reload of the card design: the card images are
    // built again whatever changed, and the card size is left to the window.
    virtual bool ForceCardReload() const { return false; }
    // While set, the window's controls ignore their clicks: code is filling them.
    virtual void SetConfigLoading(bool) {}
    virtual void ClearList(CardList) {}
    virtual void AddListItem(CardList, const QString&) {}
    // Selects the first entry of exactly that text and answers its position; -1 (the selection
    // unchanged) when there is none.
    virtual int SelectListText(CardList, const QString&) { return -1; }
    virtual void SelectListIndex(CardList, int) {}
    // The selected entry's text, "" when none is selected.
    virtual QString SelectedListText(CardList) const { return {}; }
};

// The automatic modes: the status bar's stop control asks the running mode to end.
class DisplayAutoModeNeighbour {
public:
    virtual ~DisplayAutoModeNeighbour() = default;
    // False asks the running automatic mode to stop (it ends at its next test).
    virtual void EnactAutoPlay(bool /*start*/) {}
};

struct DisplayNeighbourSet {
    PrefsDialogNeighbour* prefsDialog;
    DisplayAutoModeNeighbour* autoModes;
};

// Never null: the neutral neighbours until others are handed over.
DisplayNeighbourSet& DisplayNeighbours();
// Back to the neutral neighbours (tests).
void ResetDisplayNeighbours();

}  // namespace rvz
