/*
 * Drives the platform's form controls as a program and as a user would, and compares the values
 * and callbacks that follow. Each test works on a Panel that holds the controls and is fetched in
 * SetUp and unloaded in TearDown. A test hooks callbacks that count or record, then calls setters
 * or sends made-up Qt events. QApplication::sendEvent delivers an event before it returns, so the
 * records can be compared at once. Their order and number matter as much as the final values,
 * since a doubled or missing callback is a failure.
 */
#include "platform/controls.h"

#include "platform/events.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "support/temp_root.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace rvz {
namespace {

class Panel : public Form {
public:
    Label Caption{*this};
    CheckBox Check{*this, QStringLiteral("&Sound")};
    Frame Group{*this, QStringLiteral("Game")};
    // Group must be declared before this array: members are initialised in the order of their
    // declaration, and the array is given the frame as its container. Elsewhere sits on the form
    // directly, which makes it a member of another group.
    ControlArray<OptionButton> Games{0, 2, Group};
    OptionButton Elsewhere{*this, QStringLiteral("Elsewhere")};
    TextBox Name{*this};
    ComboBox Fonts{*this, 2};
    ListBox Players{*this};
    FileListBox Files{*this};
    ScrollBar Scroll{*this, Qt::Vertical};
    Slider Level{*this};
    rvz::Line Rule{*this};
    PictureBox Picture{*this};
    CommandButton Go{*this, QStringLiteral("&Go")};
    // The mouse events that reached the form itself.
    std::vector<QString> formEvents;

protected:
    // These three handlers only record that an event arrived at the form; a test that expects
    // controls to keep their mouse events requires the list to stay empty.
    void Form_MouseDown(int, int, double, double) override { formEvents.push_back(QStringLiteral("down")); }
    void Form_MouseUp(int, int, double, double) override { formEvents.push_back(QStringLiteral("up")); }
    void Form_MouseMove(int, int, double, double) override { formEvents.push_back(QStringLiteral("move")); }
};

class ControlsTest : public rvz::testing::TempRootTest {
protected:
    // The base class is set up first, so that its temporary root is ready before the form is made.
    void SetUp() override {
        TempRootTest::SetUp();
        panel_ = &FormInstance<Panel>();
    }
    // The reverse of SetUp: the forms are unloaded and pending events handled before the base
    // class ends its part.
    void TearDown() override {
        UnloadAllForms();
        DoEvents();
        TempRootTest::TearDown();
    }
    Panel& P() { return *panel_; }

private:
    // Fetched anew in each SetUp and not deleted here; UnloadAllForms deals with the form, so this
    // pointer is not to be used after it.
    Panel* panel_ = nullptr;
};

// Sends one mouse event at a place in the widget's own coordinates. Qt wants both the button that
// caused the event and the buttons held after it, and after a release none is held. Shift is set
// on every event, which is why the handlers below see a shift value of 1.
void SendMouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::ShiftModifier);
    QApplication::sendEvent(&w, &e);
}

TEST_F(ControlsTest, ALineCoversItsEndPointsAndDrawsInItsColour) {
    Line& line = P().Rule;
    line.SetPoints(46, 90, 46, 10);
    // The end points are given bottom first, yet the widget's rectangle starts at the upper one.
    // Both ends count, so the height is 90 - 10 + 1 = 81 and an upright line is 1 wide. X1 and Y2
    // still answer the points as they were given.
    EXPECT_EQ(QRect(line.Left(), line.Top(), line.Width(), line.Height()), QRect(46, 10, 1, 81));
    EXPECT_EQ(line.X1(), 46);
    EXPECT_EQ(line.Y2(), 10);
    line.SetBorderColor(RGB(255, 0, 0));
    const QImage drawn = line.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(255, 0, 0));
    // Row 80 is the last of the 81 rows, so the line is painted right up to its second end point.
    EXPECT_EQ(drawn.pixelColor(0, 80), QColor(255, 0, 0));
    EXPECT_TRUE(line.testAttribute(Qt::WA_TransparentForMouseEvents)) << "a line takes no input";
}

