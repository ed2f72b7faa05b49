// The tutorial's box and underbar and the card distribution on a real X server (Xvfb under CTest), captured from the screen
// into screenshots/ for a look at their layout. Without an X server the tests are skipped.
#include "support/screen_capture.h"
#include "automode/card_dist.h"
#include "automode/narration.h"
#include "automode/tutorial_layout.h"
#include "automode_fixture.h"
#include "display/table/table_link.h"
#include "model/cards.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Runs the tutorial in phase 1 as the narration tests do, but with real windows. Modal answers
// left over from before are cleared, so that each window meets the handler its own test registers.
class Screenshot : public AutomodeTest {
protected:
    void SetUp() override {
        AutomodeTest::SetUp();
        ClearModalAnswers();
        RunTutorial();
        Game().PlayPhase = 1;
    }
    static void Capture(Form& window, const QString& name) { CaptureWindow(window, name); }
    static void FirstDeal() {
        AddScenarioTrack(kPlayerSide, kEventDealt);
        AddScenarioTrack(Card(kClubs, kNine), kEventTrumps);
        AddScenarioTrack(kPlayerSide, kEventDixTurnedUp);
    }
};

TEST_F(Screenshot, TheTutorialsBox) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    FirstDeal();
    // The handler is registered first because the box is modal: DescribeScenarioTrack returns only
    // once the box is closed. The picture is therefore taken inside the handler, and the unload
    // has to follow it.
    AnswerNextModal([](Form& box) {
        Capture(box, QStringLiteral("tutorial_box"));
        box.Unload();
    });
    DescribeScenarioTrack(kNarrateAndPause);
}

TEST_F(Screenshot, TheTutorialsUnderbar) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    PictureBox& bar = StatusBar();
    // The bar covers the rows 540 to 569, which is the strip painted grey further down (540 + 30 -
    // 1 = 569).
    bar.Move(0, 540, 792, 30);
    UnderbarWindow& window = UseUnderbarWindow(600);
    window.SetCaption(QStringLiteral("Zodazoda & Ruvuduz by Farrowdale Games"));
    window.SetBackColor(RGB(0, 128, 64));
    window.Show();
    // Xvfb's screen of 768 pixels: the 800 x 600 preset and the band.
    TryTutorialUnderbar();
    EXPECT_EQ(AutoState().TutorialNarration, 2);
    // The status bar as a plain grey strip above the band.
    window.FilledBox(0, bar.Top(), bar.Width(), bar.Top() + bar.Height() - 1, RGB(192, 192, 192));
    FirstDeal();
    // This mode does not wait, so the window can be captured afterwards. The buttons are enabled
    // by hand for the picture.
    DescribeScenarioTrack(kNarrateTrack);
    window.underbar.Command1.ForEach([](CommandButton& button) { button.SetEnabled(true); });
    Capture(window, QStringLiteral("tutorial_underbar"));
    EXPECT_EQ(window.underbar.Label1[1].Caption().count(CrLf), 2) << "three rule notes";
}

TEST_F(Screenshot, TheCardDistributionWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    GameState& g = Game();
    g.DeckSize = 48;
    // Fills the deck with 48 different codes: i = 1 gives 10 * (0 + 4 + 0 + 1) = 50, i = 2 gives
    // 210, i = 5 gives 60 and i = 48 gives 640. The last one is then replaced by the second Ten of
    // Hearts.
    for (int i = 1; i <= 48; ++i) g.Deck[i] = 10 * (16 * ((i - 1) % 4) + 4 + (i - 1) / 4 + 1);
    g.Deck[48] = Card(kHearts, kTen, 2);
    g.StockPointer = 30;
    // Every group is marked as absent before single starts are entered below.
    g.PlayerMeldStart.Fill(kNoGroup);
    g.OpponentMeldStart.Fill(kNoGroup);
    const int hand[] = {Card(kClubs, kNine), Card(kClubs, kAce, 2), Card(kDiamonds, kJack), Card(kSpades, kQueen), kEmptySlot, kEmptySlot,
                        Card(kHearts, kKing), Card(kHearts, kQueen, 2)};
    for (int i = 0; i < 8; ++i) g.PlayerCards[i + 1] = hand[i];
    g.PlayerCardCount = 8;
    // The first meld group starts at slot 7, where the King and Queen of Hearts lie. Slots 5 and 6
    // are empty but still count towards the 8.
    g.PlayerMeldStart[1] = 7;
    g.OpponentCards[1] = Card(kSpades, kKing);
    g.OpponentCards[2] = kEmptySlot;
    g.OpponentCards[3] = kEmptySlot;
    g.OpponentCards[4] = Card(kDiamonds, kAce);
    g.OpponentCardCount = 4;
    g.OpponentMeldStart[1] = 4;
    g.PlayedCards[1] = Card(kClubs, kTen) + kPlayedByPlayer;
    g.PlayedCards[2] = Card(kSpades, kJack, 2) + kPlayedByOpponent;
    g.PlayedCount = 2;
    Prefs().DialogBackColor = static_cast<int>(RGB(255, 255, 225));
    // Registered before the modal Show. The cast holds because CardDist is the window shown next,
    // and the click has to close it, or Show would not return.
    AnswerNextModal([](Form& window) {
        Capture(window, QStringLiteral("card_distribution"));
        static_cast<CardDist&>(window).Command1.Click();
    });
    FormInstance<CardDist>().Show(true);
}

}  // namespace
}  // namespace rvz::testing
