/*
 * Checks the float card, the box that carries a card image across the table: how long a flight
 * lasts, what its steps show while it moves and turns over, and how its corners blend into what
 * lies beneath. Fly runs a flight and returns one Shot per stopwatch reading; shots[0] is the
 * start and shots[i] the card as step i left it, which lets the tests compare whole sequences. A
 * turn-over needs SetFlipInfo before the flight, since that call names the face to come. Corners
 * are read with GetFloatCorners first and painted with SetFloatCorners after it.
 */
#include "display/animation/float_card.h"

#include "animation_fixture.h"
#include "core/error_report.h"
#include "display/animation/float_corners.h"
#include "display/animation/hand_slide.h"
#include "display/cards/table_cards.h"
#include "display/cards/load_cards.h"
#include "platform/events.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class FloatCardTest : public AnimationTest {
protected:
    // The float card shows one card's face at (100, 100); the next turn-over shows `next`.
    void ShowsAndTurnsTo(int shown, int next) {
        // The old face has to be on the card before the flight, which squeezes the image it finds
        // there.
        ShowFloatCard(shown);
        SetFlipInfo(1, 1, next);
    }
    static std::vector<int> Widths(const std::vector<Shot>& shots) {
        std::vector<int> w;
        for (const Shot& s : shots) w.push_back(s.width);
        return w;
    }
    static std::vector<int> Heights(const std::vector<Shot>& shots) {
        std::vector<int> h;
        for (const Shot& s : shots) h.push_back(s.height);
        return h;
    }
    // For each step, whether the new face shows.
    static std::vector<bool> NewFace(const std::vector<Shot>& shots, Color face) {
        // The pixel at the card's centre decides, so a squeezed card still counts as long as its
        // middle shows the face.
        std::vector<bool> shown;
        for (const Shot& s : shots) shown.push_back(s.centre == face);
        return shown;
    }
    // The window's outer width in pixels, the yardstick of a flight's length.
    double WindowWidth() const { return static_cast<double>(cardAreas->form.Width()) / Core().TwipsPerPixelX; }

    // Two cards whose faces differ in colour, so a single pixel tells the old face from the new
    // one.
    const int a = C(kHearts, kKing);
    const int b = C(kSpades, kAce);
};

// Rates 1 to 6 add 100 ms each, 7 and 8 take longer strides, and a rate outside 1 to 8 gives 0,
// which makes a flight jump straight to its target.
TEST_F(FloatCardTest, TheNormalFlightTimeFollowsTheSpeedSetting) {
    const std::pair<int, int> cases[] = {{1, 100}, {2, 200}, {3, 300}, {4, 400}, {5, 500},
                                         {6, 600}, {7, 800}, {8, 1000}, {0, 0},   {9, 0}};
    for (const auto& [rate, ms] : cases) {
        Prefs().AnimationRate = rate;
        EXPECT_EQ(NormalFightTime(), ms) << "rate " << rate;
    }
}

// Half the window's width is the distance flown in the normal time, 200 ms at rate 2. Without
// ConstantSpeed a play over half of that takes 100 ms; with it a play takes 200 ms at both
// distances tried. A lift takes half the normal time, a deal with ConstantSpeed a third (200 / 3,
// cut to 66), and a turn-over the full time even over a short way. Distance 0 also gives the full
// time, which a turn-over in place needs.
TEST_F(FloatCardTest, AFlightsTimeByStyleDistanceAndConstantSpeed) {
    const double half = WindowWidth() / 2;
    struct Case {
        int style;
        double distance;
        bool constant;
        int ms;
    };
    const Case cases[] = {
        {kFlightPlay, half, false, 200},        {kFlightPlay, half / 2, false, 100},
        {kFlightPlay, half / 3, true, 200},     {kFlightPlay, 3 * half / 2, true, 200},
        {kFlightPlay, 0, false, 200},           {kFlightLift, half, false, 100},
        {kFlightDeal, half, false, 200},        {kFlightDeal, half / 2, false, 100},
        {kFlightDeal, half / 2, true, 66},      {kFlightTurn, half / 2, false, 200},
        {kFlightCollect, 3 * half / 2, true, 200},
    };
    for (const Case& c : cases) {
        Prefs().ConstantSpeed = c.constant;
        EXPECT_EQ(FlightTime(c.style, 50, 40, 50 + c.distance, 40), c.ms) << c.style << " " << c.distance << " " << c.constant;
    }
}

