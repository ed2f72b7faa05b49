/*
 * Works out which of the card sizes 1 to 4 a window height takes, keeps the answer as flags in
 * Prefs(), and loads the card images of a chosen size. The availability flags are rebuilt in a
 * fixed order: all set, then cleared where a layout is missing, then cleared where the height
 * falls short, so the later steps only take sizes away. CheckCardSizes lowers or picks the
 * preferences window's size from those flags and hands it to SelectCardSize, whose one set flag
 * CurrentCardSize and CardSizeCode read back.
 */
#include "prefs/card_size.h"

#include "core/system.h"
#include "core/error.h"
#include "core/state.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

namespace rvz {

namespace {

// Both tables are indexed by the size code itself; slot 0 only fills the place of "no size".
constexpr int kCells[] = {0, 58, 72, 90, 112};
constexpr int kHeightLimits[] = {0, 0, 453, 555, 690};

// The room the toolbar and a wrapped menu bar take at the top of the window, in pixels; asked
// again at each comparison since either may change meanwhile.
double TopOffset() { return PrefsNeighbours().mainWindow->ToolBarTopOffset() + MenuBarOffset(); }

// The outer height is in twips; dividing by a double keeps the fraction for the comparison with
// the limits.
double WindowHeightPixels() {
    return PrefsNeighbours().mainWindow->OuterHeight() / static_cast<double>(Core().TwipsPerPixelY);
}

// Clears the sizes the card design has no layout file of.
void ClearMissingLayouts() {
    // Only clears flags, so the caller must set them all first.
    for (int code = 1; code <= 4; ++code)
        if (!PrefsNeighbours().cardDisplay->CardLayoutExists(code)) Prefs().CardSizeAvailable[code] = false;
}

// Clears the sizes that a height does not take; the height is asked for again per size.
template <class Height>
void ClearUnfitting(Height height) {
    // Starts at 2, so height never rules out the small size. A height equal to the limit fits:
    // with 30 pixels of toolbar and menu bar, the large size needs 555 + 30 = 585.
    for (int code = 2; code <= 4; ++code)
        if (height() < kHeightLimits[code] + TopOffset()) Prefs().CardSizeAvailable[code] = false;
}

// Shared body of the four public switches; the location names the calling switch in an error
// report.
void SwitchToCards(int code, bool redraw, const char* location) {
    try {
        PrefsState& p = Prefs();
        TableLayoutNeighbour& table = *PrefsNeighbours().tableLayout;
        // The standard size is also what a reset loads: it leaves the table alone then.
        const bool redrawNow = redraw && (code != 2 || !p.PrefsReloading);
        if (redrawNow) table.ClearDisplay(4);
        if (PrefsNeighbours().cardDisplay->LoadCards(kCells[code])) {
            // With an autosize mode on, the menu's check mark and the save check are left alone.
            if (!p.AutoSizePerWindow && !p.AutoSizeLargest) {
                PrefsNeighbours().tableLayout->CheckmenuCards(code);
                PrefsNeighbours().prefsWindow->CheckAutoSaveConfig();
            }
        } else {
            // When the images fail to load, both designs go back to "Standard", in memory and in
            // the player's section alike, so the next reading finds the same names.
            p.CardDeckDesign = QStringLiteral("Standard");
            p.CardBackDesign = QStringLiteral("Standard");
            IniWriteString(Core().PlayerName, QStringLiteral("CardDeckDesign"), p.CardDeckDesign, {});
            IniWriteString(Core().PlayerName, QStringLiteral("CardBackDesign"), p.CardBackDesign, {});
        }
        if (redrawNow) table.RedrawDisplay();
    } catch (...) {
        ReportCurrentError(Where(location, redraw));
    }
}

}  // namespace

int CardCellSize(int code) { return code >= 1 && code <= 4 ? kCells[code] : 0; }

int CardHeightLimit(int code) { return code >= 1 && code <= 4 ? kHeightLimits[code] : 0; }

// The limits rise with the code, so the lowest is tested first. Code 4 at height 600 with offset
// 30 passes 483 and 585, fails 720 and gives 3. A code outside 1..4 comes back unchanged.
int LargestFittingSize(int code, double height, double offset) {
    if (code >= 2 && code <= 4 && height < kHeightLimits[2] + offset) return 1;
    if (code >= 3 && code <= 4 && height < kHeightLimits[3] + offset) return 2;
    if (code == 4 && height < kHeightLimits[4] + offset) return 3;
    return code;
}

void SetCardLimits() {
    try {
        Prefs().CardSizeAvailable.Fill(true);
        ClearMissingLayouts();
        ClearUnfitting(WindowHeightPixels);
    } catch (...) {
        ReportCurrentError(Where("Options:SetCardLimits"));
    }
}

void CheckCardSizes(const QString& sizePrefix) {
    try {
        PrefsState& p = Prefs();
        PrefsWindowNeighbour& window = *PrefsNeighbours().prefsWindow;
        if (!window.ConfigVisible()) return;
        // An empty prefix keeps the flags of the last calculation.
        if (!sizePrefix.isEmpty()) {
            p.CardSizeAvailable.Fill(true);
            ClearMissingLayouts();
            // The presets need no measuring: 480 pixels reach only the 453 limit and 600 only the
            // 555 one. "10" and "12" match no branch and keep each size that has a layout.
            if (sizePrefix == QLatin1String("64")) {
                p.CardSizeAvailable[3] = false;
                p.CardSizeAvailable[4] = false;
            } else if (sizePrefix == QLatin1String("80")) {
                p.CardSizeAvailable[4] = false;
            } else if (sizePrefix == QLatin1String("Cu")) {
                ClearUnfitting([&p] { return static_cast<double>(p.CustomHeight); });
            } else if (sizePrefix == QLatin1String("Ma")) {
                ClearUnfitting(WindowHeightPixels);
            }
        }
        // While the combo is loading, the flags are already updated but the dialog's choice stays
        // untouched.
        if (window.ScreenSizeComboLoading()) return;

        const int size = window.DialogCardSize();
        int lowered = size;
        // Tested from the smallest limit up: with sizes 3 and 4 cleared, a choice of 4 becomes 2.
        if (!p.CardSizeAvailable[2] && size > 1)
            lowered = 1;
        else if (!p.CardSizeAvailable[3] && size > 2)
            lowered = 2;
        else if (!p.CardSizeAvailable[4] && size > 3)
            lowered = 3;
        if (lowered != size) {
            window.SetDialogCardSize(lowered);
            SelectCardSize(lowered);
        }

        // Option 2 takes one size below the largest available, option 3 the largest itself; either
        // replaces the lowered choice above.
        int automatic = 0;
        if (window.CardResizeOption() == 2)
            automatic = p.CardSizeAvailable[4] ? 3 : p.CardSizeAvailable[3] ? 2 : 1;
        else if (window.CardResizeOption() == 3)
            automatic = p.CardSizeAvailable[4] ? 4 : p.CardSizeAvailable[3] ? 3 : p.CardSizeAvailable[2] ? 2 : 1;
        if (automatic != 0) {
            window.SetDialogCardSize(automatic);
            SelectCardSize(automatic);
        }
    } catch (...) {
        ReportCurrentError(Where("Options:CheckCardSizes", sizePrefix));
    }
}

// Clearing first keeps at most one flag set; a code outside 1..4 leaves none.
void SelectCardSize(int code) {
    try {
        Prefs().CardSizeCurrent.Fill(false);
        if (code >= 1 && code <= 4) Prefs().CardSizeCurrent[code] = true;
    } catch (...) {
        ReportCurrentError(Where("Options:SelectCardSize", code));
    }
}

int CurrentCardSize() {
    for (int code = 1; code <= 4; ++code)
        if (Prefs().CardSizeCurrent[code]) return code;
    return 0;
}

int CardSizeCode() {
    const PrefsState& p = Prefs();
    const int code = CurrentCardSize();
    // The per-window mode wins if both flags are set: size 3 then gives 13, not 23.
    return p.AutoSizePerWindow ? code + 10 : p.AutoSizeLargest ? code + 20 : code;
}

void SaveCardSize() {
    try {
        const int code = CardSizeCode();
        // Nothing is stored under the sentinel name.
        if (Core().PlayerName == FinishingSentinel) return;
        // Text against a number: stored at every call, " 2" included.
        IniWrite(Core().PlayerName, QStringLiteral("CardSize"), Str(code), 2);
    } catch (...) {
        ReportCurrentError(Where("Options:SaveCardSize"));
    }
}

void LoadCardSize(int code) {
    try {
        if (code >= 1 && code <= 4) PrefsNeighbours().cardDisplay->LoadCards(kCells[code]);
    } catch (...) {
        ReportCurrentError(Where("Options:LoadCardSize", code));
    }
}

void SwitchRes(int choice) {
    try {
        TableLayoutNeighbour& table = *PrefsNeighbours().tableLayout;
        table.ClearDisplay(1);
        // The display stays frozen during the switch and is released before the redraw; an unknown
        // choice only clears and redraws.
        table.SetDisplayFrozen(true);
        switch (choice) {
            case 1:
                table.SwitchToRes640();
                break;
            case 2:
                table.SwitchToRes800();
                break;
            case 3:
                table.SwitchToRes1024();
                break;
            case 4:
                table.SwitchToRes1280();
                break;
            case 5:
                table.SwitchToResCustom();
                break;
            case 6:
                table.SwitchToResMax();
                break;
            default:
                break;
        }
        table.SetDisplayFrozen(false);
        table.RedrawDisplay();
    } catch (...) {
        ReportCurrentError(Where("Options:SwitchRes", choice));
    }
}

void SwitchToSmallCards(bool redraw) { SwitchToCards(1, redraw, "Options:SwitchToSmallCards"); }
void SwitchToRegularCards(bool redraw) { SwitchToCards(2, redraw, "Options:SwitchToRegularCards"); }
void SwitchToLargeCards(bool redraw) { SwitchToCards(3, redraw, "Options:SwitchToLargeCards"); }
void SwitchToHugeCards(bool redraw) { SwitchToCards(4, redraw, "Options:SwitchToHugeCards"); }

}  // namespace rvz
