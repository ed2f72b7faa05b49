// Seam: what the preference store and the display use of the preferences window that the window
// does not answer yet: its lists of card designs and backs, its card-size and window-size choices,
// the custom back's offsets, its preparation at an opening and its automatic save. Values are plain
// fields; calls are recorded. Its lists of card designs keep their entries sorted as the window's
// lists do (letter case ignored), the list of back names in the order added. The program's
// PrefsWindowLink (ui/config_link.h) answers the rest with the window itself.
#pragma once

#include "display/neighbours.h"
#include "prefs/neighbours.h"

#include <QStringList>

#include <algorithm>

namespace rvz {

class PrefsWindowSeam : public PrefsWindowNeighbour, public PrefsDialogNeighbour {
public:
    // cboCardDesign, cboCardBack and Combo1 with the selected positions (-1 none).
    struct List {
        QStringList items;
        int selected = -1;
    };
    List cboCardDesign, cboCardBack, Combo1;
    bool forceCardReload = false;

    int cardResizeOption = 1;
    int dialogCardSize = 2;
    bool screenSizeComboLoading = false;
    int customBackPanX = 0, customBackPanY = 0;
    QStringList calls;

    int CardResizeOption() const override { return cardResizeOption; }
    int DialogCardSize() const override { return dialogCardSize; }
    void SetDialogCardSize(int size) override { dialogCardSize = size; }
    bool ScreenSizeComboLoading() const override { return screenSizeComboLoading; }
    void SetCustomBackPan(int x, int y) override {
        customBackPanX = x;
        customBackPanY = y;
    }
    void SetConfigSelector() override { calls << QStringLiteral("SetConfigSelector"); }
    void CheckAutoSaveConfig() override { calls << QStringLiteral("CheckAutoSaveConfig"); }

    bool ForceCardReload() const override { return forceCardReload; }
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

// The instance the program's PrefsWindowLink holds.
inline PrefsWindowSeam& PrefsWindow() {
    static PrefsWindowSeam seam;
    return seam;
}

}  // namespace rvz
