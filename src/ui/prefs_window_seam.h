// Seam: the preferences window as the preference store and the display use it, until the window
// is built. Values are plain fields; calls are recorded. Its lists of card designs keep their
// entries sorted as the window's lists do (letter case ignored), the list of back names in the
// order added.
#pragma once

#include "display/neighbours.h"
#include "prefs/neighbours.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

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

}  // namespace rvz
