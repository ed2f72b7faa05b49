// A resumed game played by the hint alone: Assist > Suggest Hint or the status bar's hint button,
// and "Do It", turn after turn, on the program's own window with its menus, pauses and card
// flights; on an X server the hint button and the hand are clicked there, as a player's mouse
// clicks them.
#include "app/program_fixture.h"

#include "core/error_report.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_layout.h"
#include "display/table/layout_state.h"
#include "model/action_record.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/meld_codes.h"
#include "model/score_records.h"
#include "model/state.h"
#include "prefs/typed_access.h"
#include "rules/search_state.h"
#include "saved/backups.h"
#include "support/message_recorder.h"
#include "support/whole_game.h"
#include "support/window_manager.h"
#include "support/x_pointer.h"
#include "ui/menu_bar.h"

#include <QDir>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace rvz {
namespace {

const QString kHintTitle = QStringLiteral("Zodazoda & Ruvuduz Hint");
constexpr int kDoIt = 1;
constexpr int kNoThanks = 2;
constexpr int kHintButton = 2;

// Counts the clicks a widget receives, by their releases.
class ClickCounter : public QObject {
public:
    int clicks = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) ++clicks;
        return false;
    }
};

class HintsByMenu : public ProgramTest {
protected:
    void TearDown() override {
        audit.reset();
        ProgramTest::TearDown();
        openbox.reset();
    }

    // The program started by a player whose game 3 (dealt from the seed) is resumed, played as a
    // player sees it: the opponent keeps its pauses (the start button answers only then), the
    // cards fly where animated; the boxes are recorded and the game is audited from here on.
    void ResumeGameThree(double seed, bool animated) {
        WriteSavedGameOfGameThree(seed);
        SeedKnownPlayer();
        registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("AutoRestore"), QStringLiteral("-1"));
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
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

    // Openbox started on the test's X server; false when it cannot run there (no X server, say),
    // with the reason for the skip in `why`.
    bool StartOpenbox(QString& why) {
        openbox = std::make_unique<testing::Openbox>();
        why = openbox->Reason();
        return openbox->Running();
    }

    // The game resumed in the program's window shown on the X server, its status bar's clicks
    // counted.
    void ResumeOnScreen() {
        ResumeGameThree(1.0, true);
        if (HasFatalFailure()) return;
        Prefs().ConfirmPlay = false;  // a right click plays the card
        ASSERT_TRUE(WaitFor([this] { return window->windowHandle() && window->windowHandle()->isExposed(); }, testing::kPatienceMs));
        window->picStatusBar.installEventFilter(&barClicks);
    }

    // The player's click on the status bar's hint button, made on the X server: a quarter of the
    // button's width from its left edge and from its right edge in turn, so that two clicks are
    // never taken for a double click however close in time.
    void ClickHintButton() {
        const TableLayoutState& bar = TableLayout();
        const int left = bar.StatusButtonsLeft + (kHintButton - 1) * (bar.StatusButtonSize + 2);
        const int quarters = clicksSent % 2 == 0 ? 1 : 3;
        testing::UserClicks(window->picStatusBar, QPoint(left + quarters * bar.StatusButtonSize / 4, 3 + bar.StatusButtonSize / 2));
        ++clicksSent;
    }
    // Every click made on the hint button has reached the status bar (and been handled, once the
    // wait that saw it looks again).
    bool BarCaughtUp() const { return barClicks.clicks >= clicksSent; }

    // A click on a card of the hand, on the strip of it that shows (the left one, by the left or the
    // right button), or right of the hand's row; made on the X server.
    void ClickCard(int card, std::uint8_t button = testing::kXLeftButton) {
        const int x = GetPlayerX(card) + std::max(1, HandGeometry().PlayerCardStep) / 2;
        testing::UserClicks(window->PlayerArea, QPoint(x, TheTableLayoutLink().cardHeight / 2), button);
    }
    void ClickRightOfRow() {
        const CardDisplayGeometry& hand = HandGeometry();
        const int x = std::max(hand.PlayerHandLeft + hand.PlayerHandWidth, PlayerSlotX(Game().PlayerCardCount) + TheTableLayoutLink().cardWidth);
        testing::UserClicks(window->PlayerArea, QPoint(x + 6, TheTableLayoutLink().cardHeight / 2));
    }

    // The player's melds in the round's details.
    static int PlayersMeldEntries() {
        const ScoreState& s = Scores();
        int melds = 0;
        for (int i = 1; i <= s.ScoreEntryCount; ++i) melds += s.ScoreEntries[i].Side == kPlayerSide && s.ScoreEntries[i].MeldType > 0;
        return melds;
    }

    // The number of melds "Do It" lays for the advice in a hint box: none for advice to take a
    // card, else those of the plan (which follow a card played only once its trick is won).
    static int PlannedMelds(const testing::ShownMessage& box) {
        if (box.message.contains(QStringLiteral("Take a card."))) return 0;
        return MeldSearch().HeldPlayerScenario[0][kRecCardCount] - 1;
    }

