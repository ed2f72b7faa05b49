/*
 * Drives the moves a player makes with cards in the hand: shifting a card, laying a meld, taking
 * the trump card in exchange for the dix, and knocking. A test typically lays out slots and meld
 * groups with Lay, sets the flags the call depends on, runs ShiftPlayerCards, MoveExchangeToHand
 * or DoPlayerKnock, and then reads the global game state and the recorded calls. The game, the
 * undo stack and the meld search are stood in for by recorders that SetUp hooks in, so the order
 * of what the display asks of them can be checked. Because that state is global, tests that loop
 * over cases reset whatever the previous case may have left.
 */
#include "display/cards/player_moves.h"
#include "support/call_record.h"
#include "support/remark_record.h"

#include "core/dialog.h"
#include "core/state.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "display/cards/dix_exchange.h"
#include "display/cards/player_knock.h"
#include "hand_fixture.h"
#include "model/link_state.h"
#include "model/meld_codes.h"
#include "prefs/typed_access.h"
#include "support/display_game_recorder.h"
#include "support/fresh_animation.h"
#include "support/message_recorder.h"

#include "platform/events.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace rvz::testing {
namespace {

// The undo stack as the saved games keep it: a push raises the depth, the full stack refuses it.
class UndoCounter final : public DisplaySavedNeighbour {
public:
    // The request is counted even when the stack is full: at depth 30 pushes still goes up while
    // UndoDepth stays at 30. Comparing the two shows whether a step was really added.
    void PushPlayerSnapshot() override {
        ++pushes;
        if (AutoState().UndoDepth < 30) ++AutoState().UndoDepth;
    }
    int pushes = 0;
};

// Answers the search for a further meld with a fixed value and counts how often it is asked.
class BestMeld final : public DisplayRulesNeighbour {
public:
    int SeekPlayerMelds() override {
        ++searches;
        return best;
    }
    // Zero means that no further meld was found, which is what sends the pointer to the stock
    // after a laid meld.
    int best = 0;
    int searches = 0;
};

class PlayerMovesTest : public HandTest {
protected:
    void SetUp() override {
        HandTest::SetUp();
        game.Install();
        // The neighbours are held by pointer, so both recorders are members of the fixture and
        // live as long as the test body runs.
        DisplayNeighbours().saved = &undo;
        DisplayNeighbours().rules = &rules;
        // Without animation a move is complete when the call returns, and slots can be compared at
        // once. The tests about lifting and sliding switch it on again themselves.
        Prefs().NoAnimation = true;
        GameState& g = Game();
        // The starting point is the player's own move with melding allowed: phase 2 would be the
        // play-out, status 1 a moment when no move is expected, and a PlayerMayMeld of 0 gets a
        // meld refused.
        g.PlayPhase = 1;
        g.PlayStatus = 2;
        g.PlayerMayMeld = -1;
        g.PlayerMeldStart.Fill(kNoGroup);
        // Cards left in the stock: the sort keeps the meld groups.
        g.DeckSize = 48;
        g.StockPointer = 30;
    }

    // The player's slots from 1 (kGap empty), the meld groups starting at these slots, fitted.
    static void Lay(const std::vector<int>& slots, const std::vector<int>& groupStarts = {}) {
        PlayerHand(slots);
        GameState& g = Game();
        // Lay runs several times within one test, so the old group starts have to go first. Group
        // types, the growing group and the scores are not touched here and keep their values from
        // case to case.
        g.PlayerMeldStart.Fill(kNoGroup);
        int group = 0;
        // Groups count from 1: {8, 11} sets PlayerMeldStart[1] to 8 and PlayerMeldStart[2] to 11.
        for (const int start : groupStarts) g.PlayerMeldStart[++group] = start;
        FitPlayer(780);
    }
    // Runs up to PlayerCardCount, which counts slots and not cards, so an empty slot between cards
    // shows up in the result.
    static std::vector<int> Slots() {
        std::vector<int> slots;
        for (int i = 1; i <= Game().PlayerCardCount; ++i) slots.push_back(Game().PlayerCards[i]);
        return slots;
    }
    // The calls of that name.
    static int Count(const QStringList& calls, const char* name) {
        const QString n = QString::fromLatin1(name);
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const QString& call) {
            // The bracket is part of the match, so a call whose name merely begins with the one
            // asked for is not counted.
            return call == n || call.startsWith(n + QLatin1Char('('));
        }));
    }
    // Stops at the first free entry. An expected list such as {10, 13} therefore also proves that
    // the table was closed up, since a hole in front would cut the list short.
    static std::vector<int> Starts() {
        std::vector<int> starts;
        for (int i = 1; i <= 20 && Game().PlayerMeldStart[i] != kNoGroup; ++i) starts.push_back(Game().PlayerMeldStart[i]);
        return starts;
    }
    // The player reaches the goal; the opponent is below it.
    static void AtTheGoal() {
        GameState& g = Game();
        g.PointsGoal = 1000;
        // 960 + 40 gives exactly 1000, so these tests also fix that reaching the goal is enough
        // and it need not be passed.
        g.PlayerGameTotal = 960;
        g.PlayerRoundScore = 40;
    }

    DisplayGameRecorder game;
    UndoCounter undo;
    BestMeld rules;
};

