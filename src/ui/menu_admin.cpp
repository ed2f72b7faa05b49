/*
 * Shows or hides the Admin menu's occasional items and carries out some of its commands. The knock
 * item's state is worked out from the stored preferences each time, so its command changes the
 * stored entry and then runs the same check.
 */
#include "ui/menu_admin.h"

#include "core/diagnostics.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/state.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "ui/command_items.h"

namespace rvz {

namespace {
const QString kSpeechTitle = QStringLiteral("Speech System Recognition");
}  // namespace

void CheckAdminMenu() {
    try {
        CheckmenuReknock();
    } catch (...) {
        ReportCurrentError(Where("Menus:CheckAdminMenu"));
    }
}

void CheckmenuReknock() {
    try {
        const PrefsState& p = Prefs();
        // With the automatic knock there is no question, and without knocking nothing to ask.
        int declined = 0;
        // A player without the entry reads as 0, so nothing counts as declined and both items are
        // hidden. A nonzero value shows them, but with AutoKnock or NoKnock set the entry isn't
        // read at all and declined stays 0.
        if (!p.AutoKnock && !p.NoKnock) declined = IniReadInteger(Core().PlayerName, QStringLiteral("NoKnockPrompt"), 0);
        MenuLinks& m = CommandMenus();
        SetItemVisible(m.menureknock, declined != 0);
        SetItemVisible(m.menureknockdiv, declined != 0);
    } catch (...) {
        ReportCurrentError(Where("Menus:CheckmenuReknock"));
    }
}

void ClickmenuReknock() {
    try {
        IniWrite(Core().PlayerName, QStringLiteral("NoKnockPrompt"), false, 99);
        // The write must come first: this reads the entry back, finds it cleared and hides the
        // item with its separator.
        CheckmenuReknock();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuReknock"));
    }
}

void ShowSpeechRecCheckItem() {
    MenuLinks& m = CommandMenus();
    SetItemVisible(m.menuspreccheck, true);
    SetItemVisible(m.dumspeechin, true);
}

void menudiag_Click() {
    // Always this name, whatever diagnostic file was named before.
    Core().DiagFilePath = Core().ScoreboardFolder + QStringLiteral("/pindiag.txt");
    ClickmenuDiag(false);
}

void menuspreccheck_Click() {
    // Button 1 is Yes; with a different answer the stored entry stays as it is.
    if (ShowMessage(QStringLiteral("Do you wish to reinstate Speech Recognition detection on this system?"), 3, QStringLiteral("Yes"),
                    QStringLiteral("No"), {}, {}, 1, kSpeechTitle) != 1)
        return;
    // The maker's key: the probe runs at the next start.
    IniWrite({}, QStringLiteral("CheckSprec"), 0, 99);
    ShowMessage(QStringLiteral("Detection is reinstated for when you next run this program."), 3, QStringLiteral("OK"), {}, {}, {}, 1,
                kSpeechTitle);
}

}  // namespace rvz
