// The program ended in the middle of the player's first move after AutoStep's "As Is": a few turns
// played by hand (their turn files kept), AutoStep run on from there and stopped by its status-bar
// button, its last box answered "As Is"; then the player's move by the mouse (a right click on a
// card of the hand, or a click on the stock) and, while it is under way, the close box (the card
// in flight) or the desktop's close, SIGTERM, as the program's handler takes it (the card in
// flight, the opponent answering). The next start must resume the game AutoStep handed back,
// never the turn before AutoStep nor no game at all.
#include "app/program_fixture.h"

#include "core/waiting.h"
#include "display/animation/animation_watch.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_layout.h"
#include "game/opponent_actions.h"
#include "game/opponent_turn.h"
#include "game/play_card.h"
#include "support/players_game_text.h"
#include "support/qstring_print.h"
#include "ui/menu_bar.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace rvz {
namespace {

const QString kPlayerSection = kProgramKey + QStringLiteral("\\Player");

enum class End { CloseBox, SigTerm };
enum class Moment { CardInFlight, OpponentAnswers };

class CloseAfterAsIs : public ProgramTest {
protected:
    void TearDown() override {
        WatchAnimation(nullptr);
        ProgramTest::TearDown();
    }

    // Game 3 resumed by a player who has played before, AutoStep pausing nowhere between its
    // steps, every box answered by its default (AutoStep's last one "As Is").
    void Start() {
        WriteSavedGameOfGameThree(3.0);
        SeedKnownPlayer();
        for (const char* name : {"AutoRestore", "NoAnimation", "QuickDeal"})
            registry::WriteText(kPlayerSection, QLatin1String(name), QStringLiteral("-1"));
        registry::WriteText(kPlayerSection, QStringLiteral("AutoPlaySpeed"), QStringLiteral("0"));
        registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("-1"));
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        ASSERT_TRUE(Core().ResumingGame);
        Prefs().QuickDisplay = true;
        Game().QuickDisplayActive = true;
        Prefs().ConfirmPlay = false;
        testing::RecordMessageBoxes();
    }

    static bool PlayersTurnAtRest() {
        const GameState& g = Game();
        return !Core().MustWait && !FloatCard().Visible() && g.WhoseTurn == kPlayerSide && !g.NoRoundInPlay &&
               (g.PlayStatus == kStatusPlayerPlays || g.PlayStatus == kStatusPlayerTakes);
    }

    // A button of the status bar clicked on the program's window: AutoStep's run (1) and stop (3).
    void ClickBar(int index) {
        const TableLayoutState& bar = TableLayout();
        const QPoint at(bar.StatusButtonsLeft + (index - 1) * (bar.StatusButtonSize + 2) + bar.StatusButtonSize / 2,
                        3 + bar.StatusButtonSize / 2);
        QTest::mouseClick(&window->picStatusBar, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Moves by the hint (Assist > Suggest Hint, "Do It") until the round's turn files reach `turn`.
    void PlayByHandToTurn(int turn) {
        for (int moves = 0; moves < 40 && AutoState().TurnFileNumber < turn; ++moves) {
            ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs));
            window->menus.menuAssistant.Click();
            window->menus.menuHint.Click();
        }
        ASSERT_GE(AutoState().TurnFileNumber, turn);
    }

