/*
 * Drives the end-of-round window through its buttons, its voice commands and the keyboard, and
 * checks what it leaves in the game, audio and pointer state. SetUp stores the state of a finished
 * round, and the window builds its caption, text and buttons from that state as it loads, so a
 * test changes settings before its first call of Window(). A choice closes the window and is
 * handed on as ReplayChosen, UndoChosen or DisconnectChosen; OK leaves all three false. Message
 * boxes take their answers from a queue filled beforehand, except in the screenshot test, which
 * clicks a real box under Openbox.
 */
#include "game/end_round_window.h"

#include "audio/state.h"
#include "core/dialog.h"
#include "display/cards/table_cards.h"
#include "model/link_state.h"
#include "platform/events.h"
#include "platform/pointer.h"
#include "support/game_fixture.h"
#include "support/on_screen.h"
#include "support/screen_capture.h"
#include "support/window_manager.h"
#include "support/x_pointer.h"
#include "support/patience.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace rvz::testing {
namespace {

// The window loaded as the end of round 4 (a round the player won) would show it, not yet shown.
class EndRoundWindowTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameState& g = Game();
        g.RoundNumber = 4;
        g.RoundResultWord = QStringLiteral("Won");
        g.PlayerRoundScore = 250;
        g.OpponentRoundScore = 90;
        AutoState().TurnFileNumber = 12;
        // A voice command half heard, which the window forgets as it loads.
        Audio().HeardWordCount = 2;
    }
    void TearDown() override {
        // Many tests end with the window already closed. FormInstance would then load it afresh
        // just to unload it, so FormLoaded is asked first.
        if (FormLoaded<EndRnd>()) FormInstance<EndRnd>().Unload();
        GameTest::TearDown();
    }
    // Loads the window if it is not loaded, so the first call fixes what the window shows. After
    // an Unload the next call gives a window built from the state of that moment.
    static EndRnd& Window() { return FormInstance<EndRnd>(); }
    // A click of the left button in the middle of the button, as the window system hands it over:
    // the press gives the button the focus (which Qt does for the window system's presses alone),
    // the release clicks it.
    static void ClickWithTheMouse(CommandButton& button) {
        button.setFocus(Qt::MouseFocusReason);
        const QPointF middle(button.Width() / 2.0, button.Height() / 2.0);
        // Both events go through sendEvent, which returns only once they are handled. Whatever the
        // click sets off, a message box included, has therefore run by the time this function
        // returns.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt keeps the button that caused the event apart from the buttons still held. On the
            // release the cause is still the left button, but none is held any more.
            QMouseEvent event(type, middle, button.mapToGlobal(middle), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&button, &event);
        }
    }
    // Return, to the window's control that has the focus.
    static void PressReturn(EndRnd& window) {
        QWidget* focused = QApplication::focusWidget();
        // With the focus nowhere or in another window, the key goes to the window itself, so that
        // Return cannot press a button outside the window under test.
        QWidget& to = focused && focused->window() == &window ? *focused : static_cast<QWidget&>(window);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&to, &press);
    }
};

