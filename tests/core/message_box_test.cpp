#include "core/dialog.h"
#include "core/message_box.h"
#include "core/message_layout.h"
#include "core/waiting.h"
#include "core_fixture.h"
#include "dialog_helpers.h"
#include "support/patience.h"

#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/pointer.h"
#include "platform/screen.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::AnswerNext;

// Fixture for the tests that show a real box. Press queues the answer and fills `seen` while the
// box is up, so the checks after ShowMessage can ask how a box looked that no longer exists.
class MessageBoxTest : public testing::CoreTest {
protected:
    void TearDown() override {
        // Handlers capture the fixture or a test's locals by reference. One that was queued but
        // not used has to be dropped before those go, hence before the base class tears down.
        ClearModalAnswers();
        CoreTest::TearDown();
    }
    // Presses button `index` (0-based) of the next box, noting what it looked like.
    void Press(int index) {
        // Has to be called before ShowMessage, as the handler runs inside that call. The picture
        // of the box is taken before the click, because the click may unload it.
        AnswerNext<Dialog>([this, index](Dialog& d) {
            // Filled by position, so the order here must match the order of Seen's fields. The
            // form's width is divided by 15 to turn twips into pixels; the positions of label and
            // button are taken as they are.
            seen = Seen{d.Label1[0].Left(),  d.Label1[0].Caption(), d.Label1[1].Caption(), d.Label1[1].Visible(),
                        d.Image2.Visible(),  d.Command1[0].Left(),  d.Width() / 15,        d.Caption(),
                        d.Check1.Visible()};
            d.Command1[index].Click();
        });
    }
    // What the last box answered through Press looked like. It keeps its values until the next
    // such box, so a test with several boxes checks it after each one.
    struct Seen {
        int labelLeft = 0;
        QString first, second;
        bool secondShown = false, picture = false;
        int button1Left = 0, widthPx = 0;
        QString title;
        bool checkBox = false;
    } seen;
};

// The first label takes at most 1024 characters. A longer text is cut at a line break if there is
// one, else at a space, else hard at the limit; the break or space at the cut goes to neither
// label.
TEST(MessageSplit, LongTextsGoToTwoLabelsWithoutLosingCharacters) {
    // Exactly 1024 characters still fit, so the second part stays empty.
    const QString exact(1024, QLatin1Char('a'));
    EXPECT_EQ(SplitMessage(exact), std::make_pair(exact, QString()));

    // 1000 + 7 + 30 = 1037 characters, 13 too many. The cut falls on the line break at index 1000;
    // the two spaces after it are indentation of the next line and must survive.
    const QString withBreak = QString(1000, QLatin1Char('a')) + QStringLiteral("\n  next") + QString(30, QLatin1Char('b'));
    auto [first, second] = SplitMessage(withBreak);
    EXPECT_EQ(first, QString(1000, QLatin1Char('a')));
    EXPECT_EQ(second, QStringLiteral("  next") + QString(30, QLatin1Char('b')));

    // 1102 characters with the break far before the limit, at index 500: a break is taken even if
    // it leaves the first label half empty. Both characters of the CR LF pair are dropped, not
    // just one.
    const QString crlf = QString(500, QLatin1Char('a')) + QStringLiteral("\r\n") + QString(600, QLatin1Char('b'));
    EXPECT_EQ(SplitMessage(crlf), std::make_pair(QString(500, QLatin1Char('a')), QString(600, QLatin1Char('b'))));

    // One character over the limit (1020 + 5 = 1025). The space at index 1020 serves as the cut,
    // so the word moves whole to the second label.
    const QString words = QString(1020, QLatin1Char('a')) + QStringLiteral(" word");
    EXPECT_EQ(SplitMessage(words), std::make_pair(QString(1020, QLatin1Char('a')), QStringLiteral("word")));

    // With neither break nor space to cut at, the text is split after 1024 characters and the one
    // left over is kept.
    const QString solid(1025, QLatin1Char('x'));
    EXPECT_EQ(SplitMessage(solid), std::make_pair(QString(1024, QLatin1Char('x')), QStringLiteral("x")));
}

// The box is as wide as the larger of two needs: the row of buttons (103 pixels for one) and the
// text with its margins.
TEST(MessageLayoutTest, OneOkButtonAndTheTextDecideTheWidth) {
    MessageLayoutInput in;
    in.font = fonts::Make(QStringLiteral("MS Shell Dlg"), 8);
    in.buttons[0] = QStringLiteral("OK");
    MessageLayout narrow = LayOutMessage(in);
    // 103 pixels are 1545 twips. The empty text needs 0 + 4 + 18 + 18 + 20 = 60 pixels, so the
    // button decides, and the label's left edge comes to 18 + 43 / 2 = 39.5.
    EXPECT_EQ(narrow.widthTwips, 103 * 15);
    EXPECT_EQ(narrow.buttons[0].left, 18);
    EXPECT_TRUE(narrow.buttonVisible[0]);
    EXPECT_FALSE(narrow.buttonVisible[1]);
    EXPECT_FALSE(narrow.pictureVisible);
    // The (empty) text is centred over the button: 60 pixels needed of 103.
    EXPECT_DOUBLE_EQ(narrow.label1.left, 18 + (103 - 60) / 2.0);

    in.first = QStringLiteral("A message that needs far more room than one button does.");
    const int textWidth = fonts::TextWidth(in.font, in.first);
    MessageLayout wide = LayOutMessage(in);
    // The same sum as the 60 pixels above, now with a real text width in place of 0. The first 18
    // is the label's own left edge.
    const int needed = textWidth + 4 + 18 + 18 + 20;
    EXPECT_EQ(wide.widthTwips, needed * 15);
    // The spare width is halved to centre the button, and a half goes to the even neighbour:
    // needed = 304 gives 201 / 2 = 100.5, rounded to 100, and a left of 118; needed = 306 gives
    // 101.5, rounded to 102, and a left of 120.
    EXPECT_EQ(wide.buttons[0].left, 18 + RoundHalfEven((needed - 103) / 2.0));
    EXPECT_EQ(wide.label1.top, 24);
    // For a text 13 pixels high the button's top is 24 + 24 + 13 + 4 = 65.
    EXPECT_EQ(wide.buttons[0].top, 24 + 24 + fonts::TextHeight(in.font, in.first) + 4);
    // The 1300 is already in twips and is added after the conversion: a text height of 13 gives 41
    // * 15 + 1300 = 1915.
    EXPECT_EQ(wide.heightTwips, (fonts::TextHeight(in.font, in.first) + 4 + 24) * 15 + 1300);
}