TEST_F(FloatCardTest, ATurnOverAtRateTwoSqueezesTheOldFaceAndGrowsTheNewOne) {
    ShowsAndTurnsTo(a, b);
    const std::vector<Shot> shots = Fly(kFlightTurn, true, 100, 100);
    ASSERT_EQ(shots.size(), 11u) << "one reading of the stopwatch per step";
    // The two halves round differently: 60 % of 71 is 42.6, which gives 43 while the old face
    // closes but 42 while the new one opens. The third 14 in the row is step 6; the second is step
    // 4's picture left standing through step 5.
    EXPECT_EQ(Widths(shots), (std::vector<int>{71, 71, 43, 28, 14, 14, 14, 28, 42, 56, 71}))
        << "60, 40, 20 % on steps 2-4; step 5 (width 0) not drawn; then 20 .. 80 % and whole";
    EXPECT_EQ(NewFace(shots, FaceColour(b)), (std::vector<bool>{false, false, false, false, false, false, true, true, true, true, true}));
    // Half of the lost width goes to each side: (71 - 43) / 2 = 14, so the card starts at 114.
    EXPECT_EQ(shots[2].left, 100 + (71 - 43) / 2) << "the squeezed card stays centred";
    EXPECT_EQ(Heights(shots), std::vector<int>(11, 96));
    EXPECT_FALSE(AnimState().FloatMoving);
    // Column 69 lies close to the right edge, so the new face must have been drawn at full width
    // and not only in the middle.
    EXPECT_EQ(FloatCard().Dc().Pixel(69, 50), FaceColour(b)) << "the new face whole";
}

// Rate 1 gives 100 ms and five steps, so the turn falls between steps 2 and 3. The half-width is
// 35.5 cut to 35.
TEST_F(FloatCardTest, ATurnOverAtRateOneHasFiveSteps) {
    Prefs().AnimationRate = 1;
    ShowsAndTurnsTo(a, b);
    const std::vector<Shot> shots = Fly(kFlightTurn, true, 100, 100);
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_EQ(Widths(shots), (std::vector<int>{71, 71, 71, 35, 71, 71})) << "full, not drawn, half, full, full";
    EXPECT_EQ(NewFace(shots, FaceColour(b)), (std::vector<bool>{false, false, false, true, true, true}));
}

// Wider than 71 means several cards side by side, and squeezing the height keeps their places
// across the packet. 60 % of 96 is 57.6: 58 while closing and 57 while opening, as with the
// widths.
TEST_F(FloatCardTest, APacketWiderThanACardIsTallAndTheCollectionTurnAboutTheHorizontalAxis) {
    ShowsAndTurnsTo(a, b);
    FloatCard().SetWidth(150);
    std::vector<Shot> shots = Fly(kFlightPlay, true, 100, 100);
    EXPECT_EQ(Widths(shots), std::vector<int>(11, 150));
    EXPECT_EQ(Heights(shots), (std::vector<int>{96, 96, 58, 38, 19, 19, 19, 38, 57, 76, 96}));

    FloatCard().SetWidth(71);
    // The first flight left the other face on the card, so the turn now goes back to the first
    // one.
    SetFlipInfo(1, 1, a);
    shots = Fly(kFlightCollect, true, 100, 100);
    EXPECT_EQ(Widths(shots), std::vector<int>(11, 71));
    EXPECT_EQ(shots[2].height, 58) << "style 99 squeezes the height of a single card too";
}