TEST_F(EndRoundWindowTest, TheRoundsResultAndTheFourChoices) {
    EndRnd& window = Window();
    EXPECT_EQ(window.Caption(), QStringLiteral("End Of Round  4"));
    // The sentence takes its word and both numbers from SetUp, the player's score first: "Won",
    // 250 and 90.
    EXPECT_EQ(window.Label1.Caption(), QStringLiteral("You Won This Round (250 vs. 90)"));
    EXPECT_EQ(window.Command1.Caption(), QStringLiteral("OK"));
    EXPECT_EQ(window.Command2.Caption(), QStringLiteral("Replay"));
    EXPECT_TRUE(window.Command3.Visible());
    EXPECT_TRUE(window.Command4.Visible());
    // The window is loaded but not shown in this test, so no widget can have the focus yet. The
    // first place in the list of controls is checked instead.
    EXPECT_EQ(window.Controls().front(), &window.Command1) << "OK has the focus first";
    const AudioState& sound = Audio();
    EXPECT_EQ(sound.HeardWordCount, 0) << "the voice command in progress is forgotten";
    // The spoken words keep the order of the buttons: slot 0 belongs to Command1, slot 3 to
    // Command4.
    EXPECT_EQ(sound.VoiceButtons[0], QStringLiteral("OK"));
    EXPECT_EQ(sound.VoiceButtons[1], QStringLiteral("Replay"));
    EXPECT_EQ(sound.VoiceButtons[2], QStringLiteral("Undo"));
    EXPECT_EQ(sound.VoiceButtons[3], QStringLiteral("Details"));
    EXPECT_TRUE(sound.VoiceButtonsActive);
    EXPECT_TRUE(sound.VoiceButtonsKeep);

    // Set after the window has loaded, so it can bear only on what the click does.
    Prefs().SpeechInterrupt = true;
    window.Command1.Click();
    EXPECT_FALSE(FormLoaded<EndRnd>());
    EXPECT_TRUE(SoundCalls().contains(QStringLiteral("Stop"))) << "the speech is cut off";
    EXPECT_FALSE(Audio().VoiceButtonsActive);
    EXPECT_FALSE(Audio().VoiceButtonsKeep);
    const GameState& g = Game();
    // OK has no flag of its own: the caller can tell it only by none of the three being set.
    EXPECT_FALSE(g.ReplayChosen || g.UndoChosen || g.DisconnectChosen);
}

TEST_F(EndRoundWindowTest, WithAutoDialogThePointerGoesToOKOnceTheWindowShows) {
    const QPoint parked(3, 4);
    // The pointer is parked again on each pass. Otherwise the second pass would start on the OK
    // button, where the first one left the pointer, and "not moved" could not be told.
    for (const bool autoDialog : {true, false}) {
        Prefs().AutoDialog = autoDialog;
        pointer::MoveTo(parked.x(), parked.y());
        EndRnd& window = Window();
        EXPECT_EQ(pointer::Position(), parked) << "not before the window is on the screen";
        window.Show(false);
        // The pointer moves when the window appears, not when Show is called, so its position
        // means nothing until the window is on the screen.
        WaitUntilOnScreen(window);
        const CommandButton& ok = window.Command1;
        // The button's middle is turned into screen coordinates, because the pointer's position is
        // read in those. Without AutoDialog the pointer must still be at 3, 4.
        EXPECT_EQ(pointer::Position(), autoDialog ? ok.mapToGlobal(QPoint(CInt(ok.Width() / 2.0), CInt(ok.Height() / 2.0))) : parked);
        // The next pass needs a window loaded under the other setting. Events still pending from
        // this one are handled before it starts.
        window.Unload();
        DoEvents();
    }
}

TEST_F(EndRoundWindowTest, UndoIsOfferedOnlyWhileTheRoundsTurnFilesExist) {
    // Each refused row differs from the first, offered one in a single value. So each of the three
    // conditions is shown to hide the button by itself.
    const struct {
        const char* name;
        bool noTurnSave;
        int turnFile;
        bool online;
        bool offered;
    } cases[] = {
        {"turn files of the round", false, 12, false, true},
        {"turn files switched off", true, 12, false, false},
        {"none written this round", false, -99, false, false},
        {"online", false, 12, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs().NoTurnSave = c.noTurnSave;
        AutoState().TurnFileNumber = c.turnFile;
        LinkState().OnlineGame = c.online;
        EXPECT_EQ(Window().Command3.Visible(), c.offered);
        // Without this the next row would look at a window loaded under the settings of the row
        // before.
        Window().Unload();
    }
}

TEST_F(EndRoundWindowTest, DetailsListTheRoundAndLeaveTheWindowUp) {
    // The second click shows that the first left the window usable: two messages must be listed,
    // and the second is the one examined below.
    Window().Command4.Click();
    Window().Command4.Click();
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[1].title, QStringLiteral("Points Scored In Round ") + QString::number(Game().RoundNumber));
    EXPECT_TRUE(FormLoaded<EndRnd>());
    EXPECT_FALSE(TableLayout().ModalFormOpen);
}

