/*
 * Carries calls from the preference store and the display to the preferences window's controls and
 * to the shared OptionsState. Calls that touch a control first check that the window is loaded,
 * and otherwise do nothing or return a fallback. The list methods get that check from ListOf,
 * whose nullptr they test. The flags and the dialog's card size live in OptionsState, so they can
 * be read and set with no window loaded.
 */
#include "ui/config_link.h"

#include "platform/forms.h"
#include "ui/config.h"
#include "ui/options.h"
#include "ui/options_state.h"

namespace rvz {

namespace {

// The window's list, nullptr while the window is not loaded.
ComboBox* ListOf(CardList which) {
    if (!FormLoaded<Config>()) return nullptr;
    Config& c = FormInstance<Config>();
    return which == CardList::Design ? &c.cboCardDesign : which == CardList::Back ? &c.cboCardBack : &c.Combo1;
}

}  // namespace

bool PrefsWindowLink::ConfigVisible() const { return FormLoaded<Config>() && FormInstance<Config>().isVisible(); }

void PrefsWindowLink::SetOptnum(int box, int value) {
    if (FormLoaded<Config>()) FormInstance<Config>().optnum[box].SetValue(value);
}

void PrefsWindowLink::ClearChangedFlags() {
    OptionsState& o = Options();
    o.StaggerChanged = false;
    o.SortBySuitChanged = false;
    o.PlayerSortChanged = false;
    o.ColorMeldsChanged = false;
}

// A plain flag, not a count: while it is on, handlers such as optGameType_Click do not enable
// Apply, so it must be turned off again after filling.
void PrefsWindowLink::SetConfigLoading(bool on) { Options().ConfigLoading = on; }

int PrefsWindowLink::CardResizeOption() const {
    if (!FormLoaded<Config>()) return 1;
    // Stays 1 when no button is on.
    int chosen = 1;
    FormInstance<Config>().optCardResize.ForEach([&chosen](const OptionButton& option) {
        if (option.Value()) chosen = option.Index();
    });
    return chosen;
}

int PrefsWindowLink::DialogCardSize() const { return Options().DialogCardSize; }
void PrefsWindowLink::SetDialogCardSize(int size) { Options().DialogCardSize = size; }
bool PrefsWindowLink::ScreenSizeComboLoading() const { return Options().ScreenSizeComboLoading; }

void PrefsWindowLink::ClearList(CardList which) {
    if (ComboBox* list = ListOf(which)) list->Clear();
}

void PrefsWindowLink::AddListItem(CardList which, const QString& text) {
    if (ComboBox* list = ListOf(which)) list->AddItem(text);
}

// Selects the first entry equal to the text; on -1 the earlier selection stays.
int PrefsWindowLink::SelectListText(CardList which, const QString& text) {
    ComboBox* list = ListOf(which);
    if (!list) return -1;
    for (int i = 0; i < list->ListCount(); ++i) {
        if (list->List(i) != text) continue;
        list->SetListIndex(i);
        return i;
    }
    return -1;
}

void PrefsWindowLink::SelectListIndex(CardList which, int index) {
    ComboBox* list = ListOf(which);
    // With 5 entries, 0 to 4 are taken; -1 and 5 leave the selection alone.
    if (list && index >= 0 && index < list->ListCount()) list->SetListIndex(index);
}

QString PrefsWindowLink::SelectedListText(CardList which) const {
    const ComboBox* list = ListOf(which);
    return list && list->ListIndex() >= 0 ? list->List(list->ListIndex()) : QString();
}

// The rvz:: is needed: the bare name would find this member and recurse without end.
void PrefsWindowLink::SetConfigSelector() { rvz::SetConfigSelector(); }
void PrefsWindowLink::CheckAutoSaveConfig() { rvz::CheckAutoSaveConfig(); }

PrefsWindowLink& ThePrefsWindowLink() {
    static PrefsWindowLink link;
    return link;
}

}  // namespace rvz
