/*
 * Fills the combo boxes of the preferences window and selects in each the entry that matches the
 * current setting. The two size lists offer only what the screen or the card design allows, so an
 * entry's index says nothing fixed about its size: their fillers count entries as they add them
 * and keep the size's code apart from its position. The speed and skill lists have fixed entries,
 * so there the preference maps straight to an index once it is in range. Codes and values the
 * dialog needs later go into the shared OptionsState.
 */
#include "ui/options_lists.h"

#include "core/error.h"
#include "display/table/layout_state.h"
#include "display/table/usable_screen.h"
#include "display/table/window_frame.h"
#include "display/table/window_size.h"
#include "model/score_records.h"
#include "platform/forms.h"
#include "prefs/card_size.h"
#include "prefs/catalogue.h"
#include "prefs/state.h"
#include "ui/config.h"
#include "ui/options_state.h"

#include <array>

namespace rvz {

namespace {

// Follows the codes 1 to 5 that index WindowSizeChecks, so HeldScreenSize can tell a maximised
// window from every plain size.
constexpr int kMaximised = 6;

// The default of a number preference, for a stored value outside its range.
template <class Field>
int DefaultOf(Field field) {
    const PrefEntry* row = FindPref(field);
    // A field without a catalogue row gives 0. For the animation rate that would become list index
    // -1, so its row has to exist.
    return row ? row->defaultNumber : 0;
}

// Position i stands for rate i + 1, so the order is part of the stored setting. The steps are not
// even: rate 6 is 600 milliseconds, rate 7 is 800.
constexpr std::array<const char*, 8> kFlightSpeeds = {"100 milliseconds", "200 milliseconds", "300 milliseconds",
                                                      "400 milliseconds", "500 milliseconds", "600 milliseconds",
                                                      "800 milliseconds", "1 Second"};

}  // namespace

void SetScreenSizeControl() {
    OptionsState& o = Options();
    try {
        ComboBox& list = FormInstance<Config>().cboScreenSize;
        TableLayoutState& t = TableLayout();
        const PrefsState& p = Prefs();
        SetScreenRes();
        const int usable = t.UsableScreenWidth;
        // Both dimensions must be set; one alone does not make a custom size.
        t.CustomSizeAvailable = p.CustomWidth >= 1 && p.CustomHeight >= 1;

        // Each entry with whether it stands for the size in force; a size matching none leaves
        // nothing in force.
        int position = 0;
        int selected = 0;
        o.HeldScreenSize = 0;
        // Positions count from 1, so 0 means no match and selected - 1 becomes -1. A later match
        // replaces an earlier one, which is why "Maximized" is added last. With a usable width of
        // 1024, no custom size and check 3 set, the third entry gives index 2 and code 3; if the
        // window is also maximised, the fourth entry wins with index 3 and code 6.
        const auto add = [&](const QString& text, bool inForce, int code) {
            list.AddItem(text);
            ++position;
            if (inForce) {
                selected = position;
                o.HeldScreenSize = code;
            }
        };
        list.Clear();
        add(QStringLiteral("640x480"), t.WindowSizeChecks[1], 1);
        if (usable >= 800) add(QStringLiteral("800x600"), t.WindowSizeChecks[2], 2);
        if (usable >= 1024) add(QStringLiteral("1024x768"), t.WindowSizeChecks[3], 3);
        if (usable >= 1280) add(QStringLiteral("1280x1024"), t.WindowSizeChecks[4], 4);
        if (t.CustomSizeAvailable) {
            SetmenuresCustomCaption();
            add(t.CustomSizeCaption, t.WindowSizeChecks[5], 5);
        }
        const Form* main = MainWindowForm();
        // Without a main window the entry is still offered but cannot be the selected one.
        add(QStringLiteral("Maximized"), main && main->GetWindowState() == WindowState::Maximized, kMaximised);

        // The flag is up only while code makes the selection, which sets it apart from a choice by
        // the player.
        o.ScreenSizeComboLoading = true;
        list.SetListIndex(selected - 1);
        o.ScreenSizeComboLoading = false;
        o.DialogScreenSize = o.HeldScreenSize;
    } catch (...) {
        ReportCurrentError(Where("Options:SetScreenSizeControl"));
    }
}

void SetCardSizeControl(int mode) {
    OptionsState& o = Options();
    try {
        ComboBox& list = FormInstance<Config>().cboCardSize;
        const PrefsState& p = Prefs();
        list.Clear();
        int code = 0;
        int selected = 0;
        if (!TableLayout().CardLayoutsPresent) {
            // The design comes in the standard size only.
            list.AddItem(QStringLiteral("Standard"));
            // This changes the size in use, not just the list; 2 is the code of "Standard" in the
            // other branch too.
            SelectCardSize(2);
            code = 2;
            selected = 1;
        } else {
            int position = 0;
            const auto add = [&](const char* text, int size) {
                list.AddItem(QString::fromLatin1(text));
                ++position;
                // Code and position part ways when a size is left out: without "Standard", a
                // current "Large" is the second entry, so index 1 but code 3.
                if (p.CardSizeCurrent[size]) {
                    code = size;
                    selected = position;
                }
            };
            // Added without an availability test, so this branch never leaves the list empty.
            add("Small", 1);
            if (p.CardSizeAvailable[2]) add("Standard", 2);
            if (p.CardSizeAvailable[3]) add("Large", 3);
            if (p.CardSizeAvailable[4]) add("Extra Large", 4);
        }
        list.SetListIndex(selected - 1);
        // Other modes refill the list but keep the size recorded earlier.
        if (mode == 1) o.HeldCardSize = code;
    } catch (...) {
        ReportCurrentError(Where("Options:SetCardSizeControl", mode));
    }
}

void SetAnimateSpeedControl() {
    try {
        ComboBox& list = FormInstance<Config>().cboAnimateSpeed;
        for (const char* speed : kFlightSpeeds) list.AddItem(QString::fromLatin1(speed));
        int rate = Prefs().AnimationRate;
        // Rates start at 1 and indexes at 0: rate 5 selects index 4, while 0 or 9 is replaced by
        // the default. The stored preference itself is not corrected.
        if (rate < 1 || rate > static_cast<int>(kFlightSpeeds.size())) rate = DefaultOf(&PrefsState::AnimationRate);
        list.SetListIndex(rate - 1);
    } catch (...) {
        ReportCurrentError(Where("Options:SetAnimateSpeedControl"));
    }
}

void SetSkillControl() {
    try {
        ComboBox& list = FormInstance<Config>().cboSkill;
        for (int level = 0; level < kSkillLevels; ++level) list.AddItem(SkillNames(level));
        int skill = Prefs().OpponentSkill;
        // Skills are counted from 0 like the list, so no shift is needed below.
        if (skill < 0 || skill >= kSkillLevels) skill = DefaultOf(&PrefsState::OpponentSkill);
        list.SetListIndex(skill);
        Options().DialogSkill = skill;
    } catch (...) {
        ReportCurrentError(Where("Options:SetSkillControl"));
    }
}

void SetTextBackColors() {
    try {
        Config& c = FormInstance<Config>();
        const auto colour = static_cast<Color>(Prefs().DialogBackColor);
        c.txtMusicFileName.SetBackColor(colour);
        c.txtSoundFileName.SetBackColor(colour);
    } catch (...) {
        ReportCurrentError(Where("Options:SetTextBackColors"));
    }
}

}  // namespace rvz