TEST_F(ControlsTest, ValueChangesByTheProgramRaiseClickOnce) {
    int clicks = 0;
    P().Check.OnClick = [&] { ++clicks; };
    P().Check.SetValue(1);
    // The value is already 1, so no click is raised; the two clicks counted below come from the
    // changes to 1 and to 2.
    P().Check.SetValue(1);
    EXPECT_EQ(P().Check.Value(), 1);
    P().Check.SetValue(2);
    EXPECT_EQ(P().Check.Value(), 2);
    EXPECT_EQ(clicks, 2);
    // The user's click goes from greyed to ticked, never back to greyed.
    P().Check.click();
    EXPECT_EQ(P().Check.Value(), 1);
    P().Check.click();
    EXPECT_EQ(P().Check.Value(), 0);
    // Two clicks from the program's changes and two from the user's.
    EXPECT_EQ(clicks, 4);
}

TEST_F(ControlsTest, OptionButtonsExcludeEachOtherWithinTheirContainer) {
    std::vector<int> clicked;
    P().Games.ForEach([&](OptionButton& b) { b.OnClick = [&clicked, &b] { clicked.push_back(b.Index()); }; });
    P().Elsewhere.SetValue(true);
    P().Games[1].SetValue(true);
    P().Games[2].SetValue(true);
    EXPECT_FALSE(P().Games[1].Value());
    EXPECT_TRUE(P().Games[2].Value());
    EXPECT_TRUE(P().Elsewhere.Value());  // another container, another group
    // Button 1 was switched off when button 2 was chosen, but that raised no click for it: only
    // the buttons switched on are listed.
    EXPECT_EQ(clicked, (std::vector<int>{1, 2}));
    // The program may switch off the chosen button without choosing another one.
    P().Games[2].SetValue(false);
    EXPECT_FALSE(P().Games[2].Value());
}

TEST_F(ControlsTest, SortedListsAndSelection) {
    ComboBox& fonts = P().Fonts;
    fonts.SetSorted(true);
    int clicks = 0;
    fonts.OnClick = [&] { ++clicks; };
    for (const char* name : {"Verdana", "arial", "Courier", "Times"}) fonts.AddItem(QString::fromLatin1(name));
    // Sorting ignores case, or "arial" would stand after the capitals. Before the last insertion
    // the list is arial, Courier, Verdana, so "Times" lands at index 2 and pushes "Verdana" to 3.
    EXPECT_EQ(fonts.NewIndex(), 2);  // "Times" went between "Courier" and "Verdana"
    EXPECT_EQ(fonts.ListIndex(), -1);  // adding selects nothing
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(fonts.List(0), QStringLiteral("arial"));
    EXPECT_EQ(fonts.List(3), QStringLiteral("Verdana"));
    // Selecting from the program raises a click just as a user's choice does, while adding entries
    // raised none.
    fonts.SetListIndex(2);
    EXPECT_EQ(fonts.Text(), QStringLiteral("Times"));
    EXPECT_EQ(clicks, 1);
    fonts.SetItemData(2, 42);
    EXPECT_EQ(fonts.ItemData(2), 42);
    // Four entries have the indexes 0 to 3, so 4 is the first one refused.
    EXPECT_THROW(fonts.SetListIndex(4), RuntimeError);

    ListBox& players = P().Players;
    std::vector<int> chosen;
    players.OnClick = [&] { chosen.push_back(players.ListIndex()); };
    players.AddItem(QStringLiteral("Fred"));
    players.AddItem(QStringLiteral("Anna"));
    // Inserted at a given place, the list reads Fred, Bob, Anna, and index 2 chosen below is Anna.
    players.AddItem(QStringLiteral("Bob"), 1);
    EXPECT_EQ(players.List(1), QStringLiteral("Bob"));
    players.SetListIndex(2);
    // Removing an entry above the selected one moves the rest up but tells no further click, so
    // only the 2 from SetListIndex was recorded.
    players.RemoveItem(0);
    EXPECT_EQ(players.ListCount(), 2);
    EXPECT_EQ(chosen, (std::vector<int>{2}));
}

