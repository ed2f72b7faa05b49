// The preferences window's module Options: the conversions between a check box and a yes/no
// preference, the boxes filled from the preferences at an opening, the rules that keep the boxes
// consistent with each other (CheckEnabled), the warning about a display of few colours, and the
// map from a page to its node of the tree.
#pragma once

#include <QString>

namespace rvz {

class CheckBox;

// A preference shown in its box: 1 for any value but 0, else 0.
int OnOff(int value);
// A box's value stored as a preference: -1 for 1 (ticked), 0 for anything else (a grey box too).
int TrueFalse(int value);
int TrueFalse(const CheckBox& box);

// The caption of box `index` (0..114) as the window stores it: the catalogue's, or the box's own
// for the four boxes that show no preference row of their own (4, 57, 61, 67).
QString BoxCaption(int index);

// Fills every check box of the window from the preference it shows (box 57 with the tournament
// code's label and spinner, 61 the opposite of 60, 101 from the speech mode in use), with the
// handlers quiet meanwhile, and then applies every rule of CheckEnabled.
void SetConfigSelector();

// The rules between the boxes: for one box just changed, its rules; for -1, every rule (the window
// being filled; the caller has set ConfigLoading). For one box the handlers are quiet meanwhile,
// so that the boxes a rule changes set off nothing.
void CheckEnabled(int index);

// Once per opening, on a display of 256 colours or of 16 or fewer, the warning that pictures will
// show badly ("Color Display Warning").
void CheckResWarning();

// PanelTreeMap: each page's node of the tree.
void SetTreeEquivs();

// The speech mode of the speech settings in use (1 terse, 2 standard, negative switched off
// keeping the mode, 0 off with none), which box 101 switches at once.
int SpeechModeInUse();
void SetSpeechModeInUse(int mode);

}  // namespace rvz
