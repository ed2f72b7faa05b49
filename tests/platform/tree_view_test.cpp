// The tree control and control arrays filled element by element.

#include "platform/controls.h"

#include "platform/events.h"
#include "platform/forms.h"
#include "support/temp_root.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <vector>

namespace rvz {
namespace {

class Sections : public Form {
public:
    TreeView Tree{*this};
    Frame Left{*this, QStringLiteral("Left")};
    Frame Right{*this, QStringLiteral("Right")};
    ControlArray<CheckBox> Boxes;
};

class TreeViewTest : public testing::TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        form = &FormInstance<Sections>();
        form->Move(0, 0, 6000, 6000);
        form->Tree.Move(0, 0, 300, 300);
        form->Tree.OnNodeClick = [this](int node) { clicked.push_back(node); };
        form->Tree.OnNodeSelect = [this](int node) { selected.push_back(node); };
        TreeView& t = form->Tree;
        // 1 "Game" (2 "Rules", 3 "Scoring"), 4 "Audio" (5 "Sound"), 6 "QuickSet"
        t.AddNode(QStringLiteral("Game"));
        t.AddNode(QStringLiteral("Rules"), 1);
        t.AddNode(QStringLiteral("Scoring"), 1);
        t.AddNode(QStringLiteral("Audio"));
        t.AddNode(QStringLiteral("Sound"), 4);
        t.AddNode(QStringLiteral("QuickSet"));
        form->Show();
    }
    void TearDown() override {
        UnloadAllForms();
        DoEvents();
        TempRootTest::TearDown();
    }
    // A left click on a node's text, or on its expand button.
    void ClickNode(int node, bool onButton = false) {
        TreeView& t = form->Tree;
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator it(&t); *it; ++it)
            if ((*it)->text(0) == t.NodeText(node)) item = *it;
        const QRect row = t.visualItemRect(item);
        const QPoint at = onButton ? QPoint(row.left() - t.indentation() / 2, row.center().y()) : row.center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), t.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(t.viewport(), &e);
        }
    }
    void PressKey(Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&form->Tree, &press);
    }

    Sections* form = nullptr;
    std::vector<int> clicked;
    std::vector<int> selected;
};

TEST_F(TreeViewTest, NodesAreNumberedInTheOrderAddedWithTheirParents) {
    TreeView& t = form->Tree;
    EXPECT_EQ(t.NodeCount(), 6);
    EXPECT_EQ(t.NodeText(5), QStringLiteral("Sound"));
    EXPECT_EQ(t.NodeParent(5), 4);
    EXPECT_EQ(t.NodeParent(6), 0);
    EXPECT_EQ(t.NodeChildren(1), 2);
    EXPECT_EQ(t.NodeChildren(6), 0);
    EXPECT_FALSE(t.Expanded(1)) << "a group starts collapsed";
    EXPECT_EQ(t.SelectedNode(), 0);
    try {
        t.NodeText(7);
        ADD_FAILURE() << "no node 7";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::SubscriptOutOfRange);
    }
    t.ClearNodes();
    EXPECT_EQ(t.NodeCount(), 0);
    EXPECT_EQ(t.AddNode(QStringLiteral("Again")), 1) << "numbering starts afresh";
}

TEST_F(TreeViewTest, CodeSelectsAndShowsANodeWithoutAClick) {
    TreeView& t = form->Tree;
    t.SetSelectedNode(5);
    t.EnsureVisible(5);
    EXPECT_EQ(t.SelectedNode(), 5);
    EXPECT_TRUE(t.Expanded(4)) << "its group opened";
    EXPECT_FALSE(t.Expanded(1));
    t.SetExpanded(4, false);
    EXPECT_FALSE(t.Expanded(4));
    EXPECT_TRUE(clicked.empty());
}

TEST_F(TreeViewTest, TheUsersClickOnATextRaisesNodeClickTheExpandButtonNothing) {
    TreeView& t = form->Tree;
    ClickNode(4);
    EXPECT_EQ(clicked, std::vector<int>{4});
    EXPECT_EQ(t.SelectedNode(), 4);
    EXPECT_FALSE(t.Expanded(4)) << "the click itself opens nothing";
    ClickNode(1, true);
    EXPECT_TRUE(t.Expanded(1));
    EXPECT_EQ(clicked, std::vector<int>{4});
    EXPECT_TRUE(selected.empty());
}

