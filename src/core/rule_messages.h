// Rule-violation messages: why the human's action was refused, rung once per new code, shown in
// the status bar's message field (spoken when speech is on) or, with DisplayErrorBox, in a box
// with "OK" and "Assist"; and the turn assistant that explains what the player can do now.
#pragma once

#include <QString>

namespace rvz {

// Reports a refused action by its code; 0 clears the mark. Code 14 becomes 142 (one card
// selected) or 143 (otherwise), in the caller's variable too.
void ErrorMessage(int& code);
void ErrorMessage(int&& code);
// The spoken wording of a code; "" for a code without one.
QString ErrorSpeak(int code);
// The turn assistant's box for the current play status.
void ShowWizard();

}  // namespace rvz
