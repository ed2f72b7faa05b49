/*
 * Checks how the player's and the opponent's hands are drawn into their areas. A test fills the
 * slots, lets the fitting code work out left edge, step and width, clears the record of copies,
 * and calls ShowPlayer, ShowOpponent or UpdatePlayer. It then compares the recorded copies as
 * text, or the pixels where clearing and blanking matter. Slots count from 1, and an empty slot
 * holds kGap. Game, preferences, geometry and animation state are shared, so the order in which a
 * test sets them and draws matters.
 */
#include "display/cards/hand_drawing.h"

#include "audio/state.h"
#include "core/error_report.h"
#include "display/animation/animation_state.h"
#include "display/cards/card_areas.h"
#include "display/table/layout_state.h"
#include "display/table/table_geometry.h"
#include "hand_fixture.h"
#include "support/call_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace rvz::testing {
namespace {

// Starts with the window's picture off, so blanked places show the plain table colour that tests
// compare with kTable. PatternedPictures turns the picture on for the pixel comparisons.
class HandDrawingTest : public HandTest {
protected:
    void SetUp() override {
        HandTest::SetUp();
        Prefs().TableEffect = false;
        Prefs().CardHiliteColor = kHilite;
    }
    // Twelve cards fitted into 600 pixels: step 18, left 166, row 269 wide.
    void TwelveCards(std::vector<int> slots = Cards(12)) {
        // The row is 11 x 18 + 71 = 269 wide, and (600 - 269) / 2 = 165.5 rounds to 166. The
        // record is cleared last, so a test sees the copies made after this call and no earlier
        // ones. Shorter hands passed in keep the step of 18 but get another left edge.
        PlayerHand(slots);
        FitPlayer(600);
        cardAreas->cardsDrawn.clear();
    }
    static int SlotX(int slot) { return PlayerSlotX(slot); }
    // The card in the slot pressed with the mouse.
    static void Press(int slot) {
        // Both values are needed: the slot says that a card is pressed, and the card number lets
        // it be found again if the hand changes order.
        Game().DraggedCardSlot = slot;
        AnimState().MouseDownCard = Game().PlayerCards[slot];
    }
    // The copy of slot i's card as ShowPlayer makes it.
    static QString PlayerCopy(int i, int w, std::uint32_t rop = kFace) {
        // The source position depends on the card now in the slot, so the expected text has to be
        // built after the hand is set.
        const auto [sx, sy] = Face(Game().PlayerCards[i]);
        return Copy("PlayerArea", SlotX(i), 0, w, 96, sx, sy, rop);
    }
    // The window's picture on, a background picture and a card bitmap whose pixels all differ
    // from their neighbours'.
    static void PatternedPictures() {
        Prefs().TableEffect = true;
        gdi::Surface picture(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, RGB(15 * x, 15 * y, 128));
        TableLayout().picBackground = picture;
        gdi::Surface& images = CardDisplay().CardImages;
        // The bitmap holds 13 by 5 cells of 72 by 96 pixels. The card back used by the tests is
        // the third cell of the last row, at kBackX and kBackY.
        images = gdi::Surface(13 * 72, 5 * 96);
        // No two pixels share a colour, so a copy from a wrong place cannot pass by chance. Red
        // repeats after 256 columns and green after 256 rows, but blue tells the repeats apart:
        // its row part is at most 28, less than one column step of 40.
        for (int y = 0; y < images.Height(); ++y)
            for (int x = 0; x < images.Width(); ++x) images.SetPixel(x, y, RGB(x % 256, (3 * y) % 256, 40 * (x / 256) + 7 * (y / 96)));
    }
    static constexpr int kHilite = RGB(10, 20, 30);
    static constexpr int kBackX = 2 * 72;
    static constexpr int kBackY = 4 * 96;
};

TEST_F(HandDrawingTest, WithoutCornersEachCardShowsItsStripAndTheLastIsWhole) {
    TwelveCards();
    ShowPlayer(true, 1);
    QStringList strips;
    // Each card shows the 18 columns up to the next card; the last has no card over it and gets
    // its full 71.
    for (int i = 1; i <= 12; ++i) strips << PlayerCopy(i, i < 12 ? 18 : 71);
    EXPECT_EQ(Drawn("PlayerArea"), strips);

    Prefs().TrueCorners = true;
    cardAreas->cardsDrawn.clear();
    ShowPlayer(true, 1);
    QStringList whole;
    // With rounded corners a card's corner lets the card beneath show through, so each is copied
    // whole and the next one covers its right part. Another order would put the wrong card on top.
    for (int i = 1; i <= 12; ++i) whole << PlayerCopy(i, 71);
    EXPECT_EQ(Drawn("PlayerArea"), whole) << "every card whole, left to right";
    EXPECT_TRUE(PlayerArea().Enabled());
}

// The hands drawn card over card on the window's picture leave the pixels that clearing the whole
// area and copying every card whole in turn leaves, whatever the area showed before: with and
// without rounded corners, with a gap, a highlighted and tinted cards (a tinted card's edge rows
// keep what lies beneath them) and the opponent's backs and melds.
TEST_F(HandDrawingTest, AHandLooksAsEveryCardCopiedWholeInTurnOnAClearedArea) {
    PatternedPictures();
    const auto dirty = [](PictureBox& area) { area.Dc().Fill(RGB(255, 0, 255)); };
    for (const bool corners : {true, false}) {
        Prefs().TrueCorners = corners;
        // First a longer hand, the same cards and more, drawn onto the dirty area: the background
        // laid beside it then is not laid again for the shorter one.
        dirty(PlayerArea());
        TwelveCards(Cards(16));
        ShowPlayer(true, 1);
        std::vector<int> slots = Cards(12);
        // The vector counts from 0, so this empties slot 6. In the reference loop below, slot 6 is
        // therefore skipped and slot 5 is given two steps.
        slots[5] = kGap;
        TwelveCards(slots);
        GameState& g = Game();
        g.PlayerHilites[3] = true;
        HandGeometry().MeldsColored = true;
        g.PlayerMeldStart[1] = 10;
        ShowPlayer(true, 1);
        // A deep copy is needed, because the same surface is painted over for the reference
        // picture.
        const QImage shown = PlayerArea().Dc().Image().copy();
        // The reference is built from a dirty, then cleared area, so it owes nothing to the
        // drawing under test.
        dirty(PlayerArea());
        ClearPlayer(false);
        const int step = HandGeometry().PlayerCardStep;
        for (int i = 1; i <= 12; ++i)
            if (i != 6) PutImagePlayer(i, i == 5 ? 2 * step : step, kFace);
        EXPECT_EQ(shown, PlayerArea().Dc().Image()) << "the player's hand, corners " << corners;

        dirty(OpponentArea());
        OpponentHand(Cards(14));
        // The second pass would otherwise start with the meld group at slot 8 that the first one
        // left.
        g.OpponentMeldStart[1] = kNoGroup;
        SetSlices();
        AdjustOpponentDisplay(4);
        ShowOpponent(1);
        // Slots 8 to 10 form the meld group, and the gap in slot 3 makes slot 2 two pitches wide
        // in the reference loop. The row is laid out again for this hand before it is drawn.
        OpponentHand({10, 20, kGap, 40, 50, 60, 70, 80, 90, 100});
        g.OpponentMeldStart[1] = 8;
        SetSlices();
        AdjustOpponentDisplay(4);
        ShowOpponent(1);
        const QImage opponent = OpponentArea().Dc().Image().copy();
        dirty(OpponentArea());
        ClearOpponent();
        const int pitch = HandGeometry().OpponentCardPitch;
        for (int i = 1; i <= 10; ++i)
            if (i != 3) PutImageOpponent(i, i == 2 ? 2 * pitch : pitch, kDrawBack);
        EXPECT_EQ(opponent, OpponentArea().Dc().Image()) << "the opponent's hand, corners " << corners;
    }
}

// On the window's picture a hand drawn again after a change shows what drawing it afresh shows:
// the player's hand through plays, a highlight, a taken card and meld groups, the opponent's row
// through plays, a take and a meld, with and without rounded corners.
TEST_F(HandDrawingTest, AHandDrawnAgainLooksAsIfDrawnAfresh) {
    PatternedPictures();
    // The area as drawn, then as drawn onto a dirty area.
    const auto afresh = [](PictureBox& area, void (*show)()) {
        // The first call draws over what the area held before the change, so it may reuse columns.
        // After the fill nothing can be reused, and the second call has to draw the whole hand.
        // That full drawing is also the starting point for the next change.
        show();
        const QImage shown = area.Dc().Image().copy();
        area.Dc().Fill(RGB(255, 0, 255));
        show();
        return std::pair{shown, area.Dc().Image().copy()};
    };
    // These lambdas capture nothing, which is what lets them convert to the plain function pointer
    // that afresh takes.
    const auto showPlayer = [] { ShowPlayer(true, 1); };
    const auto showOpponent = [] { ShowOpponent(1); };
    GameState& g = Game();
    for (const bool corners : {true, false}) {
        Prefs().TrueCorners = corners;
        PlayerArea().Dc().Fill(RGB(255, 0, 255));
        std::vector<int> slots = Cards(14);
        TwelveCards(slots);
        ShowPlayer(true, 1);
        // The changes build on each other and run in this order: the highlight is set and then
        // removed, and the fifteen-card hand fills slots 5 and 14 again after both were emptied.
        const std::vector<std::function<void()>> playerChanges = {
            [&] { g.PlayerCards[5] = kGap; },
            [&] { g.PlayerCards[14] = kGap; },
            [&] { g.PlayerHilites[3] = true; },
            [&] { g.PlayerHilites[3] = false; },
            [&] {
                g.TakenCardHilite = true;
                g.TakenCardSlot = 8;
            },
            [&] {
                HandGeometry().MeldsColored = true;
                g.PlayerMeldStart[1] = 10;
            },
            [&] {
                slots = Cards(15);
                TwelveCards(slots);
            },
            [&] { g.PlayerCards[1] = kGap; },
        };
        for (std::size_t k = 0; k < playerChanges.size(); ++k) {
            playerChanges[k]();
            const auto [shown, fresh] = afresh(PlayerArea(), showPlayer);
            EXPECT_EQ(shown, fresh) << "the player's hand, change " << k << ", corners " << corners;
        }
        // Undone here, or the pass without corners would begin with a highlighted card and a meld
        // group.
        g.TakenCardHilite = false;
        g.PlayerMeldStart[1] = kNoGroup;

        OpponentArea().Dc().Fill(RGB(255, 0, 255));
        OpponentHand(Cards(12));
        g.OpponentMeldStart[1] = kNoGroup;
        SetSlices();
        AdjustOpponentDisplay(4);
        ShowOpponent(1);
        // Emptying slot 12 and then slot 11 moves the end of the row left twice; the thirteen-card
        // hand then moves it right again, so columns have to be both cleared and filled.
        const std::vector<std::function<void()>> opponentChanges = {
            [&] { g.OpponentCards[12] = kGap; },
            [&] { g.OpponentCards[11] = kGap; },
            [&] {
                OpponentHand(Cards(13));
                AdjustOpponentDisplay(4);
            },
            [&] {
                OpponentHand({10, 20, 30, 40, 50, 60, kGap, kGap, kGap, kGap, 110, 120, 130});
                g.OpponentMeldStart[1] = 11;
            },
            [&] { g.OpponentFaceUp = true; },
            [&] { g.OpponentCards[2] = kGap; },
        };
        for (std::size_t k = 0; k < opponentChanges.size(); ++k) {
            opponentChanges[k]();
            const auto [shown, fresh] = afresh(OpponentArea(), showOpponent);
            EXPECT_EQ(shown, fresh) << "the opponent's row, change " << k << ", corners " << corners;
        }
        // Face-up drawing is switched off again so that the next pass starts with backs.
        g.OpponentFaceUp = false;
    }
}

// Drawn again, a hand copies only the cards that show in the columns that change: none when
// nothing changed, the neighbours of a card played, the card that becomes the last of the
// opponent's row when its hand closes up.
TEST_F(HandDrawingTest, AHandDrawnAgainCopiesOnlyWhatChanged) {
    Prefs().TableEffect = true;
    CardDisplay().CardImages = gdi::Surface(13 * 72, 5 * 96);
    for (const bool corners : {true, false}) {
        Prefs().TrueCorners = corners;
        TwelveCards();
        // This first drawing is what the later ones are compared with; its copies are dropped from
        // the record.
        ShowPlayer(true, 1);
        cardAreas->cardsDrawn.clear();
        ShowPlayer(true, 1);
        EXPECT_TRUE(Drawn("PlayerArea").isEmpty()) << "unchanged, corners " << corners;

        Game().PlayerCards[5] = kGap;
        ShowPlayer(true, 1);
        // Without corners the cards do not overlap: the card after keeps its columns.
        const QStringList neighbours =
            corners ? QStringList{PlayerCopy(4, 71), PlayerCopy(6, 71)} : QStringList{PlayerCopy(4, 2 * 18)};
        EXPECT_EQ(Drawn("PlayerArea"), neighbours) << "a card played, corners " << corners;

        OpponentHand(Cards(12));
        SetSlices();
        AdjustOpponentDisplay(4);
        ShowOpponent(1);
        cardAreas->cardsDrawn.clear();
        ShowOpponent(1);
        EXPECT_TRUE(Drawn("OpponentArea").isEmpty()) << "unchanged, corners " << corners;
        Game().OpponentCards[12] = kGap;
        ShowOpponent(1);
        const CardDisplayGeometry& geo = HandGeometry();
        // Slot 11 starts ten pitches from the left edge. It used to show one pitch of its back and
        // now needs the full 71 pixels.
        EXPECT_EQ(Drawn("OpponentArea"), QStringList{Copy("OpponentArea", geo.OpponentHandLeft + 11 * geo.OpponentCardPitch - geo.OpponentCardPitch,
                                                          0, 71, 96, kBackX, kBackY, kFace)})
            << "the opponent played, corners " << corners;

        // Drawn on since: the whole hand again.
        OpponentArea().Dc().Fill(RGB(1, 2, 3));
        // The fill went past the drawing code, yet the next call notices that the area no longer
        // holds what it drew and copies all eleven cards left.
        cardAreas->cardsDrawn.clear();
        ShowOpponent(1);
        EXPECT_EQ(Drawn("OpponentArea").size(), 11);
    }
}

TEST_F(HandDrawingTest, AnEmptySlotWidensTheCardBeforeIt) {
    std::vector<int> slots = Cards(12);
    slots[4] = kGap;
    TwelveCards(slots);
    ShowPlayer(true, 1);
    const QStringList drawn = Drawn("PlayerArea");
    ASSERT_EQ(drawn.size(), 11);
    // Copies are listed from 0, so entry 3 is slot 4. It spans its own step and the empty one, 36
    // pixels.
    EXPECT_EQ(drawn[3], PlayerCopy(4, 2 * 18));
    EXPECT_EQ(drawn[4], PlayerCopy(6, 18)) << "slot 5 neither drawn nor blanked";

    // Two steps wider than a card: the card is clamped and the rest blanked.
    CardDisplayGeometry& g = HandGeometry();
    // Slot 4 now starts at 3 x 40 = 120 and has 80 columns to fill, but a card is 71 wide. Columns
    // 120 to 190 show the card, and 191 to 199 must be painted in the table colour.
    g.PlayerCardStep = 40;
    g.PlayerSlices = 1;
    g.PlayerHandLeft = 0;
    g.PlayerHandWidth = 40 * 11 + 71;
    cardAreas->cardsDrawn.clear();
    ShowPlayer(true, 1);
    const auto [sx, sy] = Face(Game().PlayerCards[4]);
    EXPECT_EQ(Drawn("PlayerArea")[3], Copy("PlayerArea", 120, 0, 71, 96, sx, sy, kFace));
    EXPECT_NE(PlayerArea().Point(120 + 70, 50), kTable);
    EXPECT_EQ(PlayerArea().Point(120 + 71, 50), kTable);
    EXPECT_EQ(PlayerArea().Point(120 + 79, 50), kTable);
}

// A staggered hand lies lower by suit, clubs three units (48 pixels at this size) below the row's
// top: the player's band is that much taller, ending where the status bar starts, and every card
// shows whole in it; aligned again, the band is one card high again.
TEST_F(HandDrawingTest, TheStaggeredHandShowsWholeAboveTheStatusBar) {
    // An all-white bitmap makes any pixel of a card easy to tell from the table.
    CardDisplay().CardImages = gdi::Surface(13 * 72, 5 * 96, kWhite);
    const int clubs = C(1, 8);
    const int hearts = C(4, 8);
    // The third round shows that the band can grow again after it has shrunk, not just at the
    // first layout.
    for (const bool staggered : {true, false, true}) {
        SCOPED_TRACE(staggered ? "staggered" : "aligned");
        HandGeometry().HandStaggered = staggered;
        SetPlayerStagger(100);
        AdjustTableLayout();
        const PictureBox& band = PlayerArea();
        const int drop = staggered ? 48 : 0;
        EXPECT_EQ(band.Height(), 96 + drop);
        // The lower edge stays fixed, so the extra 48 pixels are taken from the mat above.
        EXPECT_EQ(band.Top() + band.Height(), StatusBar().Top()) << "the band ends on the status bar";
        EXPECT_EQ(TableMat().Top() + TableMat().Height(), band.Top()) << "and starts under the mat";
        PlayerHand({hearts, clubs});
        FitPlayer(band.Width());
        ShowPlayer(true, 1);
        // The clubs card's foot, the lowest line of the hand, is drawn.
        const int x = SlotX(2) + 35;
        EXPECT_EQ(PlayerArea().Point(x, drop + 95), kWhite) << "the card's last line";
        EXPECT_EQ(PlayerArea().Point(SlotX(1) + 5, 0), kWhite) << "hearts at the row's top";
    }
}

TEST_F(HandDrawingTest, AfterTheLastCardTheEmptySlotsAreBlanked) {
    std::vector<int> slots = Cards(9);
    slots.insert(slots.end(), {kGap, kGap, kGap});
    TwelveCards(slots);
    ShowPlayer(true, 1);
    // Empty slots between cards widen the card before them by whole steps; after the last card
    // they do not, and it keeps its normal 71.
    EXPECT_EQ(Drawn("PlayerArea").last(), PlayerCopy(9, 71)) << "the last card whole";
    for (int x = SlotX(9) + 71; x <= SlotX(9) + 71 + 70; ++x) EXPECT_EQ(PlayerArea().Point(x, 95), kTable) << x;
}

// The highlight colour is read from the preferences while a card is copied, so a special colour
// has to be put there for that copy and taken out again. A selection wins over the other two
// marks, and while an automatic mode plays the selection is the one mark still shown.
TEST_F(HandDrawingTest, TheHighlightsBorrowTheirColourForOneCopy) {
    struct Case {
        const char* name;
        bool selected, taken, ambiguous, automatic;
        std::uint32_t rop;
        int colour;
    };
    const Case cases[] = {
        {"selected", true, false, false, false, gdi::rop::NotSrcCopy, kHilite},
        {"just taken", false, true, false, false, gdi::rop::NotSrcCopy, kTakenCardColor},
        {"named by voice, held twice", false, false, true, false, gdi::rop::NotSrcCopy, kAmbiguousCardColor},
        {"selected and just taken", true, true, false, false, gdi::rop::NotSrcCopy, kHilite},
        {"selected and named by voice", true, false, true, false, gdi::rop::NotSrcCopy, kHilite},
        {"just taken while a mode plays", false, true, false, true, kFace, kHilite},
        {"named by voice while a mode plays", false, false, true, true, kFace, kHilite},
        {"selected while a mode plays", true, false, false, true, gdi::rop::NotSrcCopy, kHilite},
    };
    PlayerHand(Cards(3));
    FitPlayer(600);
    for (const Case& c : cases) {
        GameState& g = Game();
        // Each case sets every mark, also to false or 0, so nothing carries over from the case
        // before.
        g.PlayerHilites[2] = c.selected;
        g.TakenCardHilite = c.taken;
        g.TakenCardSlot = c.taken ? 2 : 0;
        // The pair holds the slots of the two equal cards. Slot 3 is marked as well, but the watch
        // below looks at slot 2.
        Audio().AmbiguousCardPair[1] = c.ambiguous ? 2 : 0;
        Audio().AmbiguousCardPair[2] = c.ambiguous ? 3 : 0;
        AutoState().AutoActive = c.automatic;
        std::uint32_t rop = 0;
        int colour = -1;
        // The colour has to be read during the copy itself, since after ShowPlayer the preference
        // is back to its usual value.
        WatchCrdBlt([&](const gdi::Surface&, int x, int, int, int, int, int, std::uint32_t op) {
            if (x != PlayerSlotX(2)) return;
            rop = op;
            colour = Prefs().CardHiliteColor;
        });
        ShowPlayer(true, 1);
        EXPECT_EQ(rop, c.rop) << c.name;
        EXPECT_EQ(colour, c.colour) << c.name;
        EXPECT_EQ(Prefs().CardHiliteColor, kHilite) << c.name << ": put back";
    }
}

TEST_F(HandDrawingTest, MeldedCardsCarryTheMeldTint) {
    TwelveCards({10, 20, 30, kGap, kGap, kGap, kGap, kGap, 90, 100});
    Game().PlayerMeldStart[1] = 9;
    for (const bool coloured : {true, false}) {
        HandGeometry().MeldsColored = coloured;
        cardAreas->cardsDrawn.clear();
        ShowPlayer(true, 1);
        const QStringList drawn = Drawn("PlayerArea");
        ASSERT_EQ(drawn.size(), 5);
        // The raster operation ends the recorded text, so without its first character this serves
        // as the suffix to look for.
        const QString tint = CallText("", kTintWithMeldColor).mid(1);
        // Entries 3 and 4 are the cards in slots 9 and 10, the group that starts at slot 9.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(drawn[k].endsWith(tint), coloured && k >= 3) << k;
    }
}

TEST_F(HandDrawingTest, ADraggedCardsSlotIsLeftOutAndNotTheLast) {
    TwelveCards();
    Press(12);
    FloatCard().SetVisible(true);
    ShowPlayer(true, 1);
    QStringList expected;
    for (int i = 1; i <= 11; ++i) expected << PlayerCopy(i, i < 11 ? 18 : 71);
    EXPECT_EQ(Drawn("PlayerArea"), expected) << "slot 11 is the last drawn, whole";
    // Slot 11's card ends 71 pixels after its left edge, while slot 12's card reached 18 further,
    // so this column belonged to the dragged card alone.
    EXPECT_EQ(PlayerArea().Point(SlotX(11) + 71, 50), kTable) << "the dragged card's place blanked";

    Press(5);
    cardAreas->cardsDrawn.clear();
    ShowPlayer(true, 1);
    EXPECT_EQ(Drawn("PlayerArea")[3], PlayerCopy(4, 2 * 18)) << "the card before takes over its width";

    // Slot 5 is still marked as pressed; a slot is left out when it is pressed and the float card
    // is visible, not for the press alone.
    FloatCard().SetVisible(false);
    cardAreas->cardsDrawn.clear();
    ShowPlayer(true, 1);
    EXPECT_EQ(Drawn("PlayerArea").size(), 12) << "no float card: every slot drawn";
}

TEST_F(HandDrawingTest, WhileDealingThePlayerSeesBacksButAHighlightedFace) {
    TwelveCards();
    Game().DealingNow = true;
    Game().PlayerHilites[3] = true;
    ShowPlayer(true, 1);
    const QStringList drawn = Drawn("PlayerArea");
    ASSERT_EQ(drawn.size(), 12);
    EXPECT_EQ(drawn[0], Copy("PlayerArea", SlotX(1), 0, 18, 96, kBackX, kBackY, kFace));
    // A highlighted card shows its face even during the deal, inverted like any selected card.
    EXPECT_EQ(drawn[2], PlayerCopy(3, 18, gdi::rop::NotSrcCopy));
    EXPECT_EQ(drawn[11], Copy("PlayerArea", SlotX(12), 0, 71, 96, kBackX, kBackY, kFace));
}

TEST_F(HandDrawingTest, TheMeldBeingLaidIsLeftOutOfTheHand) {
    TwelveCards({10, 20, 30});
    GameState& g = Game();
    g.MeldBuild[1] = 21;  // the other units digit: the same card
    g.MeldBuildCount = 1;
    // Mode 4 leaves out the cards in MeldBuild. Slot 2 holds 20, which matches 21 because the
    // units digit does not count.
    ShowPlayer(true, 4);
    EXPECT_EQ(Drawn("PlayerArea"), (QStringList{PlayerCopy(1, 2 * 18), PlayerCopy(3, 71)})) << "the first card widened over the gap";

    // Every card of the hand in the meld: a one-card row, centred, and nothing drawn.
    g.MeldBuild[2] = 10;
    // The entries need not follow the order of the hand.
    g.MeldBuild[3] = 30;
    g.MeldBuildCount = 3;
    PlayerArea().Dc().Fill(RGB(1, 2, 3));
    cardAreas->cardsDrawn.clear();
    ShowPlayer(true, 4);
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty());
    // With no card left the row is laid out for one card: (600 - 71) / 2 = 264.5, which rounds to
    // the even 264.
    EXPECT_EQ(HandGeometry().PlayerHandLeft, 264);
    EXPECT_EQ(HandGeometry().PlayerHandWidth, 71);
    EXPECT_NE(PlayerArea().Point(0, 0), RGB(1, 2, 3)) << "the area cleared";
}

