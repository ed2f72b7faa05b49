// The buttons of the window on top pressed by voice: the program's message box, shown for real and
// spoken to from inside its modal display, and the end-of-round window's four commands as the
// audio's voice neighbour receives them.
#include "voice_fixture.h"

#include "core/dialog.h"
#include "core/message_box.h"
#include "platform/forms.h"
#include "support/call_record.h"
#include "support/qstring_print.h"
#include "support/spoken_words.h"

#include <gtest/gtest.h>

#include <functional>

namespace rvz::testing {
namespace {

class SpeechDialogTest : public VoiceTest {
protected:
    void TearDown() override {
        ClearModalAnswers();
        if (FormLoaded<Dialog>()) FormInstance<Dialog>().Unload();
        VoiceTest::TearDown();
    }

    static void Say(const QString& word, const QString& phrase = {}) { SayToWindow(word, phrase); }

    // Shows a box with these buttons and, once it is up, runs `speak` inside its modal display.
    static int Box(const QStringList& buttons, const std::function<void()>& speak) {
        AnswerNextModal([speak](Form&) { OnceBoxListens(speak); });
        return ShowMessage(QStringLiteral("Go on?"), 2, buttons.value(0), buttons.value(1), buttons.value(2), buttons.value(3), 1,
                           QStringLiteral("Question"));
    }
    static bool BoxUp() { return FormLoaded<Dialog>() && FormInstance<Dialog>().isVisible(); }
    int Cleared() const { return static_cast<int>(display.calls.filter(QStringLiteral("DrawButtonDown(10) ")).size()); }

