// Hurried clicking on the program's window under a window manager: bursts of clicks sent through
// the X server, so that they reach the program as a person's do, queued by the window system and
// delivered inside whatever the program is doing then (a card in flight, a pause, the opponent's
// move, the end of a trick). A click that arrives while a move is under way must change nothing:
// after every burst the pack is whole, both sides hold the cards their turns gave them, no card is
// left over the table, and no box but the ones the game means came up.
#include "app/program_fixture.h"

#include "display/animation/float_card.h"
#include "display/cards/hand_layout.h"
#include "display/table/boxes.h"
#include "model/action_record.h"
#include "model/game_seed.h"
#include "model/hands.h"
#include "model/meld_codes.h"
#include "rules/hint.h"
#include "rules/scenario.h"
#include "rules/search_state.h"
#include "support/message_recorder.h"
#include "support/on_screen.h"
#include "support/screen_capture.h"
#include "support/whole_game.h"
#include "support/window_manager.h"
#include "support/x_pointer.h"
#include "ui/game_commands.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace rvz {
namespace {

using testing::Burst;
using testing::PointerStep;

// X's buttons.
constexpr int kLeft = 1;
constexpr int kRight = 3;
// The pace of a hurried hand: eighteen clicks in about two seconds; and as fast as a hand can,
// every click after the first arriving inside the first one's move.
constexpr int kHurriedMs = 120;
constexpr int kRushedMs = 15;

// What a burst clicks.
enum class Clicks {
    Right,   // right clicks across the hand, twice
    Double,  // double clicks across the hand
    Stock,   // clicks on the stock
    Mixed,   // the stock, right clicks across the hand, double clicks on the stock and the hand
};
// Where the burst begins: the player to take first (the opponent takes next, the player leads),
// to take second (the opponent leads next), to lead, to follow; or inside the opponent's move.
enum class From { TakeFirst, TakeSecond, Lead, Follow, OpponentsMove };

struct BurstCase {
    const char* name;
    Clicks clicks;
    From from;
    // The time between two clicks.
    int paceMs;
    // The window kept as screenshots/<shot>.png once the burst is over (nullptr: none).
    const char* shot = nullptr;
};

class ClickBursts : public ProgramTest {
protected:
    void TearDown() override {
        qApp->removeEventFilter(&presses);
        audit.reset();
        wm.reset();
        ProgramTest::TearDown();
    }

    // The program started as a known player under Openbox, with the usual pauses, flights and
    // sounds.
    void OpenWindow() {
        wm = std::make_unique<testing::Openbox>();
        if (wm->Tried()) {
            ASSERT_TRUE(wm->Running()) << wm->Reason().toStdString();
        }
        if (!wm->Running()) GTEST_SKIP() << wm->Reason().toStdString();
        if (!testing::XPointer().Usable()) GTEST_SKIP() << "the X server has no test extension";
        SeedKnownPlayer();
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        testing::WaitUntilOnScreen(*window);
        ASSERT_TRUE(WaitFor([this] { return testing::ActiveWindow() == static_cast<std::uint32_t>(window->winId()); }, testing::kPatienceMs));
        AutoState().AutoNoPause = false;
        PrefsState& p = Prefs();
        p.NewGameDealCut = false;
        p.ConfirmPlay = false;
        p.NoAnimation = false;
        // A desktop with a sound device: the moves play their sounds.
        Core().WaveDevicePresent = true;
        p.SoundEnabled = true;
        qApp->installEventFilter(&presses);
        testing::RecordMessageBoxes();
        testing::WindowWatcher() = [this](Form& form) { otherWindows.push_back(form.Caption()); };
        audit = std::make_unique<testing::GameAudit>();
    }

    // The first round dealt from a seed by the start button, later ones again from the same pack
    // (Game > Restart Round); the player at rest.
    void DealAgain() {
        if (TableLayout().AwaitingStartClick) {
            SetGameSeed(61.0);
            QTest::mouseClick(&window->picStatusBar, Qt::LeftButton, Qt::NoModifier, StatusButton(1));
        } else {
            ClickmenuRestartRound(true);
        }
        ASSERT_TRUE(Settled()) << "dealt";
    }

    static QPoint StatusButton(int index) {
        const TableLayoutState& bar = TableLayout();
        return QPoint(bar.StatusButtonsLeft + (index - 1) * (bar.StatusButtonSize + 2) + bar.StatusButtonSize / 2,
                      3 + bar.StatusButtonSize / 2);
    }

