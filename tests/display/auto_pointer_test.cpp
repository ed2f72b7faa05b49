/*
 * Checks where the mouse pointer is sent to help the player: the stock, a card of the hand, the
 * start and step buttons, or a control in a dialog. Each check parks the pointer at a known point,
 * sets the play state, calls one mover and compares the pointer's screen position with a point
 * worked out from the box it should lie on. The parked point stands for a refused move. State is
 * shared by the rows of a table, so Fresh runs before each row and the row's own changes come
 * after it.
 */
#include "display/animation/auto_pointer.h"

#include "core/error_report.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "display/neighbours.h"
#include "display/table/layout_state.h"
#include "hand_fixture.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "platform/events.h"
#include "platform/pointer.h"

#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Where the pointer is parked before each move, so that "not moved" can be told.
const QPoint kParked(3, 4);

// The player's best meld as the rules would answer it.
class BestMeld : public DisplayRulesNeighbour {
public:
    int best = 0;
    int asked = 0;
    int SeekPlayerMelds() override {
        ++asked;
        return best;
    }
};

// The geometry is set to round numbers so that targets can be worked out by hand. With the hand at
// 100 and a step of 20, slot n has its middle at x = 100 + 20 * n - 10, which gives 110 for slot 1
// and 150 for slot 3.
class AutoPointerTest : public HandTest {
protected:
    void SetUp() override {
        HandTest::SetUp();
        Fresh();
        DisplayNeighbours().rules = &rules;
        Neighbours().table = &TheTableLayoutLink();
        CardDisplayGeometry& hand = HandGeometry();
        hand.PlayerHandLeft = 100;
        hand.PlayerCardStep = 20;
        // The stagger differs for each suit (0, 6, 12, 18), so a correction taken from the wrong
        // suit gives a wrong y.
        for (int suit = 0; suit <= 3; ++suit) hand.PlayerSuitStagger[suit] = 6 * suit;
        PlayerHand({C(kClubs, kTen), C(kDiamonds, kAce), C(kSpades, kKing), C(kHearts, kQueen)});
        TableLayoutState& bar = TableLayout();
        bar.StatusButtonsLeft = 200;
        bar.StatusButtonSize = 16;
        pointer::MoveTo(kParked.x(), kParked.y());
    }
    // What the cases change, back as the fixture set it; the pointer parked.
    void Fresh() {
        // Without these resets a row that switched something on, such as a move being transmitted,
        // would decide the rows after it. The hand's cards, its geometry and LastHandSlot are not
        // assigned here, so a test that depends on them sets them itself.
        ResetScores();
        ResetAutoState();
        ResetLinkState();
        Prefs().AutoMouse = true;
        Prefs().AutoDialog = true;
        TableLayout().ModalFormOpen = false;
        TableLayout().AwaitingStartClick = false;
        GameState& g = Game();
        g.PlayPhase = 1;
        g.PlayStatus = kStatusOpponentMoves;
        g.WhoseTurn = kPlayerSide;
        g.PlayerHandCount = 4;
        g.PlayerMayMeld = 0;
        rules.best = 0;
        pointer::MoveTo(kParked.x(), kParked.y());
    }
    // The neighbours go first, because one of them points at the rules member of this fixture,
    // which is destroyed after the test.
    void TearDown() override {
        ResetDisplayNeighbours();
        ResetNeighbours();
        HandTest::TearDown();
    }
    // The screen point of a point of a box.
    static QPoint On(const PictureBox& box, int x, int y) { return box.mapToGlobal(QPoint(x, y)); }

    BestMeld rules;
};