TEST_F(FloatCardTest, WithoutTurningOverTheOldFaceStaysWholeUntilPastHalfWay) {
    Prefs().NoFlip = true;
    Prefs().ConstantSpeed = true;
    ShowsAndTurnsTo(a, b);
    const std::vector<Shot> shots = Fly(kFlightPlay, true, 400, 100);
    EXPECT_EQ(Widths(shots), std::vector<int>(11, 71));
    EXPECT_EQ(NewFace(shots, FaceColour(b)), (std::vector<bool>{false, false, false, false, false, true, true, true, true, true, true}))
        << "the new face comes at once at the start of step 6, before its wait";
    EXPECT_EQ(shots.back().left, 400);
}

// From 100 to 300 in ten steps makes 20 a step, so the one step in time leaves the card at 120.
// Steps 2 to 9 change nothing on screen, and the last is drawn although it is late; otherwise the
// card would stop short of its target.
TEST_F(FloatCardTest, ALateStepIsNotDrawnButTheNewFaceStillComesHalfWay) {
    clock.jump = 50;  // every step after the first is late
    Prefs().ConstantSpeed = true;
    ShowsAndTurnsTo(a, b);
    const std::vector<Shot> shots = Fly(kFlightPlay, true, 300, 200);
    ASSERT_EQ(shots.size(), 11u);
    for (int i = 2; i <= 9; ++i) EXPECT_EQ(shots[i], shots[1]) << "step " << i << " not drawn";
    EXPECT_EQ(shots[1].left, 100 + 20) << "the first step is drawn";
    EXPECT_EQ(shots[10], (Shot{300, 200, 71, 96, FaceColour(b)})) << "the last step shows the new face at the target";
    EXPECT_EQ(FloatCard().Dc().Pixel(35, 48), FaceColour(b));
}

TEST_F(FloatCardTest, NothingFliesThatIsHiddenSuppressedOrAlreadyThere) {
    // A flight reads the stopwatch, so a count of zero shows that none was begun, even one that
    // might have ended where it started.
    const auto unmoved = [this] {
        clock.reads = 0;
        MoveFloatCard(kFlightPlay, false, 300, 300);
        return clock.reads == 0 && FloatCard().Left() == 100 && !AnimState().FloatMoving;
    };
    FloatCard().SetVisible(false);
    EXPECT_TRUE(unmoved()) << "hidden";
    FloatCard().SetVisible(true);
    Prefs().NoAnimation = true;
    EXPECT_TRUE(unmoved()) << "animation off";
    AnimState().CardDragging = true;
    EXPECT_FALSE(unmoved()) << "a drag shows the card unless the dragged image is off";
    // The drag just tried moved the card to (300, 300); the next check expects it at 100 again.
    FloatCard().Move(100, 100);
    Prefs().NoCardDrag = true;
    EXPECT_TRUE(unmoved()) << "dragged image off";

    AnimState().CardDragging = false;
    Prefs().NoAnimation = false;
    clock.reads = 0;
    MoveFloatCard(kFlightPlay, false, 100, 100);
    EXPECT_EQ(clock.reads, 0) << "already there";
    // The same target as before, but now with a face to turn to: the turn-over alone is reason
    // enough to fly.
    ShowsAndTurnsTo(a, b);
    EXPECT_EQ(Fly(kFlightPlay, true, 100, 100).back().centre, FaceColour(b)) << "a turn-over in place does fly";
}