// ------------------------------------------------------------------ moving a card in the hand

TEST_F(PlayerMovesTest, ACardMovesBehindTheSlotItIsDroppedOn) {
    // A card moved to the right lets the cards between slide down: from slot 2 behind slot 5, the
    // 30, 40 and 50 each go one slot left and 20 takes slot 5. Moved to the left it lands one slot
    // after the target, so 5 behind 1 ends in slot 2. A target of 0 means the front of the hand.
    const struct {
        int slot;
        int dropAfter;
        std::vector<int> order;
    } cases[] = {
        {2, 5, {10, 30, 40, 50, 20}},
        {5, 1, {10, 50, 20, 30, 40}},
        {3, 0, {30, 10, 20, 40, 50}},
        {4, 3, {10, 20, 30, 40, 50}},  // behind the slot before it: nothing moves
        {3, 3, {10, 20, 30, 40, 50}},  // behind its own slot
    };
    for (const auto& c : cases) {
        Lay({10, 20, 30, 40, 50});
        // Starting from an empty stack keeps the push from being refused, and the counter is set
        // back so that one push per case can be expected, also for the two cases in which nothing
        // moves.
        AutoState().UndoDepth = 0;
        undo.pushes = 0;
        Game().PlayerHilites[c.slot] = true;
        EXPECT_TRUE(ShiftPlayerCards(c.slot, c.dropAfter)) << c.slot << "," << c.dropAfter;
        EXPECT_EQ(Slots(), c.order) << c.slot << "," << c.dropAfter;
        EXPECT_EQ(undo.pushes, 1) << "one undo step for every move";
        // The slot remembered is the one dropped on, not the one where the card ends up: for slot
        // 5 behind slot 1 it is 1, although the card now lies in slot 2.
        EXPECT_EQ(Game().LastHandSlot, c.dropAfter);
        // The hand holds ten times the slot number, so the card that started in slot 2 is 20 and
        // can be followed wherever it goes.
        const int card = 10 * c.slot;
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(Game().PlayerHilites[i], Game().PlayerCards[i] == card) << "the highlight moves with its card";
        // A highlight left standing would give the next case two highlighted cards.
        Game().PlayerHilites.Fill(false);
    }
    EXPECT_TRUE(TableLayout().CanUndo);
    EXPECT_TRUE(game.calls.isEmpty()) << "no meld, no knock";
}

TEST_F(PlayerMovesTest, ADropOnAnEmptySlotMovesOnlyThatCard) {
    Lay({10, kGap, 30, 40});
    // An arbitrary value that the move must leave alone: filling an empty slot does not update
    // LastHandSlot, unlike the shifting moves above.
    Game().LastHandSlot = 7;
    ASSERT_TRUE(ShiftPlayerCards(4, 1));
    // Slot 2 is free, so 40 goes straight into it and 30 stays where it is. Slot 4 is then empty
    // and the row ends at three cards.
    EXPECT_EQ(Slots(), (std::vector<int>{10, 40, 30})) << "into slot 2, the hand then closed up";
    EXPECT_EQ(Game().LastHandSlot, 7);
}

TEST_F(PlayerMovesTest, AMovePastTheFirstGroupsStartMovesThatStartAlone) {
    // Hand 10 20 30, the gap, group 1 [40], group 2 [50] still growing, so the row is left as it
    // is after the move.
    Lay({10, 20, 30, kGap, kGap, kGap, kGap, 40, kGap, kGap, 50}, {8, 11});
    Game().PlayerMeldGroupCount = 2;
    // Taking 30 out of slot 3 slides slots 4 to 8 down by one, so 40 goes from slot 8 to slot 7
    // and 30 fills slot 8. Group 1 therefore starts at 7, while group 2 lies beyond the target and
    // stays at 11.
    ASSERT_TRUE(ShiftPlayerCards(3, 8));
    EXPECT_EQ(Starts(), (std::vector<int>{7, 11}));
    EXPECT_EQ(Game().PlayerCards[8], 30);
}

// ------------------------------------------------------------------ the meld-group table

