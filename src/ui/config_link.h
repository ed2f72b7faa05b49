// The preferences window as the preference store and the display reach it (prefs/neighbours.h
// PrefsWindowNeighbour, display/neighbours.h PrefsDialogNeighbour): whether it is on the screen,
// a box set from a preference, the marks of the next Apply cleared and the handlers quietened for
// real; the rest through the seam it holds (ui/prefs_window_seam.h).
#pragma once

#include "display/neighbours.h"
#include "prefs/neighbours.h"
#include "ui/prefs_window_seam.h"

namespace rvz {

class PrefsWindowLink final : public PrefsWindowNeighbour, public PrefsDialogNeighbour {
public:
    explicit PrefsWindowLink(PrefsWindowSeam& rest) : rest_(rest) {}

    bool ConfigVisible() const override;
    // Sets the box of a loaded window (its handler runs as for any change); an unloaded window
    // takes the preference when it is next filled.
    void SetOptnum(int box, int value) override;
    void ClearChangedFlags() override;
    void SetConfigLoading(bool on) override;

    int CardResizeOption() const override { return rest_.CardResizeOption(); }
    int DialogCardSize() const override { return rest_.DialogCardSize(); }
    void SetDialogCardSize(int size) override { rest_.SetDialogCardSize(size); }
    bool ScreenSizeComboLoading() const override { return rest_.ScreenSizeComboLoading(); }
    void SetCustomBackPan(int x, int y) override { rest_.SetCustomBackPan(x, y); }
    void SetConfigSelector() override { rest_.SetConfigSelector(); }
    void CheckAutoSaveConfig() override { rest_.CheckAutoSaveConfig(); }

    bool ForceCardReload() const override { return rest_.ForceCardReload(); }
    void ClearList(CardList which) override { rest_.ClearList(which); }
    void AddListItem(CardList which, const QString& text) override { rest_.AddListItem(which, text); }
    int SelectListText(CardList which, const QString& text) override { return rest_.SelectListText(which, text); }
    void SelectListIndex(CardList which, int index) override { rest_.SelectListIndex(which, index); }
    QString SelectedListText(CardList which) const override { return rest_.SelectedListText(which); }

private:
    PrefsWindowSeam& rest_;
};

// The program's instance, over the seam PrefsWindow().
PrefsWindowLink& ThePrefsWindowLink();

}  // namespace rvz