TEST_F(FloatCardTest, ARateOutsideTheStepsJumpsToTheTargetWithoutCorners) {
    Prefs().TrueCorners = true;
    // White serves as a marker: corners read during the flight would replace it. TrueCorners is
    // on, so it is the rate that keeps them from being read.
    AnimState().FloatCornerColors.Fill(kWhite);
    for (const int rate : {0, 9}) {
        Prefs().AnimationRate = rate;
        FloatCard().Move(100, 100);
        MoveFloatCard(kFlightPlay, false, 250, 320);
        EXPECT_EQ(TakeShot().left, 250) << rate;
        EXPECT_EQ(TakeShot().top, 320);
        EXPECT_FALSE(AnimState().FloatMoving);
        EXPECT_EQ(AnimState().FloatCornerColors(1, 1), kWhite) << "corners neither read nor painted";
    }
}

TEST_F(FloatCardTest, AFlightStoppedByAnErrorEndsAsAFinishedOne) {
    // A turn-over is used because it changes the card's width on the way: by the time the buffer
    // is gone the card is narrower than 71, so the size checked at the end must have been restored
    // by the error path.
    ShowsAndTurnsTo(a, b);
    int reading = 0;
    clock.onRead = [&reading] {
        if (++reading == 5) TableBoxes().picfloattemp = nullptr;  // the buffer goes before step 4
    };
    MoveFloatCard(kFlightTurn, true, 100, 100);
    clock.onRead = nullptr;
    ASSERT_FALSE(ReportedErrors().empty());
    // The location carries the call's arguments, with the style as its number and the flag spelled
    // out.
    EXPECT_EQ(ReportedErrors().back().location, QStringLiteral("Animate:MoveFloatCard (0, True, 100, 100)"));
    EXPECT_FALSE(AnimState().FloatMoving) << "a slide's slot is free again";
    EXPECT_EQ(TakeShot().width, 71) << "its size restored";
    EXPECT_EQ(TakeShot().height, 96);
}

TEST_F(FloatCardTest, AHiddenFloatCardRestsAsOneCardOffTheTable) {
    // A packet's width, so that the rest at 71 by 96 shows a reset size and not merely an
    // unchanged one.
    FloatCard().Move(40, 50, 150, 96);
    ShowFloatCard(a);
    AnimState().SuperSlideActive = true;
    HideFloatCard();
    const Shot rest = TakeShot();
    EXPECT_FALSE(FloatCard().Visible());
    EXPECT_EQ(rest.left, -300);
    EXPECT_EQ(rest.width, 71);
    EXPECT_EQ(rest.height, 96);
    EXPECT_NE(rest.centre, FaceColour(a)) << "image cleared";
    EXPECT_FALSE(AnimState().SuperSlideActive) << "the slide ends with it";
}

// Hiding twice must give the same clear image as hiding once, and drawing in between must make the
// next call clear it again. The drawing position is reset by each call, whether or not there was
// an image to clear.
TEST_F(FloatCardTest, AFloatCardHiddenAgainIsClearedOnlyOfWhatWasDrawnSince) {
    HideFloatCard();
    const Shot clear = TakeShot();
    FloatCard().SetCurrentX(9);
    HideFloatCard();
    EXPECT_EQ(TakeShot().centre, clear.centre) << "still clear";
    EXPECT_EQ(FloatCard().CurrentX(), 0.0) << "the drawing position goes back all the same";
    ShowFloatCard(a);
    ASSERT_EQ(TakeShot().centre, FaceColour(a));
    HideFloatCard();
    EXPECT_EQ(TakeShot().centre, clear.centre) << "the card drawn since is cleared";
}