TEST_F(AutoPointerTest, TheStocksMiddleOnlyWithAutoMouseAndNoModalWindowOrAutomaticMode) {
    const PictureBox& deck = DeckBox();
    AutoMouseToDeck();
    EXPECT_EQ(pointer::Position(), On(deck, CInt(deck.Width() / 2.0), CInt(deck.Height() / 2.0)));

    // Each row breaks one condition while Fresh restores the others, so a pointer left at the
    // parked point can be put down to that row alone. Both the stock's and the hand's mover are
    // called, since the same conditions stop both.
    const std::pair<const char*, std::function<void()>> refusals[] = {
        {"AutoMouse off", [] { Prefs().AutoMouse = false; }},
        {"a modal window", [] { TableLayout().ModalFormOpen = true; }},
        {"an automatic mode", [] { AutoState().AutoActive = true; }},
    };
    for (const auto& [why, set] : refusals) {
        Fresh();
        set();
        AutoMouseToDeck();
        AutoMouseToPlayer();
        EXPECT_EQ(pointer::Position(), kParked) << why;
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// The correction adds the suit's stagger and takes off 20, so the king of spades is pointed at 12
// - 20 = -8, eight pixels above the middle. Slot 0 has no card, hence no stagger to look up, and
// gives x = 100 - 10 = 90.
TEST_F(AutoPointerTest, TheMiddleOfTheCardsStepWithTheStaggerCorrection) {
    const PictureBox& area = PlayerArea();
    const int middle = CInt(area.Height() / 2.0);
    struct Case {
        int slot;
        bool staggered;
        int x, y;
    };
    // Slot 3 is the king of spades: stagger 12, less 20 at 96 dots per inch.
    const Case cases[] = {{3, false, 150, middle}, {3, true, 150, middle + 12 - 20}, {1, true, 110, middle + 0 - 20},
                          {0, true, 90, middle} /* half a step left of the first card, no correction */};
    for (const Case& c : cases) {
        Game().LastHandSlot = c.slot;
        HandGeometry().HandStaggered = c.staggered;
        AutoMouseToPlayer();
        EXPECT_EQ(pointer::Position(), On(area, c.x, c.y)) << c.slot << " " << c.staggered;
    }
    // HandStaggered is still true from the last row above. The plain middle is therefore due to
    // the slot being empty, not to the correction being off.
    Game().PlayerCards[2] = kEmptySlot;
    Game().LastHandSlot = 2;
    AutoMouseToPlayer();
    EXPECT_EQ(pointer::Position(), On(area, 130, middle)) << "an empty slot is not corrected";
}

// The start button ignores both AutoMouse and an open modal window, which stop the movers to the
// stock and the hand. Only switching players and an automatic mode are shown to hold it back.
TEST_F(AutoPointerTest, TheStartButtonEvenWithoutAutoMouseButNotWhileSwitchingPlayers) {
    Prefs().AutoMouse = false;
    TableLayout().ModalFormOpen = true;
    AutoMouseToStart();
    // Six places of 16 and a gap of 10 are 106 pixels wide, so the middle lies at 200 + 53 = 253;
    // 8 is half the button's height.
    EXPECT_EQ(pointer::Position(), On(StatusBar(), 200 + (6 * 16 + 10) / 2, 8));
    pointer::MoveTo(kParked.x(), kParked.y());
    Scores().SwitchingPlayers = true;
    AutoMouseToStart();
    EXPECT_EQ(pointer::Position(), kParked);
    Scores().SwitchingPlayers = false;
    AutoState().AutoActive = true;
    AutoMouseToStart();
    EXPECT_EQ(pointer::Position(), kParked);
}

TEST_F(AutoPointerTest, TheStatusBarsButtonsMiddles) {
    // Buttons from 200, 16 pixels square: the start button spans six places and the gap.
    PointAtStartButton();
    EXPECT_EQ(pointer::Position(), On(StatusBar(), 253, 8));
    PointAtStepButton(1);
    // Half of the gap comes before the first step button: it starts at 205 and its middle is 213.
    // The second is one button of 16 further on, at 229.
    EXPECT_EQ(pointer::Position(), On(StatusBar(), 200 + 5 + 8, 8));
    PointAtStepButton(2);
    EXPECT_EQ(pointer::Position(), On(StatusBar(), 200 + 5 + 24, 8));
}

TEST_F(AutoPointerTest, AControlOfAWindowNotShownYetIsPointedAtOnceTheWindowShows) {
    QWidget window;
    window.setGeometry(40, 30, 200, 100);
    QPushButton button(&window);
    button.setGeometry(20, 50, 80, 24);
    // The window has no place on the screen yet, so the move has to be kept until it is shown.
    MovePointerOntoOnceShown(button, 40, 12);
    EXPECT_EQ(pointer::Position(), kParked) << "not before the window is on the screen";
    window.show();
    // Exposure arrives through the event loop, and the pointer may move a little after it, so the
    // wait asks for both.
    ASSERT_TRUE(WaitFor([&] { return window.windowHandle()->isExposed() && pointer::Position() != kParked; }, 5000));
    EXPECT_EQ(pointer::Position(), button.mapToGlobal(QPoint(40, 12)));

    // Shown already: at once. A move waiting is dropped by a later move.
    MovePointerOntoOnceShown(button, 10, 10);
    EXPECT_EQ(pointer::Position(), button.mapToGlobal(QPoint(10, 10)));
    // Hiding the window makes the next move a waiting one again, which the move to the start
    // button must then cancel.
    window.hide();
    MovePointerOntoOnceShown(button, 40, 12);
    PointAtStartButton();
    window.show();
    WaitFor([&] { return window.windowHandle()->isExposed(); }, 5000);
    // Exposure alone does not show that the waiting move was dropped. The extra turns of the event
    // loop give a late move time to appear before the position is read.
    Wait(50);
    EXPECT_EQ(pointer::Position(), On(StatusBar(), 253, 8));
}

TEST_F(AutoPointerTest, AfterADialogThePointerGoesWherePlayGoesOn) {
    const PictureBox& deck = DeckBox();
    const QPoint stock = On(deck, CInt(deck.Width() / 2.0), CInt(deck.Height() / 2.0));
    const QPoint start = On(StatusBar(), 253, 8);
    const int middle = CInt(PlayerArea().Height() / 2.0);
    const QPoint card3 = On(PlayerArea(), 150, middle);  // slot 3
    const QPoint card0 = On(PlayerArea(), 90, middle);   // first live card less one
    struct Case {
        const char* what;
        std::function<void()> set;
        QPoint expected;
    };
    // The rows also fix which condition wins. An online move beats an awaited start click, and an
    // awaited start click beats AutoDialog being off. When a card is to be taken the stock is the
    // target, unless a meld is possible or in progress or the hand already holds 12 cards; then it
    // is the hand. On the opponent's turn 11 cards lead to the stock and 12 leave the pointer
    // alone.
    const Case cases[] = {
        {"the start button awaited", [] { TableLayout().AwaitingStartClick = true; Prefs().AutoDialog = false; }, start},
        {"AutoDialog off", [] { Prefs().AutoDialog = false; Game().PlayStatus = kStatusPlayerPlays; }, kParked},
        {"an online move is sent", [] { LinkState().MoveTransmitting = true; TableLayout().AwaitingStartClick = true; }, kParked},
        {"an online move is carried out", [] { LinkState().MoveReceiving = true; TableLayout().AwaitingStartClick = true; }, kParked},
        {"the play-out, the player plays", [] { Game().PlayPhase = 2; Game().PlayStatus = kStatusPlayerPlays; }, card0},
        {"the play-out, the opponent moves", [] { Game().PlayPhase = 2; Game().PlayStatus = kStatusOpponentMoves; }, kParked},
        {"the stock, the player plays", [] { Game().PlayPhase = 1; Game().PlayStatus = kStatusPlayerPlays; Game().WhoseTurn = kOpponentSide; }, card3},
        {"the stock, the player plays on its own turn", [] { Game().PlayStatus = kStatusPlayerPlays; }, card0},
        {"the stock, a card to take", [] { Game().PlayPhase = 1; Game().PlayStatus = kStatusPlayerTakes; Game().PlayerHandCount = 3; }, stock},
        {"a card to take, a meld waits", [this] { Game().PlayPhase = 1; Game().PlayStatus = kStatusPlayerTakes; Game().PlayerHandCount = 3; Game().PlayerMayMeld = 1; rules.best = 1; }, card3},
        {"a card to take, the player melds", [] { Game().PlayPhase = 1; Game().PlayStatus = kStatusPlayerTakes; Game().PlayerHandCount = 3; Game().PlayerMayMeld = -1; }, card3},
        {"the hand full", [] { Game().PlayPhase = 1; Game().PlayStatus = kStatusPlayerTakes; Game().PlayerHandCount = 12; }, card3},
        {"the opponent's turn, hand full", [] { Game().PlayPhase = 1; Game().PlayStatus = kStatusOpponentMoves; Game().WhoseTurn = kOpponentSide; Game().PlayerHandCount = 12; }, kParked},
        {"the opponent's turn, hand short", [] { Game().PlayPhase = 1; Game().PlayStatus = kStatusOpponentMoves; Game().WhoseTurn = kOpponentSide; Game().PlayerHandCount = 11; }, stock},
    };
    for (const Case& c : cases) {
        Fresh();
        // Set after Fresh and before the row's changes. Slot 3 is far from slot 0, so rows that
        // expect card0 show that the last slot was not used there.
        Game().LastHandSlot = 3;
        c.set();
        CheckMousePosition();
        EXPECT_EQ(pointer::Position(), c.expected) << c.what;
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
