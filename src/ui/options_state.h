// The working state of the preferences window (the window Config and its module Options): the flags
// of an opening, the page and tree node to show, the snapshot that Cancel restores, the colours
// being edited and the marks the next Apply acts on. One instance for the run, reached through
// Options(); tests start from a fresh one with ResetOptions().
#pragma once

#include "platform/basic.h"

#include <QString>

namespace rvz {

// Pages (panels) of the window the code names: the number menus, the toolbar, tips and voice
// commands open it on. Page 18 is the help text of a group node of the tree, no page of its own.
inline constexpr int kScreenPage = 0;
inline constexpr int kColorsPage = 1;
inline constexpr int kCardBackPage = 3;
inline constexpr int kHelpPage = 18;
inline constexpr int kPageCount = 20;

// The window's check boxes optnum(0..114).
inline constexpr int kFirstBox = 0;
inline constexpr int kLastBox = 114;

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
};

OptionsState& Options();
void ResetOptions();

}  // namespace rvz