TEST_F(FloatCardTest, ThePlacedCardsOfTheFloatCard) {
    Prefs().CardHiliteColor = 0;
    ShowFloatDeal(3);
    const int step = HandGeometry().PlayerCardStep;
    // Room for four cards with three backs drawn: the third ends at column 2 * step + 70, and the
    // strip up to 3 * step + 70 must stay free of the back's colour.
    FloatCard().SetWidth(71 + 3 * step);
    ShowFloatDeal(3);
    EXPECT_EQ(FloatCard().Dc().Pixel(2 * step + 70, 50), kBack) << "three backs";
    EXPECT_NE(FloatCard().Dc().Pixel(3 * step + 70, 50), kBack);

    // A card of the staggered hand starts where the hand shows it.
    FloatCard().SetVisible(false);
    FloatCard().Move(100, 100, 71, 96);
    HandGeometry().HandStaggered = true;
    // The staggers are indexed by suit from 0. The card is a heart, so its top becomes 100 + 7 =
    // 107.
    HandGeometry().PlayerSuitStagger[kHearts - 1] = 7;
    ShowPlayerFloatCard(a, 3);
    EXPECT_TRUE(FloatCard().Visible());
    EXPECT_EQ(FloatCard().Top(), 107);
    EXPECT_EQ(FloatCard().Dc().Pixel(35, 48), FaceColour(a));

    // The whole dealt hand turns face up: the first card and the hand's cards beside it.
    Game().PlayStatus = 1;
    PlayerHand({a, b, C(kClubs, kTen)});
    FloatCard().Move(100, 100, 71 + 2 * step, 96);
    SetFlipInfo(3, 1, a);
    // The turned face is prepared in the hidden buffer, not on the float card itself. Five pixels
    // into each of the first two cards lies on the strip that the next card leaves uncovered; the
    // last card shows whole, so column 60 of it will do.
    FlipFloat();
    const gdi::Surface& buffer = TableBoxes().picfloattemp->Dc();
    EXPECT_EQ(buffer.Pixel(5, 50), FaceColour(a));
    EXPECT_EQ(buffer.Pixel(step + 5, 50), FaceColour(b));
    EXPECT_EQ(buffer.Pixel(2 * step + 60, 50), FaceColour(C(kClubs, kTen)));
    EXPECT_FALSE(TableBoxes().picfloattemp->Visible());
}

TEST_F(FloatCardTest, ACardShownOnTheFloatCardCountsAsTheStocksFaceUpCard) {
    ResetTableCards();
    ShowFloatCard(kEmptySlot);
    EXPECT_TRUE(TableCards().DeckFaceUp) << "a back too";
    ResetTableCards();
    ShowPlayerFloatCard(-1, 1);
    EXPECT_TRUE(TableCards().DeckFaceUp) << "the image kept";
}

// The second shrink starts from a card that is already cut, so the backing must keep the first,
// whole image and not be overwritten with the cut one. Both pixels lie at row 90, below the height
// of 10 the card was cut to, and can only come from that backing.
TEST_F(FloatCardTest, AShrunkFloatCardGetsItsWholeImageBackWhenItGrows) {
    ShowFloatCard(a);
    SizeFloatCard(100, 100, 71, 10);
    SizeFloatCard(100, 100, 20, 10);
    SizeFloatCard(120, 90, 71, 96);
    EXPECT_EQ(FloatCard().Dc().Pixel(60, 90), FaceColour(a));
    EXPECT_EQ(FloatCard().Dc().Pixel(5, 90), FaceColour(a));
    EXPECT_TRUE(AnimState().FloatBacking.IsNull()) << "nothing kept once whole again";
}

// The corners: the boxes are filled with colours of their own; the float card is white.
class FloatCornersTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Prefs().TrueCorners = true;
        for (PictureBox* box : {&DeckBox(), &Upcard(), &TableMat(), &RulesPanel()}) box->Dc().Fill(ColourOf(*box));
        FloatCard().Dc().Fill(kWhite);
    }
    // Boxes are told apart by address, and each has a colour of its own, so one corner pixel names
    // the box it was read from.
    static Color ColourOf(const PictureBox& box) {
        if (&box == &DeckBox()) return RGB(200, 0, 0);
        if (&box == &Upcard()) return RGB(0, 0, 200);
        if (&box == &TableMat()) return RGB(0, 150, 0);
        return RGB(150, 150, 0);
    }
    // A place on the mat clear of the trick area.
    static int MatX() { return TableMat().Left() + TableMat().Width() - 100; }
    static int MatY() { return TableMat().Top() + 20; }
    // The colour painted at the top-left corner pixel of a card read at (x, y).
    static Color TopLeftAt(double x, double y) {
        // White again before each reading, so a corner left unpainted shows as white and not as
        // the colour of the call before.
        FloatCard().Dc().Fill(kWhite);
        GetFloatCorners(x, y, 71, 96);
        SetFloatCorners(false);
        return FloatCard().Dc().Pixel(0, 0);
    }
};

