// The preferences window's game basis, which relabels and recolours the rule boxes, and the three
// buttons that set the rule, deal and scoring boxes to one game's defaults.

#include "config_fixture.h"

#include "prefs/state.h"

#include <gtest/gtest.h>

#include <set>

namespace rvz::testing {
namespace {

constexpr Color kCyan = RGB(0, 128, 128);

// The boxes the defaults buttons set.
constexpr int kDefaultBoxes[] = {34, 63, 24, 40, 55, 76, 39, 41, 77, 42, 58, 62, 74, 75, 88, 89,
                                 90, 91, 92, 93, 36, 37, 38, 54, 56, 44, 46, 73, 72, 94, 95};

class ConfigBasisTest : public ConfigTest {
protected:
    // Collects the boxes of kDefaultBoxes whose value is exactly 1, so a grey box (2) counts as
    // unticked. Boxes outside that list are not looked at.
    static std::set<int> TickedDefaults(const Config& config) {
        std::set<int> ticked;
        for (const int box : kDefaultBoxes)
            if (config.optnum[box].Value() == 1) ticked.insert(box);
        return ticked;
    }
};

TEST_F(ConfigBasisTest, ChoosingTheBasisSetsThePackRecoloursAndRelabels) {
    // The stored basis is 0 before the window opens, so that choosing game 1 below is a real
    // change.
    Prefs().GameType = 0;
    Config& config = Open(4);
    config.cmdApply.SetEnabled(false);
    config.optnum[24].SetValue(0);
    config.optGameType[1].SetValue(true);
    EXPECT_EQ(Prefs().GameType, 1) << "at once";
    EXPECT_TRUE(config.cmdApply.Enabled());
    EXPECT_EQ(config.optnum[34].Value(), 1);
    EXPECT_EQ(config.optnum[63].Value(), 1);
    EXPECT_EQ(config.optnum[24].Value(), 0);
    EXPECT_EQ(config.optnum[39].Caption(), QStringLiteral("Red Rorizid (P)"));
    EXPECT_EQ(config.optnum[58].Caption(), QStringLiteral("Double Rorizid (P/K/B)"));
    EXPECT_EQ(config.optnum[62].Caption(), QStringLiteral("Switch Rorizid Suits if Trump (B)"));
    EXPECT_EQ(config.optnum[93].Caption(), QStringLiteral("Grand Rorizid (K)"));
    EXPECT_EQ(config.Caption(), QStringLiteral("Zodazoda & Ruvuduz Preferences (Rorizid) for Alice"));

    // Black for the rules customary in the game, dark cyan for the rest; 41 black under every game.
    const std::tuple<int, Color, Color, Color> colours[] = {
        {39, kBlack, kCyan, kCyan}, {62, kCyan, kBlack, kCyan}, {90, kCyan, kCyan, kBlack}, {41, kBlack, kBlack, kBlack},
        {42, kBlack, kCyan, kBlack}, {75, kCyan, kBlack, kBlack}, {72, kCyan, kBlack, kCyan}, {94, kCyan, kCyan, kBlack}};
    // The window stands at game 1 here, so the order 0, 2, 1 makes each step a change of basis. It
    // also ends on 1, which makes the return to game 0 further down a change again.
    for (const int game : {0, 2, 1}) {
        config.optGameType[game].SetValue(true);
        for (const auto& [box, rovavuzi, rorizid, binokel] : colours) {
            // Picks the column of the row that belongs to the game: box 62 has cyan, black, cyan,
            // so it is expected black under game 1 and cyan under games 0 and 2.
            const Color expected = game == 0 ? rovavuzi : game == 1 ? rorizid : binokel;
            EXPECT_EQ(config.optnum[box].ForeColor(), expected) << "box " << box << ", game " << game;
        }
    }
    const Color untouched = config.optnum[40].ForeColor();
    EXPECT_NE(untouched, kCyan) << "a box without game letters keeps its colour";

    // Going back to game 0 has to undo what game 1 did: boxes 34 and 63 lose their ticks and the
    // captions get their other wording.
    config.optGameType[0].SetValue(true);
    EXPECT_EQ(config.optnum[34].Value(), 0);
    EXPECT_EQ(config.optnum[63].Value(), 0);
    EXPECT_EQ(config.optnum[39].Caption(), QStringLiteral("Red Rovavuzi (P)"));
}

TEST_F(ConfigBasisTest, EachGamesDefaultsSetExactlyItsBoxes) {
    struct Case {
        const char* button;
        int game;
        std::set<int> ticked;
    };
    const Case cases[] = {{"Rorizid (B)", 1, {34, 63, 58, 91, 92, 36, 44, 46, 73, 72}},
                          {"Binokel (K)", 2, {42, 58, 91, 92, 36, 44, 46, 94}},
                          {"Rovavuzi (P)", 0, {}}};
    Config& config = Open(13);
    // One window serves all three cases, and each case asks for a different game from the one
    // before it, so a button that left the basis alone would fail.
    for (const Case& c : cases) {
        // Every box on first, the disabled ones too: the defaults set them all the same.
        for (const int box : kDefaultBoxes) config.optnum[box].SetValue(1);
        config.optnum[24].SetEnabled(false);
        // Apply is switched off only after the boxes are ticked, because ticking them can enable
        // it. Otherwise the check at the end of the loop would say nothing about the button.
        config.cmdApply.SetEnabled(false);
        CommandButton& button = c.game == 0 ? config.cmdPinDef : c.game == 1 ? config.cmdBezDef : config.cmdBinDef;
        EXPECT_EQ(button.Caption(), QString::fromLatin1(c.button));
        button.Click();
        EXPECT_EQ(Prefs().GameType, c.game) << c.button;
        EXPECT_TRUE(config.optGameType[c.game].Value());
        // Comparing whole sets catches a box wrongly left ticked as well as one missing. For game
        // 0 the set is empty, so that button must clear every box in the list.
        EXPECT_EQ(TickedDefaults(config), c.ticked) << c.button;
        EXPECT_TRUE(config.cmdApply.Enabled());
    }
}

TEST_F(ConfigBasisTest, DefaultsForTheBasisInUseSetTheBoxesWithoutRunningTheBasisAgain) {
    Prefs().GameType = 2;
    Config& config = Open(13);
    // A caption the basis would rewrite stays as it is when the basis does not change.
    config.optnum[93].SetCaption(QStringLiteral("marked"));
    // Box 94 starts cleared, so its tick below can come only from the button, which must still set
    // the boxes when the basis is already 2.
    config.optnum[94].SetValue(0);
    config.cmdBinDef.Click();
    EXPECT_EQ(config.optnum[93].Caption(), QStringLiteral("marked"));
    EXPECT_EQ(config.optnum[94].Value(), 1);
    EXPECT_EQ(config.optnum[73].Value(), 0);
}

TEST_F(ConfigBasisTest, CancelTakesBackTheBasisChosen) {
    Prefs().GameType = 0;
    Config& config = Open(4);
    config.optGameType[2].SetValue(true);
    // The choice reaches the preferences before OK or Apply, so Cancel has to restore the old
    // value and cannot simply close the window.
    EXPECT_EQ(Prefs().GameType, 2);
    config.cmdCancel.Click();
    EXPECT_EQ(Prefs().GameType, 0);
}

}  // namespace
}  // namespace rvz::testing