TEST_F(PlayerMovesTest, AnEmptiedGroupGoesAndTheLaterGroupsKeepTheirSlots) {
    // Group 1 covers slots 7 to 9, which are all empty; groups 2 and 3 hold 40 in slot 10 and 50
    // in slot 13.
    Lay({10, 20, kGap, kGap, kGap, kGap, kGap, kGap, kGap, 40, kGap, kGap, 50}, {7, 10, 13});
    Game().PlayerMeldType[1] = kMarriage;
    Game().PlayerMeldType[2] = kFlush;
    Game().PlayerMeldType[3] = 0;
    // This field is the number of the group still growing, not how many groups there are. When
    // group 1 goes, the growing group 3 becomes group 2 and the number has to follow, or the next
    // card would join the wrong meld.
    Game().PlayerMeldGroupCount = 3;
    DefragPlayerMelds();
    EXPECT_EQ(Starts(), (std::vector<int>{10, 13}));
    EXPECT_EQ(Game().PlayerMeldType[1], kFlush);
    EXPECT_EQ(Game().PlayerMeldGroupCount, 2) << "the growing meld keeps naming its group";

    // Now the growing group itself loses its only card, and the number falls back from 2 to 1 with
    // it.
    Game().PlayerCards[13] = kGap;
    DefragPlayerMelds();
    EXPECT_EQ(Starts(), std::vector<int>{10}) << "the last group ends";
    EXPECT_EQ(Game().PlayerMeldGroupCount, 1);
}

TEST_F(PlayerMovesTest, TheGroupsDissolveWhenEitherPartIsEmpty) {
    // The group starts at slot 6, so slots 1 to 5 are the hand and the rest is the table. As soon
    // as one side holds no card the split has no purpose and the group start is cleared.
    const struct {
        const char* name;
        std::vector<int> slots;
        bool dissolved;
    } cases[] = {
        {"the hand's last card played", {kGap, kGap, kGap, kGap, kGap, 40, 50}, true},
        {"the table's last card played", {10, 20, kGap, kGap, kGap, kGap, kGap, kGap}, true},
        {"cards in both", {10, kGap, kGap, kGap, kGap, kGap, 40, 50}, false},
    };
    for (const auto& c : cases) {
        Lay(c.slots, {6});
        CheckPlayerLayout();
        EXPECT_EQ(Game().PlayerMeldStart[1] == kNoGroup, c.dissolved) << c.name;
        if (c.dissolved) {
            // PlayerCardCount counts slots including gaps and PlayerHandCount counts only cards,
            // so they agree only when no gap is left.
            EXPECT_EQ(Game().PlayerCardCount, Game().PlayerHandCount) << c.name << ": one row without gaps";
        }
    }
}

TEST_F(PlayerMovesTest, TheSlotLookUps) {
    Lay({10, kGap, kGap, 40, kGap, kGap, kGap, kGap, kGap, 100, kGap});
    // 42 is not in the hand, yet it finds the slot holding 40, because the match is on the card
    // number and not on the exact code. A card that is not there gives 0, which is no valid slot.
    EXPECT_EQ(PlayerMeldCard(42), 4) << "by card number";
    EXPECT_EQ(PlayerMeldCard(100), 10) << "on the table too";
    EXPECT_EQ(PlayerMeldCard(70), 0);
    const int slices = HandGeometry().PlayerSlices;
    // Slots 2 and 3 are empty before the 40 in slot 4, hence 2. After slot 4 five slots are free,
    // but the answer is capped at the slices a card has, and with no card behind it a card shows
    // all of them.
    EXPECT_EQ(SlicesClearAfterCard(1), 2);
    EXPECT_EQ(SlicesClearAfterCard(4), slices) << "no more than the slices";
    EXPECT_EQ(SlicesClearAfterCard(10), slices) << "the last but one, the last slot empty";
    EXPECT_EQ(SlicesClearAfterCard(11), slices) << "the last slot";
    EXPECT_EQ(DeadBetween(1, 2), 0);
    // Both ends are left out: between 1 and 4 the empty slots are 2 and 3, and between 2 and 4
    // only slot 3 counts although slot 2 is empty too.
    EXPECT_EQ(DeadBetween(1, 4), 2);
    EXPECT_EQ(DeadBetween(2, 4), 1) << "only above low";
    EXPECT_EQ(DeadBetween(4, 10), 5);
}

// ------------------------------------------------------------------ laying a meld

TEST_F(PlayerMovesTest, AMeldWhenThePlayerMayNotMeldIsRefusedBeforeAnyUndoStep) {
    // The refusal gives a different rule code in the play-out than in phase 1, but clears the
    // selection and returns the floating card in both.
    for (const int phase : {1, 2}) {
        Lay({10, 20, 30});
        Game().PlayPhase = phase;
        Game().PlayerMayMeld = 0;
        Game().PlayerHilites[1] = Game().PlayerHilites[2] = true;
        Game().HiliteCount = 2;
        // The recorded status items would otherwise carry over from the first phase and hide
        // whether undo was enabled in the second.
        cardAreas->statusItems.clear();
        // A slot of -1 adds no pressed card to the selection, and kLayMeld in place of a target
        // slot asks for a meld instead of a move.
        EXPECT_FALSE(ShiftPlayerCards(-1, kLayMeld));
        EXPECT_EQ(Core().LastRuleCode, phase == 2 ? 72 : 7);
        EXPECT_EQ(Game().HiliteCount, 0);
        EXPECT_FALSE(Game().PlayerHilites[1]) << "the selection is cleared";
        EXPECT_EQ(undo.pushes, 0);
        EXPECT_FALSE(cardAreas->statusItems.contains(QStringLiteral("SetCanUndo(True)")));
        EXPECT_TRUE(game.calls.isEmpty());
        EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("ReturnFloatCardToPlayer(True)")));
    }
}