TEST_F(FloatCornersTest, EachCornerTakesTheFrontMostBoxBeneathIt) {
    const PictureBox& deck = DeckBox();
    // The places tried below need a strip of the turned-up card that the stock does not cover;
    // three pixels under its top edge lies in that strip.
    ASSERT_LT(Upcard().Top(), deck.Top()) << "the turned-up card peeks out above the stock";
    EXPECT_EQ(TopLeftAt(deck.Left(), deck.Top()), ColourOf(DeckBox())) << "the stock lies over the turned-up card";
    EXPECT_EQ(TopLeftAt(deck.Left(), Upcard().Top() + 3), ColourOf(Upcard()));
    Upcard().SetVisible(false);
    EXPECT_EQ(TopLeftAt(deck.Left(), Upcard().Top() + 3), kWindow) << "a hidden box is looked through";
    EXPECT_EQ(TopLeftAt(MatX(), MatY()), ColourOf(TableMat()));

    const PictureBox& rules = RulesPanel();
    EXPECT_EQ(TopLeftAt(rules.Left() + 3, rules.Top() + 3), ColourOf(rules));
    RulesPanel().SetVisible(false);
    EXPECT_EQ(TopLeftAt(rules.Left() + 3, rules.Top() + 3), kWindow);

    // The three pixels of each corner and the black one inside it.
    GetFloatCorners(MatX(), MatY(), 71, 96);
    FloatCard().Dc().Fill(kWhite);
    SetFloatCorners(false);
    const gdi::Surface& fc = FloatCard().Dc();
    const Color mat = ColourOf(TableMat());
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {69, 0}, {70, 0}, {70, 1}, {0, 94}, {0, 95}, {1, 95}, {70, 94}, {69, 95}, {70, 95}})
        EXPECT_EQ(fc.Pixel(x, y), mat) << x << "," << y;
    for (const auto& [x, y] : {std::pair{1, 1}, {69, 1}, {1, 94}, {69, 94}}) EXPECT_EQ(fc.Pixel(x, y), kBlack) << x << "," << y;
    // The first pixel of the top edge beyond the corner: the painting must stop before it.
    EXPECT_EQ(fc.Pixel(2, 0), kWhite);
}

// With animation off, a card lying on the stock can still need its corners, so they are read there
// and nowhere else. Painting then waits for the forced call.
TEST_F(FloatCornersTest, WithoutAnimationTheyAreReadAtTheStockAndPaintedOnlyWhenForced) {
    Prefs().NoAnimation = true;
    GetFloatCorners(DeckBox().Left(), DeckBox().Top(), 71, 96);
    SetFloatCorners(false);
    EXPECT_EQ(FloatCard().Dc().Pixel(0, 0), kWhite) << "a suppressed card is not painted";
    SetFloatCorners(true);
    EXPECT_EQ(FloatCard().Dc().Pixel(0, 0), ColourOf(DeckBox()));

    // White marks the stored colours as untouched. The mat is green, so a reading at this place
    // would show.
    AnimState().FloatCornerColors.Fill(kWhite);
    GetFloatCorners(MatX(), MatY(), 71, 96);
    EXPECT_EQ(AnimState().FloatCornerColors(1, 1), kWhite) << "away from the stock nothing is read";

    Prefs().NoAnimation = false;
    Prefs().TrueCorners = false;
    GetFloatCorners(MatX(), MatY(), 71, 96);
    EXPECT_EQ(AnimState().FloatCornerColors(1, 1), kWhite) << "square corners";
}