    // Waits until the program is back with the player: no move under way, no card in flight.
    static bool AtRest() {
        const GameState& g = Game();
        if (Core().MustWait || FloatCard().Visible() || TableLayout().AwaitingStartClick) return false;
        return g.WhoseTurn == kPlayerSide && (g.PlayStatus == kStatusPlayerPlays || g.PlayStatus == kStatusPlayerTakes);
    }
    static bool Settled() {
        return WaitFor(
            [] {
                if (!AtRest()) return false;
                QGuiApplication::sync();
                return AtRest();
            },
            testing::kPatienceMs);
    }

    // Points on the screen.
    QPoint StockPoint() const { return window->DeckBox.mapToGlobal(window->DeckBox.rect().center()); }
    // The middle of the part of a slot's card left uncovered, in the hand's box.
    static QPoint SlotPoint(int slot) {
        const CardDisplayGeometry& hand = HandGeometry();
        const int width = slot == Game().PlayerCardCount ? TheTableLayoutLink().cardWidth
                                                          : std::min(TheTableLayoutLink().cardWidth, std::max(1, hand.PlayerCardStep));
        return QPoint(PlayerSlotX(slot) + width / 2, TheTableLayoutLink().cardHeight / 2);
    }
    // The hand's positions a hurried hand runs across: every card but the two outermost, which a
    // card played moves out of the row (a right click beside the row opens the right-click menu).
    std::vector<QPoint> AcrossHand() const {
        std::vector<QPoint> points;
        for (int slot = 2; slot < Game().PlayerCardCount; ++slot) points.push_back(window->PlayerArea.mapToGlobal(SlotPoint(slot)));
        return points;
    }

    // The hint's card to play now.
    static int AdvisedCard() {
        HintAdvice hint = PrepareHint(kHintAdvice, 5, false);
        ComposeHint(hint);
        SetFinalScenario();
        const MeldSearchState& s = MeldSearch();
        for (int i = 1; i <= s.ScenarioCount; ++i) {
            const ActionRecord& r = s.FinalScenario[i];
            if (r[kRecType] == kPlayCard) return RecordCard(r, 1);
        }
        return 0;
    }
    // The player's move, made calmly: the stock clicked, or the hint's card right-clicked. A double
    // click counted before swallows the next click: the move is clicked again then.
    void CalmMove() {
        const GameState& g = Game();
        const std::int32_t deal = g.DealCounter;
        const int played = g.PlayedCount, stock = g.StockPointer;
        for (int k = 0; k < 2 && g.DealCounter == deal && g.PlayedCount == played && g.StockPointer == stock; ++k) {
            ++calmClicks;
            if (g.PlayStatus == kStatusPlayerTakes) {
                QTest::mouseClick(&window->DeckBox, Qt::LeftButton, Qt::NoModifier, window->DeckBox.rect().center());
            } else {
                const int card = AdvisedCard();
                ASSERT_NE(card, 0) << "the hint names a card";
                QTest::mouseClick(&window->PlayerArea, Qt::RightButton, Qt::NoModifier, SlotPoint(PlayerSeq(card)));
            }
            ASSERT_TRUE(Settled()) << "a calm move";
        }
    }

    static bool Reached(From from) {
        const GameState& g = Game();
        switch (from) {
            case From::TakeFirst: return g.PlayStatus == kStatusPlayerTakes && g.PlayerHandCount == g.OpponentHandCount;
            case From::TakeSecond: return g.PlayStatus == kStatusPlayerTakes && g.PlayerHandCount < g.OpponentHandCount;
            case From::Lead:
            case From::OpponentsMove: return g.PlayStatus == kStatusPlayerPlays && g.PlayedCount % 2 == 0;
            case From::Follow: return g.PlayStatus == kStatusPlayerPlays && g.PlayedCount % 2 != 0;
        }
        return false;
    }
    // A fresh deal, then calm moves until the player is to move as the case asks.
    void Reach(From from) {
        DealAgain();
        for (int moves = 0; moves < 24 && !Reached(from) && !::testing::Test::HasFatalFailure(); ++moves) CalmMove();
        ASSERT_TRUE(Reached(from)) << "status " << Game().PlayStatus << ", hands " << Game().PlayerHandCount << "/"
                                   << Game().OpponentHandCount << ", cards played " << Game().PlayedCount;
        Expect("the calm moves");
    }