TEST_F(PlayerMovesTest, TheCardPressedJoinsTheSelectionAndTheLeadCardIsNamedToTheDrop) {
    Lay({10, 20, 30, 40, 50});
    Game().PlayerHilites[4] = true;
    Game().HiliteCount = 1;
    // No drop is set up here, so nothing gets laid and the call returns false. Only the argument
    // handed to the drop matters.
    EXPECT_FALSE(ShiftPlayerCards(2, kLayMeld));
    EXPECT_TRUE(Game().PlayerHilites[2]);
    EXPECT_EQ(Game().HiliteCount, 2);
    EXPECT_EQ(game.calls, QStringList{QStringLiteral("DropHighlightedCards(2)")}) << "the lowest highlighted slot leads";

    // A card dragged in with others leads while it slides.
    game.calls.clear();
    // Slot 4 leads although slot 2 was the lowest in the selection. This holds only while the
    // slide is active.
    Game().DraggedCardSlot = 4;
    AnimState().SuperSlideActive = true;
    ShiftPlayerCards(-1, kLayMeld);
    EXPECT_EQ(game.calls, QStringList{QStringLiteral("DropHighlightedCards(4)")});

    game.calls.clear();
    // DraggedCardSlot is still 4, but with the slide over it no longer counts. With an empty
    // selection the drop receives 99, the value for no lead card.
    AnimState().SuperSlideActive = false;
    Game().PlayerHilites.Fill(false);
    Game().HiliteCount = 0;
    ShiftPlayerCards(-1, kLayMeld);
    EXPECT_EQ(game.calls, QStringList{QStringLiteral("DropHighlightedCards(99)")}) << "nothing highlighted: no card leads";
}

TEST_F(PlayerMovesTest, ARefusedMeldTakesBackTheUndoStepItPushed) {
    Lay({10, 20, 30});
    Game().PlayerHilites[1] = true;
    Game().HiliteCount = 1;
    TableLayout().CanUndo = false;
    // The push takes the depth from 3 to 4 and the refusal brings it back to 3. CanUndo has to
    // return to its earlier value as well, here false.
    AutoState().UndoDepth = 3;
    EXPECT_FALSE(ShiftPlayerCards(-1, kLayMeld));
    EXPECT_EQ(undo.pushes, 1);
    EXPECT_EQ(AutoState().UndoDepth, 3);
    EXPECT_FALSE(TableLayout().CanUndo) << "undo as it was";

    // The full stack refused the push: no earlier step is thrown away.
    AutoState().UndoDepth = 30;
    TableLayout().CanUndo = true;
    EXPECT_FALSE(ShiftPlayerCards(-1, kLayMeld));
    EXPECT_EQ(AutoState().UndoDepth, 30);
    EXPECT_TRUE(TableLayout().CanUndo);
}

// The game's drop as a stand-in: the highlighted cards go behind the last slot as a new group
// of that type.
MeldDrop LayAsGroup(int meldType) {
    GameState& g = Game();
    // Fixed before the loop because PlayerCardCount grows inside it. With four cards and slots 2
    // and 3 highlighted, start is 5, the cards go to slots 5 and 6, and the loop still looks only
    // at slots 1 to 4.
    const int start = g.PlayerCardCount + 1;
    for (int slot = 1; slot < start; ++slot) {
        if (!g.PlayerHilites[slot]) continue;
        g.PlayerCards[++g.PlayerCardCount] = g.PlayerCards[slot];
        // The old slots stay empty here; closing the row is left to the code under test.
        g.PlayerCards[slot] = kEmptySlot;
        g.PlayerHilites[slot] = false;
        ++g.PlayerMeldedCount;
    }
    // Takes the first free entry of the table, so a second meld would become group 2.
    int group = 1;
    while (g.PlayerMeldStart[group] != kNoGroup) ++group;
    g.PlayerMeldStart[group] = start;
    g.PlayerMeldType[group] = meldType;
    // The first card laid is the lead card. For slots 5 and 6 the count comes to 6 - 5 + 1 = 2.
    g.MeldBuild[1] = g.PlayerCards[start];
    g.MeldBuildCount = g.PlayerCardCount - start + 1;
    return {.laid = true, .meldType = meldType, .openedGroup = true};
}

