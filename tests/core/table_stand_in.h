// The table layout and the status bar as the core tests see them: the values the core reads are
// plain fields a test sets, every call the core makes is recorded ("ResizeWindow(0)"), the card
// images' load answers loadCardsResult, and the screen is the real one.
#pragma once

#include "core/neighbours.h"
#include "support/call_record.h"
#include "platform/screen.h"

#include <QStringList>

#include <functional>

namespace rvz::testing {

// Members come in two kinds. Setters and getters share a field and leave no trace in calls, while
// commands are recorded and otherwise do nothing, so a recorded ResizeWindow has not resized
// anything. GoGray does both. A test must therefore check the field for the first kind and the
// call list for the second.
class TableStandIn final : public TableNeighbour {
public:
    bool greyedOut = false;
    QString statusErrorText;
    double statusBarFontSize = 8;
    double masterFontSize = 8;
    bool modalFormOpen = false;
    bool displayFrozen = false;
    QString statusBarFontName = QStringLiteral("MS Sans Serif");
    // Stays 1 until SetScreenRes replaces it with the ratio for the real screen.
    double presetScale = 1;
    int mainLeft = 0;
    bool loadCardsResult = true;
    // The linked game's window (0 none) and whether it is visible; the hook runs at each search.
    int linkedWindow = 0;
    bool foundWindowVisible = false;
    std::function<void()> onLinkedProgActive;
    // One list for all recorded calls, in the order they were made. It only grows, so a test that
    // looks at a later step clears it first.
    QStringList calls;

    bool GreyedOut() const override { return greyedOut; }
    QString StatusErrorText() const override { return statusErrorText; }
    void SetStatusErrorText(const QString& text) override { statusErrorText = text; }
    void DrawButtonDown(int zone) override { calls << CallText("DrawButtonDown", zone); }
    void ClearButtonHilite() override { calls << CallText("ClearButtonHilite"); }
    void RaiseMain() override { calls << CallText("RaiseMain"); }
    double StatusBarFontSize() const override { return statusBarFontSize; }
    double MasterFontSize() const override { return masterFontSize; }
    void CheckMousePosition() override { calls << CallText("CheckMousePosition"); }
    bool ModalFormOpen() const override { return modalFormOpen; }
    void SetModalFormOpen(bool open) override { modalFormOpen = open; }

    bool DisplayFrozen() const override { return displayFrozen; }
    void SetDisplayFrozen(bool on) override { displayFrozen = on; }
    void SetResizeInProgress(bool on) override { calls << CallText("SetResizeInProgress", on); }
    QString StatusBarFontName() const override { return statusBarFontName; }
    void SetStatusBarFontName(const QString& name) override { statusBarFontName = name; }
    void SetStatusBarFontSize(double size) override { statusBarFontSize = size; }
    void SetMasterFontSize(double size) override { masterFontSize = size; }
    // Ignores the font asked about and answers the current status bar font, so no substitution
    // takes place unless a test changes that field.
    QString PreferredMasterFont(const QString&) const override { return statusBarFontName; }
    // Differs from the 8 that both font size fields start with, so a test can tell the system
    // default from an untouched value.
    double GetSystemDefaultFontSize() const override { return 9; }
    void MeasureStatusBar() override { calls << CallText("MeasureStatusBar"); }
    void LoadButtons() override { calls << CallText("LoadButtons"); }
    void SetButtonPositions() override { calls << CallText("SetButtonPositions"); }
    void ColorButtons() override { calls << CallText("ColorButtons"); }
    void MouseInhibit(bool block) override { calls << CallText("MouseInhibit", block); }
    // The window is sized from the real screen's work area.
    double SetScreenRes() override {
        const QRect usable = screen::WorkArea();
        // Two results leave this method: the width ratio through presetScale, read later by
        // PresetScale(), and the height ratio as the return value. A work area of 1280 by 960
        // gives 640 / 1280 = 0.5 and 480 / 960 = 0.5. The constants are doubles because integer
        // division would give 0 on any area larger than them.
        presetScale = 640.0 / usable.width();
        return 480.0 / usable.height();
    }
    double PresetScale() const override { return presetScale; }
    // Converts pixels to twips, the unit of form positions: 1280 pixels at 15 twips each are
    // 19200.
    double RealScreenWidth() const override { return screen::WorkArea().width() * TwipsPerPixelX(); }
    double RealScreenHeight() const override { return screen::WorkArea().height() * TwipsPerPixelY(); }
    int MainLeft() const override { return mainLeft; }
    void SetMainLeft(int left) override { mainLeft = left; }
    void SwitchToResMax() override { calls << CallText("SwitchToResMax"); }
    void CheckResizeOK() override { calls << CallText("CheckResizeOK"); }
    void ResizeWindow(int state) override { calls << CallText("ResizeWindow", state); }
    void AdjustTableLayout() override { calls << CallText("AdjustTableLayout"); }
    // The call is recorded even when the answer is a failure, so a test can set loadCardsResult to
    // false and still see which size was tried.
    bool LoadCards(int size) override {
        calls << CallText("LoadCards", size);
        return loadCardsResult;
    }
    // Only 90 itself is the middle size: 89 gives 1, 90 gives 2 and 91 gives 3.
    int CardSizeCode(int size) const override { return size < 90 ? 1 : size == 90 ? 2 : 3; }
    void CheckMainEffect(int mode, int width, int height) override { calls << CallText("CheckMainEffect", mode, width, height); }
    void CheckTableEffect(int mode) override { calls << CallText("CheckTableEffect", mode); }
    void ClearDisplay(int kind) override { calls << CallText("ClearDisplay", kind); }
    void RedrawDisplay() override { calls << CallText("RedrawDisplay"); }
    // Unlike the other recorded commands this one also updates its field, so code that asks
    // GreyedOut() afterwards sees the change.
    void GoGray(bool on) override {
        calls << CallText("GoGray", on);
        greyedOut = on;
    }
    int LinkedProgActive() override {
        // The hook runs before linkedWindow is read, so it can make a window appear or vanish for
        // this very search. The check is needed because calling an empty std::function throws.
        // Searches are not recorded in calls; a test that wants to count them does so in the hook.
        if (onLinkedProgActive) onLinkedProgActive();
        return linkedWindow;
    }
    bool FoundWindowVisible() const override { return foundWindowVisible; }
};

}  // namespace rvz::testing