// The window on the screen: a click on "Details" gives it the focus and lists the round; Return
// then presses "OK" (the focus is back on it), not "Details" once more.
TEST_F(EndRoundWindowTest, AfterDetailsReturnPressesOK) {
    EndRnd& window = Window();
    window.Show(false);
    WaitUntilOnScreen(window);
    // Activation is only a request to the window system, and Qt reports no focused widget until
    // one of its windows is active. Hence the wait before the click.
    window.activateWindow();
    ASSERT_TRUE(WaitFor([&window] { return QApplication::activeWindow() == &window; }, kPatienceMs));
    ClickWithTheMouse(window.Command4);
    ASSERT_EQ(ShownMessages().size(), 1u);
    // The click gave the focus to Command4, so finding it on Command1 shows that it was moved back
    // after the details closed.
    EXPECT_EQ(QApplication::focusWidget(), &window.Command1);
    PressReturn(window);
    EXPECT_EQ(ShownMessages().size(), 1u) << "the details are not listed again";
    EXPECT_FALSE(FormLoaded<EndRnd>()) << "OK closed the window";
    const GameState& g = Game();
    EXPECT_FALSE(g.ReplayChosen || g.UndoChosen || g.DisconnectChosen);
}

// The same on the test's X server under Openbox, as the user meets it: the click on "Details" made
// there (its press gives the button the focus), the round's details in their box over the window,
// closed by a click on its "OK"; the window active again, Return presses "OK". The window is kept
// as it opened, with the details' box, and after it (screenshots/end_of_round_*.png).
class ScreenshotEndRoundWindow : public EndRoundWindowTest {
protected:
    void SetUp() override {
        EndRoundWindowTest::SetUp();
        openbox_ = std::make_unique<Openbox>();
        // An Openbox that was tried but does not run fails the test with its reason. One that was
        // not tried only skips it.
        if (openbox_->Tried()) {
            ASSERT_TRUE(openbox_->Running()) << openbox_->Reason().toStdString();
        }
        if (!openbox_->Running()) GTEST_SKIP() << openbox_->Reason().toStdString();
    }
    void TearDown() override {
        // The window is unloaded while its window manager still runs; only then is Openbox let go.
        // GoogleTest calls TearDown after a skipped SetUp too.
        EndRoundWindowTest::TearDown();
        openbox_.reset();
    }
    static QPoint Middle(const QWidget& widget) { return {widget.width() / 2, widget.height() / 2}; }

private:
    std::unique_ptr<Openbox> openbox_;
};

TEST_F(ScreenshotEndRoundWindow, AfterDetailsReturnPressesOK) {
    EndRnd& window = Window();
    window.Show(false);
    CaptureWindow(window, QStringLiteral("end_of_round"));
    bool detailsClosed = false;
    SetModalAnswerer([&detailsClosed](Form& form) {
        auto* box = dynamic_cast<Dialog*>(&form);
        // A failed ASSERT leaves only this lambda, not the test. detailsClosed then stays false,
        // and the wait below runs out and fails the test.
        ASSERT_NE(box, nullptr);
        CaptureWindow(*box, QStringLiteral("end_of_round_details"));
        UserClicks(box->Command1[0], Middle(box->Command1[0]));
        detailsClosed = true;
    });
    UserClicks(window.Command4, Middle(window.Command4));
    // All three must hold before Return is pressed: the box's OK was clicked, the box is unloaded,
    // and the window is active again. Until then the key could go elsewhere.
    ASSERT_TRUE(WaitFor([&] { return detailsClosed && !FormLoaded<Dialog>() && QApplication::activeWindow() == &window; }, kPatienceMs));
    EXPECT_EQ(QApplication::focusWidget(), &window.Command1) << "the focus is back on OK";
    CaptureWindow(window, QStringLiteral("end_of_round_after_details"));
    PressReturn(window);
    EXPECT_FALSE(FormLoaded<EndRnd>()) << "OK closed the window";
    const GameState& g = Game();
    EXPECT_FALSE(g.ReplayChosen || g.UndoChosen || g.DisconnectChosen);
}