TEST_F(ControlsTest, ListEntriesKeepTheirNumberWhenRenamedAndPositionsOutsideAreRefused) {
    // The parameter is a template type, so that the combo box and the list box run through the
    // very same checks.
    const auto check = [](auto& list) {
        list.AddItem(QStringLiteral("one"));
        list.AddItem(QStringLiteral("two"));
        list.SetItemData(1, -7);
        // Renaming must replace only the text; if the entry were removed and added again, its
        // number -7 could be lost.
        list.SetList(1, QStringLiteral("zwei"));
        EXPECT_EQ(list.List(1), QStringLiteral("zwei"));
        EXPECT_EQ(list.ItemData(1), -7);
        // An entry that was given no number answers 0.
        EXPECT_EQ(list.ItemData(0), 0);
        // Reading a text outside the list answers ""; everything else there is an error.
        EXPECT_EQ(list.List(2), QString());
        EXPECT_EQ(list.List(-1), QString());
        EXPECT_THROW(list.SetList(2, QStringLiteral("drei")), RuntimeError);
        EXPECT_THROW(list.ItemData(-1), RuntimeError);
        EXPECT_THROW(list.SetItemData(2, 1), RuntimeError);
    };
    {
        SCOPED_TRACE("combo box");
        check(P().Fonts);
    }
    {
        SCOPED_TRACE("list box");
        check(P().Players);
    }
}

// Patterns are separated by semicolons and ignore case, so "*.mid" takes b.MID. The hidden file is
// left out although its name ends in .mid, and the files are listed by name, not in the order they
// were written.
TEST_F(ControlsTest, FileListShowsTheFilesOfItsPatterns) {
    Root().Write(QStringLiteral("music/b.MID"), "x");
    Root().Write(QStringLiteral("music/a.mp3"), "x");
    Root().Write(QStringLiteral("music/c.wav"), "x");
    Root().Write(QStringLiteral("music/.hidden.mid"), "x");
    int pathChanges = 0;
    P().Files.OnPathChange = [&] { ++pathChanges; };
    P().Files.SetPattern(QStringLiteral("*.mid;*.mp3"));
    P().Files.SetPath(Root().File(QStringLiteral("music")));
    ASSERT_EQ(P().Files.ListCount(), 2);
    EXPECT_EQ(P().Files.List(0), QStringLiteral("a.mp3"));
    EXPECT_EQ(P().Files.List(1), QStringLiteral("b.MID"));
    // Setting the pattern counts as no path change; the single one comes from SetPath.
    EXPECT_EQ(pathChanges, 1);
    // With nothing selected the file name is empty, even though the list has entries.
    EXPECT_EQ(P().Files.FileName(), QString());
    P().Files.SetListIndex(1);
    EXPECT_EQ(P().Files.FileName(), QStringLiteral("b.MID"));
}

TEST_F(ControlsTest, TextBoxChangesAndSwallowedKeys) {
    int changes = 0;
    P().Name.OnChange = [&] { ++changes; };
    P().Name.SetText(QStringLiteral("Fred"));
    EXPECT_EQ(changes, 1);
    // The handler gets the character code by reference, and setting it to 0 swallows the key. 13
    // is the carriage return that the Enter key sends.
    P().Name.OnKeyPress = [](int& ascii) {
        if (ascii == 13) ascii = 0;
    };
    // The text box passes its focus on to an inner editor, and sendEvent does not follow a focus
    // proxy, so the keys must go to that editor directly.
    QWidget* editor = P().Name.Widget().focusProxy();
    ASSERT_NE(editor, nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editor, &enter);
    QApplication::sendEvent(editor, &x);
    EXPECT_EQ(P().Name.Text(), QStringLiteral("Fredx"));
    // One change from SetText and one from the x; the swallowed Enter added none.
    EXPECT_EQ(changes, 2);
}