TEST_F(PlayerMovesTest, ALaidMeldClosesWithTheHandAtRestAndNoKnockBelowTheGoal) {
    Lay({10, 20, 30, 40});
    game.drop = [](int) { return LayAsGroup(kMarriage); };
    Game().PlayerHilites[2] = Game().PlayerHilites[3] = true;
    Game().HiliteCount = 2;
    Game().PlayerMayMeld = 0;  // as the registration leaves it
    EXPECT_FALSE(ShiftPlayerCards(-1, kLayMeld)) << "refused before the drop";
    Game().PlayerMayMeld = -1;
    // The refused attempt cleared the selection, so it must be made again before the meld can be
    // laid.
    Game().PlayerHilites[2] = Game().PlayerHilites[3] = true;
    Game().HiliteCount = 2;
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    const GameState& g = Game();
    EXPECT_TRUE(g.PlayerMeldedThisTurn);
    // The meld has two cards and nothing lies behind it, so its start is the last slot but one,
    // wherever closing the hand has put it.
    EXPECT_EQ(g.PlayerMeldStart[1], g.PlayerCardCount - 1) << "laid out at rest";
    EXPECT_EQ(g.HiliteCount, 0);
    EXPECT_EQ(g.MeldBuild[1], 0);
    // Just one search although the meld was tried twice: the refused attempt returns before
    // looking for a further meld.
    EXPECT_EQ(rules.searches, 1) << "the pointer goes to the stock when no further meld is there";
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(13)")));
    EXPECT_EQ(AnimationCalls().count(QStringLiteral("AutoMouseToDeck")), 1);
    EXPECT_FALSE(game.calls.contains(QStringLiteral("EndRound(True)")));
    EXPECT_FALSE(cardAreas->DrawnInto(QStringLiteral("PlayerArea")).isEmpty());
}

TEST_F(PlayerMovesTest, AMeldThatReachesTheGoalOffersTheKnockWithItsRemark) {
    Lay({10, 20, 30, 40});
    AtTheGoal();
    // Knocks without a question box, so the call runs through to the end of the round.
    Prefs().AutoKnock = true;
    game.drop = [](int) {
        // Written during the drop, because the remark is read only after the meld is down. It must
        // be empty afterwards, or a later knock would repeat it.
        Game().RemarkMeldText = QStringLiteral("Royal Marriage");
        return LayAsGroup(kRoyalMarriage);
    };
    Game().PlayerHilites[1] = Game().PlayerHilites[2] = true;
    Game().HiliteCount = 2;
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    EXPECT_EQ(game.calls.last(), QStringLiteral("EndRound(True)"));
    EXPECT_EQ(SoundCalls().count(QStringLiteral("SpeakOut(0, %1)").arg(testing::Remark(50))), 1);
    EXPECT_TRUE(Game().RemarkMeldText.isEmpty()) << "said once";
}

TEST_F(PlayerMovesTest, TheKnockIsOfferedOnlyWhenTheMoveLeavesThePlayerAloneAtTheGoal) {
    Prefs().AutoKnock = true;
    // Each of the last three cases differs from the first in one value only. An opponent at
    // exactly 1000 already counts as having reached the goal.
    const struct {
        const char* name;
        int phase;
        int growing;
        int opponentTotal;
        bool offered;
    } cases[] = {
        {"a move at the goal", 1, 0, 0, true},
        {"a meld still growing", 1, 1, 0, false},
        {"the opponent there too", 1, 0, 1000, false},
        {"the play-out", 2, 0, 0, false},
    };
    for (const auto& c : cases) {
        Lay({10, 20, 30, kGap, kGap, kGap, kGap, 40}, {8});
        AtTheGoal();
        Game().PlayPhase = c.phase;
        Game().PlayerMeldGroupCount = c.growing;
        Game().OpponentGameTotal = c.opponentTotal;
        // EndRound from an earlier case would otherwise be taken for an offer in this one.
        game.calls.clear();
        ASSERT_TRUE(ShiftPlayerCards(1, 2)) << c.name;
        EXPECT_EQ(game.calls.contains(QStringLiteral("EndRound(True)")), c.offered) << c.name;
    }
}