// A title wider than the text and the buttons widens the box to show it whole beside the window
// manager's buttons; the text and the buttons stay centred. A short title changes nothing.
TEST(MessageLayoutTest, TheBoxIsWideEnoughForItsTitle) {
    MessageLayoutInput in;
    in.font = fonts::Make(QStringLiteral("MS Shell Dlg"), 8);
    in.first = QStringLiteral("Short.");
    in.buttons[0] = QStringLiteral("OK");
    const MessageLayout untitled = LayOutMessage(in);
    const int needed = fonts::TextWidth(in.font, in.first) + 4 + 18 + 18 + 20;
    // Guards the premise of the test: the text must need less than the single button does, so that
    // any widening below can only come from the title.
    ASSERT_LT(needed, 103);

    in.title = QStringLiteral("Zodazoda & Ruvuduz - Game 1 Has Ended In Round 1");
    in.titleFont = in.font;
    // The title is measured in its own font, not in the text's; bold makes the two widths differ,
    // so a mix-up would show.
    in.titleFont.setBold(true);
    in.titleRoom = 90;
    const MessageLayout titled = LayOutMessage(in);
    // titleRoom is added to the title's width as it stands. A title of 300 pixels gives 390, hence
    // 5850 twips, and a button at 18 + 144 = 162 (287 / 2 = 143.5, rounded to even).
    const int wide = fonts::TextWidth(in.titleFont, in.title) + 90;
    EXPECT_EQ(titled.widthTwips, wide * 15);
    EXPECT_EQ(titled.buttons[0].left, 18 + RoundHalfEven((wide - 103) / 2.0));
    // The label is centred by what the text needs, not by the 103 of the button, and keeps its
    // half pixels: with needed = 90 in a box of 390 it stands at 18 + 150 = 168.
    EXPECT_DOUBLE_EQ(titled.label1.left, 18 + (wide - needed) / 2.0);

    // A short title with little room beside it asks for less than the button row, so width and
    // label must equal those of the untitled layout.
    in.title = QStringLiteral("Hint");
    in.titleRoom = 20;
    EXPECT_EQ(LayOutMessage(in).widthTwips, untitled.widthTwips);
    EXPECT_DOUBLE_EQ(LayOutMessage(in).label1.left, untitled.label1.left);
}

TEST(MessageLayoutTest, APictureMovesTheTextAndNarrowTextIsCentredOverTheButtons) {
    MessageLayoutInput in;
    in.font = fonts::Make(QStringLiteral("MS Shell Dlg"), 8);
    in.first = QStringLiteral("Hi");
    // Starts from no captions at all, then fills all four, so the row is as wide as it can get
    // with buttons of the design's width.
    in.buttons = {};
    for (int i = 0; i <= 3; ++i) in.buttons[i] = QStringLiteral("B%1").arg(i);
    // Both label positions below follow from this. With w = 14 the plain text needs 70 of 355
    // pixels and starts at 18 + 142.5 = 160.5; with the picture it needs 124 and starts at 72 +
    // 115.5 = 187.5.
    const int w = fonts::TextWidth(in.font, in.first) + 4;
    in.kind = 0;
    MessageLayout plain = LayOutMessage(in);
    // Each button takes 84 pixels of the row and 19 are added once: 4 * 84 + 19 = 355. With one
    // button the same sum gives the 103 of the other tests.
    EXPECT_EQ(plain.widthTwips, (84 * 4 + 19) * 15);
    EXPECT_DOUBLE_EQ(plain.label1.left, 18 + ((84 * 4 + 19) - (w + 18 + 18 + 20)) / 2.0);
    // Only the kind changes between the two layouts: 0 has no picture, 1 has one and moves the
    // label's base from 18 to 72.
    in.kind = 1;
    MessageLayout pictured = LayOutMessage(in);
    EXPECT_TRUE(pictured.pictureVisible);
    EXPECT_DOUBLE_EQ(pictured.label1.left, 72 + ((84 * 4 + 19) - (w + 72 + 18 + 20)) / 2.0);
    // Buttons start at 18 and follow every 84 pixels, so the fourth stands at 18 + 3 * 84 = 270,
    // picture or not.
    EXPECT_EQ(pictured.buttons[3].left, 270);
}

// A caption too wide for the design's button ("Disconnect" in the desktop's font) widens the
// buttons, all alike, so that each holds its caption with room beside it; they keep their gaps
// and the box grows with them. Narrow captions leave the design's buttons.
TEST(MessageLayoutTest, ButtonsWidenForACaptionTheirWidthCannotHold) {
    MessageLayoutInput in;
    in.font = fonts::Make(QStringLiteral("MS Shell Dlg"), 9);
    in.buttons = {};
    in.buttons[0] = QStringLiteral("Remind");
    in.buttons[1] = QStringLiteral("Wait");
    const MessageLayout narrow = LayOutMessage(in);
    // The second button in the design's row: 18 + 84 = 102. The gap between two buttons is
    // therefore 84 - kButtonWidth, which the wide layout has to keep.
    EXPECT_EQ(narrow.buttons[1].left, 102);
    EXPECT_EQ(narrow.buttons[0].width, kButtonWidth);

    in.buttons[2] = QStringLiteral("Disconnect");
    const int caption = fonts::TextWidth(in.font, in.buttons[2]);
    // The test means something only if this caption is too wide in the font actually found. On a
    // machine where it is not, the test stops here and says so, rather than failing on the widths
    // below.
    ASSERT_GT(caption + 8, kButtonWidth) << "the caption touches the design's button's edges";
    const MessageLayout wide = LayOutMessage(in);
    for (int i = 0; i <= 2; ++i) {
        // At least 12 pixels more than the caption, checked for every button, while the next line
        // demands one common width: the widest caption sets it for the whole row.
        EXPECT_GE(wide.buttons[i].width, fonts::TextWidth(in.font, in.buttons[i]) + 12) << i;
        EXPECT_EQ(wide.buttons[i].width, wide.buttons[0].width) << i;
    }
    EXPECT_EQ(wide.buttons[0].left, 18);
    // The difference of the left edges less the button's own width is the gap, which must be the
    // design's 84 - kButtonWidth however wide the buttons have become.
    EXPECT_DOUBLE_EQ(wide.buttons[1].left - wide.buttons[0].left - wide.buttons[0].width, 102 - 18 - kButtonWidth);
    EXPECT_DOUBLE_EQ(wide.buttons[2].left - wide.buttons[1].left - wide.buttons[1].width, 102 - 18 - kButtonWidth);
    // After the last button there must be at least the 18 pixels that stand before the first.
    EXPECT_GE(wide.widthTwips / 15, wide.buttons[2].left + wide.buttons[2].width + 18);
}

