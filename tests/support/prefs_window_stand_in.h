// The preferences window as the preference and display tests see it (they do not link the
// window): what the window answers in the program kept as plain fields: whether it is on the
// screen, the boxes set from preferences, the handlers' quiet flag, its card-size and window-size
// choices, and its three lists of card designs, back designs and back names (the design lists
// sorted as the window's are, letter case ignored, the back names in the order added); the
// filling of the window, the automatic save and the clearing of the Apply marks are noted in
// calls.
#pragma once

#include "display/neighbours.h"
#include "prefs/neighbours.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

namespace rvz::testing {

class PrefsWindowStandIn final : public PrefsWindowNeighbour, public PrefsDialogNeighbour {
public:
    QStringList calls;

    // cboCardDesign, cboCardBack and Combo1 with the selected positions (-1 none).
    struct List {
        QStringList items;
        int selected = -1;
    };
    List cboCardDesign, cboCardBack, Combo1;

    bool configVisible = false;
    bool configLoading = false;
    QMap<int, int> optnum;
    int cardResizeOption = 1;
    int dialogCardSize = 2;
    bool screenSizeComboLoading = false;

    bool ConfigVisible() const override { return configVisible; }
    void SetOptnum(int box, int value) override { optnum[box] = value; }
    void ClearChangedFlags() override { calls << QStringLiteral("ClearChangedFlags"); }
    void SetConfigSelector() override { calls << QStringLiteral("SetConfigSelector"); }
    void CheckAutoSaveConfig() override { calls << QStringLiteral("CheckAutoSaveConfig"); }
    void SetConfigLoading(bool on) override { configLoading = on; }
    int CardResizeOption() const override { return cardResizeOption; }
    int DialogCardSize() const override { return dialogCardSize; }
    void SetDialogCardSize(int size) override { dialogCardSize = size; }
    bool ScreenSizeComboLoading() const override { return screenSizeComboLoading; }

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

}  // namespace rvz::testing
