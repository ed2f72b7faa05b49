// The table layout and the status bar as the core tests see them: the values the core reads are
// plain fields a test sets, every call the core makes is recorded ("ResizeWindow(0)"), the card
// images' load answers loadCardsResult, and the screen is the real one.
#pragma once

#include "core/neighbours.h"
#include "core/seam_record.h"
#include "platform/screen.h"

#include <QStringList>

#include <functional>

namespace rvz::testing {

class TableStandIn final : public TableNeighbour {
public:
    bool greyedOut = false;
    QString statusErrorText;
    double statusBarFontSize = 8;
    double masterFontSize = 8;
    bool modalFormOpen = false;
    bool displayFrozen = false;
    QString statusBarFontName = QStringLiteral("MS Sans Serif");
    double presetScale = 1;
    int mainLeft = 0;
    bool loadCardsResult = true;
    // The linked game's window (0 none) and whether it is visible; the hook runs at each search.
    int linkedWindow = 0;
    bool foundWindowVisible = false;
    std::function<void()> onLinkedProgActive;
    QStringList calls;

    bool GreyedOut() const override { return greyedOut; }
    QString StatusErrorText() const override { return statusErrorText; }
    void SetStatusErrorText(const QString& text) override { statusErrorText = text; }
    void DrawButtonDown(int zone) override { calls << SeamCall("DrawButtonDown", zone); }
    void ClearButtonHilite() override { calls << SeamCall("ClearButtonHilite"); }
    void RaiseMain() override { calls << SeamCall("RaiseMain"); }
    double StatusBarFontSize() const override { return statusBarFontSize; }
    double MasterFontSize() const override { return masterFontSize; }
    void CheckMousePosition() override { calls << SeamCall("CheckMousePosition"); }
    bool ModalFormOpen() const override { return modalFormOpen; }
    void SetModalFormOpen(bool open) override { modalFormOpen = open; }

    bool DisplayFrozen() const override { return displayFrozen; }
    void SetDisplayFrozen(bool on) override { displayFrozen = on; }
    void SetResizeInProgress(bool on) override { calls << SeamCall("SetResizeInProgress", on); }
    QString StatusBarFontName() const override { return statusBarFontName; }
    void SetStatusBarFontName(const QString& name) override { statusBarFontName = name; }
    void SetStatusBarFontSize(double size) override { statusBarFontSize = size; }
    void SetMasterFontSize(double size) override { masterFontSize = size; }
    QString PreferredMasterFont(const QString&) const override { return statusBarFontName; }
    double GetSystemDefaultFontSize() const override { return 9; }
    void MeasureStatusBar() override { calls << SeamCall("MeasureStatusBar"); }
    void LoadButtons() override { calls << SeamCall("LoadButtons"); }
    void SetButtonPositions() override { calls << SeamCall("SetButtonPositions"); }
    void ColorButtons() override { calls << SeamCall("ColorButtons"); }
    void MouseInhibit(bool block) override { calls << SeamCall("MouseInhibit", block); }
    // The window is sized from the real screen's work area.
    double SetScreenRes() override {
        const QRect usable = screen::WorkArea();
        presetScale = 640.0 / usable.width();
        return 480.0 / usable.height();
    }
    double PresetScale() const override { return presetScale; }
    double RealScreenWidth() const override { return screen::WorkArea().width() * TwipsPerPixelX(); }
    double RealScreenHeight() const override { return screen::WorkArea().height() * TwipsPerPixelY(); }
    int MainLeft() const override { return mainLeft; }
    void SetMainLeft(int left) override { mainLeft = left; }
    void SwitchToResMax() override { calls << SeamCall("SwitchToResMax"); }
    void CheckResizeOK() override { calls << SeamCall("CheckResizeOK"); }
    void ResizeWindow(int state) override { calls << SeamCall("ResizeWindow", state); }
    void AdjustTableLayout() override { calls << SeamCall("AdjustTableLayout"); }
    bool LoadCards(int size) override {
        calls << SeamCall("LoadCards", size);
        return loadCardsResult;
    }
    int CardSizeCode(int size) const override { return size < 90 ? 1 : size == 90 ? 2 : 3; }
    void CheckMainEffect(int mode, int width, int height) override { calls << SeamCall("CheckMainEffect", mode, width, height); }
    void CheckTableEffect(int mode) override { calls << SeamCall("CheckTableEffect", mode); }
    void ClearDisplay(int kind) override { calls << SeamCall("ClearDisplay", kind); }
    void RedrawDisplay() override { calls << SeamCall("RedrawDisplay"); }
    void GoGray(bool on) override {
        calls << SeamCall("GoGray", on);
        greyedOut = on;
    }
    int LinkedProgActive() override {
        if (onLinkedProgActive) onLinkedProgActive();
        return linkedWindow;
    }
    bool FoundWindowVisible() const override { return foundWindowVisible; }
};

}  // namespace rvz::testing