TEST_F(ControlsTest, MouseEventsCarryButtonShiftAndPositionAndClickFollowsRelease) {
    std::vector<QString> events;
    Label& label = P().Caption;
    label.Move(10, 10, 80, 20);
    label.OnMouseDown = [&](int b, int s, double x, double y) {
        events.push_back(QStringLiteral("down %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y));
    };
    label.OnMouseUp = [&](int b, int, double, double) { events.push_back(QStringLiteral("up %1").arg(b)); };
    label.OnClick = [&] { events.push_back(QStringLiteral("click")); };
    label.OnDblClick = [&] { events.push_back(QStringLiteral("dblclick")); };
    SendMouse(label, QEvent::MouseButtonPress, QPoint(5, 6));
    SendMouse(label, QEvent::MouseButtonRelease, QPoint(5, 6));
    // Qt reports the second press of a double click as this event in place of a press. It must
    // give "dblclick" without another "down", and the release after it gives "up" without another
    // "click".
    SendMouse(label, QEvent::MouseButtonDblClick, QPoint(5, 6));
    SendMouse(label, QEvent::MouseButtonRelease, QPoint(5, 6));
    SendMouse(label, QEvent::MouseButtonPress, QPoint(5, 6), Qt::RightButton);
    SendMouse(label, QEvent::MouseButtonRelease, QPoint(5, 6), Qt::RightButton);
    // "down 1 1 5 6" is the left button, Shift, and the position 5,6. The right button is 2 and
    // raises no click on its release.
    EXPECT_EQ(events, (std::vector<QString>{"down 1 1 5 6", "up 1", "click", "dblclick", "up 1", "down 2 1 5 6", "up 2"}));
}

// A control's mouse events are its own: a move over a picture box, a label or a button, or a
// click on one, never reaches the form below as well (a form's move handler that ends a hover
// would end the control's own hover at once).
TEST_F(ControlsTest, MouseEventsOverAControlDoNotReachTheForm) {
    Panel& panel = P();
    panel.Show();
    int pictureMoves = 0;
    panel.Picture.Move(100, 10, 80, 40);
    panel.Picture.OnMouseMove = [&](int, int, double, double) { ++pictureMoves; };
    panel.Caption.Move(10, 10, 80, 20);
    panel.Go.Move(10, 100, 80, 24);
    // The casts give the three different controls one common type, which the braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(&panel.Picture), static_cast<QWidget*>(&panel.Caption), static_cast<QWidget*>(&panel.Go)}) {
        SendMouse(*w, QEvent::MouseMove, QPoint(5, 6), Qt::NoButton);
        // A plain Qt button ignores presses other than the left one, and Qt hands an ignored mouse
        // event on to the parent widget. The right button therefore tests whether the control
        // really keeps the event.
        SendMouse(*w, QEvent::MouseButtonPress, QPoint(5, 6), Qt::RightButton);
        SendMouse(*w, QEvent::MouseButtonRelease, QPoint(5, 6), Qt::RightButton);
    }
    EXPECT_EQ(pictureMoves, 1);
    // The message is put together only when the check fails, and then the list holds at least one
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(panel.formEvents.empty()) << panel.formEvents.size() << " reached the form, the first " << panel.formEvents.front().toStdString();
}

TEST_F(ControlsTest, LabelShowsDoubledAmpersandOnceAndAutoSizesToItsText) {
    Label& label = P().Caption;
    label.SetAutoSize(true);
    label.SetCaption(QStringLiteral("Zodazoda && Ruvuduz"));
    const QFontMetrics metrics(label.Font());
    // The width is measured for the text as shown, with a single ampersand; counting both would
    // make the label too wide.
    EXPECT_EQ(label.Width(), metrics.horizontalAdvance(QStringLiteral("Zodazoda & Ruvuduz")));
    const int oneLine = label.Height();
    label.SetCaption(QStringLiteral("one\r\ntwo\nthree"));
    // "\r\n" is one line break, not two: the caption has three lines, and a fourth would show in
    // the height.
    EXPECT_EQ(label.Height(), 3 * oneLine);
}

// A label's fields are set before its control part gives it its font (a font change, on which a
// label refits), and an auto-sized label refits to every later font.
TEST_F(ControlsTest, ALabelIsWholeBeforeItsFirstFontAndRefitsOnEveryFontChange) {
    // This label is local and is destroyed when the test body ends, before TearDown unloads the
    // form it was made on.
    Label label{P(), QStringLiteral("Zodazoda")};
    EXPECT_EQ(label.Caption(), QStringLiteral("Zodazoda"));
    EXPECT_FALSE(label.AutoSize());
    EXPECT_FALSE(label.WordWrap());
    EXPECT_EQ(label.BackStyle(), 1);
    EXPECT_EQ(label.BorderStyle(), 0);
    EXPECT_EQ(label.Alignment(), 0);
    EXPECT_TRUE(label.UseMnemonic());
    label.SetAutoSize(true);
    const int small = label.Height();
    label.SetFontSize(label.FontSize() * 3);
    // The text's bounding box, which may be a pixel wider than its advance at a large size.
    EXPECT_NEAR(label.Width(), QFontMetrics(label.Font()).horizontalAdvance(QStringLiteral("Zodazoda")), 1);
    // Only growth is asked for here, because line height need not scale exactly with the font
    // size.
    EXPECT_GT(label.Height(), small);
}

TEST_F(ControlsTest, ASliderTakesItsBoundsInAnyOrderAndTellsChangesOnce) {
    Slider& slider = P().Level;
    std::vector<QString> events;
    slider.OnChange = [&] { events.push_back(QStringLiteral("change %1").arg(slider.Value())); };
    slider.OnScroll = [&] { events.push_back(QStringLiteral("scroll %1").arg(slider.Value())); };
    // A low bound far down first, so that a high bound below the old low one is taken as given.
    slider.SetMin(-9999);
    slider.SetMax(-5);
    slider.SetMin(-20);
    EXPECT_EQ(slider.Min(), -20);
    EXPECT_EQ(slider.Max(), -5);
    slider.SetLargeChange(3);
    EXPECT_EQ(slider.LargeChange(), 3);
    EXPECT_EQ(slider.tickInterval(), 3) << "the ticks stand a large change apart";
    // Moving the bounds may itself move the value and tell changes, so the record starts afresh
    // here.
    events.clear();
    slider.SetValue(-7);
    slider.SetValue(-7);
    // 50 lies above the upper bound and is held at -5, which differs from -7 and so tells one more
    // change.
    slider.SetValue(50);
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("change -7"), QStringLiteral("change -5")}))
        << "a value past the bound is held at it; the same value again tells nothing";
    events.clear();
    // A drag: Scroll while the thumb moves, Change once it is let go.
    slider.setSliderDown(true);
    // The thumb is held down, so this move tells Scroll alone; letting go below tells Change with
    // the value reached.
    slider.setSliderPosition(-10);
    slider.setSliderDown(false);
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("scroll -10"), QStringLiteral("change -10")}));
}

