// Whole rounds played on the program's own window by the mouse alone: Qt's mouse events sent to the
// table's boxes as a user's hand would send them, at points found from the boxes and the hand's
// layout. The start button, the stock, the hand, the mat, the right-click menu and the status bar's
// buttons take them through the window's mouse gate. What the player does is what the hint advises;
// the opponent plays its own turns. After every action the whole-game checks hold.
#include "app/program_fixture.h"

#include "core/error_report.h"
#include "display/animation/float_card.h"
#include "display/cards/hand_layout.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/action_record.h"
#include "model/cards.h"
#include "model/game_seed.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/meld_codes.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/screen.h"
#include "prefs/card_size.h"
#include "prefs/typed_access.h"
#include "rules/hint.h"
#include "rules/scenario.h"
#include "rules/search_state.h"
#include "support/message_recorder.h"
#include "support/qstring_print.h"
#include "support/whole_game.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>

namespace rvz {
namespace {

using testing::GameAudit;

// The hint's skill outside automatic play.
constexpr int kHintSkill = 5;
// The status bar's buttons.
constexpr int kHintButton = 2;
constexpr int kUndoButton = 3;
constexpr int kStaggerButton = 4;
constexpr int kSortButton = 5;

class RoundByMouse : public ProgramTest {
protected:
    void TearDown() override {
        roundWatch.reset();
        audit.reset();
        ProgramTest::TearDown();
    }

    // The program started as a known player, the round not dealt; the start button waits.
    void OpenWindow() {
        SeedKnownPlayer();
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        ASSERT_TRUE(TableLayout().AwaitingStartClick);
        // The status bar takes the mouse only while the program makes its usual pauses.
        AutoState().AutoNoPause = false;
        PrefsState& p = Prefs();
        p.NewGameDealCut = false;
        p.ConfirmPlay = true;
        // The opponent moves without its longer pauses.
        p.QuickDisplay = true;
        Game().QuickDisplayActive = true;
        testing::RecordMessageBoxes();
        audit = std::make_unique<GameAudit>();
        errorsBefore = ReportedErrors().size();
    }

