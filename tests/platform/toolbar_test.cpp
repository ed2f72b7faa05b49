/*
 * Tests the toolbar inside a real form: keyed entries, clicks, saved arrangements, placement,
 * pictures, mouse coordinates and repaints. The fixture places the window before each test and
 * unloads it afterwards, and most tests fill the bar with the same six entries. Order() then
 * reduces the bar to a short list of signs, so a whole arrangement compares in one line. Positions
 * given by the bar count from 1, while Qt's actions() and the list from Set() are indexed from 0.
 */
#include "platform/toolbar.h"

#include "platform/events.h"
#include "platform/forms.h"
#include "support/temp_root.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

namespace rvz {
namespace {

class BarWindow : public Form {
public:
    // The form hands itself to the bar while its members are still being built. The Form base is
    // complete by then, but a member declared below Bar would not be.
    Toolbar Bar{*this};
};

class ToolbarTest : public rvz::testing::TempRootTest {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, so what it sets up stands for as long as
        // the window does.
        TempRootTest::SetUp();
        window_ = &FormInstance<BarWindow>();
        // Move takes twips, 15 to the pixel here, so this is a window of 400 by 300 pixels.
        window_->Move(0, 0, 400 * 15, 300 * 15);
    }
    void TearDown() override {
        UnloadAllForms();
        // Lets events left over from the unloading run before the base takes down its part.
        DoEvents();
        TempRootTest::TearDown();
    }
    Toolbar& Bar() { return window_->Bar; }
    BarWindow& Window() { return *window_; }

    // "A", separator, "B", "C", separator, placeholder.
    void AddSample() {
        Bar().Add(QStringLiteral("A"), toolbar::kButton, 1);
        // Both separators and the placeholder share the empty key, so the rule that keys are
        // unique must not apply to it.
        Bar().Add({}, toolbar::kSeparator, 1);
        Bar().Add(QStringLiteral("B"), toolbar::kButton, 2);
        Bar().Add(QStringLiteral("C"), toolbar::kButton, 3);
        Bar().Add({}, toolbar::kSeparator, 1);
        Bar().Add({}, toolbar::kPlaceholder, 1);
    }
    // Gives "|" for a separator, "_" for a placeholder and the key for a button. Entries that were
    // taken off the bar do not appear, since Count() and Buttons() cover only those on it.
    QStringList Order() {
        QStringList keys;
        for (int i = 1; i <= Bar().Count(); ++i) {
            const ToolbarButton& b = Bar().Buttons(i);
            keys << (b.Style() == toolbar::kSeparator ? QStringLiteral("|") : b.Style() == toolbar::kPlaceholder ? QStringLiteral("_") : b.Key());
        }
        return keys;
    }

private:
    // Borrowed from FormInstance; the fixture never deletes it but leaves that to UnloadAllForms.
    BarWindow* window_ = nullptr;
};

TEST_F(ToolbarTest, EntriesAreFoundByKeyAndWalkedInTheirOrder) {
    AddSample();
    EXPECT_EQ(Bar().Count(), 6);
    EXPECT_EQ(Order(), QStringList({"A", "|", "B", "C", "|", "_"}));
    ASSERT_NE(Bar().Find(QStringLiteral("C")), nullptr);
    // A is 1, the separator 2, B 3 and C 4: separators take a number too.
    EXPECT_EQ(Bar().Find(QStringLiteral("C"))->Index(), 4);
    EXPECT_EQ(Bar().Find(QStringLiteral("c")), nullptr);  // keys match exactly
    EXPECT_EQ(Bar().Find({}), nullptr);
    // One past the last of the six entries.
    EXPECT_THROW(Bar().Buttons(7), RuntimeError);
    try {
        Bar().Add(QStringLiteral("B"), toolbar::kButton, 1);
        FAIL() << "a second key B";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), toolbar::kKeyNotUnique);
    }
    Bar().Clear();
    EXPECT_EQ(Bar().Count(), 0);
    EXPECT_EQ(Bar().Find(QStringLiteral("A")), nullptr);
}

