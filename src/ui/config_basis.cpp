// The game basis of the preferences window and the three buttons that set the rule, deal and
// scoring boxes to one game's customary defaults.
#include "ui/config.h"

#include "core/error.h"
#include "platform/color.h"
#include "prefs/state.h"
#include "rules/meld_table.h"
#include "ui/options_state.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace rvz {

namespace {

constexpr int kGames = 3;

// A rule customary for the chosen game shows black, any other dark cyan.
constexpr Color kCustomaryText = kBlack;
constexpr Color kOtherText = RGB(0, 128, 128);

struct RuleColour {
    int box;
    std::array<bool, kGames> customary;  // rovavuzi, bezique, binokel
};
// In the order they are recoloured; box 41 stays black whatever its letters say, and the boxes
// without letters (40, 37, 38, 54, 56) keep their colour.
constexpr RuleColour kRuleColours[] = {
    {39, {true, false, false}}, {62, {false, true, false}}, {77, {true, false, false}}, {90, {false, false, true}},
    {41, {true, true, true}},   {58, {true, true, true}},   {93, {false, false, true}}, {74, {false, true, false}},
    {42, {true, false, true}},  {75, {false, true, true}},  {89, {false, false, true}}, {88, {false, false, true}},
    {91, {false, true, true}},  {92, {false, true, true}},  {55, {true, false, false}}, {76, {false, true, true}},
    {36, {false, true, true}},  {95, {false, false, true}}, {46, {false, true, true}},  {44, {false, true, true}},
    {72, {false, true, false}}, {94, {false, false, true}}, {73, {false, true, false}}};

// The boxes each game's defaults switch on; the others of the 31 go off.
bool OnByDefault(int game, int box) {
    static const std::initializer_list<int> bezique = {34, 63, 58, 91, 92, 36, 44, 46, 73, 72};
    static const std::initializer_list<int> binokel = {42, 58, 91, 92, 36, 44, 46, 94};
    const std::initializer_list<int>& on = game == 1 ? bezique : binokel;
    return game != 0 && std::find(on.begin(), on.end(), box) != on.end();
}

// The 31 boxes in the order the defaults set them; rovavuzi's sets 77 before 39 and 41.
constexpr std::array<int, 31> kDefaultsOrder = {34, 63, 24, 40, 55, 76, 39, 41, 77, 42, 58, 62, 74, 75, 88, 89,
                                                90, 91, 92, 93, 36, 37, 38, 54, 56, 44, 46, 73, 72, 94, 95};
constexpr std::array<int, 31> kRovavuziDefaultsOrder = {34, 63, 24, 40, 55, 76, 77, 39, 41, 42, 58, 62, 74, 75, 88, 89,
                                                        90, 91, 92, 93, 36, 37, 38, 54, 56, 44, 46, 73, 72, 94, 95};

// The pack and the deal that go with a game: the 64-card pack and the 8-card deal for bezique.
constexpr int kPackAndDeal[] = {34, 63, 24};

}  // namespace

void Config::optGameType_Click(int index) {
    try {
        if (index < 0 || index >= kGames) Raise(err::SubscriptOutOfRange);
        if (!Options().ConfigLoading) cmdApply.SetEnabled(true);
        Prefs().GameType = index;
        const QString game = DescribeGameType();
        for (const int box : kPackAndDeal) optnum[box].SetValue(OnByDefault(index, box) ? 1 : 0);
        // The basis sets its pack and deal for good: ticking the pack again gives the deals no
        // earlier value back.
        for (const int box : kPackAndDeal) Options().OwnBeforeForced[static_cast<std::size_t>(box)].reset();
        for (const RuleColour& rule : kRuleColours)
            optnum[rule.box].SetForeColor(rule.customary[static_cast<std::size_t>(index)] ? kCustomaryText : kOtherText);
        optnum[39].SetCaption(QStringLiteral("Red ") + game + QStringLiteral(" (P)"));
        optnum[58].SetCaption(QStringLiteral("Double ") + game + QStringLiteral(" (P/K/B)"));
        optnum[62].SetCaption(QStringLiteral("Switch ") + game + QStringLiteral(" Suits if Trump (B)"));
        optnum[93].SetCaption(QStringLiteral("Grand ") + game + QStringLiteral(" (K)"));
        SetConfigCaption();
    } catch (...) {
        ReportCurrentError(Where("Conf:optGameType_Click", index));
    }
}

void Config::SetRuleDefaults(int game, std::span<const int> order) {
    // Choosing the game's basis runs its handler only when the basis changes; the boxes are set
    // whatever their state, disabled ones too, each change running the box's handler. The dix's
    // multi-meld takes the defaults' value, not the one "Multi-Meld All" borrowed it from, and
    // no box the defaults set gets an earlier value back when its master box is set back later.
    OptionsState& o = Options();
    o.DixPlusBeforeMultiMeld.reset();
    optGameType[game].SetValue(true);
    for (const int box : order) {
        o.OwnBeforeForced[static_cast<std::size_t>(box)].reset();
        optnum[box].SetValue(OnByDefault(game, box) ? 1 : 0);
    }
    for (const int box : order) o.OwnBeforeForced[static_cast<std::size_t>(box)].reset();
}

void Config::cmdPinDef_Click() {
    try {
        SetRuleDefaults(0, kRovavuziDefaultsOrder);
    } catch (...) {
        ReportCurrentError(Where("Conf:cmdPinDef_Click"));
    }
}

void Config::cmdBezDef_Click() {
    try {
        SetRuleDefaults(1, kDefaultsOrder);
    } catch (...) {
        ReportCurrentError(Where("Conf:cmdBezDef_Click"));
    }
}

void Config::cmdBinDef_Click() {
    try {
        SetRuleDefaults(2, kDefaultsOrder);
    } catch (...) {
        ReportCurrentError(Where("Conf:cmdBinDef_Click"));
    }
}

}  // namespace rvz