    std::vector<PointerStep> Steps(Clicks clicks, int paceMs) const {
        std::vector<PointerStep> steps;
        const auto add = [&](QPoint at, int button, bool twice = false) { steps.push_back({at, button, twice, paceMs}); };
        const std::vector<QPoint> hand = AcrossHand();
        switch (clicks) {
            case Clicks::Right:
                for (int pass = 0; pass < 2; ++pass) {
                    for (const QPoint& at : hand) add(at, kRight);
                }
                break;
            case Clicks::Double:
                for (const QPoint& at : hand) add(at, kLeft, true);
                break;
            case Clicks::Stock:
                for (int k = 0; k < 12; ++k) add(StockPoint(), kLeft);
                break;
            case Clicks::Mixed:
                add(StockPoint(), kLeft);
                for (int pass = 0; pass < 2; ++pass) {
                    for (const QPoint& at : hand) add(at, kRight);
                }
                add(StockPoint(), kLeft, true);
                add(hand[hand.size() / 2], kLeft, true);
                break;
        }
        return steps;
    }
    static int PressesOf(const std::vector<PointerStep>& steps) {
        int count = 0;
        for (const PointerStep& step : steps) count += step.doubleClick ? 2 : 1;
        return count;
    }

    // The cards a side played in this round.
    static int PlayedBy(int units) {
        const GameState& g = Game();
        int played = 0;
        for (int i = 1; i <= g.PlayedCount; ++i) played += g.PlayedCards[i] % 10 == units;
        return played;
    }

    // The game as it must be whatever the clicks did.
    void Expect(const std::string& where) {
        audit->Check(where.c_str());
        const QStringList& faults = audit->Result().faults;
        EXPECT_TRUE(faults.isEmpty()) << where << ": " << faults.join(QLatin1Char('\n')).toStdString();
        // The two sides play in turn: each trick holds a card of each, and a trick begun holds the
        // opponent's card led (the player is to move). Each was dealt twelve cards and takes once
        // a trick, the player before playing: both have had as many cards, or the player one
        // fewer while to take.
        const GameState& g = Game();
        for (int i = 1; i <= g.PlayedCount; i += 2) {
            const int first = g.PlayedCards[i] % 10;
            if (i == g.PlayedCount) {
                EXPECT_EQ(first, kPlayedByOpponent) << where << ": the player's card " << g.PlayedCards[i] << " alone in a trick";
            } else {
                EXPECT_NE(first, g.PlayedCards[i + 1] % 10) << where << ": one side played both cards of trick " << (i + 1) / 2;
            }
        }
        const int player = g.PlayerHandCount + PlayedBy(kPlayedByPlayer), opponent = g.OpponentHandCount + PlayedBy(kPlayedByOpponent);
        const bool toTake = g.PlayStatus == kStatusPlayerTakes;
        EXPECT_TRUE(player == opponent || (toTake && player + 1 == opponent))
            << where << ": hands " << g.PlayerHandCount << "/" << g.OpponentHandCount << ", cards had " << player << "/" << opponent;
        EXPECT_FALSE(FloatCard().Visible()) << where << ": a card left over the table";
        EXPECT_TRUE(otherWindows.isEmpty()) << where << ": " << otherWindows.join(QLatin1String(", ")).toStdString();
        static const QRegularExpression roundBox(QStringLiteral("^Game \\d+ - Round \\d+$"));
        for (const testing::ShownMessage& box : testing::ShownMessages()) {
            // The game's own boxes: the advice on double clicks, a round's dealer.
            const bool meant = box.title == QStringLiteral("Zodazoda & Ruvuduz Advisory") || roundBox.match(box.title).hasMatch();
            EXPECT_TRUE(meant) << where << ": a box \"" << box.title.toStdString() << "\": " << box.message.toStdString();
        }
        otherWindows.clear();
        testing::ShownMessages().clear();
    }