TEST_F(ToolbarTest, AClickRunsButtonClickAndNeverTogglesThePressedLook) {
    AddSample();
    QStringList clicked;
    Bar().OnButtonClick = [&clicked](ToolbarButton& b) { clicked << b.Key(); };
    ToolbarButton& b = *Bar().Find(QStringLiteral("B"));
    // Pressed before the click, so a toggle by Qt's checkable button would show as 0 below.
    b.SetValue(1);
    Window().Show();
    DoEvents();
    // Index 2 is B, after A and the first separator. The widget is a QToolButton only for a button
    // entry, hence the check for null.
    auto* tool = qobject_cast<QToolButton*>(Bar().widgetForAction(Bar().actions().at(2)));
    ASSERT_NE(tool, nullptr);
    tool->click();
    EXPECT_EQ(clicked, QStringList{"B"});
    EXPECT_EQ(b.Value(), 1);
    EXPECT_TRUE(tool->isChecked());
    // Disabled, hidden or off the bar: the program's click does nothing.
    b.SetEnabled(false);
    b.Click();
    b.SetEnabled(true);
    b.SetVisible(false);
    b.Click();
    b.SetVisible(true);
    // Leaves A alone on the bar; B still exists, so the reference b stays usable.
    Bar().Arrange({Bar().Find(QStringLiteral("A"))});
    b.Click();
    EXPECT_EQ(clicked, QStringList{"B"});
    Bar().Find(QStringLiteral("A"))->Click();
    EXPECT_EQ(clicked, QStringList({"B", "A"}));
}