TEST_F(FloatCornersTest, ACardCutByTheSlideGetsItsTopCornersOnlyAndAPointOffTheWindowKeepsItsPixel) {
    GetFloatCorners(MatX(), MatY(), 71, 96);
    AnimState().SuperSlideActive = true;
    // The card is cut to 50 rows, so its lower edge is not a real card edge and rows 48 and 49
    // must stay as they were.
    FloatCard().SetHeight(50);
    FloatCard().Dc().Fill(kWhite);
    SetFloatCorners(false);
    EXPECT_EQ(FloatCard().Dc().Pixel(0, 0), ColourOf(TableMat()));
    EXPECT_EQ(FloatCard().Dc().Pixel(0, 49), kWhite);
    EXPECT_EQ(FloatCard().Dc().Pixel(1, 48), kWhite);

    AnimState().SuperSlideActive = false;
    FloatCard().SetHeight(96);
    FloatCard().Dc().Fill(kWhite);
    // Only part of the card is over the window: its top-left pixel falls at (-30, -30), outside,
    // while its bottom-right one falls at (-30 + 70, -30 + 95) = (40, 65), inside, and takes the
    // window's colour.
    GetFloatCorners(-30, -30, 71, 96);
    SetFloatCorners(false);
    EXPECT_EQ(FloatCard().Dc().Pixel(0, 0), kWhite) << "off the window";
    EXPECT_EQ(FloatCard().Dc().Pixel(70, 95), kWindow);
}

// A flight across the shown table with the program's cards, captured at two of its steps.
using ScreenshotFlight = FloatCardTest;

TEST_F(ScreenshotFlight, AFlightWithItsTurnOver) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    QDir().mkpath(QStringLiteral("screenshots"));
    CopyStandardDesign();
    TheTableLayoutLink().cardImagesBuilt = true;
    int size = 72;
    LoadCards(size);
    Form& window = cardAreas->form;
    window.Move(0, 0, 820 * Core().TwipsPerPixelX, 620 * Core().TwipsPerPixelY);
    window.Show();
    cardAreas->Register();
    window.Cls();
    TableMat().Dc().Fill(RGB(0, 110, 40));
    DiscardArea().Dc().Fill(RGB(0, 110, 40));
    PlayerHand(Cards(12));
    FitPlayer(PlayerArea().Width());
    ShowPlayer(true, 1);
    Prefs().TrueCorners = true;
    Prefs().ConstantSpeed = true;
    FloatCard().Move(DeckBox().Left(), DeckBox().Top(), 71, 96);
    ShowFloatCard(kEmptySlot);
    FloatCard().Refresh();
    SetFlipInfo(1, 1, C(kHearts, kQueen));
    // The window must really be on the screen before the flight, since the pictures are grabbed
    // from the screen and not from the form's own surface.
    ASSERT_TRUE(WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000));
    int reading = 0;
    QStringList saved;
    clock.onRead = [&] {
        ++reading;
        // Readings 4 and 9 show steps 3 and 8, one on each side of the turn at step 5, so the
        // pictures hold the old back closing and the new face opening.
        if (reading != 4 && reading != 9) return;
        // Gives the window system time to show what was drawn. The flight does not become late by
        // it, because the test's stopwatch moves by readings and not by real time.
        Wait(150);
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(window.frameGeometry());
        const QString name = QStringLiteral("screenshots/flight_step_%1.png").arg(reading - 1);
        if (shot.save(name)) saved << name;
    };
    MoveFloatCard(kFlightPlay, true, DiscardArea().Left() + 150, DiscardArea().Top() + 40);
    clock.onRead = nullptr;
    EXPECT_EQ(saved.size(), 2);
}

}  // namespace
}  // namespace rvz::testing