TEST_F(PlayerMovesTest, WithAnimationTheMeldLiftsOffAndLandsOnItsLeadCard) {
    Prefs().NoAnimation = false;
    Lay({10, 20, 30, 40});
    int landX = 0;
    game.drop = [&landX](int) {
        // LiftMeldOffHand works from MeldBuild, so the list is filled first, in slot order, which
        // makes 20 the lead card. The lift comes before LayAsGroup because the cards must still be
        // in their old slots to lift off from there.
        GameState& g = Game();
        g.MeldBuildCount = 0;
        for (int slot = 1; slot <= g.PlayerCardCount; ++slot) {
            if (g.PlayerHilites[slot]) g.MeldBuild[++g.MeldBuildCount] = g.PlayerCards[slot];
        }
        LiftMeldOffHand(kMarriage);
        const MeldDrop drop = LayAsGroup(kMarriage);
        // Only known once the group is laid, so it is taken inside the drop. GetPlayerX counts
        // from the edge of the player's area, hence the added Left().
        landX = PlayerArea().Left() + GetPlayerX(20);
        return drop;
    };
    Game().PlayerHilites[2] = Game().PlayerHilites[3] = true;
    Game().HiliteCount = 2;
    // Read before the move, since slot 2 holds another card or lies elsewhere afterwards.
    const int liftX = PlayerSlotX(2);
    ASSERT_TRUE(ShiftPlayerCards(-1, kLayMeld));
    const QStringList& calls = AnimationCalls();
    // Two cards fly as one strip, for which kEmptySlot stands in place of a card code; a lone card
    // flies under its own code, as the last part shows.
    EXPECT_TRUE(calls.contains(CallText("FloatCardToPlayer", kEmptySlot, liftX, false))) << "the strip of both cards";
    EXPECT_TRUE(calls.contains(CallText("MoveFloatCard", 1, false, landX, PlayerArea().Top()))) << "onto the lead card's new place";
    EXPECT_EQ(calls.last(), QStringLiteral("HideFloatCard"));

    // A lone card lifts as itself; an exchanged dix does not lift.
    AnimationCalls().clear();
    Game().MeldBuild[1] = 30;
    Game().MeldBuildCount = 1;
    LiftMeldOffHand(kDix);
    EXPECT_TRUE(AnimationCalls().contains(CallText("FloatCardToPlayer", 30, GetPlayerX(30), false)));
    AnimationCalls().clear();
    LiftMeldOffHand(kExchangedDix);
    EXPECT_TRUE(AnimationCalls().isEmpty());
}

// ------------------------------------------------------------------ the dix exchange

class DixExchangeTest : public PlayerMovesTest {
protected:
    // The trump card (the ace of hearts) lies where the dix was, in slot `slot`.
    void Exchanged(const std::vector<int>& slots, int slot, const std::vector<int>& groupStarts = {}) {
        // The hand is laid with the dix still in it and the trump card then written over that
        // slot, so the exchange begins from a fitted row.
        Lay(slots, groupStarts);
        Game().FirstSelectedSlot = slot;
        Game().PlayerCards[slot] = kTrump;
        Game().PlayStatus = 2;
    }
    // Gives 0 when the trump card is not in any slot.
    static int SlotOfTrump() {
        for (int i = 1; i <= Game().PlayerCardCount; ++i) {
            if (Game().PlayerCards[i] == kTrump) return i;
        }
        return 0;
    }
    static constexpr int kTrump = CardCodeOf(kHearts, kAce, 1);
};

TEST_F(DixExchangeTest, TheTrumpCardIsSortedIntoTheHand) {
    Exchanged({C(kClubs, kKing), C(kHearts, kNine), C(kSpades, kTen)}, 2);
    MoveExchangeToHand();
    const GameState& g = Game();
    EXPECT_EQ(g.PlayerCardCount, 3);
    EXPECT_EQ(g.PlayerHandCount, 3);
    EXPECT_EQ(g.LastHandSlot, SlotOfTrump());
    EXPECT_TRUE(g.TakenCardHilite);
    EXPECT_EQ(g.TakenCardSlot, g.LastHandSlot);
    EXPECT_TRUE(SoundCalls().contains(CallText("PlaySoundEffect", Prefs().SoundCardPlace, false, false)));
    EXPECT_TRUE(cardAreas->statusItems.contains(QStringLiteral("DrawButtonDown(13)")));
    EXPECT_EQ(Count(AnimationCalls(), "MoveFloatCard"), 1) << "only the last flight, which no animation skips";
}

TEST_F(DixExchangeTest, WithMeldsOnTheTableItLandsInTheHand) {
    Exchanged({C(kClubs, kKing), C(kHearts, kNine), kGap, kGap, kGap, kGap, C(kSpades, kQueen), C(kDiamonds, kJack)}, 2, {7});
    Game().PlayerMeldType[1] = kRovavuzi;
    MoveExchangeToHand();
    const GameState& g = Game();
    ASSERT_NE(g.PlayerMeldStart[1], kNoGroup);
    EXPECT_LT(SlotOfTrump(), g.PlayerMeldStart[1]);
    EXPECT_EQ(g.PlayerCards[g.PlayerMeldStart[1]], C(kSpades, kQueen)) << "the group keeps its cards";
    // Two cards in the hand and two on the table: the count takes in both parts and leaves out the
    // gaps.
    EXPECT_EQ(g.PlayerHandCount, 4);

    // Kept in the player's order and pointed on the table, it still lands in the hand.
    Exchanged({C(kClubs, kKing), C(kHearts, kNine), kGap, kGap, kGap, kGap, C(kSpades, kQueen), C(kDiamonds, kJack)}, 2, {7});
    Game().HandUnsorted = true;
    // Slot 8 lies inside the group that starts at 7. Following the pointer there would put the
    // trump card into the meld, so the group start limits where it may go.
    Game().PlayerSelect = 8;
    MoveExchangeToHand();
    EXPECT_LT(SlotOfTrump(), g.PlayerMeldStart[1]);
    EXPECT_EQ(g.PlayerCards[g.PlayerMeldStart[1]], C(kSpades, kQueen));
}

