// The working state of the preferences window (the window Config and its module Options): the flags
// of an opening, the page and tree node to show, the snapshot that Cancel restores, the colours
// being edited and the marks the next Apply acts on. One instance for the run, reached through
// Options(); tests start from a fresh one with ResetOptions().
#pragma once

#include "platform/basic.h"

#include <QString>

#include <array>
#include <optional>

namespace rvz {

// Pages (panels) of the window the code names: the number menus, the toolbar, tips and voice
// commands open it on. Page 18 is the help text of a group node of the tree, no page of its own.
inline constexpr int kScreenPage = 0;
inline constexpr int kColorsPage = 1;
inline constexpr int kCardBackPage = 3;
inline constexpr int kOnlinePage = 15;
inline constexpr int kHelpPage = 18;
inline constexpr int kPageCount = 20;

// The music file box's text for no music file.
inline constexpr const char* kNoMusicText = "[none]";

// The window's check boxes optnum(0..114); "Enable Table effect" and "Enable Mat effect".
inline constexpr int kFirstBox = 0;
inline constexpr int kLastBox = 114;
inline constexpr int kTableEffectBox = 1;
inline constexpr int kMatEffectBox = 2;

// One colour target of the Colors panel: its back colour and its text colour (a target uses one or
// both; the other is carried along).
struct ColorPair {
    int Back = 0;
    int Text = 0;
    bool operator==(const ColorPair&) const = default;
};

struct OptionsState {
    // Code fills or relabels the window's controls: their handlers then change nothing.
    bool ConfigLoading = false;
    // The first activation of this opening has done its set-up; the colour-depth warning has been
    // shown in this opening. The opener clears both.
    bool ConfigActivated = false;
    bool ColorWarningShown = false;

    // The page on show or to show (0 also while a group node of the tree is selected), and the
    // tree node to select at the next opening (0 counts as 1, the root); both outlive an opening.
    int PreferencesPage = 0;
    int PreferencesNode = 0;
    // Page -> tree node, filled once at start-up (SetTreeEquivs); the help page has none (0).
    VbArray<int, 0, kPageCount - 1> PanelTreeMap{};

    // The snapshot Cancel restores: the check boxes' values (0, 1 or 2) and, as entry 115, the
    // animation-speed choice + 1; the eleven colour targets as held and as being edited.
    VbArray<int, 0, kLastBox + 1> HeldOptions{};
    VbArray<ColorPair, 0, 10> HeldColors{};
    VbArray<ColorPair, 0, 10> EditColors{};
    // The Colors panel put colours on the main window; the Music panel's test played music.
    bool ColorsPreviewed = false;
    bool MusicTested = false;

    // Boxes whose change the next Apply acts on by re-sorting, restaggering or redrawing the melds.
    bool PlayerSortChanged = false;
    bool SortBySuitChanged = false;
    bool StaggerChanged = false;
    bool ColorMeldsChanged = false;
    // The pack or the deal changed: OK deals a new game.
    bool RedealRequired = false;
    // The dix's multi-meld box (41) as it stood before "Multi-Meld All" (90) was ticked in this
    // opening, or as it was filled with 90 ticked: unticking 90 gives it back. Nothing while 90 is
    // off, and nothing once a defaults button has set the rule boxes.
    std::optional<int> DixPlusBeforeMultiMeld;
    // The other boxes a master box forces while it stands so (toolbar variants, automatic knock,
    // quick peek, the scoring conventions under Brisque scoring, the deals of the 64-card pack,
    // the shrunk names, the animation's refinements, the cut, overplaying's refinements, the game's
    // pointer variants, the meld differences under "Multi-Meld All"): each box's own value from
    // before the first forcing in this opening (as filled, or as the player last set it), given
    // back when the master is set back. Nothing for a box no master forces, and nothing once a
    // basis or defaults button has set the box.
    std::array<std::optional<int>, kLastBox + 1> OwnBeforeForced{};

    // The game basis when the window was filled (Cancel puts it back; the basis itself changes at
    // once when chosen).
    int HeldGameType = 0;
    // The window size (1 640 x 480, 2 800 x 600, 3 1024 x 768, 4 1280 x 1024, 5 custom,
    // 6 maximised) in force when the window was filled and as chosen in it; the window-size list
    // is being selected by code (its handler then does nothing).
    int HeldScreenSize = 0;
    int DialogScreenSize = 0;
    bool ScreenSizeComboLoading = false;
    // The card size (1..4) selected when the window was filled (0 none) and as chosen in it.
    int HeldCardSize = 0;
    int DialogCardSize = 0;
    // The computer opponent's skill (0..5) as chosen in the window.
    int DialogSkill = 0;
    // The built-in back chosen (1..6) and the player's own back picture, as chosen in the window.
    int DialogCardPicture = 0;
    QString DialogCustomCardFile;
    // The values the window changes as they are chosen, as they stood at the filling or the last
    // Apply: Cancel puts them back.
    int HeldCardPicture = 0;
    QString HeldCustomCardFile;
    QString HeldTableEffectFile;
    QString HeldMatEffectFile;
    QString HeldMasterFontName;
    QString HeldCardLang;
    QString HeldCardDeckDesign;
    QString HeldCardBackDesign;
    bool HeldCardFrame = false;
    double HeldMasterFontSize = 0;
    // The music playing ("" none) and the play method at the filling or the last Apply, and the
    // music file and play method as chosen in the window.
    QString HeldMusicTrack;
    int HeldMusicPlayMethod = 0;
    QString DialogMusicFile;
    int DialogMusicPlayMethod = 0;
    // The eleven sound-effect files being edited ("[none]" for no file), in the slot order GameWin,
    // GameLose, RoundWin, RoundLose, Entry, Exit, Shuffle, CardPlace, Knock, Welcome, Goodbye.
    VbArray<QString, 0, 10> DialogSoundFiles;
};

OptionsState& Options();
void ResetOptions();

}  // namespace rvz