    const QStringList kYesNo{QStringLiteral("Yes"), QStringLiteral("No")};
};

TEST_F(SpeechDialogTest, WithConfirmationTheChoiceIsShownAndWaitsForOK) {
    Audio().VoiceConfirmDialog = true;
    const int answer = Box(kYesNo, [this] {
        EXPECT_EQ(Audio().VoiceButtons[0], QStringLiteral("Yes"));
        EXPECT_EQ(Audio().VoiceButtons[2], QString()) << "a hidden button has no caption";
        EXPECT_EQ(CountDialogButtons(), 2);
        display.calls.clear();  // the box's registration cleared the display
        Say(QStringLiteral("No"));
        EXPECT_TRUE(BoxUp()) << "held, not pressed";
        EXPECT_EQ(Audio().HeardWordCount, 1);
        EXPECT_EQ(Audio().ListenState, kListenComplete);
        EXPECT_TRUE(display.calls.filter(QStringLiteral("DrawButtonDown(111)")).value(0).contains(QStringLiteral("[No ")))
            << display.calls.join(QLatin1Char('\n')).toStdString();
        // Another caption while one is held: asked again, the first stays held.
        Say(QStringLiteral("Yes"));
        EXPECT_EQ(SaidAgain(), 1);
        EXPECT_EQ(Audio().HeardWords[1], QStringLiteral("No"));
        EXPECT_TRUE(BoxUp());
        Say(QStringLiteral("OK"));
        EXPECT_FALSE(BoxUp());
        EXPECT_EQ(Audio().HeardWordCount, 0);
        EXPECT_EQ(Cleared(), 1) << "the held word taken off the status bar";
    });
    EXPECT_EQ(answer, 2);
}

TEST_F(SpeechDialogTest, WithoutConfirmationACaptionAloneClosesTheBox) {
    Audio().VoiceConfirmDialog = false;
    EXPECT_EQ(Box(kYesNo, [] { Say(QStringLiteral("No")); }), 2);
    EXPECT_EQ(Audio().HeardWordCount, 0);
    // A lone button needs no confirmation with either setting; "OK" while nothing is held is its
    // caption like any other.
    for (const bool confirm : {true, false}) {
        Audio().VoiceConfirmDialog = confirm;
        EXPECT_EQ(Box({QStringLiteral("OK")}, [] { Say(QStringLiteral("OK")); }), 1) << confirm;
    }
    // Of two slots with one caption the lower is pressed.
    Audio().VoiceConfirmDialog = true;
    EXPECT_EQ(Box({QStringLiteral("Cancel"), QStringLiteral("OK"), QStringLiteral("OK")}, [] {
                  Say(QStringLiteral("OK"));
                  EXPECT_EQ(IsDialogButton(QStringLiteral("OK")), 1);
                  Say(QStringLiteral("OK"));
              }),
              2);
    EXPECT_EQ(SaidAgain(), 0);
}

TEST_F(SpeechDialogTest, WordsThatNameNoButtonAloneAreAskedAgain) {
    Audio().VoiceConfirmDialog = false;
    struct Case {
        const char* word;
        const char* text;
        QStringList buttons;
    };
    const Case cases[] = {
        {"yes", "yes", kYesNo},                     // captions are compared exactly
        {"Yes", "Yes please", kYesNo},              // the caption with a further word
        {"Maybe", "Maybe", kYesNo},                 // no such caption
        {"OK", "OK", kYesNo},                       // "OK" with nothing held and no such caption
        {"No", "No", {QStringLiteral("OK")}},       // the box's hidden second button
    };
    int asked = 0;
    for (const Case& c : cases) {
        const int answer = Box(c.buttons, [&] {
            Say(QString::fromLatin1(c.word), QString::fromLatin1(c.text));
            EXPECT_TRUE(BoxUp()) << c.word << " / " << c.text;
            EXPECT_EQ(Audio().HeardWordCount, 0);
            EXPECT_EQ(SaidAgain(), ++asked) << c.word;
            // "Forget" with nothing held only clears the status bar's message field.
            display.calls.clear();
            Say(QStringLiteral("Forget"));
            EXPECT_EQ(display.calls, QStringList{QStringLiteral("DrawButtonDown(10) kind 0 []")});
            EXPECT_TRUE(BoxUp());
            PressMessageButton(1);
        });
        EXPECT_EQ(answer, 1);
    }
}

TEST_F(SpeechDialogTest, ForgetDropsAHeldChoice) {
    Audio().VoiceConfirmDialog = true;
    const int answer = Box(kYesNo, [this] {
        display.calls.clear();
        Say(QStringLiteral("Yes"));
        Say(QStringLiteral("Forget"));
        EXPECT_EQ(Audio().HeardWordCount, 0);
        EXPECT_EQ(Cleared(), 1);
        Say(QStringLiteral("OK"));
        EXPECT_TRUE(BoxUp()) << "nothing held to confirm, and no button \"OK\"";
        EXPECT_EQ(SaidAgain(), 1);
        Say(QStringLiteral("No"));
        Say(QStringLiteral("OK"));
    });
    EXPECT_EQ(answer, 2);
}

TEST_F(SpeechDialogTest, TheEndOfRoundWindowsCommandsRunAfterTheDisplayIsCleared) {
    AudioState& a = Audio();
    const auto registerEndOfRound = [&a] {
        ResetSpeechActions();
        a.VoiceButtons[0] = QStringLiteral("OK");
        a.VoiceButtons[1] = QStringLiteral("Replay");
        a.VoiceButtons[2] = QStringLiteral("Undo");
        a.VoiceButtons[3] = QStringLiteral("Details");
        a.VoiceButtonsActive = true;
        a.VoiceButtonsKeep = true;
    };
    registerEndOfRound();
    a.VoiceConfirmDialog = true;
    Say(QStringLiteral("Details"));
    EXPECT_FALSE(display.calls.filter(QStringLiteral("RoundScoreCommand")).size());
    display.calls.clear();
    Say(QStringLiteral("OK"));
    ASSERT_EQ(display.calls.size(), 2);
    EXPECT_TRUE(display.calls[0].startsWith(QLatin1String("DrawButtonDown(10) "))) << display.calls[0].toStdString();
    EXPECT_EQ(display.calls[1], CallText("RoundScoreCommand", 4));
    EXPECT_EQ(a.HeardWordCount, 0);

    // A box over the window answers the phrases while it is up; then the window's own again.
    a.VoiceConfirmDialog = false;
    display.calls.clear();
    const int answer = Box(kYesNo, [&a] {
        EXPECT_FALSE(a.VoiceButtonsKeep);
        Say(QStringLiteral("Replay"));
        EXPECT_TRUE(BoxUp());
        Say(QStringLiteral("Yes"));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(display.calls.filter(QStringLiteral("RoundScoreCommand")).isEmpty());
    EXPECT_EQ(SaidAgain(), 1);
    EXPECT_TRUE(a.VoiceButtonsKeep);
    EXPECT_TRUE(a.VoiceButtonsActive);
    EXPECT_EQ(a.VoiceButtons[1], QStringLiteral("Replay"));
    Say(QStringLiteral("Undo"));
    EXPECT_TRUE(display.calls.contains(CallText("RoundScoreCommand", 3)));
}

TEST_F(SpeechDialogTest, AVoicePressKeepsTheDontShowAgainTick) {
    Audio().VoiceConfirmDialog = false;
    Core().DontShowAgain = true;  // the caller offers the box
    const int answer = Box(kYesNo, [] {
        FormInstance<Dialog>().Check1.SetValue(1);
        Say(QStringLiteral("Yes"));
    });
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(Core().DontShowAgain) << "the player's tick is not lost because the button was spoken";
}

}  // namespace
}  // namespace rvz::testing
