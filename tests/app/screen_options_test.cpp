// The options of the Screen preferences applied on the program's window: each lays the table out
// as a fresh layout with that option does.
#include "app/program_fixture.h"
#include "display/table/boxes.h"
#include "display/table/table_geometry.h"
#include "support/qstring_print.h"
#include "ui/config.h"
#include "ui/menu_preferences.h"

#include <QRect>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

namespace rvz {
namespace {

// Where each box of the table stands: "name left,top width x height".
QStringList TablePlaces() {
    const TableBoxSet& b = TableBoxes();
    const std::pair<const char*, PictureBox*> boxes[] = {
        {"mat", b.Table},           {"stock", b.DeckBox},          {"turned-up card", b.Upcard},
        {"opponent", b.OpponentArea}, {"tricks", b.DiscardArea},   {"player", b.PlayerArea},
        {"status bar", b.picStatusBar}, {"left banner", b.picBanner[0]}, {"right banner", b.picBanner[1]},
        {"score sheet", b.picScoresheet}, {"rules", b.picRules}};
    QStringList places;
    for (const auto& [name, box] : boxes)
        places << QStringLiteral("%1 %2,%3 %4x%5")
                      .arg(QLatin1String(name))
                      .arg(box ? box->Left() : 0)
                      .arg(box ? box->Top() : 0)
                      .arg(box ? box->Width() : 0)
                      .arg(box ? box->Height() : 0);
    return places;
}

class ScreenOptionsTest : public ProgramTest {
protected:
    // A round in play, resumed from its saved game: the turned-up card lies above the stock.
    void StartWithARoundInPlay() {
        SeedRoundInPlay();
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        ASSERT_FALSE(Game().NoRoundInPlay);
    }
    // The box switched on the Screen page and applied with OK, as the player does it; then the
    // events the window's change brought have been handled.
    static void ApplyWithOK(int box) {
        AnswerNextModal([box](Form& form) {
            auto& config = dynamic_cast<Config&>(form);
            config.optnum[box].SetValue(1 - config.optnum[box].Value());
            config.cmdOK_Click();
        });
        OpenPreferencesPage(0);
        ASSERT_TRUE(WaitFor([] { return !FormLoaded<Config>() && !TableLayout().ResizeInProgress; }, testing::kPatienceMs));
        for (int turn = 0; turn < 3; ++turn) FullEventTurn();
    }
};

// Where the games won are shown (the score sheet, the title bar, the status bar), the sheet's
// headings, the effects and the toolbar: each ticked and unticked again with OK. The layout after
// it is the layout a fresh start gives with the option: the opponent's band stays over the mat
// and leaves the turned-up card in sight above the stock.
TEST_F(ScreenOptionsTest, EachScreenOptionAppliedLaysTheTableOutAsAFreshLayoutDoes) {
    StartWithARoundInPlay();
    const struct {
        const char* name;
        int box;
    } options[] = {
        {"In the title bar", 48},      {"In the status bar", 49},     {"Top of the scoresheet", 51},
        {"Suppress 3D effect", 3},     {"Hide Rules/Bonuses panel", 31}, {"Handwritten Scores", 70},
        {"Use Player/Skill names", 66}, {"... and shrink to fit", 6}, {"Use You/Me", 65},
        {"Remember position", 86},     {"Enable Table effect", 1},    {"Enable Mat effect", 2},
        {".. show on left side", 83},  {".. with all buttons", 82},   {"Enable Toolbar", 78},
    };
    for (const auto& option : options) {
        for (const bool second : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(option.name), second ? QStringLiteral("back") : QStringLiteral("switched")).toStdString());
            ApplyWithOK(option.box);
            const QRect upcard(Upcard().Left(), Upcard().Top(), Upcard().Width(), Upcard().Height());
            const QRect band(OpponentArea().Left(), OpponentArea().Top(), OpponentArea().Width(), OpponentArea().Height());
            EXPECT_FALSE(band.intersects(upcard)) << "nothing of the opponent's band over the turned-up card";
            const QStringList applied = TablePlaces();
            AdjustTableLayout();
            EXPECT_EQ(applied, TablePlaces());
        }
    }
}

}  // namespace
}  // namespace rvz