TEST(MessageLayoutTest, TheSecondLabelAndTheCompactTutorialBox) {
    MessageLayoutInput in;
    in.font = fonts::Make(QStringLiteral("MS Shell Dlg"), 8);
    in.first = QStringLiteral("first");
    in.second = QStringLiteral("second");
    in.buttons[0] = QStringLiteral("OK");
    MessageLayout two = LayOutMessage(in);
    // Each height below builds on this. With both texts 13 pixels high, h1 is 17, the second
    // label's top 18, h is 17 + 13 - 16 = 14 and the button's top 5 + 24 + 14 = 43.
    const int h1 = fonts::TextHeight(in.font, in.first) + 4;
    EXPECT_TRUE(two.label2Visible);
    // Two labels start higher than one: at 5 instead of 24.
    EXPECT_EQ(two.label1.top, 5);
    EXPECT_EQ(two.label2.top, h1 + 1);
    const int h = h1 + fonts::TextHeight(in.font, in.second) - 16;
    EXPECT_EQ(two.buttons[0].top, 5 + 24 + h);

    in.second.clear();
    in.buttons[2] = QStringLiteral("Next >>");
    in.compactTutorial = true;
    // A second input with the same text, font and buttons but without the compact flag, so the
    // differences below come from the flag alone.
    MessageLayoutInput plain;
    plain.first = in.first;
    plain.font = in.font;
    plain.buttons = in.buttons;
    MessageLayout normal = LayOutMessage(plain);
    MessageLayout compact = LayOutMessage(in);
    EXPECT_EQ(compact.label1.top, 12);
    // The compact box moves its buttons up by 30 pixels and loses the same 30 in height (450
    // twips), so the space below the buttons is unchanged.
    EXPECT_EQ(compact.buttons[0].top, normal.buttons[0].top - 30);
    EXPECT_EQ(compact.heightTwips, normal.heightTwips - 30 * 15);
}

TEST_F(MessageBoxTest, ReturnsTheButtonPressedAndShowsTheBoxAsLaidOut) {
    Press(1);
    // The arguments are text, kind, four captions, default answer and title. Answers count from 1
    // while Press counts from 0, so pressing index 1 returns 2.
    EXPECT_EQ(ShowMessage(QStringLiteral("Save?"), 1, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                          QStringLiteral("Exit Zodazoda & Ruvuduz")),
              2);
    EXPECT_EQ(seen.first, QStringLiteral("Save?"));
    EXPECT_TRUE(seen.picture);
    EXPECT_EQ(seen.title, QStringLiteral("Exit Zodazoda & Ruvuduz"));
    EXPECT_FALSE(seen.secondShown);
    // The flag that refuses a second box must be down again after the first, or the next
    // ShowMessage would answer 0.
    EXPECT_FALSE(Core().MessageBoxOpen);

    Press(0);
    EXPECT_EQ(ShowMessage(QStringLiteral("Note"), 0, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("T")), 1);
    EXPECT_FALSE(seen.picture);
    // The size and position found by the layout test for a single OK button, here read back from
    // the real dialog.
    EXPECT_EQ(seen.widthPx, 103);
    EXPECT_EQ(seen.button1Left, 18);
}