TEST_F(ToolbarTest, AnArrangementComesBackAndAnUnreadableOneKeepsWhatItCan) {
    AddSample();
    // Taken while all entries are on the bar in the order added. It serves below both to pick
    // entries by index and to put the full order back.
    std::vector<ToolbarButton*> set = Bar().Set();
    // C, the second separator, A and the placeholder; B and the first separator off the bar.
    Bar().Arrange({set[3], set[4], set[0], set[5]});
    EXPECT_EQ(Order(), QStringList({"C", "|", "A", "_"}));
    EXPECT_FALSE(Bar().Find(QStringLiteral("B"))->OnBar());
    // The index 0 means off the bar, as numbering starts at 1.
    EXPECT_EQ(Bar().Find(QStringLiteral("B"))->Index(), 0);
    const QByteArray block = Bar().SaveArrangement();

    // Back to the full order first, so that the order checked next can only come from the saved
    // block.
    Bar().Arrange(set);
    Bar().RestoreArrangement(block);
    EXPECT_EQ(Order(), QStringList({"C", "|", "A", "_"}));

    struct Case {
        const char* name;
        QByteArray block;
        QStringList order;
    };
    // END marks a complete block: entries it does not name stay off the bar, as A and C do in the
    // first case. Without END, or with a damaged line, the entries not named are appended in the
    // set's order. In the third case B and A are read around the damage, then "|", C, "|" and "_"
    // follow. A key named twice is placed once.
    const Case cases[] = {
        {"unknown keys passed over", "RVZ-TOOLBAR 1\nB X\nB B\nS\nP\nEND\n", {"B", "|", "_"}},
        {"cut short: the rest follows in the set's order", "RVZ-TOOLBAR 1\nB C\nB A\n", {"C", "A", "|", "B", "|", "_"}},
        {"damaged line", "RVZ-TOOLBAR 1\nB B\n\x01garbage\nB A\nEND\n", {"B", "A", "|", "C", "|", "_"}},
        {"no header", "garbage", {"A", "|", "B", "C", "|", "_"}},
        {"empty", "", {"A", "|", "B", "C", "|", "_"}},
        {"a key twice", "RVZ-TOOLBAR 1\nB A\nB A\nEND\n", {"A"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the full order, so none inherits the arrangement of the one
        // before.
        Bar().Arrange(set);
        Bar().RestoreArrangement(c.block);
        EXPECT_EQ(Order(), c.order) << c.name;
    }
}

TEST_F(ToolbarTest, ItStandsAtTheTopOrTheLeftAndFollowsTheWindow) {
    // The thickness is the height at the top and the width at the left; the other dimension comes
    // from the window's container.
    Bar().SetThickness(26);
    EXPECT_FALSE(Bar().Visible());
    Bar().SetVisible(true);
    Window().Show();
    DoEvents();
    EXPECT_EQ(Bar().Left(), 0);
    EXPECT_EQ(Bar().Top(), 0);
    EXPECT_EQ(Bar().Height(), 26);
    EXPECT_EQ(Bar().Width(), Window().ContainerWidget()->width());
    Bar().SetAlign(toolbar::kAlignLeft);
    EXPECT_EQ(Bar().Width(), 26);
    EXPECT_EQ(Bar().Height(), Window().ContainerWidget()->height());
    EXPECT_EQ(Bar().orientation(), Qt::Vertical);
    // Only the window's size changes here; the bar must take the new height without another call.
    Window().Move(0, 0, 500 * 15, 420 * 15);
    DoEvents();
    EXPECT_EQ(Bar().Height(), Window().ContainerWidget()->height());
    EXPECT_THROW(Bar().SetAlign(2), RuntimeError);
}

TEST_F(ToolbarTest, PicturesComeFromTheStripAndAMissingStripLeavesButtonsBare) {
    QImage strip(32, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    strip.fill(Qt::transparent);
    // The strip holds two pictures of 16 by 16, and the second is red. The painter is a temporary
    // that ends with this statement, so nothing is painting on the strip when it is handed over.
    QPainter(&strip).fillRect(16, 0, 16, 16, Qt::red);
    Bar().Add(QStringLiteral("Bare"), toolbar::kButton, 2);
    // Picture 3 would start at x = 32, just past the strip's right edge.
    Bar().Add(QStringLiteral("Beyond"), toolbar::kButton, 3);
    EXPECT_TRUE(Bar().actions().at(0)->icon().isNull());
    Bar().SetImageList(strip);
    const QImage red = Bar().actions().at(0)->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(QColor(red.pixel(8, 8)), QColor(Qt::red));
    EXPECT_TRUE(Bar().actions().at(1)->icon().isNull());
}

TEST_F(ToolbarTest, MouseEventsOnItsButtonsComeInTheBarsPixels) {
    AddSample();
    Bar().SetVisible(true);
    Window().Show();
    DoEvents();
    QStringList seen;
    // The doubles print without decimals when they are whole, so the text matches the one built
    // from integers below.
    Bar().OnMouseMove = [&seen](int button, int, double x, double y) { seen << QStringLiteral("move %1 %2 %3").arg(button).arg(x).arg(y); };
    Bar().OnMouseUp = [&seen](int button, int, double x, double y) { seen << QStringLiteral("up %1 %2 %3").arg(button).arg(x).arg(y); };
    int doubles = 0;
    Bar().OnDblClick = [&doubles] { ++doubles; };
    QWidget* b = Bar().widgetForAction(Bar().actions().at(2));
    ASSERT_NE(b, nullptr);
    // The button's corner in the bar's pixels; the expected positions are this plus the point
    // inside the button.
    const QPoint origin = b->mapTo(&Bar(), QPoint(0, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 3), b->mapToGlobal(QPointF(2, 3)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &move);
    // The point lies far below the button, as when the mouse is released after dragging away. It
    // is reported as it is, not cut to the bar's size.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 500), b->mapToGlobal(QPointF(2, 500)), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &up);
    EXPECT_EQ(seen, QStringList({QStringLiteral("move 0 %1 %2").arg(origin.x() + 2).arg(origin.y() + 3),
                                 QStringLiteral("up 2 %1 %2").arg(origin.x() + 2).arg(origin.y() + 500)}));
    // A double click on a button is no double click of the bar; one on the bar itself is.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 3), b->mapToGlobal(QPointF(2, 3)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &dbl);
    EXPECT_EQ(doubles, 0);
    // sendEvent delivers straight to the bar without looking for a child under the point.
    QMouseEvent dblBar(QEvent::MouseButtonDblClick, QPointF(390, 5), Bar().mapToGlobal(QPointF(390, 5)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Bar(), &dblBar);
    EXPECT_EQ(doubles, 1);
}

TEST_F(ToolbarTest, SettingWhatIsAlreadySetPaintsNothing) {
    AddSample();
    Bar().SetVisible(true);
    // The paints a show or a change brings have all come once the count stays put a while: on a
    // loaded machine they come later than one turn of the events.
    const auto settledPaints = [this] {
        // No count can be -1, so the loop waits at least once.
        int paints = -1;
        while (Bar().Paints() != paints) {
            paints = Bar().Paints();
            Wait(100);
        }
        return paints;
    };
    Window().Show();
    // Lets the paints from showing the window pass, so they cannot fall into the count taken
    // below.
    settledPaints();
    ToolbarButton& b = *Bar().Find(QStringLiteral("B"));
    // Gives one entry a value other than 0, so the loop also sets a pressed button to what it
    // already is.
    b.SetValue(1);
    const int paints = settledPaints();
    for (int i = 1; i <= Bar().Count(); ++i) {
        ToolbarButton& e = Bar().Buttons(i);
        e.SetDescription(e.ToolTipText());
        e.SetValue(e.Value());
        e.SetEnabled(e.Enabled());
        e.SetVisible(e.Visible());
    }
    EXPECT_EQ(settledPaints(), paints);
}

}  // namespace
}  // namespace rvz
