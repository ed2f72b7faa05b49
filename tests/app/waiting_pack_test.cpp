// The face-down pack of a table that waits for its "Deal": there, at its dealing place, whatever
// took the table there (a basis changed under a round in play redeals it) and however the deal is
// animated.
#include "app/program_fixture.h"
#include "display/cards/stock_display.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "model/parameters.h"
#include "support/loop_top.h"
#include "ui/config.h"
#include "ui/menu_preferences.h"

#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace rvz {
namespace {

// What the stock box shows while the start button waits.
struct PackSeen {
    bool taken = false;
    bool visible = false;
    bool atDealingPlace = false;
    bool showsTheBack = false;
};

PackSeen SeePack() {
    PackSeen s;
    s.taken = true;
    PictureBox& deck = DeckBox();
    const PictureBox& mat = TableMat();
    const TableLayoutLink& t = TheTableLayoutLink();
    s.visible = deck.Visible() && deck.Widget().isVisible();
    // The dealer's edge: the opponent deals when the player leads.
    const int x = mat.Left() + (mat.Width() - t.cardWidth) / 2;
    const int y = WhoStartsRound(Game().RoundNumber) == kPlayerSide ? mat.Top() + 10 : mat.Top() + mat.Height() - t.cardHeight - 10;
    s.atDealingPlace = deck.Left() == x && deck.Top() == y;
    // The box holds the back exactly when drawing the back over it changes nothing.
    const QImage before = deck.Dc().Image().copy();
    ClearDeckBox();
    ShowDeckBack(kSrcCopy);
    s.showsTheBack = before == deck.Dc().Image();
    return s;
}

struct Case {
    const char* name;
    bool roundInPlay;
    const char* animationOption;  // switched on; none for the animated deal
    bool applyFirst;              // Apply, then OK with nothing left to apply
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WaitingPackTest : public ProgramTest, public ::testing::WithParamInterface<Case> {
protected:
    // The pack is looked at once the waiting table is at rest; the wait is then ended.
    PackSeen AtTheWaitingTable(const std::function<void()>& action) {
        PackSeen seen;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen.taken || !AtLoopTop() || !TableLayout().AwaitingStartClick || FormLoaded<Config>() || Core().MustWait) return;
            seen = SeePack();
            if (TableLayout().WaitingForStart) TableLayout().AwaitingStartClick = false;
        });
        watch.start();
        action();
        testing::WaitAtLoopTop([&] { return seen.taken; }, testing::kPatienceMs);
        return seen;
    }
};

TEST_P(WaitingPackTest, TheBinokelBasisChosenLeavesThePackOnTheWaitingTable) {
    const Case c = GetParam();
    if (c.roundInPlay)
        SeedRoundInPlay();
    else
        SeedKnownPlayer();
    const QString key = kProgramKey + QStringLiteral("\\Player");
    registry::WriteText(key, QStringLiteral("AutoRestore"), QStringLiteral("-1"));
    if (c.animationOption) registry::WriteText(key, QString::fromLatin1(c.animationOption), QStringLiteral("-1"));
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_EQ(Game().NoRoundInPlay, !c.roundInPlay);

    const bool applyFirst = c.applyFirst;
    const PackSeen seen = AtTheWaitingTable([applyFirst] {
        AnswerNextModal([applyFirst](Form& form) {
            auto& config = dynamic_cast<Config&>(form);
            config.optGameType[2].SetValue(true);
            if (applyFirst) config.cmdApply_Click();
            config.cmdOK_Click();
        });
        OpenPreferencesPage(13);
    });
    ASSERT_TRUE(seen.taken);
    EXPECT_EQ(Prefs().GameType, 2);
    EXPECT_TRUE(seen.visible);
    EXPECT_TRUE(seen.atDealingPlace);
    EXPECT_TRUE(seen.showsTheBack);
}

const Case kCases[] = {
    {"InPlayAnimated", true, nullptr, false},        {"InPlayQuickDeal", true, "QuickDeal", false},
    {"InPlayNoAnimation", true, "NoAnimation", false}, {"InPlayNoAnimationApplied", true, "NoAnimation", true},
    {"WaitingQuickDeal", false, "QuickDeal", false},   {"WaitingNoAnimation", false, "NoAnimation", true},
};
INSTANTIATE_TEST_SUITE_P(Deals, WaitingPackTest, ::testing::ValuesIn(kCases), [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rvz
