// The rule options offered online, as the player sees them: the window "Default Online
// Preferences" (PrefNeg), one check box per rule item, and the guest's answer when the host's
// options differ from its own (AgreeGuestPrefs).
//
// Item k (1..35) is box Check2(k): items 1-24 are bits 0-23 of mask A, items 25-35 bits 0-10 of
// mask B. Items 32, 15 and 34 are the game basis (rorizid, binokel, rovavuzi); the box rules keep
// exactly one of them set. The window edits the working masks Online().DefaultRuleMaskA/B: it
// loads them at every activation and writes them back on OK only. Its texts follow
// Online().PrefNegMode: kPrefNegAgreement while the guest agrees with a host (the host's differing
// items are highlighted), any other value while the online defaults are edited.
//
// Every box change, the player's or the program's, runs the box rules for that box at once,
// nested in the code that made it (the platform's check boxes raise their Click on every change);
// the rules guard their own changes of the basis, and of the boxes a deal of 16 cards a hand
// holds clear, with BoxRulesBusy.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

#include <array>
#include <optional>

namespace rvz {

inline constexpr int kPrefNegAgreement = 1;
inline constexpr int kPrefNegEditing = 2;

inline constexpr int kGuestDisconnects = -1;
inline constexpr int kGuestCounters = 0;
inline constexpr int kGuestAccepts = 1;

inline constexpr int kRuleItems = 35;
// The basis items.
inline constexpr int kItemRorizid = 32;
inline constexpr int kItemBinokel = 15;
inline constexpr int kItemRovavuzi = 34;

class PrefNeg final : public Form {
public:
    PrefNeg();

    // The frames: the game basis, dealing and scoring on the left, the rules and the presets on
    // the right.
    Frame fraBasis{*this, QStringLiteral("Game Basis")};
    Frame fraDeal{*this, QStringLiteral("Dealing")};
    Frame fraScoring{*this, QStringLiteral("Scoring")};
    Frame fraRules{*this, QStringLiteral("Rules")};
    Frame fraPresets{*this, QStringLiteral("Set Online Defaults for...")};
    // The items' boxes, 1..35, each in its frame.
    ControlArray<CheckBox> Check2;
    CommandButton Command2{fraPresets, QStringLiteral("Rorizid")};
    CommandButton Command4{fraPresets, QStringLiteral("Binokel")};
    CommandButton Command3{fraPresets, QStringLiteral("Rovavuzi")};
    Label Label1{*this, QStringLiteral("(B/K/P) denotes game-oriented option.")};
    CommandButton Command1{*this, QStringLiteral("Help")};
    CommandButton ClrButt{*this, QStringLiteral("Clear")};
    CommandButton LocResButt{*this, QStringLiteral("= Offline")};
    CommandButton OKButt{*this, QStringLiteral("OK")};

    // The box rules after a change of item Index (-1: all, at activation).
    void CheckPrefNeqButtons(int Index);
    // The four captions that name the game basis, for "Rovavuzi", "Rorizid" or "Binokel".
    void SetPNDescs(const QString& GameName);
    // The boxes from the working masks (a mask without a basis loads as rovavuzi).
    void LoadGuestPrefs();
    // The working masks from the boxes.
    void EncodeNegPrefs();

    // Set while the box rules change boxes themselves in their guarded steps.
    bool BoxRulesBusy = false;
    // How many times the box rules ran (not counting the runs the guard stopped at once).
    long BoxRuleRuns = 0;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void Check2_Click(int index);
    // The presets, Clear, "= Offline", Help and OK.
    void Preset(int column);
    void ClrButt_Click();
    void LocResButt_Click();
    void Command1_Click();
    void OKButt_Click();
    // Sets the boxes from two masks; the box rules run for every change.
    void LoadMasks(int maskA, int maskB);
    void LayOut();
    int Box(int item) const;
    void SetBox(int item, int value);
    void EnableBox(int item, bool on);
    void ClearAndDisable(int item);
    void Highlight();

    // The own values of the boxes a deal of 16 cards a hand clears, kept while it stands (by
    // item; only 19, 20 and 21 are used).
    std::array<std::optional<int>, kRuleItems + 1> ownBeforeSixteen_{};
};

// 1 when the host's masks (Online().PeerRuleMaskA/B) have the item's bit, else 0 (0 for no item).
int HostPref(int Item);

// The guest's answer to a host whose masks differ from its working ones: the differences in a
// message box with "Disconnect", "Adjust", "Counter" and "Accept" (or "Preferences agree." with
// "Disconnect", "Adjust" and "Accept"), the answer left in Online().GuestPrefsAnswer. "Adjust"
// opens the window in its agreement texts (or waits for it when it is open already) and then asks
// again with the differences taken afresh. Neither changes the masks by itself nor sends anything.
void AgreeGuestPrefs();

}  // namespace rvz
