// A resumed game played by the hint alone: Assist > Suggest Hint and "Do It", turn after turn, on
// the program's own window with its menus, pauses and card flights.
#include "app/program_fixture.h"

#include "core/error_report.h"
#include "display/animation/float_card.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/score_records.h"
#include "model/state.h"
#include "prefs/typed_access.h"
#include "saved/backups.h"
#include "support/message_recorder.h"
#include "support/whole_game.h"
#include "ui/menu_bar.h"

#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace rvz {
namespace {

class HintsByMenu : public ProgramTest {
protected:
    void TearDown() override {
        audit.reset();
        ProgramTest::TearDown();
    }

    // The program started by a player whose game 3 (dealt from the seed) is resumed, played as a
    // player sees it: the opponent keeps its pauses (the start button answers only then), the
    // cards fly where animated; the boxes are recorded and the game is audited from here on.
    void ResumeGameThree(double seed, bool animated) {
        WriteSavedGameOfGameThree(seed);
        SeedKnownPlayer();
        registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("AutoRestore"), QStringLiteral("-1"));
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, 10000));
        ASSERT_EQ(Game().GameNumber, 3);
        AutoState().AutoNoPause = false;
        Prefs().NoAnimation = !animated;
        Prefs().QuickDisplay = true;
        Game().QuickDisplayActive = true;
        testing::RecordMessageBoxes();
        audit = std::make_unique<testing::GameAudit>();
    }

    // The player is to move and nothing moves any more.
    static bool PlayersTurnAtRest() {
        const GameState& g = Game();
        return !Core().MustWait && !FloatCard().Visible() && g.WhoseTurn == kPlayerSide &&
               (g.PlayStatus == kStatusPlayerPlays || g.PlayStatus == kStatusPlayerTakes);
    }

    std::unique_ptr<testing::GameAudit> audit;
};

// The hint's "Do It" carries out the whole move (the card, the opponent's answer, the trick, the
// melds, the remarks) while the program is busy: a player who asks for the next hint before the
// move has finished (on a slower machine the move with its remarks outlasts the seconds between
// two hints) hears the bell, and no second move starts inside the first. A second "Do It" inside
// the first once played the opponent's card a second time: the first one's turn then found its
// card gone ("Subscript out of range" in Oppnent:ExecuteOpponentSequence).
TEST_F(HintsByMenu, TheNextHintWaitsForTheMoveOfTheLastOne) {
    // The program's own pauses, card flights and remarks.
    ResumeGameThree(1.0, true);
    if (HasFatalFailure()) return;
    ASSERT_EQ(Game().RoundNumber, 1);
    ASSERT_EQ(Game().PlayerHandCount, 12) << "the saved game is resumed";
    const std::size_t errorsBefore = ReportedErrors().size();

    // While a "Do It" is under way, the player asks for the next hint once, at the first turn of
    // the event loop the move makes (the played card's flight).
    bool moveUnderWay = false;
    bool askedThisMove = false;
    int asked = 0;
    int refused = 0;
    QTimer impatient;
    impatient.setInterval(5);
    QObject::connect(&impatient, &QTimer::timeout, [&] {
        if (!moveUnderWay || askedThisMove) return;
        askedThisMove = true;
        ++asked;
        window->menus.menuAssistant.Click();
        if (Core().MenuCommandsBlocked) ++refused;
        window->menus.menuHint.Click();
    });
    impatient.start();

    int moves = 0;
    const int round = Game().RoundNumber;
    for (; moves < 8 && Game().RoundNumber == round; ++moves) {
        ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, 30000)) << "move " << moves;
        audit->BeginAction();
        const std::size_t boxes = testing::ShownMessages().size();
        window->menus.menuAssistant.Click();
        ASSERT_FALSE(Core().MenuCommandsBlocked);
        moveUnderWay = true;
        askedThisMove = false;
        window->menus.menuHint.Click();  // the box answers "Do It", its default
        moveUnderWay = false;
        ASSERT_GT(testing::ShownMessages().size(), boxes);
        EXPECT_EQ(testing::ShownMessages()[boxes].title, QStringLiteral("Zodazoda & Ruvuduz Hint"));
        audit->EndAction("Do It");
    }
    impatient.stop();

    EXPECT_EQ(moves, 8);
    EXPECT_EQ(asked, moves) << "the next hint was asked for during every move";
    EXPECT_EQ(refused, asked) << "a hint asked for during a move is refused";
    EXPECT_TRUE(audit->Result().faults.isEmpty()) << audit->Result().faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ReportedErrors().size(), errorsBefore);
    for (std::size_t i = errorsBefore; i < ReportedErrors().size(); ++i)
        ADD_FAILURE() << ReportedErrors()[i].location.toStdString() << ": " << ReportedErrors()[i].description.toStdString();
}

// A whole game played by the hint alone, as a player who follows every hint does: "Do It" every turn, the melds
// included, the start button pressed for every next deal and the boxes at the ends of the rounds and
// the game answered by their defaults. The game ends, no error is reported and the game stays whole.
TEST_F(HintsByMenu, AWholeGamePlayedByTheHintAlone) {
    ResumeGameThree(3.0, false);
    if (HasFatalFailure()) return;
    const std::size_t errorsBefore = ReportedErrors().size();

    // The start button is pressed whenever it waits.
    int deals = 0;
    QTimer starter;
    starter.setInterval(20);
    QObject::connect(&starter, &QTimer::timeout, [&] {
        if (!TableLayout().AwaitingStartClick || Core().MustWait) return;
        ++deals;
        const TableLayoutState& bar = TableLayout();
        const QPoint button(bar.StatusButtonsLeft + bar.StatusButtonSize / 2, 3 + bar.StatusButtonSize / 2);
        QTest::mouseClick(&window->picStatusBar, Qt::LeftButton, Qt::NoModifier, button);
    });
    starter.start();

    int actions = 0;
    for (; actions < 1500 && Game().GameNumber == 3; ++actions) {
        ASSERT_TRUE(WaitFor([] { return PlayersTurnAtRest() || Game().GameNumber != 3; }, 30000)) << "action " << actions;
        if (Game().GameNumber != 3) break;
        audit->BeginAction();
        window->menus.menuAssistant.Click();
        window->menus.menuHint.Click();
        audit->EndAction("Do It");
        ASSERT_TRUE(audit->Result().faults.isEmpty()) << audit->Result().faults.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(ReportedErrors().size(), errorsBefore)
            << ReportedErrors().back().location.toStdString() << ": " << ReportedErrors().back().description.toStdString();
    }
    starter.stop();
    EXPECT_NE(Game().GameNumber, 3) << "the game ended after " << actions << " hints and " << deals << " deals";
    EXPECT_GT(deals, 0);
}

}  // namespace
}  // namespace rvz
