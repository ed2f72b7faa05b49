#include "platform/controls.h"

#include "platform/events.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rvz {
namespace {

// A window with a stock-like picture that hides itself when pressed, and a picture beside it.
class CaptureForm : public Form {
public:
    PictureBox Stock{*this};
    PictureBox Hand{*this};
};

class MouseCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = &FormInstance<CaptureForm>();
        form_->Move(0, 0, 400 * 15, 300 * 15);
        form_->Stock.Move(10, 10, 60, 80);
        form_->Hand.Move(100, 150, 200, 80);
        form_->Show();
        DoEvents();
    }
    void TearDown() override {
        UnloadAllForms();
        DoEvents();
    }

    // A mouse event as the window system gives it: to the window, at a point of a control.
    void Send(QEvent::Type type, PictureBox& over, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget& top = *form_->Stock.Widget().window();
        const QPoint inWindow = over.Widget().mapTo(&top, at);
        QMouseEvent e(type, QPointF(inWindow), QPointF(top.mapToGlobal(inWindow)), button, held, Qt::NoModifier);
        QApplication::sendEvent(top.windowHandle(), &e);
    }

    CaptureForm& F() { return *form_; }

private:
    CaptureForm* form_ = nullptr;
};

// The stock hides itself at the press (its last card lifted): the drag's moves and the release
// still come to it, in its own pixels, as the desktop's capture gives them; the picture the
// pointer is over gets none of them.
TEST_F(MouseCaptureTest, AControlHiddenByItsPressKeepsTheMoveAndTheRelease) {
    CaptureForm& f = F();
    ASSERT_NE(f.Stock.Widget().window()->windowHandle(), nullptr);
    std::vector<std::string> stock, hand;
    f.Stock.OnMouseDown = [&](int b, int, double x, double y) {
        stock.push_back(QStringLiteral("down %1 %2,%3").arg(b).arg(x).arg(y).toStdString());
        f.Stock.SetVisible(false);
    };
    f.Stock.OnMouseMove = [&](int b, int, double x, double y) { stock.push_back(QStringLiteral("move %1 %2,%3").arg(b).arg(x).arg(y).toStdString()); };
    f.Stock.OnMouseUp = [&](int b, int, double x, double y) { stock.push_back(QStringLiteral("up %1 %2,%3").arg(b).arg(x).arg(y).toStdString()); };
    f.Hand.OnMouseMove = [&](int, int, double, double) { hand.push_back("move"); };
    f.Hand.OnMouseUp = [&](int, int, double, double) { hand.push_back("up"); };

    Send(QEvent::MouseButtonPress, f.Stock, QPoint(30, 40), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, f.Hand, QPoint(20, 30), Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, f.Hand, QPoint(20, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(stock, (std::vector<std::string>{"down 1 30,40", "move 1 110,170", "up 1 110,170"}));
    EXPECT_TRUE(hand.empty());

    // After the release the mouse is free again: the picture under the pointer has its moves.
    Send(QEvent::MouseMove, f.Hand, QPoint(25, 30), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(hand, (std::vector<std::string>{"move"}));
    EXPECT_EQ(stock.size(), 3u);
}

// A press whose release went to another window (a box the press opened) holds nothing once the
// next press comes: that press's control gets its own release, the stock nothing.
class OtherBox : public Form {};

TEST_F(MouseCaptureTest, ANewPressEndsAnEarlierHold) {
    CaptureForm& f = F();
    int stockUps = 0, handUps = 0;
    f.Stock.OnMouseDown = [&](int, int, double, double) { f.Stock.SetVisible(false); };
    f.Stock.OnMouseUp = [&](int, int, double, double) { ++stockUps; };
    f.Hand.OnMouseUp = [&](int, int, double, double) { ++handUps; };
    Send(QEvent::MouseButtonPress, f.Stock, QPoint(30, 40), Qt::LeftButton, Qt::LeftButton);
    OtherBox& box = FormInstance<OtherBox>();
    box.Show();
    DoEvents();
    QMouseEvent elsewhere(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(box.mapToGlobal(QPoint(5, 5))), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(box.windowHandle(), &elsewhere);
    box.Unload();
    Send(QEvent::MouseButtonPress, f.Hand, QPoint(20, 30), Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, f.Hand, QPoint(20, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(stockUps, 0);
    EXPECT_EQ(handUps, 1);
}

}  // namespace
}  // namespace rvz