TEST_F(HandDrawingTest, NothingIsDrawnWhilePlayWaitsForTheStartButton) {
    TwelveCards();
    OpponentHand(Cards(12));
    TableLayout().AwaitingStartClick = true;
    PlayerArea().Dc().Fill(RGB(1, 2, 3));
    ShowPlayer(true, 1);
    ShowOpponent(1);
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty());
    // The marker colour is still there, so the call returned before clearing the area, unlike a
    // hand whose cards are all in a meld.
    EXPECT_EQ(PlayerArea().Point(0, 0), RGB(1, 2, 3));
}

TEST_F(HandDrawingTest, TheOpponentsMeldsShowTheirFaceAndItsHandItsBacks) {
    OpponentHand({10, 20, 30, kGap, kGap, kGap, kGap, kGap, 90, 100});
    Game().OpponentMeldStart[1] = 9;
    SetSlices();
    AdjustOpponentDisplay(4);
    const CardDisplayGeometry& g = HandGeometry();
    // Read after the layout has run, since the expected positions below are built from these two
    // values.
    const int left = g.OpponentHandLeft;
    const int pitch = g.OpponentCardPitch;
    const auto face = [&](int slot, int w, std::uint32_t rop) {
        const auto [sx, sy] = Face(Game().OpponentCards[slot]);
        return Copy("OpponentArea", left + pitch * (slot - 1), 0, w, 96, sx, sy, rop);
    };
    const auto back = [&](int slot, int w) { return Copy("OpponentArea", left + pitch * (slot - 1), 0, w, 96, kBackX, kBackY, kFace); };

    HandGeometry().MeldsColored = true;
    ShowOpponent(1);
    // There are two last cards, both shown whole: slot 3 ends the hand and slot 10 ends the meld.
    // The empty slots 4 to 8 do not widen slot 3 beyond 71.
    EXPECT_EQ(Drawn("OpponentArea"), (QStringList{back(1, pitch), back(2, pitch), back(3, 71), face(9, pitch, kTintWithMeldColor),
                                                  face(10, 71, kTintWithMeldColor)}));

    HandGeometry().MeldsColored = false;
    Game().OpponentFaceUp = true;
    cardAreas->cardsDrawn.clear();
    ShowOpponent(1);
    EXPECT_EQ(Drawn("OpponentArea"), (QStringList{face(1, pitch, kFace), face(2, pitch, kFace), face(3, 71, kFace), face(9, pitch, kFace),
                                                  face(10, 71, kFace)}))
        << "face up: the hand's cards too, the gap skipped";

    // The card being placed into a meld is left out unless every card is drawn.
    Game().MeldPlaceIndex = 1;
    // MeldPlaceIndex picks this entry, so card 20 in slot 2 is left out in mode 4 and slot 1
    // widens to two pitches. Mode 1 draws all five cards regardless.
    Game().MeldBuild[1] = 20;
    cardAreas->cardsDrawn.clear();
    ShowOpponent(4);
    EXPECT_EQ(Drawn("OpponentArea"), (QStringList{face(1, 2 * pitch, kFace), face(3, 71, kFace), face(9, pitch, kFace), face(10, 71, kFace)}));
    cardAreas->cardsDrawn.clear();
    ShowOpponent(1);
    EXPECT_EQ(Drawn("OpponentArea").size(), 5);
}

