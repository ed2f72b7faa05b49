// Seam: the preferences window as the preference store, the display and the main window's commands
// use it, until the window is built. Values are plain fields; calls are recorded. Its lists of card
// designs keep their entries sorted as the window's lists do (letter case ignored), the list of
// back names in the order added. Opening the dialog records the page and node it opened on, where
// it was placed and the state of its Apply button, and returns at once (a test may act in onShow
// as the user would in the dialog).
#pragma once

#include "core/pointer.h"
#include "display/neighbours.h"
#include "platform/basic.h"
#include "prefs/neighbours.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace rvz {

class PrefsWindowSeam final : public PrefsWindowNeighbour, public PrefsDialogNeighbour {
public:
    // cboCardDesign, cboCardBack and Combo1 with the selected positions (-1 none).
    struct List {
        QStringList items;
        int selected = -1;
    };
    List cboCardDesign, cboCardBack, Combo1;
    bool configLoading = false;
    bool forceCardReload = false;

    bool configVisible = false;
    int cardResizeOption = 1;
    int dialogCardSize = 2;
    bool screenSizeComboLoading = false;
    QMap<int, int> optnum;
    int customBackPanX = 0, customBackPanY = 0;
    QStringList calls;

    // The dialog Config: the page to open (0 screen .. 19 microphone) and the node of its panel
    // tree to select, the node of each page, its place and size (twips), its Apply button and its
    // two flags of an opening (the colour warning shown, the first activation done).
    int preferencesPage = 0;
    int preferencesNode = 0;
    VbArray<int, 0, 19> panelTreeMap = [] {
        VbArray<int, 0, 19> map{};
        for (int page = 0; page <= 19; ++page) map[page] = page;
        return map;
    }();
    int configLeft = 0, configTop = 0;
    int configWidth = 9000, configHeight = 6000;
    bool cmdApplyEnabled = true;
    bool colorWarningShown = false;
    bool configActivated = false;
    struct Opening {
        int page = 0;
        int node = 0;
        int left = 0;
        int top = 0;
        bool applyEnabled = false;
        bool colorWarningShown = false;
        bool configActivated = false;
    };
    std::vector<Opening> openings;
    std::function<void()> onShow;

    // Shows the dialog modally: here it is recorded, comes up (its first activation puts the
    // normal pointer back) and is closed again at once.
    void ShowConfigModal() {
        calls << QStringLiteral("ShowConfigModal");
        openings.push_back({preferencesPage, preferencesNode, configLeft, configTop, cmdApplyEnabled, colorWarningShown,
                            configActivated});
        configActivated = true;
        SetMousePointer(pointercode::Normal);
        if (onShow) onShow();
    }

    bool ConfigVisible() const override { return configVisible; }
    void SetOptnum(int box, int value) override { optnum[box] = value; }
    int CardResizeOption() const override { return cardResizeOption; }
    int DialogCardSize() const override { return dialogCardSize; }
    void SetDialogCardSize(int size) override { dialogCardSize = size; }
    bool ScreenSizeComboLoading() const override { return screenSizeComboLoading; }
    void ClearChangedFlags() override { calls << QStringLiteral("ClearChangedFlags"); }
    void SetCustomBackPan(int x, int y) override {
        customBackPanX = x;
        customBackPanY = y;
    }
    void SetConfigSelector() override { calls << QStringLiteral("SetConfigSelector"); }
    void CheckAutoSaveConfig() override { calls << QStringLiteral("CheckAutoSaveConfig"); }

    bool ForceCardReload() const override { return forceCardReload; }
    void SetConfigLoading(bool on) override { configLoading = on; }
    void ClearList(CardList which) override { ListOf(which) = {}; }
    void AddListItem(CardList which, const QString& text) override {
        QStringList& items = ListOf(which).items;
        if (which == CardList::BackNames) {
            items << text;
            return;
        }
        const auto after = std::upper_bound(items.begin(), items.end(), text, [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        items.insert(after, text);
    }
    int SelectListText(CardList which, const QString& text) override {
        List& list = ListOf(which);
        const int at = static_cast<int>(list.items.indexOf(text));
        if (at >= 0) list.selected = at;
        return at;
    }
    void SelectListIndex(CardList which, int index) override {
        List& list = ListOf(which);
        if (index >= 0 && index < list.items.size()) list.selected = index;
    }
    QString SelectedListText(CardList which) const override {
        const List& list = ListOf(which);
        return list.selected >= 0 ? list.items.at(list.selected) : QString();
    }

private:
    List& ListOf(CardList which) {
        return which == CardList::Design ? cboCardDesign : which == CardList::Back ? cboCardBack : Combo1;
    }
    const List& ListOf(CardList which) const {
        return which == CardList::Design ? cboCardDesign : which == CardList::Back ? cboCardBack : Combo1;
    }
};

// The instance the program installs for the preference store and the display, and the main window's
// commands open.
inline PrefsWindowSeam& PrefsWindow() {
    static PrefsWindowSeam seam;
    return seam;
}

}  // namespace rvz