TEST_F(EndRoundWindowTest, ReplayAsksFirstAndNoLeavesEverythingAsItWas) {
    // An answer is the number of the button counted from 1, so here 2 is "No" and the 1 queued
    // further down is "Yes".
    QueuedMessageAnswers() = {2};
    Window().Command2.Click();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Restart Round 4"));
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Are You Sure?"));
    EXPECT_EQ(ShownMessages()[0].buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), {}, {}}));
    EXPECT_TRUE(FormLoaded<EndRnd>());
    EXPECT_FALSE(Game().ReplayChosen);

    QueuedMessageAnswers() = {1};
    Window().Command2.Click();
    EXPECT_FALSE(FormLoaded<EndRnd>());
    EXPECT_TRUE(Game().ReplayChosen);
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("CheckMousePosition")));
}

TEST_F(EndRoundWindowTest, OnlineTheSecondButtonDisconnectsWithoutAQuestion) {
    // Must come before the first Window(), since the second button gets its caption while the
    // window loads.
    LinkState().OnlineGame = true;
    EXPECT_EQ(Window().Command2.Caption(), QStringLiteral("Disconnect"));
    EXPECT_EQ(Audio().VoiceButtons[1], QStringLiteral("Replay")) << "spoken as Replay all the same";
    // The voice command for the second button, called in place of a click. It closes the window at
    // once, whereas the offline replay asks "Are You Sure?" first.
    RoundScoreCommand2();
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(Game().DisconnectChosen);
    EXPECT_FALSE(Game().ReplayChosen);
    EXPECT_FALSE(FormLoaded<EndRnd>());
}

TEST_F(EndRoundWindowTest, UndoClosesTheWindowWithItsChoice) {
    Window().Command3.Click();
    // No answer is queued and none is needed: Undo, unlike Replay, takes effect without a
    // question.
    EXPECT_TRUE(Game().UndoChosen);
    EXPECT_FALSE(FormLoaded<EndRnd>());
    EXPECT_TRUE(AnimationCalls().contains(QStringLiteral("CheckMousePosition")));
}

TEST_F(EndRoundWindowTest, TheTrickReviewIsAPauseWithOK) {
    // With this set before loading, the same window drops the round's result that SetUp stored and
    // shows the review's text instead.
    TableCards().ReviewingTricks = true;
    EndRnd& window = Window();
    EXPECT_EQ(window.Caption(), QStringLiteral("Trick Review"));
    EXPECT_EQ(window.Label1.Caption(), QStringLiteral("Press \"OK\" to continue."));
    EXPECT_FALSE(window.Command2.Visible());
    EXPECT_FALSE(window.Command4.Visible());
    EXPECT_FALSE(window.Command3.Visible());
    EXPECT_TRUE(window.Command1.Visible());

    // Only "OK" is heard: the other words name buttons the review does not show.
    RoundScoreCommand2();
    RoundScoreCommand3();
    RoundScoreCommand4();
    EXPECT_TRUE(ShownMessages().empty()) << "no round details either";
    EXPECT_FALSE(Game().UndoChosen || Game().ReplayChosen);
    // Makes sure that the three commands above left the window up, so that its closing below is
    // the work of RoundScoreCommand1 alone.
    ASSERT_TRUE(FormLoaded<EndRnd>());
    RoundScoreCommand1();
    EXPECT_FALSE(FormLoaded<EndRnd>());
}

// Window() is deliberately not called here. The commands must neither load the window themselves
// nor set a choice that a later step could take for the player's.
TEST_F(EndRoundWindowTest, VoiceCommandsDoNothingWithoutTheWindow) {
    RoundScoreCommand1();
    RoundScoreCommand2();
    RoundScoreCommand3();
    RoundScoreCommand4();
    EXPECT_FALSE(FormLoaded<EndRnd>());
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_FALSE(Game().UndoChosen || Game().ReplayChosen || Game().DisconnectChosen);
    EXPECT_TRUE(TheOpponentDouble().calls.isEmpty());
}

}  // namespace
}  // namespace rvz::testing