TEST_F(DixExchangeTest, KeptInThePlayersOrderItGoesWhereThePlayerPoints) {
    Exchanged({C(kClubs, kKing), C(kHearts, kNine), C(kSpades, kTen), C(kDiamonds, kJack)}, 2);
    Game().HandUnsorted = true;
    // Slot 3 means the ten of spades as the cards lie before the move. Once the trump card leaves
    // slot 2 the ten slides to slot 2, and the trump card goes behind it into slot 3.
    Game().PlayerSelect = 3;
    MoveExchangeToHand();
    EXPECT_EQ(Slots(), (std::vector<int>{C(kClubs, kKing), C(kSpades, kTen), kTrump, C(kDiamonds, kJack)}));
}

TEST_F(DixExchangeTest, TheTakenTintOnlyInPlayByHand) {
    const struct {
        const char* name;
        int status;
        bool noTakeHilite;
        bool session;
        bool tinted;
    } cases[] = {
        {"the player's move", 2, false, false, true},
        {"no move expected", 1, false, false, false},
        {"no tint wanted", 2, true, false, false},
        {"an automatic session", 2, false, true, false},
    };
    for (const auto& c : cases) {
        Exchanged({C(kClubs, kKing), C(kHearts, kNine)}, 2);
        Game().TakenCardHilite = false;
        // Set after Exchanged, which puts PlayStatus to 2 and would overwrite the value of the
        // case.
        Game().PlayStatus = c.status;
        Prefs().NoTakeHilite = c.noTakeHilite;
        AutoState().AutoSessionOn = c.session;
        MoveExchangeToHand();
        EXPECT_EQ(Game().TakenCardHilite, c.tinted) << c.name;
    }
}

TEST_F(DixExchangeTest, WithAnimationTheCardSlidesInToTheSameSlots) {
    // The run without animation gives the slots that the animated run has to reach as well.
    Exchanged({C(kClubs, kKing), C(kHearts, kNine), C(kSpades, kTen)}, 2);
    MoveExchangeToHand();
    const std::vector<int> still = Slots();

    Prefs().NoAnimation = false;
    // The two flights expected below are those of the animated run alone, so the flight recorded
    // by the first run must not be among them.
    FreshAnimation();
    Exchanged({C(kClubs, kKing), C(kHearts, kNine), C(kSpades, kTen)}, 2);
    MoveExchangeToHand();
    EXPECT_EQ(Slots(), still);
    const CardDisplayGeometry& geo = HandGeometry();
    // Slot 1 lies at the left edge of the hand and each further slot one card step on, so slot 3
    // is two steps in.
    const int target = PlayerArea().Left() + geo.PlayerHandLeft + (Game().LastHandSlot - 1) * geo.PlayerCardStep;
    EXPECT_TRUE(AnimationCalls().contains(CallText("SuperSlideInit", target - PlayerArea().Left(), Game().LastHandSlot, Game().LastHandSlot, false)));
    EXPECT_EQ(Count(AnimationCalls(), "MoveFloatCard"), 2) << "beside its place, then onto it";
}

// ------------------------------------------------------------------ the knock

class KnockTest : public PlayerMovesTest {
protected:
    // The setting is kept per player, in a section with the player's name. 0, also the default,
    // means ask, and -1 means the box was silenced.
    static int StoredPrompt() { return IniReadInteger(Core().PlayerName, QStringLiteral("NoKnockPrompt"), 0); }
    static void StorePrompt(int value) { IniWrite(Core().PlayerName, QStringLiteral("NoKnockPrompt"), value, 99); }
};

TEST_F(KnockTest, WhetherThePlayerKnocks) {
    const struct {
        const char* name;
        bool noKnock;
        bool autoKnock;
        bool automatic;
        int prompt;
        int answer;  // 0: no box expected
        bool knocks;
    } cases[] = {
        {"knocking disallowed", true, true, true, 0, 0, false},
        {"knocks automatically", false, true, false, -1, 0, true},
        {"an automatic mode", false, false, true, 0, 0, true},
        {"the question silenced", false, false, false, -1, 0, false},
        {"answered No", false, false, false, 0, 2, false},
        {"answered Yes", false, false, false, 0, 1, true},
    };
    for (const auto& c : cases) {
        Prefs().NoKnock = c.noKnock;
        Prefs().AutoKnock = c.autoKnock;
        AutoState().AutoActive = c.automatic;
        StorePrompt(c.prompt);
        ShownMessages().clear();
        // Queued only when a box is expected, since an unused answer would be given to the next
        // case that asks.
        if (c.answer != 0) QueuedMessageAnswers().push_back(c.answer);
        game.calls.clear();
        mainWindow.calls.clear();
        EXPECT_EQ(DoPlayerKnock(), c.knocks) << c.name;
        EXPECT_EQ(ShownMessages().size(), c.answer != 0 ? 1u : 0u) << c.name;
        EXPECT_EQ(game.calls.contains(QStringLiteral("EndRound(True)")), c.knocks) << c.name;
        EXPECT_EQ(SoundCalls().contains(QStringLiteral("SpeakOut(0, You have knocked)")), c.knocks) << c.name;
        // The menu item is checked whenever knocking is allowed, even when the player then answers
        // No.
        EXPECT_EQ(mainWindow.calls.contains(QStringLiteral("CheckmenuReknock")), !c.noKnock) << c.name;
        SoundCalls().clear();
    }
}