    // AutoStep from the player's menu, run on by its button and stopped by its button once it has
    // played a few tricks; its last box answered by its default, "As Is".
    void RunAutoStepAsIs() {
        const int played = Game().PlayedCount;
        bool running = false;
        bool stopped = false;
        QTimer control;
        control.setInterval(1);
        QObject::connect(&control, &QTimer::timeout, [&] {
            const AutoModeState& a = AutoState();
            if (!a.AutoSessionOn || stopped) return;
            if (!running && a.AutoStepPaused) {
                running = true;
                ClickBar(1);
            } else if (running && Game().PlayedCount >= played + 8) {
                stopped = true;
                ClickBar(3);
            }
        });
        control.start();
        window->menus.menuAssistant.Click();
        window->menus.menuautostep.Click();
        control.stop();
        ASSERT_TRUE(stopped) << "AutoStep was stopped by its button";
        ASSERT_FALSE(AutoState().AutoActive);
        ASSERT_EQ(testing::ShownMessages().back().message, QStringLiteral("Finished.  Resume your game."));
        ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs));
    }

    // The player's move by the mouse: the stock clicked to take, else a right click on the first
    // card of the hand the rules let him play.
    void MoveByTheMouse() {
        const GameState& g = Game();
        if (g.PlayStatus == kStatusPlayerTakes) {
            QTest::mouseClick(&window->DeckBox, Qt::LeftButton, Qt::NoModifier, QPoint(window->DeckBox.Width() / 2, window->DeckBox.Height() / 2));
            return;
        }
        const bool follows = g.PlayedCount % 2 != 0;
        for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
            if (g.PlayerCards[slot] == kEmptySlot) continue;
            if (follows && FollowRuleBreach(g.PlayerCards, g.PlayerCardCount, slot, g.PlayedCards[g.PlayedCount]) != 0) continue;
            QTest::mouseClick(&window->PlayerArea, Qt::RightButton, Qt::NoModifier,
                              QPoint(PlayerSlotX(slot) + 2, TheTableLayoutLink().cardHeight / 2));
            return;
        }
        ADD_FAILURE() << "no card to play";
    }
};

TEST_F(CloseAfterAsIs, TheNextStartResumesTheGameAutoStepHandedBack) {
    const struct {
        const char* name;
        End end;
        Moment moment;
    } cases[] = {
        {"the close box, the card in flight", End::CloseBox, Moment::CardInFlight},
        {"SIGTERM, the card in flight", End::SigTerm, Moment::CardInFlight},
        {"SIGTERM, the opponent answering", End::SigTerm, Moment::OpponentAnswers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        kept.reset();
        Start();
        if (HasFatalFailure()) return;
        PlayByHandToTurn(3);
        if (HasFatalFailure()) return;
        RunAutoStepAsIs();
        if (HasFatalFailure()) return;
        const QString handedBack = testing::PlayersGameText();
        ended.clear();

        // The end, once the move is under way.
        bool inTheMove = false;
        const auto end = [&] {
            if (!ended.empty() || inTheMove) return;
            inTheMove = BusyWithAMove();
            if (c.end == End::CloseBox)
                window->close();
            else
                window->Unload(CloseReason::SessionEnd);
        };
        if (c.moment == Moment::CardInFlight) {
            Prefs().NoAnimation = false;
            WatchAnimation([&](const char* step, const QVariantList&) {
                if (QLatin1String(step) == QLatin1String("MoveFloatCard")) end();
            });
        } else {
            testing::TheOpponentDouble().opponentsTurn = [&] {
                end();
                return OpponentsTurn();
            };
            testing::TheOpponentDouble().opponentTakeCard = [&] {
                end();
                OpponentTakeCard();
            };
        }
        // A card followed that wins the trick is followed by the player's take before the opponent
        // answers.
        for (int moves = 0; moves < 2 && ended.empty() && PlayersTurnAtRest(); ++moves) MoveByTheMouse();
        WatchAnimation(nullptr);
        testing::TheOpponentDouble().opponentsTurn = nullptr;
        testing::TheOpponentDouble().opponentTakeCard = nullptr;
        ASSERT_TRUE(inTheMove) << "the end came in the move";
        ASSERT_EQ(ended, std::vector<int>{0}) << "the program ended";
        KeepFiles();

        StartAgain();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(titles.isEmpty()) << titles.join(u'|').toStdString();
        EXPECT_TRUE(Core().ResumingGame) << "the game resumed";
        EXPECT_EQ(testing::PlayersGameText(), handedBack) << "the game AutoStep handed back";
    }
}

}  // namespace
}  // namespace rvz
