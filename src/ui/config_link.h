// The preferences window as the preference store and the display reach it (prefs/neighbours.h
// PrefsWindowNeighbour, display/neighbours.h PrefsDialogNeighbour): whether it is on the screen,
// a box set from a preference, the marks of the next Apply cleared, the handlers quietened, the
// card-size and window-size choices, the lists of card designs, back designs and back names, the
// filling of the window and the automatic save. The lists of a window not loaded are empty and
// take nothing.
#pragma once

#include "display/neighbours.h"
#include "prefs/neighbours.h"

namespace rvz {

class PrefsWindowLink final : public PrefsWindowNeighbour, public PrefsDialogNeighbour {
public:
    bool ConfigVisible() const override;
    // Sets the box of a loaded window (its handler runs as for any change); an unloaded window
    // takes the preference when it is next filled.
    void SetOptnum(int box, int value) override;
    void ClearChangedFlags() override;
    void SetConfigLoading(bool on) override;

    // The chosen button of optCardResize (1 while the window is not loaded).
    int CardResizeOption() const override;
    int DialogCardSize() const override;
    void SetDialogCardSize(int size) override;
    bool ScreenSizeComboLoading() const override;
    // Fills the window (loading it hidden when it is not) and takes the snapshot for Cancel.
    void SetConfigSelector() override;
    void CheckAutoSaveConfig() override;
    void ClearList(CardList which) override;
    void AddListItem(CardList which, const QString& text) override;
    int SelectListText(CardList which, const QString& text) override;
    void SelectListIndex(CardList which, int index) override;
    QString SelectedListText(CardList which) const override;
};

// The program's instance.
PrefsWindowLink& ThePrefsWindowLink();

}  // namespace rvz
