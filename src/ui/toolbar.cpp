/*
 * Builds the main window's toolbar, places it at its edge and carries each player's arrangement to
 * and from the settings store. The routines work on the bar given to RegisterToolbar and do
 * nothing to a bar until there is one. SaveBar writes the bar to the current key and copies that
 * to the key of the set in use; RecoverBar goes the opposite way, with ToolbarRestoring holding
 * off saves meanwhile. The display reaches the bar through the object that UseToolbar installs,
 * which reports its room and asks for the restore. Preferences are read at the moment of each
 * call, so they must be changed before the routine that applies them.
 */
#include "ui/toolbar.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/table_geometry.h"
#include "platform/folders.h"
#include "platform/image_file.h"
#include "platform/registry.h"
#include "platform/toolbar.h"
#include "prefs/state.h"
#include "prefs/store.h"
#include "ui/menus_availability.h"
#include "ui/toolbar_customise.h"

#include <QImage>

namespace rvz {

namespace {

ToolbarModuleState& State() {
    static ToolbarModuleState state;
    return state;
}

// Returns the pointer itself by reference so that RegisterToolbar can replace it. The bar is not
// owned or watched here: whoever registers it must register nullptr or another bar before it is
// destroyed.
Toolbar*& Registered() {
    static Toolbar* toolbar = nullptr;
    return toolbar;
}

// The settings store's path of a subkey of the program key.
QString ProgramSubkey(const QString& subkey) {
    return QString::fromLatin1(kMakerKey) + QLatin1Char('\\') + QString::fromLatin1(kProgramSection) + QLatin1Char('\\') + subkey;
}

// The full and the short set have separate keys, so a player's arrangement of one does not
// overwrite that of the other.
QString SetKey() { return QString::fromLatin1(Prefs().FullToolbar ? kFullToolbarKey : kShortToolbarKey); }

// Clears the restore's flag on every way out of it, an error's too: a flag left set would keep
// every later save from running for the rest of the run.
struct RestoringScope {
    RestoringScope() { State().ToolbarRestoring = true; }
    ~RestoringScope() { State().ToolbarRestoring = false; }
    // A copy's destructor would clear the flag while the restore is still running.
    RestoringScope(const RestoringScope&) = delete;
    RestoringScope& operator=(const RestoringScope&) = delete;
};

// The room the toolbar takes at the top: its height while it is shown there, and while the window
// has not shown yet and the toolbar is enabled (the layout before the first showing counts it).
int TopOffset() {
    try {
        Toolbar* bar = MainToolbar();
        // A bar at the left edge takes no height from the table; LeftOffset counts it instead.
        if (!bar || bar->Align() != toolbar::kAlignTop) return 0;
        if (bar->Visible()) return bar->Height();
        // Before the window is first shown, an enabled toolbar already counts.
        if (!bar->OwnerForm().isVisible() && Prefs().EnableToolbar) return bar->Height();
        return 0;
    } catch (...) {
        ReportCurrentError(Where("Toolbar:ToolBarTopOffset"));
        return 0;
    }
}

// Along the edge LeftToolbar names: the top edge, etched; the left edge, flat and wrapping.
void PlaceOnItsSide(Toolbar& bar) {
    // Visibility is left alone, which lets PlaceToolbar use this before the window's first
    // showing.
    const bool left = Prefs().LeftToolbar;
    bar.SetWrappable(left);
    bar.SetAlign(left ? toolbar::kAlignLeft : toolbar::kAlignTop);
    bar.SetThickness(kToolbarThickness);
    bar.SetAppearance(left ? 0 : 1);
}

// At the left: its width while it is shown there.
int LeftOffset() {
    try {
        const Toolbar* bar = MainToolbar();
        // Unlike the top offset, this counts nothing while the bar is hidden, even before the
        // window's first showing.
        return bar && bar->Align() == toolbar::kAlignLeft && bar->Visible() ? bar->Width() : 0;
    } catch (...) {
        ReportCurrentError(Where("Toolbar:ToolBarLeftOffset"));
        return 0;
    }
}

// The display's view of the toolbar: its room, and its arrangement put back when the layout finds
// it shown again.
class ToolbarForDisplay final : public DisplayMainWindowNeighbour {
public:
    bool ToolbarVisible() const override {
        const Toolbar* bar = MainToolbar();
        return bar && bar->Visible();
    }
    // Width and height are reported for a hidden bar too; the two offsets below are the ones that
    // take visibility into account.
    int ToolbarWidth() const override { return MainToolbar() ? MainToolbar()->Width() : 0; }
    int ToolbarHeight() const override { return MainToolbar() ? MainToolbar()->Height() : 0; }
    int ToolBarTopOffset() const override { return TopOffset(); }
    int ToolBarLeftOffset() const override { return LeftOffset(); }
    // The qualified name is needed: without it the call would find this member again and recurse
    // without end.
    void CheckToolBarDisplay() override { rvz::CheckToolBarDisplay(); }
};

}  // namespace

ToolbarModuleState& ToolbarModule() { return State(); }
// Resets the restore flag only; the registered toolbar stays registered.
void ResetToolbarModule() { State() = {}; }

Toolbar* MainToolbar() { return Registered(); }
void RegisterToolbar(Toolbar* toolbar) { Registered() = toolbar; }

// The order of the rows is the order of the buttons on a freshly built bar. Separator rows have a
// null tooltip as well as a null key, so the key must be tested before either string is used. The
// one separator marked fullOnly stands before the preference pages, so in the short set Exit is
// the last button with no separator trailing it.
const std::vector<ToolbarRow>& ToolbarTable() {
    static const std::vector<ToolbarRow> table = {
        {"New Game", 1, "Redeal This Game", false},
        {"Restart Game", 2, "Restart This Game", false},
        {"Restart Round", 3, "Restart Round", false},
        {nullptr, 1, nullptr, false},
        {"Online Host", 9, "Online As Host", false},
        {"Online Guest", 10, "Online As Guest", false},
        {"Online Forum", 11, "Online Find-A-Partner", false},
        {"OLAlign", 50, "Online Preference Alignment", true},
        {"OLStat", 30, "Online Status", true},
        {"OLDisc", 29, "Online Disconnect", false},
        {nullptr, 1, nullptr, false},
        {"ChangeName", 49, "Change Player Name", true},
        {"ChangePlayer", 14, "Switch Players", false},
        {"OppSkill", 15, "Opponent Skill", false},
        {nullptr, 1, nullptr, false},
        {"Preferences", 12, "Preferences", false},
        {nullptr, 1, nullptr, false},
        {"Microphone", 52, "Toggle Microphone", false},
        {"Music", 6, "Toggle Music", false},
        {"Speech", 7, "Toggle Speech", false},
        {"Sound", 8, "Toggle Sound Effects", false},
        {nullptr, 1, nullptr, false},
        {"Toolbar", 19, "Customize Toolbar", false},
        {"EnableToolbar", 20, "Hide Toolbar", false},
        {nullptr, 1, nullptr, false},
        {"Update", 13, "Online Update", false},
        {"Website", 18, "Home Page", false},
        {nullptr, 1, nullptr, false},
        {"Tip", 48, "Tip Of The Day", true},
        {"Help", 5, "Help", false},
        {"About", 28, "About Zodazoda && Ruvuduz", true},
        {nullptr, 1, nullptr, false},
        {"Exit", 4, "Exit", false},
        {nullptr, 1, nullptr, true},
        {"PrefScreen", 45, "Screen Preferences", true},
        {"PrefColor", 34, "Color Preferences", true},
        {"PrefCards", 33, "Card Preferences", true},
        {"PrefCardBack", 32, "Card Back Preferences", true},
        {"PrefMouse", 37, "Mouse Preferences", true},
        {"PrefMike", 53, "Microphone Preferences", true},
        {"PrefDealing", 35, "Dealing Preferences", true},
        {"PrefAnimation", 31, "Animation Preferences", true},
        {"PrefSound", 46, "Sound Preferences", true},
        {"PrefMusic", 38, "Music Preferences", true},
        {"PrefSpeech", 47, "Speech Preferences", true},
        {"PrefOper", 40, "Game Preferences", true},
        {"PrefMess", 36, "Message Preferences", true},
        {"PrefPlayer", 42, "Player Preferences", true},
        {"PrefOpp", 41, "Opponent Preferences", true},
        {"PrefRules", 16, "Rule Preferences", true},
        {"PrefScores", 17, "Scoring Preferences", true},
        {"PrefOnline", 39, "Online Preferences", true},
        {"PrefQuick", 43, "QuickSet Preferences", true},
    };
    return table;
}

QString ToolbarPicturesFile() { return folders::Join(folders::ProgramFolder(), QStringLiteral("toolbar/ToolbarImages.png")); }

void LoadToolBar() {
    try {
        // The pictures come first because each button added afterwards names its picture by
        // number.
        if (Toolbar* bar = MainToolbar()) bar->SetImageList(imagefile::Read(ToolbarPicturesFile()));
        LoadToolbarButtons();
    } catch (...) {
        ReportCurrentError(Where("Toolbar:LoadToolBar"));
    }
}

// Leaves the buttons in the table's order. The player's own arrangement is not put back here; that
// takes a RecoverBar afterwards.
void LoadToolbarButtons() {
    try {
        Toolbar* bar = MainToolbar();
        if (!bar) return;
        // Read once, so the leading separator and the rows are chosen for the same set.
        const bool full = Prefs().FullToolbar;
        // Without this a second call, as after a change of FullToolbar, would add the new set
        // behind the old one.
        bar->Clear();
        if (full) {
            // The group of switches to the maker's other games is empty here: the separator after
            // it has no shown button before it, so it is hidden.
            bar->Add({}, toolbar::kSeparator, 1).SetVisible(false);
        }
        for (const ToolbarRow& row : ToolbarTable()) {
            // With the short set, "OLAlign" and "OLStat" drop out here and "OLDisc" follows
            // "Online Forum" directly.
            if (row.fullOnly && !full) continue;
            if (!row.key) {
                bar->Add({}, toolbar::kSeparator, 1);
                continue;
            }
            bar->Add(QString::fromLatin1(row.key), toolbar::kButton, row.image).SetToolTipText(QString::fromLatin1(row.toolTip));
        }
        bar->Add({}, toolbar::kPlaceholder, 1).SetVisible(false);
        FlattenToolbar();
        // The buttons above are new and carry none of the earlier states, so the sound, online and
        // mute states have to be applied again after each rebuild.
        CheckSoundButts();
        CheckOnlineButtons();
        CheckMuteButtons();
    } catch (...) {
        ReportCurrentError(Where("Toolbar:LoadToolbarButtons"));
    }
}

void CustomizeToolbar() {
    try {
        Toolbar* bar = MainToolbar();
        if (!bar) return;
        ShowToolbarCustomise(*bar);
        // The arrangement is taken from the bar itself, so the save must follow the dialog.
        SaveBar();
        CheckMuteButtons();
        // The status bar and its tip stay in front of the toolbar.
        if (PictureBox* statusBar = TableBoxes().picStatusBar) statusBar->ZOrder(0);
        if (PictureBox* tip = TableBoxes().picTip) tip->ZOrder(0);
    } catch (...) {
        ReportCurrentError(Where("Toolbar:CustomizeToolbar"));
    }
}

void SaveBar() {
    try {
        // During a restore the bar may be only partly rearranged, and a save would put that over
        // the player's stored arrangement.
        if (State().ToolbarRestoring) return;
        Toolbar* bar = MainToolbar();
        if (!bar) return;
        const QString player = Core().PlayerName;
        // For a player using the full set, the block goes to "Current Toolbar" first and from
        // there to "Full Toolbar", both times under the player's name.
        registry::WriteBinary(ProgramSubkey(QString::fromLatin1(kCurrentToolbarKey)), player, bar->SaveArrangement());
        ToolBarRegCopy(player, QString::fromLatin1(kCurrentToolbarKey), player, SetKey());
        GoDoEvents();
    } catch (...) {
        ReportCurrentError(Where("Toolbar:SaveBar"));
    }
}

void RecoverBar() {
    try {
        // Set before anything else, so that a save set off by the steps below, or by events
        // running during the copy, does nothing.
        const RestoringScope restoring;
        Toolbar* bar = MainToolbar();
        if (!bar) return;
        // The toolbar's band in the button face, past the window's far edge.
        Form& window = bar->OwnerForm();
        if (Prefs().LeftToolbar)
            window.FilledBox(0, 0, bar->Width(), window.Height() + 100, kButtonFace);
        else
            window.FilledBox(0, 0, window.Width() + 100, bar->Height(), kButtonFace);
        // Held as a copy because ToolBarRegCopy can let events run; the read after it must use the
        // same player as the copy did.
        const QString player = Core().PlayerName;
        ToolBarRegCopy(player, SetKey(), player, QString::fromLatin1(kCurrentToolbarKey));
        // If nothing is stored for the set in use, the copy has deleted the current value, so this
        // read finds none and the bar keeps its order. Without that deletion, a player changing
        // from the short to the full set would get the short set's arrangement put on the full
        // one.
        if (const auto block = registry::ReadBinary(ProgramSubkey(QString::fromLatin1(kCurrentToolbarKey)), player))
            bar->RestoreArrangement(*block);
        bar->Refresh();
    } catch (...) {
        ReportCurrentError(Where("Toolbar:RecoverBar"));
    }
}

void ToolBarRegCopy(const QString& fromValue, const QString& fromKey, const QString& toValue, const QString& toKey) {
    try {
        const std::optional<QByteArray> data = registry::ReadBinary(ProgramSubkey(fromKey), fromValue);
        // The presence test has to stand first, as an empty optional must not be dereferenced.
        if (data && *data != "0") {
            registry::WriteBinary(ProgramSubkey(toKey), toValue, *data);
            // Events run only after the value is written, so whatever they set off finds the new
            // value.
            GoDoEvents();
        } else if (toValue == fromValue && toKey == QLatin1String(kCurrentToolbarKey)) {
            // This path begins at the program's section, without the maker's key that
            // ProgramSubkey puts in front. The condition confines deletion to the current key, so
            // SaveBar's copy, which goes to a set's own key, cannot remove a stored arrangement.
            RegistryDeleteValue(QString::fromLatin1(kProgramSection) + QLatin1Char('\\') + QString::fromLatin1(kCurrentToolbarKey), toValue);
        }
    } catch (...) {
        ReportCurrentError(Where("Toolbar:ToolBarRegCopy", fromValue, fromKey, toValue, toKey));
    }
}

void CheckToolBarDisplay() {
    try {
        const Toolbar* bar = MainToolbar();
        // The table's layout comes here through ToolbarForDisplay, so this may run often; a hidden
        // or disabled bar is left untouched.
        if (bar && bar->Visible() && Prefs().EnableToolbar) RecoverBar();
    } catch (...) {
        ReportCurrentError(Where("Toolbar:CheckToolBarDisplay"));
    }
}

void FlattenToolbar() {
    try {
        Toolbar* bar = MainToolbar();
        if (!bar) return;
        bar->SetFlat(true);
        bar->Refresh();
    } catch (...) {
        ReportCurrentError(Where("Toolbar:FlattenToolbar"));
    }
}

void ShowToolbar() {
    try {
        Toolbar* bar = MainToolbar();
        if (!bar) return;
        PlaceOnItsSide(*bar);
        FlattenToolbar();
        // Made visible last, so a hidden bar appears already at its edge and flat. EnableToolbar
        // is not asked here; PlaceToolbar does that before calling.
        bar->SetVisible(true);
    } catch (...) {
        ReportCurrentError(Where("Toolbar:ShowToolbar"));
    }
}

void PlaceToolbar() {
    try {
        Toolbar* bar = MainToolbar();
        if (!bar) return;
        if (!Prefs().EnableToolbar) {
            // Hiding is enough to give the room back: with the preference off and the bar hidden,
            // both offsets are 0.
            bar->SetVisible(false);
        } else if (bar->OwnerForm().isVisible()) {
            ShowToolbar();
        } else {
            // The start shows it with the window; meanwhile its room is counted on its own side.
            PlaceOnItsSide(*bar);
        }
    } catch (...) {
        ReportCurrentError(Where("Toolbar:PlaceToolbar"));
    }
}

void MoveToolBarPosition() {
    try {
        // Hidden before the move, so that the bar is not seen changing edges. LeftToolbar must
        // already hold the new side, as ShowToolbar places the bar by it.
        if (Toolbar* bar = MainToolbar()) bar->SetVisible(false);
        ShowToolbar();
        // Follows the placing, because the band it paints is measured from the bar's width or
        // height at the new edge.
        RecoverBar();
        // Comes last, since the layout asks for the toolbar's offsets and needs those of the new
        // place.
        AdjustTableLayout();
    } catch (...) {
        ReportCurrentError(Where("Toolbar:MoveToolBarPosition"));
    }
}

void UseToolbar() {
    // Static because the display keeps only a pointer to it, which must stay valid after this
    // function returns. A second call installs the same object again.
    static ToolbarForDisplay display;
    DisplayNeighbours().mainWindow = &display;
}

}  // namespace rvz