TEST_F(HandDrawingTest, AnOpponentWithoutCardsInHandGetsAOneCardRow) {
    OpponentHand({kGap, kGap});
    ShowOpponent(1);
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty());
    // Half of 626 - 71 is 277.5, which CInt rounds to the even 278.
    EXPECT_EQ(HandGeometry().OpponentHandLeft, CInt((626 - 71) / 2.0));
    EXPECT_EQ(HandGeometry().OpponentHandWidth, 71);
}

TEST_F(HandDrawingTest, TheOpponentsLastCardInHandStopsBeforeTheMelds) {
    struct Case {
        std::vector<int> slots;
        int firstGroup;
        int last;
    };
    // The search looks at the slots before the first meld group and passes over gaps at their end.
    // In the first case that gives slot 2, not 7; a row of melds alone and an empty row both give
    // 0.
    const Case cases[] = {{{10, 20, kGap, kGap, kGap, 60, 70}, 6, 2},
                          {{10, 20, kGap}, kNoGroup, 2},
                          {{kGap, kGap, kGap, 40}, 4, 0},
                          {{}, kNoGroup, 0}};
    for (const Case& c : cases) {
        OpponentHand(c.slots);
        Game().OpponentMeldStart[1] = c.firstGroup;
        EXPECT_EQ(LastOpponentLive(), c.last) << c.slots.size();
    }
}

