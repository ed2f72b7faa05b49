// The benchmarks that let AutoPlay play whole games in the program answer the player window with
// the auto player and "Quickly", and every other window with its default.
#pragma once

#include "platform/forms.h"
#include "scoring/switch_form.h"

namespace rvz::bench {

inline void AnswerWithTheAutoPlayerQuickly() {
    SetModalAnswerer([](Form& form) {
        if (auto* players = dynamic_cast<SwitchForm*>(&form)) {
            players->Option1[3].SetValue(true);
            players->chkFastAutoDisplay.SetValue(1);
            players->cmdOK.Click();
            return;
        }
        form.Unload(CloseReason::User);
    });
}

}  // namespace rvz::bench