// The wheel turned over a list is the wheel turned over the bar beside it: a notch down scrolls
// down, one up scrolls up, each telling Change; a hidden bar scrolls nothing, and a list with no bar
// keeps its wheel.
TEST_F(ControlsTest, TheWheelOverAListTurnsItsScrollBar) {
    ScrollBar& bar = P().Scroll;
    PictureBox& list = P().Picture;
    bar.SetMin(1);
    bar.SetMax(30);
    bar.SetLargeChange(10);
    bar.SetValue(10);
    std::vector<int> changes;
    bar.OnChange = [&] { changes.push_back(bar.Value()); };
    // Sends one wheel event and says whether it was taken. Qt counts 120 for a notch and makes
    // turning away from the user positive, so -1 is a notch down.
    const auto turn = [&list](int notches) {
        const QPointF at(5, 5);
        QWheelEvent e(at, list.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        return QApplication::sendEvent(&list, &e) && e.isAccepted();
    };
    EXPECT_FALSE(turn(-1)) << "not yet joined: the list's own";
    EXPECT_EQ(bar.Value(), 10);
    bar.TakeWheelFrom(list);
    EXPECT_TRUE(turn(-1));
    EXPECT_GT(bar.Value(), 10) << "a notch towards the user scrolls down";
    // The size of a notch's step is not fixed by this test; the value reached is kept for the
    // comparison below, and the notch back must return exactly to 10.
    const int down = bar.Value();
    EXPECT_TRUE(turn(1));
    EXPECT_EQ(bar.Value(), 10);
    // Each notch tells one change. The handler was hooked after SetValue(10), so setting up the
    // bar leaves no entry.
    EXPECT_EQ(changes, (std::vector<int>{down, 10}));
    bar.SetVisible(false);
    // The bar is still joined to the list, but while hidden it neither moves nor accepts the
    // event.
    EXPECT_FALSE(turn(-1)) << "a hidden bar scrolls nothing";
    EXPECT_EQ(bar.Value(), 10);
}

}  // namespace
}  // namespace rvz