TEST_F(HandDrawingTest, OneSlotIsRedrawnWithTheCardsAroundIt) {
    TwelveCards({10, 20, kGap, 40, 50});
    // Slot 3 is empty, so redrawing it means redrawing card 2 across both steps.
    UpdatePlayer(3, true);
    EXPECT_EQ(Drawn("PlayerArea"), QStringList{PlayerCopy(2, 2 * 18)}) << "the card on the left takes over the gap";

    // No card close enough on the left: the gap itself is blanked.
    TwelveCards({10, kGap, kGap, kGap, kGap, 60});
    PlayerArea().Dc().Fill(RGB(1, 2, 3));
    // Card 1 starts four steps to the left, 72 pixels, and is 71 wide, so it ends just short of
    // slot 5. Blanking starts exactly at the slot, and the pixel before it keeps the marker
    // colour.
    UpdatePlayer(5, true);
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty());
    EXPECT_EQ(PlayerArea().Point(SlotX(5), 50), kTable);
    EXPECT_EQ(PlayerArea().Point(SlotX(5) - 1, 50), RGB(1, 2, 3));

    // Rounded corners: the whole hand.
    Prefs().TrueCorners = true;
    TwelveCards(Cards(5));
    // Cards drawn whole overlap their neighbours, so one slot cannot be repainted alone.
    UpdatePlayer(3, true);
    EXPECT_EQ(Drawn("PlayerArea").size(), 5);
}

