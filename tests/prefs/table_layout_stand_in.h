// The table layout as the preference tests see it: the window-size presets, colours, fonts, the
// card sizes and the screen, as the preference store uses them (the program's answer is the table
// layout's, TheTableLayoutLink()). Nothing is drawn: values are plain fields and calls are recorded; a
// preset sets its choice and its height, as the store relies on, the colour set-up gives the card
// areas the table's colours, and the size in use is marked as the store relies on.
#pragma once

#include "display/table/boxes.h"
#include "prefs/card_size.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"

#include <QStringList>

namespace rvz::testing {

class TableLayoutStandIn final : public TableLayoutNeighbour {
public:
    double sysColors = 16777216;
    bool displayFrozen = false;
    bool resizeInProgress = false;
    int presetHeight = 0;
    int usableScreenWidth = 1920;
    double realScreenHeight = 1040 * 15;  // twips
    int sizingFrameHeight = 4;
    bool windowSizeChecks[6] = {};
    bool customSizeAvailable = false;
    int mainLeft = 0;
    bool cardLayoutsPresent = true;
    QStringList calls;

    double GetSysColors() const override { return sysColors; }
    void SetMasterFont() override { calls << QStringLiteral("SetMasterFont"); }
    // The hand areas, the stock and the turned-up card take the window's colour as their back
    // colour, the mat and the trick area the mat's.
    void ShowColors() override {
        calls << QStringLiteral("ShowColors");
        const TableBoxSet& boxes = TableBoxes();
        for (PictureBox* box : {boxes.PlayerArea, boxes.OpponentArea, boxes.DeckBox, boxes.Upcard})
            if (box) box->SetBackColor(static_cast<Color>(Prefs().MainTableColor));
        for (PictureBox* box : {boxes.Table, boxes.DiscardArea})
            if (box) box->SetBackColor(static_cast<Color>(Prefs().MatColor));
    }
    void ShowButtons(int mode) override { calls << QStringLiteral("ShowButtons(%1)").arg(mode); }
    void ClearDisplay(int kind) override { calls << QStringLiteral("ClearDisplay(%1)").arg(kind); }
    void RedrawDisplay() override { calls << QStringLiteral("RedrawDisplay"); }
    bool DisplayFrozen() const override { return displayFrozen; }
    void SetDisplayFrozen(bool on) override { displayFrozen = on; }
    bool ResizeInProgress() const override { return resizeInProgress; }
    void SetResizeInProgress(bool on) override { resizeInProgress = on; }
    int PresetHeight() const override { return presetHeight; }
    void SetPresetHeight(int height) override { presetHeight = height; }
    int UsableScreenWidth() const override { return usableScreenWidth; }
    double RealScreenHeight() const override { return realScreenHeight; }
    int SizingFrameHeight() const override { return sizingFrameHeight; }
    bool WindowSizeCheck(int i) const override { return i >= 1 && i <= 5 && windowSizeChecks[i]; }
    void ClearCustomSizeCheck() override { windowSizeChecks[5] = false; }
    void SetmenuresCustomCaption() override { customSizeAvailable = true; }
    void ClearCustomSize() override { customSizeAvailable = false; }
    void SwitchToRes640() override { Preset(1, 480, QStringLiteral("SwitchToRes640")); }
    void SwitchToRes800() override { Preset(2, 600, QStringLiteral("SwitchToRes800")); }
    void SwitchToRes1024() override { Preset(3, 768, QStringLiteral("SwitchToRes1024")); }
    void SwitchToRes1280() override { Preset(4, 1024, QStringLiteral("SwitchToRes1280")); }
    void SwitchToResCustom() override {
        Preset(5, Prefs().CustomHeight,
               QStringLiteral("SwitchToResCustom (resizing %1)").arg(resizeInProgress ? 1 : 0));
    }
    void SwitchToResMax() override {
        for (bool& c : windowSizeChecks) c = false;
        presetHeight = -1;
        calls << QStringLiteral("SwitchToResMax (resizing %1)").arg(resizeInProgress ? 1 : 0);
    }
    void SetMainLeft(int left) override { mainLeft = left; }
    bool CardLayoutsPresent() const override { return cardLayoutsPresent; }
    void CheckmenuCards(int code) override {
        SelectCardSize(code);
        if (code >= 2 && code <= 4) Prefs().CardSizeAvailable[code] = true;
    }

private:
    void Preset(int choice, int height, const QString& call) {
        for (bool& c : windowSizeChecks) c = false;
        windowSizeChecks[choice] = true;
        presetHeight = height;
        calls << call;
    }
};

}  // namespace rvz::testing
