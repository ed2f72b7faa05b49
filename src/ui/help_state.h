// The state of the help, the start screen and the tip of the day (the main window's HelpAsst
// module and the windows Intro and TipDay), one instance for the run, reached through HelpAsst();
// tests start from a fresh one with ResetHelpAsst().
#pragma once

#include "platform/random.h"

#include <QString>

#include <vector>

namespace rvz {

// The maker's home page, which the Help menu, the toolbar and the About box's link open.
inline constexpr const char* kHomePage = "https://www.farrowdale-games.example/";
// The release the start screen and the About box name.
inline constexpr const char* kReleaseBuild = "191026";

struct HelpAsstState {
    // Our help lies in the program folder (set once at start-up by CheckCanDoHTMLHelp).
    bool HtmlHelpAvailable = false;
    // The help file start-up names in the program folder (the HTML help's start page, or the older
    // help file without it).
    QString HelpFile;

    // The start screen serves as the About box from the first About request on.
    bool AboutMode = false;
    // The start screen or About box is on screen.
    bool IntroShowing = false;

    // The tips: Tips[1..TipCount] in file order with the game's name put in (place 0 unused);
    // TipShown[i] how often tip i was shown in this run; a tip is due while it was shown fewer
    // than MinShown times.
    std::vector<QString> Tips;
    int TipCount = 0;
    std::vector<int> TipShown;
    int MinShown = 1;
    int CurrentTip = 0;
    int TipTopic = 0;
    bool TipsLoaded = false;
    // The tips' own generator, so the choice of a tip never disturbs the game's sequence.
    Random TipRandom;
};

HelpAsstState& HelpAsst();
void ResetHelpAsst();

}  // namespace rvz