TEST_F(HandDrawingTest, AFullHandIsNeverReadPastItsLastSlot) {
    std::vector<int> slots = Cards(64);
    slots.insert(slots.end(), 6, kGap);
    PlayerHand(slots);
    ASSERT_EQ(Game().PlayerCardCount, 70);
    // Slots 66 and 70 lie in the empty end of a row that uses all 70 slots. A search for the next
    // card has to stop at 70; reading slot 71 would be reported as an error.
    UpdatePlayer(66, true);
    UpdatePlayer(70, true);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(HandDrawingTest, ABadSlotIsReportedAndTheDrawingReturns) {
    // Slots 71 and -1 lie on either side of the valid range. The error is recorded with the call's
    // arguments and not thrown, so the second call still runs; the last number in the text is
    // kFace in decimal.
    PutImagePlayer(71, 18, kFace);
    PutImageOpponent(-1, 18, kFace);
    ASSERT_EQ(ReportedErrors().size(), 2u);
    EXPECT_EQ(ReportedErrors()[0].number, err::SubscriptOutOfRange);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Carddisp:PutImagePlayer (71, 18, 13369376)"));
    EXPECT_EQ(ReportedErrors()[1].location, QStringLiteral("Carddisp:PutImageOpponent (-1, 18, 13369376)"));
}

// Two card numbers match when they agree without their units digit: 122 matches 120, and 340
// matches 341. For the player's side NotInMeld looks through the entries of MeldBuild up to its
// count; for the opponent's side the entry at MeldPlaceIndex decides, as it does for InMeld.
TEST_F(HandDrawingTest, TheMeldLookUpsCompareCardNumbers) {
    GameState& g = Game();
    g.MeldBuild[1] = 120;
    g.MeldBuild[2] = 341;
    g.MeldBuildCount = 2;
    EXPECT_TRUE(InMeld(999)) << "no card being placed: any card";
    EXPECT_TRUE(NotInMeld(kOpponentSide, 120)) << "nothing is being placed";
    EXPECT_FALSE(NotInMeld(kPlayerSide, 122));
    EXPECT_FALSE(NotInMeld(kPlayerSide, 340));
    EXPECT_TRUE(NotInMeld(kPlayerSide, 130));
    g.MeldPlaceIndex = 2;
    EXPECT_TRUE(InMeld(345));
    // Card 120 is in the list, but as entry 1, and entry 2 is the one being placed.
    EXPECT_FALSE(InMeld(120));
    EXPECT_FALSE(NotInMeld(kOpponentSide, 340));
    EXPECT_TRUE(NotInMeld(kOpponentSide, 120));
}

TEST_F(HandDrawingTest, ClearingTheSelectionDrawsNothing) {
    GameState& g = Game();
    g.PlayerHilites[1] = true;
    // Slots 1 and 70 are the two ends of the array, so a loop that stops short at either end is
    // noticed.
    g.PlayerHilites[70] = true;
    g.HiliteCount = 2;
    ClearPlayerHilites();
    EXPECT_FALSE(g.PlayerHilites[1]);
    EXPECT_FALSE(g.PlayerHilites[70]);
    EXPECT_EQ(g.HiliteCount, 0);
    // The area keeps its old picture, so the hand has to be drawn again before the change can be
    // seen.
    EXPECT_TRUE(cardAreas->cardsDrawn.isEmpty());
}

}  // namespace
}  // namespace rvz::testing
