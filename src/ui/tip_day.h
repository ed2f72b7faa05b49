// The tip of the day: the window TipDay and the HelpAsst module's tip routines. The tips come from
// "FDGTips.txt" in the program folder, read once per run: one tip a line, flag letters, a colon and
// the tip; a line is kept when its flags hold "Z" or "C". A tip may begin with a help topic and
// "|": "More Info" then opens that topic, and for the preferences' topics 2000 to 2020 "Show How"
// opens the preferences on the page the tip speaks of. Tips are drawn at random in cycles: none
// is shown a second time before every tip was shown once, and so on.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

#include <QString>

namespace rvz {

class TipDay final : public Form {
public:
    TipDay();

    // The pale panel behind the tip, its picture, the heading, the tip and its counter.
    Label Labelx{*this};
    Image Image1{*this};
    Label Label1{*this, QStringLiteral("Did you know...")};
    Label lblTipDay{*this};
    Label lbltipcount{*this};
    CheckBox Check1{*this, QStringLiteral("Show \"Tip Of The Day\" automatically")};
    CommandButton cmdtipdoit{*this, QStringLiteral("Show How")};
    CommandButton cmdTipHelp{*this, QStringLiteral("More Info")};
    CommandButton cmdNextTip{*this, QStringLiteral("Another...")};
    CommandButton cmdClose{*this, QStringLiteral("Close")};

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, CloseReason reason) override;

private:
    // The check box into ShowTipOfTheDay and the player's preferences.
    void StoreShowTip();
    void cmdClose_Click();
};

// The Help menu's "&Tip Of The Day" and the toolbar's "Tip".
void clickmenuShowTips();
// Shows the window on the next tip, modally; nothing online, while an automatic mode plays or
// without a tip to show.
void DisplayTip();
// Reads the tips file into the tip state (HelpAsst()); a missing file leaves no tips.
void LoadTips();
// Chooses the next due tip from a random start and puts it into the window.
void nexttip();
// The same from a given start (1..TipCount): the walk goes up from an odd start and down from an
// even one, wrapping at the ends, to the first tip still due.
void ShowTipFrom(int start);
// "More Info": help on the tip's topic. "Show How": the preferences on the topic's page.
void ShowTipHelp();
void DoTipPref();

// The preferences page a tip's topic names (topic - 2001, at least 0), and whether "Show How" is
// offered for it (a topic of a page the preferences have).
int TipPreferencesPage(int topic);
bool TipShowsHow(int topic);

}  // namespace rvz