// The keys of a box: Return answers its default button; Escape closes a box that has a single
// button (a box only to be read, as the points details), and answers nothing where there is a
// choice to make.
TEST_F(MessageBoxTest, ReturnAnswersTheDefaultAndEscapeClosesABoxWithOneButton) {
    // Answers are chosen to tell the ways of closing apart: Return has to give 2 where the default
    // is the second button, and the ignored Escape ends in 2 although the default is 1, because
    // the handler then presses the second button itself.
    const struct {
        const char* name;
        QString second;  // the second button's caption, or none
        int defaultAnswer;
        Qt::Key key;
        bool closedByKey;
        int answer;
    } cases[] = {
        {"one button, Return", {}, 1, Qt::Key_Return, true, 1},
        {"one button, Enter", {}, 1, Qt::Key_Enter, true, 1},
        {"one button, Escape", {}, 1, Qt::Key_Escape, true, 1},
        {"Yes and No, Return", QStringLiteral("No"), 2, Qt::Key_Return, true, 2},
        {"Yes and No, Escape", QStringLiteral("No"), 1, Qt::Key_Escape, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool closedByKey = false;
        AnswerNext<Dialog>([&](Dialog& d) {
            // The key reaches the button that has the focus, as the window system delivers it.
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so whether the box has gone can be
            // asked on the next line. The default answer counts from 1, the buttons from 0.
            QCoreApplication::sendEvent(&d.Command1[c.defaultAnswer - 1].Widget(), &press);
            closedByKey = !d.IsLoaded();
            // If the key left the box up, something else has to close it, or ShowMessage would
            // never return.
            if (!closedByKey) d.Command1[1].Click();
        });
        const QString first = c.second.isEmpty() ? QStringLiteral("OK") : QStringLiteral("Yes");
        EXPECT_EQ(ShowMessage(QStringLiteral("Points"), 1, first, c.second, {}, {}, c.defaultAnswer, QStringLiteral("T")), c.answer);
        EXPECT_EQ(closedByKey, c.closedByKey);
    }
}

TEST_F(MessageBoxTest, ClosedWithoutAButtonItAnswersItsDefault) {
    // Unloads the box as the user's closing of the window would, with no button involved.
    AnswerNext<Dialog>([](Dialog& d) { d.Unload(CloseReason::User); });
    EXPECT_EQ(ShowMessage(QStringLiteral("?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 2,
                          QStringLiteral("T")),
              2);
    AnswerNext<Dialog>([](Dialog& d) { d.Unload(CloseReason::User); });
    // The default comes back as it was given, even though no button has a caption, let alone the
    // third.
    EXPECT_EQ(ShowMessage(QStringLiteral("?"), 2, {}, {}, {}, {}, 3, QStringLiteral("T")), 3);
}

// A box whose default button acts ("Do It") names what its close answers; Return still answers
// the default.
TEST_F(MessageBoxTest, ABoxMayAnswerOtherThanItsDefaultWhenClosedWithoutAButton) {
    // The ninth argument, 2, is the answer for a box closed without a button. It differs from the
    // default of 1, so the result shows which of the two was used.
    AnswerNext<Dialog>([](Dialog& d) { d.Unload(CloseReason::User); });
    EXPECT_EQ(ShowMessage(QStringLiteral("?"), 5, QStringLiteral("Do It"), QStringLiteral("No Thanks"), {}, {}, 1,
                          QStringLiteral("T"), 2),
              2);
    AnswerNext<Dialog>([](Dialog& d) { d.Command1[0].Click(); });
    EXPECT_EQ(ShowMessage(QStringLiteral("?"), 5, QStringLiteral("Do It"), QStringLiteral("No Thanks"), {}, {}, 1,
                          QStringLiteral("T"), 2),
              1);
    // In tutorial mode a box with a foreign title is not shown at all, so no handler is queued. It
    // was skipped, not closed, and therefore answers the default 1 instead of the close answer 2.
    autoModes.tutorialMode = true;
    EXPECT_EQ(ShowMessage(QStringLiteral("?"), 5, QStringLiteral("Do It"), QStringLiteral("No Thanks"), {}, {}, 1,
                          QStringLiteral("T"), 2),
              1)
        << "a box the tutorial skips answers its default, as it always did";
}

TEST_F(MessageBoxTest, ASecondBoxWhileOneIsOpenAnswersZero) {
    // Starts at a value no box answers, so that the 0 checked at the end can only have come from
    // the inner call.
    int inner = -1;
    AnswerNext<Dialog>([&](Dialog& d) {
        // Called from inside the first box's handler, while that box is still open. The call must
        // return at once; the outer box is then answered as usual and still gives 1.
        inner = ShowMessage(QStringLiteral("again"), 0, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("T"));
        d.Command1[0].Click();
    });
    EXPECT_EQ(ShowMessage(QStringLiteral("first"), 0, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("T")), 1);
    EXPECT_EQ(inner, 0);
}

// Three cases in turn: a foreign title in tutorial mode is skipped, the tutorial's own title is
// shown, and with narration set even that one is skipped. A skipped box answers its default, which
// is 2 here to tell it from a press of the first button.
TEST_F(MessageBoxTest, TheTutorialShowsOnlyItsOwnBoxes) {
    autoModes.tutorialMode = true;
    mainWindow.introShowing = true;
    EXPECT_EQ(ShowMessage(QStringLiteral("x"), 0, QStringLiteral("OK"), QStringLiteral("No"), {}, {}, 2,
                          QStringLiteral("Other")),
              2);
    EXPECT_TRUE(mainWindow.introShowing) << "the start screen stays up";
    EXPECT_EQ(PendingModalAnswers(), 0);
    Press(0);
    EXPECT_EQ(ShowMessage(QStringLiteral("x"), 0, QStringLiteral("OK"), {}, {}, {}, 1,
                          QStringLiteral("Zodazoda & Ruvuduz Tutorial")),
              1);
    // A box that is really shown takes the start screen down, whereas the skipped one before it
    // left it up.
    EXPECT_FALSE(mainWindow.introShowing);
    autoModes.tutorialNarration = 1;
    EXPECT_EQ(ShowMessage(QStringLiteral("x"), 0, QStringLiteral("OK"), QStringLiteral("No"), {}, {}, 2,
                          QStringLiteral("Zodazoda & Ruvuduz Tutorial")),
              2);
    EXPECT_FALSE(FormLoaded<Dialog>());
}

TEST_F(MessageBoxTest, NextWithShiftSkipsTheTutorialsExplanations) {
    autoModes.tutorialMode = true;
    AnswerNext<Dialog>([](Dialog& d) {
        // Reports the mouse button going down on index 2 with Shift held, before the click itself.
        // The order matters: the click has to find Shift already noted.
        d.Command1_MouseDown(2, 1, 1, 0, 0);
        d.Command1[2].Click();
    });
    EXPECT_EQ(ShowMessage(QStringLiteral("x"), 0, QStringLiteral("Help"), QStringLiteral("Back"),
                          QStringLiteral("Next >>"), {}, 3, QStringLiteral("Zodazoda & Ruvuduz Tutorial")),
              3);
    EXPECT_TRUE(autoModes.tutorialSkipping);
    // The note of Shift must not outlive the box, or a plain click in a later one would count as a
    // click with Shift.
    EXPECT_FALSE(Core().ShiftClick);
}

TEST_F(MessageBoxTest, AreYouSureSpeaksARemark) {
    // The remark's number is this offset plus 11, hence the 111 looked for in the sound calls.
    Core().RemarkGroupOffset = 100;
    Press(0);
    ShowMessage(QStringLiteral("Are You Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                QStringLiteral("Exit and Sleep"));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("GetRandomText(111)")));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("SpeakOut(0, <remark 111>)")));
    EXPECT_TRUE(Core().SpeechText.isEmpty());
}

TEST_F(MessageBoxTest, ABoxClosedBeforeItSpokeLeavesNoTextForTheNext) {
    // Left over from earlier, as it were: both texts wait to be spoken when the first box opens.
    Core().SpeechText = QStringLiteral("stale words");
    Core().SpeechFollowText = QStringLiteral("stale follow");
    // Closed by the user while it waits to speak: the first turn of the event loop after it shows.
    QTimer::singleShot(0, [] {
        if (FormLoaded<Dialog>()) FormInstance<Dialog>().Unload(CloseReason::User);
    });
    ShowMessage(QStringLiteral("first"), 0, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("T"));
    EXPECT_TRUE(Core().SpeechText.isEmpty());
    EXPECT_TRUE(Core().SpeechFollowText.isEmpty());
    Press(0);
    ShowMessage(QStringLiteral("second"), 0, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("T"));
    // The log covers both boxes, so the old words may have been spoken neither by the one that was
    // closed early nor by the one after it.
    for (const QString& call : sound.calls) EXPECT_FALSE(call.contains(QLatin1String("stale"))) << qPrintable(call);
}

// The box's button pressed, or its close box clicked, the moment the box appears ("Game 1 - Round
// 1" answered at once): the click comes in the event loop that the box's own speech runs, and the
// box goes then and there. Nothing is done to it or for it after: no voice command is left
// listening for its buttons, none of its words is spoken after it went, and the memory it had is
// touched by nobody (the sanitized build checks that).
TEST_F(MessageBoxTest, ABoxAnsweredWhileItSpeaksIsLeftAloneOnceItWent) {
    const QString text = QStringLiteral("Game 1 - Round 1");
    const QString follow = QStringLiteral("the words after");
    // OK answers 1, while the close box answers the default, 2, so each result proves which way
    // the box was closed.
    const struct {
        const char* name;
        bool duringFollow;  // closed while the second text is spoken, else while the first is
        bool byCloseBox;    // the window's close box, else the OK button
        int answer;
    } cases[] = {
        {"OK while the text is spoken", false, false, 1},
        {"close box while the text is spoken", false, true, 2},
        {"OK while the words after it are spoken", true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so everything a run leaves behind or uses up is set afresh:
        // the log, the voice state and both texts.
        sound.calls.clear();
        sound.voiceButtonsActive = false;
        Core().MessageVoice = 0;
        Core().SpeechText = text;
        Core().SpeechFollowText = follow;
        // Becomes null when the dialog is deleted, so the wait below can ask about a box that may
        // already be freed.
        QPointer<Dialog> box;
        bool closedWhileSpeaking = false;
        sound.whileSpeaking = [&](const QString& spoken) {
            // Speech other than the chosen one passes untouched: the first text in two cases, the
            // one after it in the third.
            if (spoken != (c.duringFollow ? follow : text) || !FormLoaded<Dialog>()) return;
            box = &FormInstance<Dialog>();
            // The click comes from the event loop, not from this call, as a real one would. With
            // the box as the timer's context it is dropped if the box is deleted first.
            QTimer::singleShot(0, box, [&box, &c] {
                if (c.byCloseBox)
                    box->close();
                else
                    box->Command1[0].Click();
            });
            ASSERT_TRUE(WaitFor([&box] { return box.isNull() || !box->IsLoaded(); }, testing::kPatienceMs));
            // Reached only if the wait succeeded. The assertion above leaves just this lambda, so
            // the test itself checks the flag after ShowMessage returns.
            closedWhileSpeaking = true;
            // More turns of the loop, in which a box unloaded meanwhile would be freed.
            for (int turn = 0; turn < 3; ++turn) DoEvents();
        };
        EXPECT_EQ(ShowMessage(text, 0, QStringLiteral("OK"), QStringLiteral("Cancel"), {}, {}, 2, QStringLiteral("T")),
                  c.answer);
        // The hook refers to locals of this turn of the loop and must not stay installed beyond
        // it.
        sound.whileSpeaking = nullptr;
        ASSERT_TRUE(closedWhileSpeaking);
        EXPECT_FALSE(sound.voiceButtonsActive) << "voice commands left for a box that went";
        // The second text may be in the log only where the box lived long enough to begin it;
        // closed during the first, it must never start.
        EXPECT_EQ(sound.calls.contains(QStringLiteral("SpeakOut(0, the words after)")), c.duringFollow);
        EXPECT_TRUE(Core().SpeechText.isEmpty());
        EXPECT_TRUE(Core().SpeechFollowText.isEmpty());
        EXPECT_FALSE(Core().MessageBoxOpen);
    }
}

// In Qt's button and label texts a single ampersand marks a shortcut letter and a doubled one
// shows as one, so a path containing one has to be escaped before display.
TEST(EscapeAmpersands, EveryAmpersandShowsAsOne) {
    EXPECT_EQ(EscapeAmpersands(QStringLiteral("/home/a/Zodazoda & Ruvuduz/fdgprefs.reg")),
              QStringLiteral("/home/a/Zodazoda && Ruvuduz/fdgprefs.reg"));
    // Pairs already present are doubled as well, two becoming four. Escaping a text twice would
    // therefore show too many.
    EXPECT_EQ(EscapeAmpersands(QStringLiteral("&&x&")), QStringLiteral("&&&&x&&"));
    EXPECT_EQ(EscapeAmpersands(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST_F(MessageBoxTest, ResultsOpensTheScoreboardAndLeavesTheBoxUp) {
    gameFlow.gameNumber = 3;
    bool boxUpMeanwhile = false;
    bool modalMeanwhile = false;
    // Runs at the moment the scoreboard opens and notes whether the box is still visible and
    // whether the table counts a modal form as open.
    gameFlow.onShowScoreboard = [&](int) {
        boxUpMeanwhile = FormLoaded<Dialog>() && FormInstance<Dialog>().isVisible();
        modalMeanwhile = table.modalFormOpen;
    };
    bool stillUp = false;
    AnswerNext<Dialog>([&](Dialog& d) {
        // The scoreboard has come and gone by the time this click returns, so the next line sees
        // the box as it is afterwards: visible, with the answer still at -998 instead of 2.
        d.Command1[1].Click();
        stillUp = d.isVisible() && Core().MessageAnswer == -998;
        d.Command1[0].Click();
    });
    EXPECT_EQ(ShowMessage(QStringLiteral("Game over"), 1, QStringLiteral("OK"), QStringLiteral("Results"), {}, {}, 1,
                          QStringLiteral("T")),
              1);
    EXPECT_TRUE(stillUp);
    EXPECT_TRUE(boxUpMeanwhile);
    EXPECT_TRUE(modalMeanwhile);
    EXPECT_FALSE(table.modalFormOpen);
    EXPECT_TRUE(gameFlow.calls.contains(QStringLiteral("ShowScoreboard(1)")));
}

// Back from the scoreboard the pointer returns to the default button; without AutoDialog it stays.
TEST_F(MessageBoxTest, WithAutoDialogThePointerComesBackToTheDefaultButtonAfterTheScoreboard) {
    const QPoint parked(3, 4);
    for (const bool autoDialog : {true, false}) {
        SCOPED_TRACE(autoDialog);
        prefs.autoDialog = autoDialog;
        pointer::MoveTo(parked.x(), parked.y());
        // Moves the pointer off the button while the scoreboard is up. Without this it would still
        // rest there, and its return could not be observed.
        gameFlow.onShowScoreboard = [&](int) { pointer::MoveTo(parked.x(), parked.y()); };
        QPoint middle, shown, back;
        AnswerNext<Dialog>([&](Dialog& d) {
            const CommandButton& ok = d.Command1[0];
            // Worked out while the box is on the screen, since its global position is known only
            // then.
            middle = ok.mapToGlobal(QPoint(ok.Width() / 2, ok.Height() / 2));
            shown = pointer::Position();
            d.Command1[1].Click();
            back = pointer::Position();
            d.Command1[0].Click();
        });
        EXPECT_EQ(ShowMessage(QStringLiteral("Game over"), 1, QStringLiteral("OK"), QStringLiteral("Results"), {}, {}, 1,
                              QStringLiteral("T")),
                  1);
        // Without AutoDialog the pointer must be at the parked place both times, so neither
        // opening the box nor returning from the scoreboard may move it.
        EXPECT_EQ(shown, autoDialog ? middle : parked);
        EXPECT_EQ(back, autoDialog ? middle : parked) << "after the scoreboard";
    }
}

TEST_F(MessageBoxTest, AVanishedPeerIsReportedAfterTheBoxWithTheFirstAnswerKept) {
    // The link's end comes at once, or waits for the loop's top because an action runs below the
    // box's caller: then the link stays dropped, so that the action's waits end and it gives up.
    for (const bool waitsForTheLoopsTop : {false, true}) {
        SCOPED_TRACE(waitsForTheLoopsTop ? "the end waits for the loop's top" : "the end at once");
        link.onlineGame = true;
        link.linkDropped = false;
        link.disconnectWaitsForTheLoopsTop = waitsForTheLoopsTop;
        sound.calls.clear();
        QStringList order;
        // Two handlers are queued because one ShowMessage call brings two boxes: the question,
        // then the report that the opponent has gone. They are used in the order queued.
        AnswerNext<Dialog>([&](Dialog& d) {
            EXPECT_TRUE(sound.eventCatcherEnabled);
            // The link ends while the question is still open. The report has to wait until that
            // box is answered, as `order` shows.
            link.disconnectCause = 2;
            link.linkDropped = true;
            order << d.Caption();
            d.Command1[1].Click();
        });
        AnswerNext<Dialog>([&](Dialog& d) {
            order << d.Caption() + QStringLiteral(": ") + d.Label1[0].Caption();
            d.Command1[0].Click();
        });
        // The result is 2, from the question, although the report after it was answered with its
        // first button.
        EXPECT_EQ(ShowMessage(QStringLiteral("Play on?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                              QStringLiteral("Question")),
                  2);
        // Stops the test if the report never came, because the next check reads order[1].
        ASSERT_EQ(order.size(), 2);
        EXPECT_EQ(order[1], QStringLiteral("Zodazoda & Ruvuduz - Offline: Your opponent has disconnected.\r\n\r\nYou are "
                                           "no longer online."));
        // The cause is used up by the report, whichever way the link ends; the link's dropped
        // state is cleared only where the end comes at once.
        EXPECT_EQ(link.disconnectCause, -998);
        EXPECT_EQ(link.linkDropped, waitsForTheLoopsTop);
        EXPECT_TRUE(sound.calls.contains(QStringLiteral("SpeakOut(0, Your opponent has disconnected.)")));
        EXPECT_FALSE(sound.eventCatcherEnabled);
    }
}

TEST_F(MessageBoxTest, TheCheckBoxIsShownOnRequestAndItsStateComesBack) {
    // The flag works in both directions: set before the call it asks for the check box, and after
    // the call it holds whether the box was ticked.
    Core().DontShowAgain = true;
    AnswerNext<Dialog>([](Dialog& d) {
        EXPECT_TRUE(d.Check1.Visible());
        d.Check1.SetValue(1);
        d.Command1[0].Click();
    });
    ShowMessage(QStringLiteral("Do you want to knock now?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                QStringLiteral("You Could Knock"));
    EXPECT_TRUE(Core().DontShowAgain);
    Press(0);
    // With the flag down beforehand the box shows no check box.
    Core().DontShowAgain = false;
    ShowMessage(QStringLiteral("x"), 2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("T"));
    EXPECT_FALSE(seen.checkBox);
}

TEST_F(MessageBoxTest, ABoxClosedWithoutAButtonOrNeverShownLeavesTheCheckBoxsState) {
    Core().DontShowAgain = true;
    // Closed without a button and without touching the check box. The flag, true as a request,
    // must come back false, since nobody ticked anything.
    AnswerNext<Dialog>([](Dialog& d) { d.Unload(); });
    EXPECT_EQ(ShowMessage(QStringLiteral("Knock?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1,
                          QStringLiteral("Q")),
              1);
    EXPECT_FALSE(Core().DontShowAgain) << "closed unticked";

    Core().DontShowAgain = true;
    AnswerNext<Dialog>([](Dialog& d) {
        d.Check1.SetValue(1);
        d.Unload();
    });
    ShowMessage(QStringLiteral("Knock?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, QStringLiteral("Q"));
    EXPECT_TRUE(Core().DontShowAgain) << "closed ticked";

    // A box skipped by the tutorial must clear the flag too; otherwise the caller would take its
    // own request for a tick. This case stands last because tutorial mode stays on from here.
    autoModes.tutorialMode = true;
    Core().DontShowAgain = true;
    ShowMessage(QStringLiteral("Knock?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, QStringLiteral("Q"));
    EXPECT_FALSE(Core().DontShowAgain) << "never shown";
}

TEST_F(MessageBoxTest, ALongTextUsesTheSecondLabel) {
    // With the 30 characters added below, the text has 1035, over the limit of 1024, so it is
    // split at the line break and the second label starts with "rest".
    const QString text = QString(1000, QLatin1Char('a')) + QStringLiteral("\nrest");
    Press(0);
    ShowMessage(text + QString(30, QLatin1Char('z')), 0, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("T"));
    EXPECT_TRUE(seen.secondShown);
    EXPECT_EQ(seen.second, QStringLiteral("rest") + QString(30, QLatin1Char('z')));
}

// A neighbour that fails once the box is being prepared.
class FailingAutoModes final : public AutoModeNeighbour {
public:
    int TutorialNarration() const override { Raise(err::InvalidCall); }
};

TEST_F(MessageBoxTest, AFailureDoesNotLeaveTheGuardSet) {
    FailingAutoModes failing;
    // Points at a local object, so the fixture's own neighbour has to be put back before the test
    // ends, and before the second box, which is meant to succeed.
    Neighbours().autoModes = &failing;
    // The error does not reach the caller: ShowMessage reports it and answers 0. The reported
    // location lists the arguments, with empty captions as blanks between the commas.
    EXPECT_EQ(ShowMessage(QStringLiteral("x"), 0, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("T")), 0);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Message:ShowMessage (x, 0, OK, , , , 1, T)"));
    EXPECT_FALSE(Core().MessageBoxOpen);
    Neighbours().autoModes = &autoModes;
    // The failure may have left a dialog loaded but never shown. It is unloaded so that the next
    // box starts from a new one.
    if (FormLoaded<Dialog>()) FormInstance<Dialog>().Unload();
    // The real proof that the guard was released: a second box opens and returns its button, not
    // 0.
    Press(0);
    EXPECT_EQ(ShowMessage(QStringLiteral("x"), 0, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("T")), 1);
}

// With AutoDialog the pointer rests on the middle of the default button, where the box stands on
// the screen (no allowance for a caption the desktop may not draw).
TEST_F(MessageBoxTest, WithAutoDialogThePointerRestsOnTheDefaultButton) {
    prefs.autoDialog = true;
    pointer::MoveTo(3, 3);
    QPoint expected, at;
    AnswerNext<Dialog>([&](Dialog& d) {
        const QWidget& button = d.Command1[1].Widget();
        expected = button.mapToGlobal(QPoint(button.width() / 2, button.height() / 2));
        // Gives the pointer up to two seconds to arrive. The wait's result is not used; the
        // position read next is compared after the box has closed, so a timeout shows up there.
        WaitFor([&] { return pointer::Position() == expected; }, 2000);
        at = pointer::Position();
        d.Command1[1].Click();
    });
    ShowMessage(QStringLiteral("Save?"), 1, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 2, QStringLiteral("T"));
    EXPECT_EQ(at, expected);
}

TEST_F(MessageBoxTest, TheBoxStandsOverTheMainWindow) {
    Form main;
    // Left, top, width and height in twips. A box 3000 wide and 2500 high is then expected at 1500
    // + 3000 = 4500 across and 1500 + 150 + 2500 = 4150 down, the 150 setting it ten pixels below
    // the centre.
    main.Move(1500, 1500, 9000, 7500);
    main.Show();
    mainWindow.mainForm = &main;
    int left = 0, top = 0, width = 0, height = 0;
    AnswerNext<Dialog>([&](Dialog& d) {
        left = d.Left();
        top = d.Top();
        width = d.Width();
        height = d.Height();
        d.Command1[0].Click();
    });
    ShowMessage(QStringLiteral("Over the table"), 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("T"));
    // Windows stand on whole pixels (15 twips).
    EXPECT_NEAR(left, 1500 + (9000 - width) / 2, 15);
    EXPECT_NEAR(top, 1500 + 150 + (7500 - height) / 2, 15);
    // The form is a local of this test, so the pointer to it is cleared before it is destroyed.
    mainWindow.mainForm = nullptr;
}

}  // namespace
}  // namespace rvz

namespace rvz {
namespace {

TEST_F(MessageBoxTest, TheDoubleClickAdviceComesAtTheFourthAndEveryFiftyFourthAfter) {
    QStringList shown;
    // Answers every box that appears, unlike AnswerNext, which serves one. The test cannot say
    // beforehand which clicks will bring up a box.
    SetModalAnswerer([&](Form& form) {
        auto& d = static_cast<Dialog&>(form);
        shown << d.Caption();
        d.Command1[0].Click();
    });
    std::vector<int> advisedAt;
    // Runs just far enough for three advices: 4, 4 + 54 = 58 and 58 + 54 = 112.
    for (int click = 1; click <= 112; ++click) {
        const int before = static_cast<int>(shown.size());
        TrapDoubleClick();
        // The answerer adds a caption for each box, so a longer list means that this very click
        // brought up the advice.
        if (shown.size() > before) advisedAt.push_back(click);
    }
    EXPECT_EQ(advisedAt, (std::vector<int>{4, 58, 112}));
    EXPECT_EQ(Core().BellsRung, 3);
    EXPECT_EQ(shown[0], QStringLiteral("Zodazoda & Ruvuduz Advisory"));
}

TEST_F(MessageBoxTest, TheMusicPanelKeepsItselfCurrentAndOnlyItsFourthButtonCloses) {
    sound.musicTrack = QStringLiteral("/music/tunes/first.mid");
    // 150000 long and 75000 played make the "50% of 2 min 30 sec" expected below, so both are in
    // milliseconds.
    sound.musicLength = 150000;
    sound.musicPlayed = 75000;
    QStringList texts;
    AnswerNext<Dialog>([&](Dialog& d) {
        // The wait leaves the open panel time to refresh its text by itself. With the dialog as
        // context the timer cannot fire after the panel is gone.
        QTimer::singleShot(600, &d, [&] {
            texts << d.Label1[0].Caption();
            EXPECT_TRUE(sound.voiceButtonsActive) << "voice commands reach the open panel";
            EXPECT_EQ(sound.voiceButtons[3], QStringLiteral("OK"));
            // Neither this button nor Skip closes the panel; the first only changes its caption,
            // and the nested timer below still finds the panel open.
            d.Command1[1].Click();  // Pause
            EXPECT_EQ(d.Command1[1].Caption(), QStringLiteral("Resume"));
            d.Command1[0].Click();  // Skip
            sound.musicTrack.clear();
            sound.musicLength = 0;  // a track of unknown length never divides by zero
            QTimer::singleShot(600, &d, [&] {
                texts << d.Label1[0].Caption();
                EXPECT_FALSE(d.Command1[1].Enabled());
                d.Command1[3].Click();
            });
        });
    });
    // The caller passes "0% of 0 min 0 sec", so the 50% seen later can only come from the panel's
    // own refresh.
    const QString text = QStringLiteral("Folder: /music/tunes\n\nMode:  Cycle Play\n\nFile:      first.mid\n\nPlaying: 0% of 0 "
                                        "min 0 sec");
    EXPECT_EQ(ShowMessage(text, 5, {}, QStringLiteral("Pause"), QStringLiteral("Select"), QStringLiteral("OK"), 4,
                          QStringLiteral("Music Status")),
              4);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Folder: /music/tunes\n\nMode:  Cycle Play\n\nFile:      first.mid\n\nPlaying: 50% "
                                       "of 2 min 30 sec"));
    // The track's path was cleared, yet the folder and file lines keep the last names; only the
    // final line changes, to "Paused:" because of the click on Pause and to "Finished" because no
    // length is left.
    EXPECT_EQ(texts[1], QStringLiteral("Folder: /music/tunes\n\nMode:  Cycle Play\n\nFile:      first.mid\n\nPaused:  "
                                       "Finished"));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("PauseMusic")));
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("SwitchMusic(2)")));
    EXPECT_FALSE(sound.voiceButtonsActive);
}

}  // namespace
}  // namespace rvz

namespace rvz {
namespace {

TEST_F(MessageBoxTest, ABoxOverAWindowWithVoiceCommandsGivesTheirCaptionsBack) {
    // Sets the state of a window beneath that has voice commands of its own and wants them kept
    // while a box borrows the slots.
    sound.voiceButtonsKeep = true;
    sound.voiceButtons[0] = QStringLiteral("OK");
    sound.voiceButtons[1] = QStringLiteral("Replay");
    QString whileUp;
    AnswerNext<Dialog>([&](Dialog& d) {
        // Read while the box is up: its own captions must have replaced those of the window
        // beneath.
        whileUp = sound.voiceButtons[0] + QLatin1Char('|') + sound.voiceButtons[1];
        d.Command1[0].Click();
    });
    ShowMessage(QStringLiteral("Sure?"), 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, QStringLiteral("T"));
    EXPECT_EQ(whileUp, QStringLiteral("Yes|No"));
    // "Replay" was overwritten by "No" in the meantime, so finding it here shows that the captions
    // were saved and put back, not merely left alone.
    EXPECT_EQ(sound.voiceButtons[1], QStringLiteral("Replay"));
    EXPECT_TRUE(sound.voiceButtonsKeep);
    EXPECT_TRUE(sound.voiceButtonsActive);
    EXPECT_TRUE(sound.calls.contains(QStringLiteral("ShutSpeechUp")));
}

}  // namespace
}  // namespace rvz

namespace rvz {
namespace {

TEST_F(MessageBoxTest, TheTutorialsBoxStandsClearOfTheCardsAndItsHelpLeavesItUp) {
    Form main;
    main.Move(1500, 1500, 12000, 9000);
    main.Show();
    mainWindow.mainForm = &main;
    autoModes.tutorialMode = true;
    // Puts the game in the middle of play, the situation in which the tutorial's box keeps to the
    // right edge instead of the centre.
    gameFlow.playPhase = 2;
    gameFlow.deckSize = 48;
    gameFlow.playedCount = 31;
    int left = 0, top = 0, width = 0;
    bool upAfterHelp = false;
    AnswerNext<Dialog>([&](Dialog& d) {
        left = d.Left();
        top = d.Top();
        width = d.Width();
        // Help acts without answering: the box must still be visible afterwards, and only the
        // click on index 2 ends the call.
        d.Command1[0].Click();  // Help
        upAfterHelp = d.isVisible();
        d.Command1[2].Click();
    });
    // The second caption is empty, but the slots keep their numbers, so "Next >>" answers 3 and
    // not 2.
    EXPECT_EQ(ShowMessage(QStringLiteral("Now play a card."), 0, QStringLiteral("Help"), {}, QStringLiteral("Next >>"), {},
                          3, QStringLiteral("Zodazoda & Ruvuduz Tutorial")),
              3);
    EXPECT_TRUE(upAfterHelp);
    EXPECT_TRUE(mainWindow.calls.contains(QStringLiteral("ShowHelp(4321)")));
    // The right edges meet: with the form at 1500 and 12000 wide, a box 3000 wide starts at 10500.
    EXPECT_NEAR(left, main.Left() + main.Width() - width, 15) << "flush right";
    // Directly below the main window's caption and menu bar, whose heights come in pixels and are
    // turned into twips.
    EXPECT_NEAR(top, main.Top() + (screen::MenuBarHeight() + screen::CaptionHeight()) * 15, 15);
    mainWindow.mainForm = nullptr;
}

}  // namespace
}  // namespace rvz