// The keys as in a desktop's tree: Up and Down move from node to node, a group included, and open
// nothing; Right opens a group and then moves into it; Left moves from a child to its group and
// then shuts it. Each move raises NodeSelect with the node reached (no NodeClick); opening and
// shutting raise nothing.
TEST_F(TreeViewTest, TheKeysMoveOpenAndShutAsInADesktopsTree) {
    TreeView& t = form->Tree;
    t.SetSelectedNode(1);
    t.SetFocus();
    struct Step {
        Qt::Key key;
        int node;          // the node selected after the key
        bool gameOpen;     // node 1 "Game" open after it
        bool raised;       // NodeSelect raised for the node
    };
    const Step steps[] = {
        {Qt::Key_Down, 4, false, true},    // past the shut "Game" onto "Audio", which stays shut
        {Qt::Key_Down, 6, false, true},
        {Qt::Key_Down, 6, false, false},   // the last node
        {Qt::Key_Up, 4, false, true},
        {Qt::Key_Up, 1, false, true},
        {Qt::Key_Right, 1, true, false},   // opens "Game"
        {Qt::Key_Right, 2, true, true},    // into it
        {Qt::Key_Down, 3, true, true},
        {Qt::Key_Left, 1, true, true},     // to its group
        {Qt::Key_Left, 1, false, false},   // shuts it
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "key " << std::hex << step.key << " to node " << std::dec << step.node);
        selected.clear();
        PressKey(step.key);
        EXPECT_EQ(t.SelectedNode(), step.node);
        EXPECT_EQ(t.Expanded(1), step.gameOpen);
        EXPECT_FALSE(t.Expanded(4)) << "a group passed over stays shut";
        EXPECT_EQ(selected, step.raised ? std::vector<int>{step.node} : std::vector<int>{});
    }
    EXPECT_TRUE(clicked.empty()) << "no key clicks";
}

// While the tree has the focus a dotted frame in the text colour stands around its current node;
// without the focus the node shows only its selection.
TEST_F(TreeViewTest, TheFocusIsMarkedOnTheCurrentNode) {
    TreeView& t = form->Tree;
    t.SetSelectedNode(4);
    const QRect row = t.visualItemRect(t.currentItem());
    const QColor ink = t.palette().color(QPalette::Text);
    const auto inkOnTopEdge = [&] {
        const QImage shot = t.viewport()->grab().toImage();
        int count = 0;
        for (int x = row.left(); x <= row.right(); ++x)
            if (shot.pixelColor(x, row.top()) == ink) ++count;
        return count;
    };
    QApplication::setActiveWindow(form);
    t.clearFocus();
    ASSERT_FALSE(t.hasFocus());
    EXPECT_EQ(inkOnTopEdge(), 0);
    t.SetFocus();
    ASSERT_TRUE(t.hasFocus());
    EXPECT_GT(inkOnTopEdge(), row.width() / 4) << "a dotted frame along the node's top";
}

TEST_F(TreeViewTest, AControlArrayFilledOneByOneKeepsEachElementInItsContainer) {
    CheckBox& left = form->Boxes.Load(7, form->Left, QStringLiteral("Seven"));
    CheckBox& right = form->Boxes.Load(2, form->Right, QStringLiteral("Two"));
    EXPECT_EQ(&form->Boxes[7], &left);
    EXPECT_EQ(left.Index(), 7);
    EXPECT_EQ(left.parentWidget(), &form->Left);
    EXPECT_EQ(right.parentWidget(), &form->Right);
    EXPECT_EQ(form->Boxes.LBound(), 2);
    EXPECT_EQ(form->Boxes.Count(), 2);
    try {
        form->Boxes.Load(7, form->Right, QStringLiteral("Again"));
        ADD_FAILURE() << "index 7 is loaded";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::ObjectAlreadyLoaded);
    }
}

}  // namespace
}  // namespace rvz
