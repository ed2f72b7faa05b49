// The table layout's answer to the application core (TableNeighbour) and to the preference store
// (TableLayoutNeighbour): one object answers both, so the values both ask about (the frozen
// display, the resize guard, the screen, the window's size choice) are the one state of
// TableLayout(). What is built answers here; what is not built yet is the table seam's
// (display/table/table_seam.h), whose one instance, TableDisplay(), derives from this class.
#pragma once

#include "core/neighbours.h"
#include "prefs/neighbours.h"

namespace rvz {

class TableLayoutLink : public TableNeighbour, public TableLayoutNeighbour {
public:
    // Start-up, sleep and resizing.
    bool DisplayFrozen() const override;
    void SetDisplayFrozen(bool on) override;
    bool ResizeInProgress() const override;
    void SetResizeInProgress(bool on) override;

    // The status bar: its place on the window, its counts and positions, the button images.
    void SetStatusBarVisible(bool on) override;
    void SetStatusBarEnabled(bool on) override;
    void SetStatusBarCounts(int chatButton, int buttons, int fields) override;
    void LoadButtons() override;
    void SetButtonPositions() override;
    void ColorButtons() override;

    // The pointer around long operations (the animation's MouseInhibit).
    void MouseInhibit(bool inhibit) override;

    // The usable screen and the window's size choice.
    double SetScreenRes() override;
    double PresetScale() const override;
    double RealScreenWidth() const override;
    double RealScreenHeight() const override;
    int UsableScreenWidth() const override;
    int SizingFrameHeight() const override;
    int PresetHeight() const override;
    void SetPresetHeight(int height) override;
    bool WindowSizeCheck(int choice) const override;
    void ClearCustomSizeCheck() override;
    int MainLeft() const override;
    void SetMainLeft(int left) override;

    // The card sizes.
    void CheckPlusCards(const QString& design) override;
    int CardSizeCode(int size) const override;
    bool CardLayoutsPresent() const override;
    void CheckmenuCards(int code) override;

    // The backgrounds and the boxes on them.
    void CheckMainEffect(int mode, int width, int height) override;
    void CheckTableEffect(int mode) override;
    Canvas* Table() override;
    void SetTableVisible(bool on) override;
    void SetScoresheetVisible(bool on) override;
};

}  // namespace rvz