TEST_F(KnockTest, TheQuestionAndItsDontShowAgain) {
    // Answers are button numbers counted from 1, so 2 is No; the default answer 1 is Yes.
    QueuedMessageAnswers().push_back(2);
    EXPECT_FALSE(DoPlayerKnock());
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& box = ShownMessages()[0];
    EXPECT_EQ(box.message, QStringLiteral("Do you want to knock now?\n\n(Note: You can set AutoKnock under Player Preferences)"));
    EXPECT_EQ(box.kind, 2);
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), {}, {}}));
    EXPECT_EQ(box.defaultAnswer, 1);
    EXPECT_EQ(box.title, QStringLiteral("You Could Knock"));
    EXPECT_EQ(box.speech, QStringLiteral("You could knock"));
    EXPECT_EQ(StoredPrompt(), 0) << "not ticked: nothing stored";
    EXPECT_FALSE(Core().DontShowAgain);

    // Ticked and "Yes": this knock goes ahead, the later ones are not asked.
    SetModalAnswerer([](Form& form) {
        auto& dialog = dynamic_cast<Dialog&>(form);
        dialog.Check1.SetValue(1);
        dialog.Command1[0].Click();
    });
    EXPECT_TRUE(DoPlayerKnock());
    EXPECT_EQ(StoredPrompt(), -1);
    // The flag is shared through Core, so it is cleared once its value has been stored and does
    // not reach the next box.
    EXPECT_FALSE(Core().DontShowAgain);
    // Goes back to recording boxes, so that the last knock can show that none appears. It returns
    // false because a silenced question counts as No.
    RecordMessageBoxes();
    game.calls.clear();
    EXPECT_FALSE(DoPlayerKnock());
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(game.calls.isEmpty());
}

TEST_F(KnockTest, OnlineTheKnockIsSentBeforeTheRoundEnds) {
    Prefs().AutoKnock = true;
    LinkState().OnlineGame = true;
    // With one action waiting, the knock becomes entry 2, and both are sent in one go before
    // EndRound. A knock carries no cards, so its card count is 0.
    Game().PlayerActionCount = 1;  // the turn's meld, still queued
    ASSERT_TRUE(DoPlayerKnock());
    const GameState& g = Game();
    EXPECT_EQ(game.calls, (QStringList{QStringLiteral("TransmitPlayerActions(2)"), QStringLiteral("EndRound(True)")}));
    EXPECT_EQ(g.PlayerActions[2][kRecType], kKnock);
    EXPECT_EQ(g.PlayerActions[2][kRecCardCount], 0);

    LinkState().OnlineGame = false;
    Game().PlayerActionCount = 0;
    game.calls.clear();
    ASSERT_TRUE(DoPlayerKnock());
    EXPECT_EQ(Game().PlayerActionCount, 0) << "offline nothing is queued";
    EXPECT_EQ(game.calls, QStringList{QStringLiteral("EndRound(True)")});
}

// The knock's question as the player sees it, captured from a real X server (Xvfb under CTest)
// into build/tests/display/screenshots; skipped without one.
using Screenshot = KnockTest;

TEST_F(Screenshot, TheKnocksQuestion) {
    // The picture is cut from the whole screen, which needs a real X server behind the window.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    QDir().mkpath(QStringLiteral("screenshots"));
    bool saved = false;
    SetModalAnswerer([&saved](Form& form) {
        auto& dialog = dynamic_cast<Dialog&>(form);
        // The answerer runs while the modal dialog is open, so the window may not be on screen
        // yet. Being exposed does not mean that it has been painted, hence the further short wait
        // before the grab.
        if (WaitFor([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }, 10000)) {
            Wait(300);
            const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            // Keeps 20 pixels of the surroundings on each side, so the window frame is in the
            // picture.
            saved = shot.copy(dialog.frameGeometry().adjusted(-20, -20, 20, 20)).save(QStringLiteral("screenshots/knock_question.png"));
        }
        // Clicked even if the window was not exposed in time, because the modal call returns only
        // when the dialog is answered.
        dialog.Command1[1].Click();
    });
    EXPECT_FALSE(DoPlayerKnock());
    EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace rvz::testing
