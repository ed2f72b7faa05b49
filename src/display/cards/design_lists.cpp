/*
 * Finds card designs by their layout files and offers those of one size class in the preferences
 * window. The disk scan fills a shared list in the display state, and filling the window reads
 * that list, scanning first if no scan has completed. Layout files added after a completed scan
 * stay unseen until LoadCardDesignNames runs again.
 */
#include "display/cards/design_lists.h"

#include "core/error.h"
#include "core/state.h"
#include "display/cards/card_backs.h"
#include "display/cards/card_state.h"
#include "display/neighbours.h"
#include "platform/folders.h"
#include "prefs/state.h"

#include <cstdio>

namespace rvz {

namespace {

// Lists the layout files of one folder. A name that is not a design's name followed by its size
// class digit (a stray text file) is passed over; so is every file past the list's room, with a
// line on stderr.
void ListDesigns(const QString& folder, int origin, std::vector<CardDesignEntry>& list) {
    for (const QString& found : folders::ListFiles(folder, QStringLiteral("*.txt"))) {
        const QString name = StripExt(StripNulls(found));
        if (name.size() < 2 || name.back() < QLatin1Char('0') || name.back() > QLatin1Char('9')) continue;
        // The list is shared by both folders, so the room counts their designs together; going on
        // instead of stopping gives each further design its own line.
        if (static_cast<int>(list.size()) >= kMaxCardDesigns) {
            std::fprintf(stderr, "card designs: more than %d layout files, %s left out\n", kMaxCardDesigns,
                         qPrintable(folders::Join(folder, found)));
            continue;
        }
        // "Blue3" becomes the name "Blue" with size class 3.
        list.push_back({name.chopped(1), origin, name.back().digitValue()});
    }
}

}  // namespace

QString StripNulls(const QString& text) {
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString StripExt(const QString& name) {
    // Only a dot fourth from the end counts; ".txt" alone becomes empty, which ListDesigns then
    // passes over.
    if (name.size() > 3 && name.at(name.size() - 4) == QLatin1Char('.')) return name.chopped(4);
    return name;
}

void LoadCardDesignNames() {
    try {
        CardDisplayState& s = CardDisplay();
        s.CardDesignList.clear();
        // The player's folder goes first, so when room runs out the program's designs are dropped
        // first.
        ListDesigns(folders::Join(Core().ScoreboardFolder, QStringLiteral("CustomCards/Layouts")), kOwnDesign, s.CardDesignList);
        ListDesigns(folders::Join(folders::ProgramFolder(), QStringLiteral("Cards/Layouts")), kProgramDesign, s.CardDesignList);
        // Set last: after a failed scan the next fill scans again, and the clearing above prevents
        // duplicates.
        s.CardDesignsListed = true;
    } catch (...) {
        ReportCurrentError(Where("Cardmake:LoadCardDesignNames"));
    }
}

void LoadCardDesignCombo(int sizeClass) {
    PrefsDialogNeighbour& dialog = *DisplayNeighbours().prefsDialog;
    try {
        CardDisplayState& s = CardDisplay();
        if (!s.CardDesignsListed) LoadCardDesignNames();
        dialog.ClearList(CardList::Design);
        dialog.ClearList(CardList::Back);
        dialog.SetConfigLoading(true);
        for (const CardDesignEntry& entry : s.CardDesignList) {
            if (entry.SizeClass != sizeClass) continue;
            const QString shown = entry.Origin == kOwnDesign ? entry.Name + QStringLiteral(" *") : entry.Name;
            dialog.AddListItem(CardList::Design, shown);
            dialog.AddListItem(CardList::Back, shown);
        }
        const int design = dialog.SelectListText(CardList::Design, Prefs().CardDeckDesign);
        // Both lists got the same rows in the same order, so one index fits both.
        if (design >= 0) dialog.SelectListIndex(CardList::Back, design);
        dialog.SelectListText(CardList::Back, Prefs().CardBackDesign);
        // The preferred back design gone: no back names to show.
        const QString back = dialog.SelectedListText(CardList::Back);
        if (back.isEmpty())
            dialog.ClearList(CardList::BackNames);
        else
            LoadCardBackCombo(back);
    } catch (...) {
        ReportCurrentError(Where("Cardmake:LoadCardDesignCombo", sizeClass));
    }
    // Reached after an error too, so the dialog never stays in its loading state.
    dialog.SetConfigLoading(false);
}

}  // namespace rvz
