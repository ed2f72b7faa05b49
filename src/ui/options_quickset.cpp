// The preferences window's QuickSet panel: each button pair switches a whole group of the window's
// boxes on or off, as if the player had clicked them (each change runs the box's handler). A
// guarded step touches only an enabled box that holds the other value; a direct one sets the box
// whatever its state. Nothing reaches the preferences before Apply, except what the boxes'
// handlers do at once, the master font (Appearance "None") and the speech mode (Audio).
#include "ui/config.h"

#include "audio/state.h"
#include "core/error.h"
#include "core/files.h"
#include "core/state.h"
#include "display/table/layout_state.h"
#include "prefs/state.h"
#include "ui/options.h"

#include <initializer_list>

namespace rvz {

namespace {

constexpr int kOn = 1;
constexpr int kOff = 0;
constexpr int kMusicBox = 4;
constexpr int kSoundBox = 5;
constexpr int kSpeechBox = 101;
constexpr int kStandardModePosition = 1;
constexpr int kStandardMode = 2;

// Sets an enabled box that holds the other value; leaves any other box alone.
void Guarded(const ControlArray<CheckBox>& boxes, int box, int value) {
    CheckBox& b = boxes[box];
    if (b.Enabled() && b.Value() == 1 - value) b.SetValue(value);
}

// Sets the box whatever its state; the same value again runs nothing.
void Direct(const ControlArray<CheckBox>& boxes, int box, int value) { boxes[box].SetValue(value); }

}  // namespace

void Config::LayOutQuickSet() {
    const auto pair = [](ControlArray<CommandButton>& buttons, Label& note, const char* all, const char* none) {
        buttons[0].SetCaption(QString::fromLatin1(all));
        buttons[0].Move(12, 20, 70, 25);
        buttons[1].SetCaption(QString::fromLatin1(none));
        buttons[1].Move(88, 20, 70, 25);
        note.Move(170, 16, 322, 34);
        note.SetWordWrap(true);
        note.SetUseMnemonic(false);
    };
    pair(respreset, labPresetOperation, "All", "None");
    pair(effpreset, labPresetInterface, "All", "None");
    pair(vispreset, labPresetAppearance, "All", "None");
    pair(aupreset, labPresetAudio, "All", "None");
    pair(allpreset, labPresetAll, "All On", "All Off");
    for (int index = 0; index <= 1; ++index) {
        respreset[index].OnClick = [this, index] { respreset_Click(index); };
        effpreset[index].OnClick = [this, index] { effpreset_Click(index); };
        vispreset[index].OnClick = [this, index] { vispreset_Click(index); };
        aupreset[index].OnClick = [this, index] { aupreset_Click(index); };
        allpreset[index].OnClick = [this, index] { allpreset_Click(index); };
    }
}

void Config::respreset_Click(int index) {
    try {
        // AutoDeal, AutoResume, AutoRestore.
        if (index == 0 || index == 1)
            for (const int box : {13, 14, 64}) Guarded(optnum, box, index == 0 ? kOn : kOff);
        cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:respreset_Click", index));
    }
}

void Config::effpreset_Click(int index) {
    try {
        // "All": animation, the automatic mouse and the game's own pointers; "None" the opposite.
        if (index == 0 || index == 1) {
            const bool all = index == 0;
            Guarded(optnum, 20, all ? kOff : kOn);
            Guarded(optnum, 19, all ? kOff : kOn);
            Guarded(optnum, 15, all ? kOn : kOff);
            Guarded(optnum, 16, all ? kOn : kOff);
            Guarded(optnum, 50, all ? kOff : kOn);
        }
        cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:effpreset_Click", index));
    }
}

void Config::vispreset_Click(int index) {
    try {
        const PrefsState& p = Prefs();
        if (index == 0) {
            Guarded(optnum, 3, kOff);
            // Box 6 is enabled once box 66 is on.
            for (const int box : {17, 66, 6, 51, 78}) Guarded(optnum, box, kOn);
            if (FileExists(p.TableEffectFile)) Direct(optnum, 1, kOn);
            if (FileExists(p.MatEffectFile)) Direct(optnum, 2, kOn);
            if (FileExists(p.CustomCardFile)) {
                optCardBack[1].SetValue(true);
                Direct(optnum, 85, kOn);
            }
        } else if (index == 1) {
            Guarded(optnum, 3, kOn);
            for (const int box : {17, 66, 85, 6, 51, 1, 2, 78}) Direct(optnum, box, kOff);
            optCardBack[0].SetValue(true);
            // The font found at start-up, at once; the Screen panel's list shows it when it has it.
            Prefs().MasterFontName = Core().DefaultFontName;
            TableLayout().MasterFontSize = Core().DefaultFontSize;
            for (int entry = 0; entry < cboFont.ListCount(); ++entry) {
                if (cboFont.List(entry) == Prefs().MasterFontName) {
                    cboFont.SetListIndex(entry);
                    break;
                }
            }
        }
        cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:vispreset_Click", index));
    }
}

void Config::aupreset_Click(int index) {
    try {
        if (index == 0 || index == 1) {
            const bool all = index == 0;
            Guarded(optnum, kMusicBox, all ? kOn : kOff);
            Guarded(optnum, kSoundBox, all ? kOn : kOff);
            if (Audio().EngineInstalled[0]) {
                // The box's handler turns the mode on or off, the list's sets it from the list;
                // the preset then fixes it: standard, or none at all.
                Direct(optnum, kSpeechBox, all ? kOn : kOff);
                if (all && spchmode.ListCount() > kStandardModePosition) spchmode.SetListIndex(kStandardModePosition);
                SetSpeechModeInUse(all ? kStandardMode : 0);
            }
        }
        cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:aupreset_Click", index));
    }
}

void Config::allpreset_Click(int index) {
    try {
        // Each group reports its own failure and the next one runs all the same.
        aupreset_Click(index);
        vispreset_Click(index);
        effpreset_Click(index);
        respreset_Click(index);
    } catch (...) {
        ReportCurrentError(Where("Conf:allpreset_Click", index));
    }
}

}  // namespace rvz