    // The mouse on the window. A point is in the pixels of the box it is given for; the box must
    // show there with nothing over it. A drag's moves and release go to the box pressed, in its
    // pixels, as Qt's grab of the mouse sends them.
    void ExpectOnTop(PictureBox& box, QPoint at) {
        QWidget* inside = window->ContainerWidget();
        const QPoint there = box.mapTo(inside, at);
        QWidget* shown = inside->childAt(there);
        EXPECT_TRUE(shown == &box || box.isAncestorOf(shown))
            << Name(&box) << " at " << at.x() << "," << at.y() << " is covered by " << Name(shown) << Geometry();
    }
    std::string Geometry() const {
        const auto rect = [](const QWidget* w) {
            const QRect r = w->geometry();
            return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        const CardDisplayGeometry& hand = HandGeometry();
        return "; hand box " + rect(&window->PlayerArea) + ", status bar " + rect(&window->picStatusBar) + ", card height " +
               std::to_string(TheTableLayoutLink().cardHeight) + ", stagger " + std::to_string(hand.PlayerSuitStagger[0]) + "/" +
               std::to_string(hand.PlayerSuitStagger[1]) + "/" + std::to_string(hand.PlayerSuitStagger[2]) + "/" +
               std::to_string(hand.PlayerSuitStagger[3]) + ", window " + rect(window->ContainerWidget());
    }
    std::string Name(const QWidget* w) const {
        const TableBoxSet& b = TableBoxes();
        const std::pair<const PictureBox*, const char*> names[] = {
            {b.Table, "the mat"}, {b.DiscardArea, "the trick area"}, {b.DeckBox, "the stock"},
            {b.Upcard, "the trump card"}, {b.PlayerArea, "the hand"}, {b.OpponentArea, "the opponent's row"},
            {b.picStatusBar, "the status bar"}, {b.picFloatCard, "the float card"}};
        for (const auto& [box, name] : names)
            if (w == box) return name;
        return w ? w->metaObject()->className() : "nothing";
    }
    void Press(PictureBox& box, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        ExpectOnTop(box, at);
        QTest::mousePress(&box, button, Qt::NoModifier, at);
    }
    void MoveHeld(PictureBox& box, QPoint at) { QTest::mouseMove(&box, at); }
    // A move with no button held, as the window system sends it to the box under the pointer.
    void Hover(PictureBox& box, QPoint at) {
        ExpectOnTop(box, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(box.mapToGlobal(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &move);
    }
    void Release(PictureBox& box, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(&box, button, Qt::NoModifier, at);
    }
    void Click(PictureBox& box, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        Press(box, at, button);
        Release(box, at, button);
    }
    // The second click of a double click comes as Qt sends it: a double-click event in place of
    // its press, then the release.
    void DoubleClick(PictureBox& box, QPoint at) {
        Click(box, at);
        QTest::mouseDClick(&box, Qt::LeftButton, Qt::NoModifier, at);
        Release(box, at);
    }
    void Drag(PictureBox& box, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, int steps = 8) {
        Press(box, from, button);
        for (int k = 1; k <= steps; ++k) MoveHeld(box, from + (to - from) * k / steps);
        Release(box, to, button);
    }
    // A point of another box in the pixels of `box`.
    static QPoint Across(const PictureBox& from, QPoint at, const PictureBox& box) {
        return box.mapFromGlobal(from.mapToGlobal(at));
    }

    // Points from the layout.
    // The middle of the strip of the hand's row the card shows in (its whole face for the last),
    // half way down the part of the card the hand's box shows (a staggered card is drawn lower
    // and its foot is cut off).
    QPoint CardPoint(int card) const {
        const CardDisplayGeometry& hand = HandGeometry();
        const GameState& g = Game();
        const int slot = PlayerSeq(card);
        const int x = GetPlayerX(card);
        // The card shows up to the next card drawn over it: empty slots after it (cards played
        // from a hand kept in the player's order) widen its strip.
        int next = slot + 1;
        while (next <= g.PlayerCardCount && g.PlayerCards[next] == kEmptySlot) ++next;
        const int width = next > g.PlayerCardCount ? TheTableLayoutLink().cardWidth
                                                   : std::min(TheTableLayoutLink().cardWidth, std::max(1, hand.PlayerCardStep) * (next - slot));
        const int top = hand.HandStaggered ? hand.PlayerSuitStagger[SuitOf(card) - 1] : 0;
        const int foot = std::min(top + TheTableLayoutLink().cardHeight, window->PlayerArea.Height());
        return QPoint(x + width / 2, (top + foot) / 2);
    }
    static QPoint RightOfRow() {
        const CardDisplayGeometry& hand = HandGeometry();
        const int x = std::max(hand.PlayerHandLeft + hand.PlayerHandWidth, PlayerSlotX(Game().PlayerCardCount) + TheTableLayoutLink().cardWidth);
        return QPoint(x + 6, TheTableLayoutLink().cardHeight / 2);
    }
    static QPoint Middle(const PictureBox& box) { return QPoint(box.Width() / 2, box.Height() / 2); }
    static QPoint StatusButton(int index) {
        const TableLayoutState& bar = TableLayout();
        return QPoint(bar.StatusButtonsLeft + (index - 1) * (bar.StatusButtonSize + 2) + bar.StatusButtonSize / 2,
                      3 + bar.StatusButtonSize / 2);
    }
    // A point of the mat right of the trick area's strip of tricks won, clear of the stock.
    QPoint MatPoint() {
        PictureBox& mat = window->Table;
        const PictureBox& tricks = window->DiscardArea;
        const GameState& g = Game();
        const int stripEnd = tricks.Left() + 18 + TheTableLayoutLink().cardWidth + 2 * (g.PlayerTricks + g.OpponentTricks);
        QPoint p(stripEnd + TheTableLayoutLink().cardWidth, tricks.Top() - 4);
        p -= mat.geometry().topLeft();
        return p;
    }

    // Waits until the player is to move, the round is over or the time is up.
    //
    // The mouse events here are handed to the boxes at once, while a person's click reaches the
    // program behind whatever the window system reported before it. So the window system's
    // reports are taken in first: a box the test answers in the turn it showed in (the round's
    // starter, say) leaves the report of its activation queued, and delivered later, inside the
    // right-click menu, that report names a window no longer there: the application counts as
    // deactivated and its popup menu closes unchosen.
    bool Settled() {
        const auto atRest = [] {
            const GameState& g = Game();
            if (Core().MustWait || FloatCard().Visible()) return false;
            if (TableLayout().AwaitingStartClick || g.NoRoundInPlay) return true;
            return g.WhoseTurn == kPlayerSide && (g.PlayStatus == kStatusPlayerPlays || g.PlayStatus == kStatusPlayerTakes);
        };
        return WaitFor(
            [&atRest] {
                if (!atRest()) return false;
                QGuiApplication::sync();
                return atRest();
            },
            30000);
    }

    // One action of the player, checked.
    template <class Body>
    void Act(const char* what, Body body) {
        ++used[what];
        if (qEnvironmentVariableIsSet("RVZ_MOUSE_TRACE")) {
            const GameState& g = Game();
            std::cerr << what << " (status " << g.PlayStatus << ", turn " << g.TurnCounter << ", hand " << g.PlayerHandCount
                      << ", stock " << g.StockPointer << ")\n";
        }
        audit->BeginAction();
        body();
        ASSERT_TRUE(Settled()) << what << ": the program never came back to the player";
        if (qEnvironmentVariableIsSet("RVZ_MOUSE_TRACE")) {
            const GameState& g = Game();
            std::cerr << "  -> selected " << g.HiliteCount << ", score " << g.PlayerRoundScore << ", groups " << MeldGroups()
                      << ", message '" << TableLayout().StatusErrorText.toStdString() << "'\n";
        }
        audit->EndAction(what);
        // Every move the hint advises is one the rules take: no rule message refuses it.
        EXPECT_EQ(TableLayout().StatusErrorText, QString()) << what;
        const QStringList& faults = audit->Result().faults;
        ASSERT_TRUE(faults.isEmpty()) << what << ": " << faults.join(QLatin1Char('\n')).toStdString();
    }

    static int MeldGroups() {
        int groups = 0;
        for (int k = 1; k <= MeldGroupTable::UBound && Game().PlayerMeldStart[k] != kNoGroup; ++k) ++groups;
        return groups;
    }

    // The hint's advice for this move: the plan its "Do It" would carry out.
    struct Advice {
        int card = 0;       // the card to play; 0 none
        bool take = false;  // only the take from the stock
        int plan = 1;       // the plan's melds are its records 2 .. plan
    };
    static Advice AskHint() {
        HintAdvice hint = PrepareHint(kHintAdvice, kHintSkill, false);
        ComposeHint(hint);
        SetFinalScenario();
        const MeldSearchState& s = MeldSearch();
        Advice advice;
        advice.take = hint.onlyTake;
        for (int i = 1; i <= s.ScenarioCount; ++i) {
            const ActionRecord& r = s.FinalScenario[i];
            if (i == 1 && r[kRecType] == kPlayCard) advice.card = RecordCard(r, 1);
            if (i == 1 && r[kRecType] == kTakeCard) advice.take = true;
            if (i > 1) advice.plan = i;
        }
        return advice;
    }

    // The start button on the status bar.
    void ClickStart() {
        Act("start", [this] { Click(window->picStatusBar, StatusButton(1)); });
    }

    // Plays: the card dragged onto the mat, or right-clicked and played by the menu's item.
    void PlayByDrag(int card) {
        Act("play by drag", [&] {
            PictureBox& hand = window->PlayerArea;
            const QPoint from = CardPoint(card);
            const QPoint to = Across(window->Table, MatPoint(), hand) + (from - QPoint(GetPlayerX(card), 0));
            Drag(hand, from, to);
        });
        EXPECT_TRUE(roundEnded || PlayerSeq(card) == 0) << DescribeCard(card).toStdString() << " played";
    }
    void PlayByMenu(int card) {
        QString chosen;
        Act("play by the right-click menu", [&] {
            QTimer poll;
            poll.setInterval(20);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                for (QAction* item : menu->actions()) {
                    if (!item->isVisible() || !item->text().startsWith(QLatin1String("Play "))) continue;
                    poll.stop();
                    chosen = item->text();
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
                    return;
                }
            });
            poll.start();
            Click(window->PlayerArea, CardPoint(card), Qt::RightButton);
            poll.stop();
        });
        EXPECT_EQ(chosen, QStringLiteral("Play ") + DescribeCard(card));
        EXPECT_TRUE(roundEnded || PlayerSeq(card) == 0) << DescribeCard(card).toStdString() << " played";
    }

    // Takes: a click on the stock, or its top card dragged into the middle of the hand.
    void TakeByClick() {
        const int held = Game().PlayerHandCount;
        Act("take by click", [this] { Click(window->DeckBox, Middle(window->DeckBox)); });
        EXPECT_EQ(Game().PlayerHandCount, held + 1);
    }
    void TakeByDrag() {
        const int held = Game().PlayerHandCount;
        const int card = Game().Deck[Game().StockPointer];
        Act("take by drag", [&] {
            PictureBox& stock = window->DeckBox;
            const int middle = (Game().PlayerHandCount + 1) / 2;
            const QPoint target = Across(window->PlayerArea, QPoint(PlayerSlotX(middle) + 2, TheTableLayoutLink().cardHeight / 2), stock);
            Drag(stock, Middle(stock), target);
        });
        EXPECT_EQ(Game().PlayerHandCount, held + 1);
        EXPECT_NE(PlayerSeq(card), 0) << "the stock's top card in the hand";
    }

    // The stock's card dragged and dropped right of the hand: taken as by a click.
    void TakeByDropRightOfHand() {
        const int held = Game().PlayerHandCount;
        const int card = Game().Deck[Game().StockPointer];
        Act("take dropped right of the hand", [&] {
            PictureBox& stock = window->DeckBox;
            const QPoint target = Across(window->PlayerArea, RightOfRow(), stock);
            Drag(stock, Middle(stock), target);
        });
        EXPECT_EQ(Game().PlayerHandCount, held + 1);
        EXPECT_NE(PlayerSeq(card), 0) << "the stock's top card in the hand";
    }

    // A meld of the hint's plan: its cards selected by clicks, or all but one by clicks and the
    // last by a double click, or (when they lie side by side) by a drag of the right button; laid
    // by a click right of the row, by the double click, or by the right drag's release.
    enum class Lay { ClickRightOfRow, DragRightOfRow, DoubleClick, RightDrag };
    bool SideBySide(const ActionRecord& meld) const {
        std::vector<int> slots;
        for (int j = 1; j <= meld[kRecCardCount]; ++j) slots.push_back(PlayerSeq(RecordCard(meld, j)));
        std::sort(slots.begin(), slots.end());
        if (slots.empty() || slots.front() == 0 || slots.size() < 2) return false;
        return slots.back() - slots.front() + 1 == static_cast<int>(slots.size()) && slots.back() <= Game().PlayerHandCount;
    }
    void LayMeld(const ActionRecord& meld, Lay way) {
        const int count = meld[kRecCardCount];
        const int scoreBefore = Game().PlayerRoundScore;
        const char* name = way == Lay::RightDrag        ? "meld by a right drag"
                           : way == Lay::DoubleClick    ? "meld by a double click"
                           : way == Lay::DragRightOfRow ? "meld's last card dragged right of the row"
                                                        : "meld dropped right of the row";
        Act(name, [&] {
            PictureBox& hand = window->PlayerArea;
            if (way == Lay::RightDrag) {
                int first = 0, last = 0;
                for (int j = 1; j <= count; ++j) {
                    const int slot = PlayerSeq(RecordCard(meld, j));
                    if (first == 0 || slot < first) first = slot;
                    last = std::max(last, slot);
                }
                Drag(hand, CardPoint(Game().PlayerCards[first]), CardPoint(Game().PlayerCards[last]), Qt::RightButton);
                return;
            }
            // The plan's first card comes from the hand: it is selected first, or it is the card
            // dragged.
            if (way == Lay::DragRightOfRow) {
                for (int j = 2; j <= count; ++j) Click(hand, CardPoint(RecordCard(meld, j)));
                // The dragged card's left edge lands right of the row.
                const int first = RecordCard(meld, 1);
                const QPoint from = CardPoint(first);
                Drag(hand, from, QPoint(RightOfRow().x() + from.x() - GetPlayerX(first), from.y()));
                return;
            }
            const int clicked = way == Lay::ClickRightOfRow ? count : count - 1;
            for (int j = 1; j <= clicked; ++j) Click(hand, CardPoint(RecordCard(meld, j)));
            if (way == Lay::DoubleClick)
                DoubleClick(hand, CardPoint(RecordCard(meld, count)));
            else
                Click(hand, RightOfRow());
        });
        if (roundEnded) return;
        EXPECT_EQ(Game().HiliteCount, 0) << name;
        EXPECT_GT(Game().PlayerRoundScore, scoreBefore) << name << " scores";
    }

    void ClickStatusButton(const char* what, int index, Qt::MouseButton button = Qt::LeftButton) {
        Act(what, [&] { Click(window->picStatusBar, StatusButton(index), button); });
    }

    // The hint button: the advice shown in its box, declined (the test makes the move itself).
    void HintByButton(const Advice& advice) {
        testing::QueuedMessageAnswers().push_back(2);
        const std::size_t shown = testing::ShownMessages().size();
        ClickStatusButton("the hint button", kHintButton);
        ASSERT_EQ(testing::ShownMessages().size(), shown + 1) << "the hint's box";
        const testing::ShownMessage& box = testing::ShownMessages().back();
        EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz Hint"));
        EXPECT_TRUE(advice.card == 0 || box.message.contains(DescribeCard(advice.card))) << box.message.toStdString();
    }

    // A click on the status bar's meld field: the best meld the hand holds now, in a box.
    void MeldReportByClick() {
        const TableLayoutState& bar = TableLayout();
        const std::size_t shown = testing::ShownMessages().size();
        Act("the meld field", [&] {
            Click(window->picStatusBar, QPoint(bar.StatusCounter1Left + bar.StatusCounterWidth / 2, 3 + bar.StatusButtonSize / 2));
        });
        ASSERT_EQ(testing::ShownMessages().size(), shown + 1) << "the meld report's box";
        const testing::ShownMessage& box = testing::ShownMessages().back();
        EXPECT_EQ(box.title, QStringLiteral("Next Melding Opportunity"));
        EXPECT_TRUE(box.message.endsWith(QLatin1String(" points"))) << box.message.toStdString();
    }

    // The pointer resting over the hint button without a button held: after the tip's delay the
    // button's tip shows above it; moving off the buttons takes it away.
    void HoverOverTheHintButton() {
        Act("the pointer resting on the hint button", [&] {
            Hover(window->picStatusBar, StatusButton(kHintButton));
            EXPECT_TRUE(WaitFor([] { return StatusTip().Visible(); }, testing::kPatienceMs)) << "the tip shows";
        });
        EXPECT_EQ(TableLayout().StatusHoverZone, kHintButton);
        const QRect tip = window->picTip.geometry();
        EXPECT_LE(tip.bottom(), window->picStatusBar.geometry().top()) << "above the bar";
        Act("the pointer leaving the buttons", [&] { Hover(window->PlayerArea, RightOfRow()); });
        EXPECT_FALSE(StatusTip().Visible());
    }

    // The sort button's left click: the other sort order.
    void SortByButton() {
        const bool bySuit = Game().HandSortBySuit;
        ClickStatusButton("the sort button", kSortButton);
        EXPECT_NE(Game().HandSortBySuit, bySuit);
    }
    // The sort button's right click: the player's own order kept, or sorted again. While the
    // order is kept, its left click does nothing.
    void KeepOrderByButton() {
        const bool unsorted = Game().HandUnsorted;
        ClickStatusButton("the sort button's right click", kSortButton, Qt::RightButton);
        EXPECT_NE(Game().HandUnsorted, unsorted);
        if (!Game().HandUnsorted) return;
        const bool bySuit = Game().HandSortBySuit;
        ClickStatusButton("the locked sort button", kSortButton);
        EXPECT_EQ(Game().HandSortBySuit, bySuit);
    }
    void StaggerByButton() {
        const bool staggered = HandGeometry().HandStaggered;
        ClickStatusButton("the stagger button", kStaggerButton);
        EXPECT_NE(HandGeometry().HandStaggered, staggered);
    }
    // A card of the meld selected, then the selection undone by the undo button.
    void DeselectByButton(const ActionRecord& meld) {
        Act("a card selected", [&] { Click(window->PlayerArea, CardPoint(RecordCard(meld, 1))); });
        EXPECT_EQ(Game().HiliteCount, 1);
        ClickStatusButton("the undo button deselecting", kUndoButton);
        EXPECT_EQ(Game().HiliteCount, 0);
    }
    // What the window shows of the trick area, as the window system has it: after the window was
    // painted whole (what the boxes hold), or after only the paints the program asked for.
    QImage ShownTricks(bool paintedWhole) const {
        QWidget* top = window->DiscardArea.window();
        if (paintedWhole) top->repaint();
        QCoreApplication::processEvents();
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage();
        const PictureBox& area = window->DiscardArea;
        return shot.copy(QRect(area.mapTo(top, QPoint(0, 0)), area.size())).convertToFormat(QImage::Format_RGB32);
    }
    static int PixelsChanged(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return -1;
        int changed = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
        return changed;
    }
    // An undo redraws the table: the trick area shows the tricks as its drawing holds them, with
    // no other paint needed; after a single action undone, as before it.
    void ExpectTricksShown(const QImage* before) {
        const QImage shown = ShownTricks(false);
        const int tricks = Game().PlayerTricks + Game().OpponentTricks;
        EXPECT_EQ(PixelsChanged(shown, ShownTricks(true)), 0) << "the trick area shows what it holds (" << tricks << " tricks)";
        if (before) {
            EXPECT_EQ(PixelsChanged(shown, *before), 0) << "the trick piles stay on the mat (" << tricks << " tricks)";
        }
    }

    // The meld just laid taken back by the undo button.
    void UndoMeldByButton(int groupsBefore, int scoreBefore) {
        const QImage tricks = ShownTricks(true);
        ClickStatusButton("the undo button undoing", kUndoButton);
        EXPECT_EQ(MeldGroups(), groupsBefore);
        EXPECT_EQ(Game().PlayerRoundScore, scoreBefore);
        ExpectTricksShown(&tricks);
    }

    // The whole turn taken back by the undo button's right click: as far as undo reaches, the
    // meld just laid gone with it.
    void UndoTurnByButton(int groupsBefore, int scoreBefore) {
        const int turn = Game().TurnCounter;
        ClickStatusButton("the undo button's right click", kUndoButton, Qt::RightButton);
        ExpectTricksShown(nullptr);
        EXPECT_EQ(Game().TurnCounter, turn);
        EXPECT_LE(MeldGroups(), groupsBefore);
        EXPECT_LE(Game().PlayerRoundScore, scoreBefore);
        EXPECT_FALSE(TableLayout().CanUndo) << "nothing left to undo";
    }

    // The knock is due: the player at the goal with the opponent below it, in the stock phase.
    static bool KnockDue() {
        const GameState& g = Game();
        return !Prefs().NoKnock && g.PlayPhase == 1 && g.PlayerRoundScore + g.PlayerGameTotal >= g.PointsGoal &&
               g.OpponentRoundScore + g.OpponentGameTotal < g.PointsGoal;
    }
    void Knock() {
        const int wins = Scores().PlayerGamesWon;
        Act("the knock on the mat", [this] { Click(window->Table, MatPoint()); });
        EXPECT_TRUE(roundEnded) << "the knock ends the round";
        EXPECT_EQ(Scores().PlayerGamesWon, wins + 1) << "and wins the game";
        knocked = true;
    }

    // The player's move as the hint advises, by the mouse, with the status bar's buttons used
    // on the way.
    void PlayersMove() {
        GameState& g = Game();
        ++moves;
        if (moves == 1) SortByButton();
        if (moves == 4 || moves == 14) StaggerByButton();
        if (moves == 8 || moves == 18) KeepOrderByButton();
        if (moves == 10) HoverOverTheHintButton();
        if (KnockDue()) {
            Knock();
            return;
        }
        const Advice advice = AskHint();
        if (g.PlayStatus == kStatusPlayerPlays) {
            ASSERT_NE(advice.card, 0) << "the hint names a card to play";
            if (g.PlayPhase == 1 && plays % 3 == 0) {
                HintByButton(advice);
                if (roundEnded || ::testing::Test::HasFatalFailure()) return;
            }
            if (plays++ % 2 == 0)
                PlayByDrag(advice.card);
            else
                PlayByMenu(advice.card);
            return;
        }
        if (!advice.take && advice.plan > 1 && Prefs().DisplayMeldablePoints && used["the meld field"] == 0) {
            MeldReportByClick();
            // The report's search leaves the hint's plan as it was found: the hint is asked again.
            return;
        }
        for (int i = 2; i <= advice.plan && !advice.take; ++i) {
            // As "Do It" does, each meld is made ready as its turn comes.
            CheckFirstInHand(i);
            const ActionRecord meld = MeldSearch().FinalScenario[i];
            if (!deselected) {
                deselected = true;
                DeselectByButton(meld);
            }
            const int groupsBefore = MeldGroups(), scoreBefore = g.PlayerRoundScore;
            constexpr Lay kInTurn[] = {Lay::ClickRightOfRow, Lay::DoubleClick, Lay::DragRightOfRow};
            const Lay way = SideBySide(meld) && used["meld by a right drag"] == 0 ? Lay::RightDrag : kInTurn[melds++ % 3];
            LayMeld(meld, way);
            if (roundEnded || ::testing::Test::HasFatalFailure()) return;
            if (undone < 2 && !KnockDue()) {
                // The first meld goes back into the hand; the second takes the whole turn with it.
                // The hint is asked again.
                if (undone++ == 0)
                    UndoMeldByButton(groupsBefore, scoreBefore);
                else
                    UndoTurnByButton(groupsBefore, scoreBefore);
                return;
            }
            if (KnockDue()) return;
        }
        switch (takes++ % 3) {
            case 0: TakeByClick(); break;
            case 1: TakeByDrag(); break;
            default: TakeByDropRightOfHand(); break;
        }
    }

    // The round's end deals the next round once the start button is pressed: the program waits
    // for that press inside the action that ended the round. The press is made as soon as the
    // button waits.
    void WatchForTheRoundsEnd() {
        roundWatch = std::make_unique<QTimer>();
        roundWatch->setInterval(20);
        QObject::connect(roundWatch.get(), &QTimer::timeout, [this] {
            if (!dealt || roundEnded || !TableLayout().AwaitingStartClick || Core().MustWait) return;
            roundEnded = true;
            Click(window->picStatusBar, StatusButton(1));
        });
        roundWatch->start();
    }

    // Deals with the start button and plays rounds to their ends; the round after the last is
    // dealt.
    void PlayRounds(int rounds) {
        const std::int32_t deal = Game().DealCounter;
        WatchForTheRoundsEnd();
        ClickStart();
        ASSERT_NE(Game().DealCounter, deal) << "dealt";
        dealt = true;
        for (int round = 1; round <= rounds; ++round) {
            roundEnded = false;
            const int limit = moves + 200;
            while (moves < limit && !roundEnded) {
                PlayersMove();
                if (::testing::Test::HasFatalFailure()) return;
            }
            ASSERT_TRUE(roundEnded) << "round " << round << " ends";
            const QStringList& faults = audit->Result().faults;
            ASSERT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
        roundWatch.reset();
        EXPECT_EQ(Game().DealCounter, deal + rounds + 1) << "the next round dealt";
        EXPECT_EQ(ReportedErrors().size(), errorsBefore);
    }
    void PlayRound() { PlayRounds(1); }

    // Every way of the mouse was taken.
    void ExpectEveryWayUsed(std::initializer_list<const char*> ways) {
        for (const char* way : ways) EXPECT_GT(used[way], 0) << way;
    }

    std::unique_ptr<GameAudit> audit;
    std::map<std::string, int> used;
    int moves = 0;
    int plays = 0;
    int takes = 0;
    int melds = 0;
    bool deselected = false;
    int undone = 0;
    bool knocked = false;
    bool dealt = false;
    std::size_t errorsBefore = 0;
    std::unique_ptr<QTimer> roundWatch;
    bool roundEnded = false;
};

TEST_F(RoundByMouse, ASeededRoundPlayedByTheMouseAlone) {
    // The status bar shows the meld field.
    registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("DisplayMeldablePoints"), QStringLiteral("-1"));
    OpenWindow();
    ASSERT_TRUE(Prefs().DisplayMeldablePoints);
    Prefs().NoAnimation = true;
    SetGameSeed(44.0);
    PlayRound();
    ExpectEveryWayUsed({"start", "play by drag", "play by the right-click menu", "take by click", "take by drag",
                        "meld dropped right of the row", "meld by a double click", "meld by a right drag", "the hint button",
                        "the sort button", "the stagger button", "the undo button deselecting", "the undo button undoing",
                        "the undo button's right click", "the sort button's right click", "the locked sort button", "the meld field",
                        "take dropped right of the hand", "the pointer resting on the hint button"});
    EXPECT_FALSE(knocked);
}

// The player near the goal after an earlier round: the first melds bring the knock, made on the
// mat. The cards fly and slide as in the program's usual settings.
TEST_F(RoundByMouse, ARoundEndedByTheKnockOnTheMat) {
    OpenWindow();
    Prefs().NoAnimation = false;
    ScoreState& s = Scores();
    GameState& g = Game();
    s.RoundCount = 1;
    s.RoundHistory(1, kRoundPlayerScore) = 950;
    s.RoundHistory(1, kRoundOpponentScore) = 300;
    g.PlayerGameTotal = 950;
    g.OpponentGameTotal = 300;
    g.RoundNumber = 2;
    SetGameSeed(88.0);
    // The player once told the program not to ask about knocking: the knock is the player's own.
    IniWrite(Core().PlayerName, QStringLiteral("NoKnockPrompt"), -1, false);
    Prefs().AutoKnock = false;
    PlayRound();
    EXPECT_TRUE(knocked);
    ExpectEveryWayUsed({"start", "play by drag", "take by drag", "meld by a right drag", "meld's last card dragged right of the row",
                        "the knock on the mat"});
}

// The cut for deal at a window 1272 pixels wide: once the cut cards went back, the hand lies in
// the band the table's layout gives it and is centred there as in every other deal.
TEST_F(RoundByMouse, AfterTheCutForDealTheHandLiesWhereTheLayoutPutsIt) {
    OpenWindow();
    Prefs().NoAnimation = true;
    window->Move(window->Left(), window->Top(), 1272 * TwipsPerPixelX(), window->Height());
    const int band = 1272 - 2 * screen::SizingFrame() - 2;
    ASSERT_TRUE(WaitFor([this, band] { return window->PlayerArea.Width() == band; }, testing::kPatienceMs)) << Geometry();
    const QRect laidOut = window->PlayerArea.geometry();
    Prefs().NewGameDealCut = true;
    // The cut waits inside the start button's press: the cut button is pressed as soon as it waits.
    int cuts = 0;
    QTimer cutter;
    cutter.setInterval(20);
    QObject::connect(&cutter, &QTimer::timeout, [&] {
        const GameState& g = Game();
        if ((g.CuttingForDeal != 1 && g.CuttingForDeal != 3) || !window->picStatusBar.isEnabled() || Core().MustWait) return;
        ++cuts;
        Click(window->picStatusBar, StatusButton(1));
    });
    cutter.start();
    ClickStart();
    cutter.stop();
    EXPECT_GE(cuts, 1);
    EXPECT_TRUE(Game().DealerByCut);
    EXPECT_EQ(Game().CuttingForDeal, 0);
    EXPECT_EQ(window->PlayerArea.geometry(), laidOut) << Geometry();
    const CardDisplayGeometry& hand = HandGeometry();
    EXPECT_EQ(hand.PlayerHandLeft, CInt((window->PlayerArea.Width() - hand.PlayerHandWidth) / 2.0)) << "centred";
}

// More rounds in a row, the game going on (RVZ_MOUSE_ROUNDS of them, 2 by default), with the
// multiple melds of a turn allowed, the largest cards in a 1024 x 768 window and the hand
// staggered from the start.
TEST_F(RoundByMouse, RoundsInARowByTheMouse) {
    registry::WriteText(kProgramKey + QStringLiteral("\\Player"), QStringLiteral("StaggerHand"), QStringLiteral("-1"));
    OpenWindow();
    ASSERT_TRUE(HandGeometry().HandStaggered);
    SwitchRes(3);
    LoadCardSize(4);
    SwitchRes(3);
    Prefs().NoAnimation = !qEnvironmentVariableIsSet("RVZ_MOUSE_ANIMATION");
    Prefs().MultiMeld = true;
    SetGameSeed(qEnvironmentVariableIsSet("RVZ_MOUSE_SEED") ? qEnvironmentVariableIntValue("RVZ_MOUSE_SEED") : 132.0);
    const int rounds = qEnvironmentVariableIsSet("RVZ_MOUSE_ROUNDS") ? qEnvironmentVariableIntValue("RVZ_MOUSE_ROUNDS") : 2;
    PlayRounds(std::max(1, rounds));
}

}  // namespace
}  // namespace rvz