    std::unique_ptr<testing::Openbox> openbox;
    ClickCounter barClicks;
    int clicksSent = 0;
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
        ASSERT_TRUE(WaitFor(&PlayersTurnAtRest, testing::kPatienceMs)) << "move " << moves;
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
        ASSERT_TRUE(WaitFor([] { return PlayersTurnAtRest() || Game().GameNumber != 3; }, testing::kPatienceMs)) << "action " << actions;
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

// The hint button clicked as a player clicks it, through the X server, turn after turn, and
// clicked again and again while its "Do It" makes the move (the card, the opponent's answer, the
// melds): those clicks are refused while the move runs, and each move ends with every meld the
// advice planned laid whole, none half made, no card left selected, and the game whole. A refused
// click once made the releases of "Do It" itself do nothing: a meld was left half made, and the
// hint button refused every later click for it.
TEST_F(HintsByMenu, ClicksOnTheHintButtonWhileItsDoItRunsLeaveNoMeldHalfMade) {
    QString why;
    if (!StartOpenbox(why)) {
        ASSERT_FALSE(openbox->Tried()) << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    ResumeOnScreen();
    if (HasFatalFailure()) return;
    const std::size_t errorsBefore = ReportedErrors().size();

    // The hint the test asks for is carried out; one that a click sent late brings up once the
    // move is over is declined.
    bool asked = false;
    bool moveUnderWay = false;
    int plannedMelds = 0;
    bool playsACard = false;
    testing::MessageWatcher() = [&](const testing::ShownMessage& box) {
        if (box.title != kHintTitle) return;
        if (!asked) {
            testing::QueuedMessageAnswers().push_back(kNoThanks);
            return;
        }
        asked = false;
        plannedMelds = PlannedMelds(box);
        playsACard = MeldSearch().HeldPlayerScenario[1][kRecType] == kPlayCard;
        moveUnderWay = true;
        testing::QueuedMessageAnswers().push_back(kDoIt);
    };
    // The player clicks the hint button again and again while the move runs.
    int clicksDuringMoves = 0;
    QTimer impatient;
    impatient.setInterval(150);
    QObject::connect(&impatient, &QTimer::timeout, [&] {
        if (!moveUnderWay) return;
        ClickHintButton();
        ++clicksDuringMoves;
    });
    impatient.start();

    int moves = 0;
    int movesWithMelds = 0;
    const int round = Game().RoundNumber;
    for (; moves < 14 && movesWithMelds < 3 && Game().RoundNumber == round; ++moves) {
        ASSERT_TRUE(WaitFor([this] { return PlayersTurnAtRest() && BarCaughtUp(); }, testing::kPatienceMs)) << "move " << moves;
        audit->BeginAction();
        const int meldsBefore = PlayersMeldEntries();
        asked = true;
        ClickHintButton();
        // The whole move runs inside the click's handler.
        ASSERT_TRUE(WaitFor([&] { return moveUnderWay; }, testing::kPatienceMs)) << "no hint came up at move " << moves;
        moveUnderWay = false;
        const GameState& g = Game();
        EXPECT_EQ(g.PlayerMeldGroupCount, 0) << "a meld half made at move " << moves;
        EXPECT_EQ(g.HiliteCount, 0) << "cards left selected at move " << moves;
        if (g.RoundNumber == round && plannedMelds > 0 && (!playsACard || g.LastTrickWinner == kPlayerSide)) {
            ++movesWithMelds;
            EXPECT_EQ(PlayersMeldEntries() - meldsBefore, plannedMelds) << "the melds planned at move " << moves;
        }
        audit->EndAction("Do It");
        ASSERT_TRUE(audit->Result().faults.isEmpty()) << audit->Result().faults.join(QLatin1Char('\n')).toStdString();
    }
    impatient.stop();
    testing::MessageWatcher() = {};
    EXPECT_GT(clicksDuringMoves, moves) << "the hint button was clicked during the moves";
    EXPECT_GE(movesWithMelds, 2) << "melds were laid in " << moves << " moves";
    EXPECT_EQ(ReportedErrors().size(), errorsBefore);
}

// A meld the player began and left unfinished: the hint button gives the hint the menu gives (it
// once only said "Complete meld or undo."), and its "Do It" lays the advised melds whole.
TEST_F(HintsByMenu, WithAMeldUnfinishedTheHintButtonAndTheMenuGiveTheSameHintAndDoItLaysItWhole) {
    QString why;
    if (!StartOpenbox(why)) {
        ASSERT_FALSE(openbox->Tried()) << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    ResumeOnScreen();
    if (HasFatalFailure()) return;
    const std::size_t errorsBefore = ReportedErrors().size();

    // Each hint box is recorded; the answer is the test's.
    int answer = kNoThanks;
    std::vector<testing::ShownMessage> hints;
    int plannedMelds = 0;
    testing::MessageWatcher() = [&](const testing::ShownMessage& box) {
        if (box.title != kHintTitle) return;
        hints.push_back(box);
        plannedMelds = PlannedMelds(box);
        testing::QueuedMessageAnswers().push_back(answer);
    };
    const auto hintByButton = [&](int withAnswer) {
        answer = withAnswer;
        const std::size_t before = hints.size();
        ClickHintButton();
        return WaitFor([&] { return hints.size() > before && PlayersTurnAtRest() && BarCaughtUp(); }, testing::kPatienceMs);
    };
    const auto atRest = [this] { return WaitFor([this] { return PlayersTurnAtRest() && BarCaughtUp(); }, testing::kPatienceMs); };

    // The turns go by the hint until the player has won a trick with a meld to lay: a card the
    // hint would play before melding is played by a right click, the rest by "Do It".
    const auto act = [this](const char* what, const std::function<bool()>& action) {
        audit->BeginAction();
        const bool done = action();
        audit->EndAction(what);
        return done && audit->Result().faults.isEmpty();
    };
    const int round = Game().RoundNumber;
    bool meldWaits = false;
    for (int moves = 0; moves < 20 && !meldWaits && Game().RoundNumber == round; ++moves) {
        ASSERT_TRUE(atRest()) << "move " << moves;
        ASSERT_TRUE(hintByButton(kNoThanks)) << "move " << moves;
        const ActionList& plan = MeldSearch().HeldPlayerScenario;
        if (Game().PlayStatus == kStatusPlayerTakes && plannedMelds > 0 && plan[2][kRecCardCount] >= 2) {
            meldWaits = true;
        } else if (Game().PlayStatus == kStatusPlayerPlays && plannedMelds > 0) {
            const int card = RecordCard(plan[1], 1);
            ASSERT_TRUE(act("right click", [&] {
                ClickCard(card, testing::kXRightButton);
                return WaitFor([&] { return PlayerSeq(card) == 0 && PlayersTurnAtRest(); }, testing::kPatienceMs);
            })) << "move " << moves << ": " << audit->Result().faults.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_TRUE(act("Do It", [&] { return hintByButton(kDoIt); }))
                << "move " << moves << ": " << audit->Result().faults.join(QLatin1Char('\n')).toStdString();
        }
    }
    ASSERT_TRUE(meldWaits) << "no trick won with a meld to lay";

    // One card of the first meld of two or more cards the hint advises (one in the hand), laid
    // alone by a click on it and one right of the row.
    const ActionRecord& meld = MeldSearch().HeldPlayerScenario[2];
    const int table = Game().PlayerMeldStart[1];
    int lone = 0;
    for (int i = 1; i <= meld[kRecCardCount] && lone == 0; ++i) {
        if (table == kNoGroup || PlayerSeq(RecordCard(meld, i)) < table) lone = RecordCard(meld, i);
    }
    ASSERT_NE(lone, 0);
    ASSERT_TRUE(act("one card laid", [&] {
        ClickCard(lone);
        ClickRightOfRow();
        return WaitFor([] { return Game().PlayerMeldGroupCount != 0 && !Core().MustWait; }, testing::kPatienceMs);
    })) << "the card was laid alone";

    // The hint button and then the menu, each declined: the same hint.
    const std::size_t asked = hints.size();
    ASSERT_TRUE(hintByButton(kNoThanks)) << "the hint button gave no hint: " << TableLayout().StatusErrorText.toStdString();
    window->menus.menuAssistant.Click();
    window->menus.menuHint.Click();
    ASSERT_EQ(hints.size(), asked + 2);
    EXPECT_EQ(hints[asked].message, hints[asked + 1].message);
    EXPECT_TRUE(hints[asked].message.contains(QStringLiteral("You could meld:"))) << hints[asked].message.toStdString();
    EXPECT_NE(Game().PlayerMeldGroupCount, 0) << "declined, the hint leaves the unfinished meld";

    // "Do It" by the hint button: no unfinished meld, nothing selected, every meld planned laid.
    const int meldsBefore = PlayersMeldEntries();
    EXPECT_TRUE(act("Do It", [&] { return hintByButton(kDoIt); }));
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerMeldGroupCount, 0);
    EXPECT_EQ(g.HiliteCount, 0);
    EXPECT_GT(plannedMelds, 0);
    EXPECT_EQ(PlayersMeldEntries() - meldsBefore, plannedMelds);
    EXPECT_TRUE(TableLayout().StatusErrorText.isEmpty()) << TableLayout().StatusErrorText.toStdString();
    EXPECT_TRUE(audit->Result().faults.isEmpty()) << audit->Result().faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ReportedErrors().size(), errorsBefore);
    testing::MessageWatcher() = {};
}

}  // namespace
}  // namespace rvz