    // One burst where its case begins; then the game is checked.
    void Play(const BurstCase& c) {
        const std::string where = c.name;
        Reach(c.from);
        if (::testing::Test::HasFatalFailure()) return;
        const int playedBefore = PlayedBy(kPlayedByPlayer);
        const int stockBefore = Game().StockPointer;
        std::vector<PointerStep> steps = Steps(c.clicks, c.paceMs);
        const int pressesSent = PressesOf(steps);
        const int pressesBefore = presses.count - calmClicks;
        const int deliveredBefore = presses.delivered;
        bool inOpponentsMove = false;
        QTimer gateKeeper;
        if (c.from == From::OpponentsMove) steps.front().gate = true;
        Burst burst(std::move(steps));
        if (c.from == From::OpponentsMove) {
            // The burst goes once the opponent moves, in answer to the card the player leads.
            gateKeeper.setInterval(2);
            QObject::connect(&gateKeeper, &QTimer::timeout, [&] {
                if (Game().WhoseTurn != kOpponentSide || !Core().MustWait) return;
                inOpponentsMove = true;
                burst.Open();
                gateKeeper.stop();
            });
            gateKeeper.start();
            CalmMove();
            if (::testing::Test::HasFatalFailure()) return;
            EXPECT_TRUE(inOpponentsMove) << where << ": the burst came while the opponent moved";
            burst.Open();
        }
        ASSERT_TRUE(WaitFor([&] { return burst.Done(); }, testing::kPatienceMs)) << where << ": the burst was sent";
        ASSERT_TRUE(Settled()) << where << ": the program never came back to the player";
        // The window manager may keep a click for itself now and then (its grab of the button on the
        // window is not always passed on): what the boxes must have is every press the window
        // system gave the program.
        const int delivered = presses.delivered - deliveredBefore;
        EXPECT_GT(delivered, 0) << where << ": the burst reached the program";
        EXPECT_LE(delivered, pressesSent) << where << ": presses given the program";
        EXPECT_EQ(presses.count - calmClicks - pressesBefore, delivered) << where << ": every click given the program reached the window";
        if (qEnvironmentVariableIsSet("RVZ_BURST_TRACE")) {
            const GameState& g = Game();
            std::cerr << where << ": hands " << g.PlayerHandCount << "/" << g.OpponentHandCount << ", cards played "
                      << PlayedBy(kPlayedByPlayer) << "/" << PlayedBy(kPlayedByOpponent) << ", stock at " << g.StockPointer << ", status "
                      << g.PlayStatus << "\n";
        }
        Expect(where);
        if (c.shot) testing::CaptureWindow(*window, QString::fromLatin1(c.shot));
        if (c.paceMs == kRushedMs) {
            // Every click after the first came inside the first one's move.
            const int lead = c.from == From::OpponentsMove ? 1 : 0;
            EXPECT_LE(PlayedBy(kPlayedByPlayer) - playedBefore, 1 + lead) << where << ": cards played";
            EXPECT_LE(Game().StockPointer - stockBefore, 2) << where << ": cards taken, the opponent's among them";
        }
    }

    // Counts the presses the window system gives the program (at its windows, whichever: a menu
    // that opened would take them) and those its windows give the window's boxes. A double
    // click's second press comes to the window as a press, to the box as a double click.
    struct PressCounter : QObject {
        int count = 0;
        int delivered = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            const QEvent::Type type = event->type();
            if (!event->spontaneous()) return false;
            if (type == QEvent::MouseButtonPress && watched->isWindowType()) ++delivered;
            if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && dynamic_cast<PictureBox*>(watched)) ++count;
            return false;
        }
    } presses;

    std::unique_ptr<testing::Openbox> wm;
    std::unique_ptr<testing::GameAudit> audit;
    QStringList otherWindows;
    // The clicks of the calm moves, which the window system delivers too.
    int calmClicks = 0;
};

TEST_F(ClickBursts, NoBurstOfClicksBreaksTheGame) {
    OpenWindow();
    if (IsSkipped() || HasFatalFailure()) return;
    struct Kind {
        const char* name;
        Clicks clicks;
    };
    struct Moment {
        const char* name;
        From from;
    };
    const Kind kinds[] = {{"right clicks", Clicks::Right},
                          {"double clicks", Clicks::Double},
                          {"stock clicks", Clicks::Stock},
                          {"the stock, right and double clicks", Clicks::Mixed}};
    const Moment moments[] = {{"at the first take", From::TakeFirst},
                              {"at the second take", From::TakeSecond},
                              {"at the lead", From::Lead},
                              {"at the follow", From::Follow},
                              {"in the opponent's move", From::OpponentsMove}};
    std::vector<BurstCase> cases;
    std::vector<std::string> names;
    names.reserve(std::size(kinds) * std::size(moments) + 2);
    for (const Kind& kind : kinds) {
        for (const Moment& moment : moments) {
            names.push_back(std::string(kind.name) + " " + moment.name);
            // The window after the tester's own burst, the one that broke the card counts.
            const char* shot = kind.clicks == Clicks::Mixed && moment.from == From::TakeSecond ? "click_bursts_second_take" : nullptr;
            cases.push_back({names.back().c_str(), kind.clicks, moment.from, kHurriedMs, shot});
        }
    }
    // Rushed: everything after the first click lands inside its move.
    cases.push_back({"the stock, right and double clicks at the second take, rushed", Clicks::Mixed, From::TakeSecond, kRushedMs});
    cases.push_back({"right clicks in the opponent's move, rushed", Clicks::Right, From::OpponentsMove, kRushedMs});
    for (const BurstCase& c : cases) {
        Play(c);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace rvz
