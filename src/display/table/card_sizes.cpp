/*
 * Works out card size facts for the table and keeps them in shared state: CheckPlusCards writes
 * its answer to the table layout and CheckmenuCards to the preferences, while CardSizeCode is a
 * plain calculation.
 */
#include "display/table/card_sizes.h"

#include "core/error.h"
#include "core/files.h"
#include "core/state.h"
#include "display/table/layout_state.h"
#include "platform/folders.h"
#include "prefs/card_size.h"
#include "prefs/state.h"

namespace rvz {

int CardSizeCode(int size) {
    if (size < 90) return 1;
    return size == 90 ? 2 : 3;
}

void CheckPlusCards(const QString& design) {
    try {
        TableLayoutState& s = TableLayout();
        // An own design called "Oak *" loses its last two characters below, so the files looked
        // for are Oak1.txt, Oak3.txt and Oak4.txt.
        const bool own = design.endsWith(QStringLiteral(" *"));
        const QString folder = own ? folders::Join(Core().ScoreboardFolder, QStringLiteral("CustomCards/Layouts"))
                                   : folders::Join(folders::ProgramFolder(), QStringLiteral("Cards/Layouts"));
        const QString base = folders::Join(folder, own ? design.chopped(2) : design);
        s.CardLayoutsPresent = FileExists(base + QStringLiteral("1.txt")) && FileExists(base + QStringLiteral("3.txt")) &&
                               FileExists(base + QStringLiteral("4.txt"));
    } catch (...) {
        ReportCurrentError(Where("Layout:CheckPlusCards", design));
    }
}

void CheckmenuCards(int code) {
    try {
        PrefsState& p = Prefs();
        SelectCardSize(code);
        // Flags are only raised here, not cleared; code 1 is selected without touching one.
        if (code >= 2 && code <= 4) p.CardSizeAvailable[code] = true;
    } catch (...) {
        ReportCurrentError(Where("Oppnent:CheckmenuCards", code));
    }
}

}  // namespace rvz
