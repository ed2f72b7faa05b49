/*
 * Keeps one program-wide pointer, as a number and an image, and shows it through Qt's override
 * cursor. The setters change that shared state and Apply brings the override in line with it.
 * Moving the pointer is separate: MoveOnto maps a control's point to the screen and moves at once,
 * while MoveOntoOnceShown leaves the job to an event filter if the control's window is not visible
 * yet. At most one such move waits, since a new one cancels the last.
 */
#include "platform/pointer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace rvz::pointer {

namespace {

struct PointerState {
    int number = 0;
    QCursor image;
    bool overriding = false;
};

PointerState& State() {
    static PointerState state;
    return state;
}

void Apply() {
    PointerState& s = State();
    const bool wanted = s.number != 0;
    const QCursor cursor = s.number == Custom ? s.image : StandardCursor(s.number);
    // Qt stacks override cursors, and this code keeps at most one entry of its own there: going
    // from 0 to 11 pushes it, 11 to 2 replaces it, and 2 to 0 pops it. Pushing again instead of
    // changing would leave an old cursor showing after the pop.
    if (wanted && s.overriding) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else if (wanted) {
        QGuiApplication::setOverrideCursor(cursor);
        s.overriding = true;
    } else if (s.overriding) {
        QGuiApplication::restoreOverrideCursor();
        s.overriding = false;
    }
}

// A pointer move waiting for a window to show: the control's window is watched until it shows,
// then its platform window until the desktop has put it on the screen. A cancelled move stays
// quiet until it is deleted.
class PointerOnceShown : public QObject {
public:
    // The control is made the parent, so a control destroyed before its window shows takes the
    // waiting move with it.
    PointerOnceShown(const QWidget& control, QPoint point)
        : QObject(const_cast<QWidget*>(&control)), control_(control), point_(point) {
        control.window()->installEventFilter(this);
    }
    void Cancel() {
        cancelled_ = true;
        // Deletion is left to the event loop because eventFilter also calls Cancel and goes on
        // using the members afterwards.
        deleteLater();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (cancelled_) return false;
        QWidget* window = control_.window();
        QWindow* handle = window->windowHandle();
        if (watched == window && event->type() == QEvent::Show && handle) {
            handle->installEventFilter(this);
        } else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
            Cancel();
            const QPoint screen = control_.mapToGlobal(point_);
            MoveTo(screen.x(), screen.y());
        }
        return false;
    }

private:
    const QWidget& control_;
    QPoint point_;
    bool cancelled_ = false;
};

// The move still waiting for its window, if any.
QPointer<PointerOnceShown>& WaitingMove() {
    // Becomes null by itself once the waiting move is deleted, whether it has run or went with its
    // control.
    static QPointer<PointerOnceShown> waiting;
    return waiting;
}

void CancelWaitingMove() {
    if (WaitingMove()) WaitingMove()->Cancel();
    WaitingMove() = nullptr;
}

}  // namespace

QCursor StandardCursor(int number) {
    switch (number) {
    case Cross: return QCursor(Qt::CrossCursor);
    case IBeam: return QCursor(Qt::IBeamCursor);
    case Icon: return QCursor(Qt::DragMoveCursor);
    case Size:
    case SizeAll: return QCursor(Qt::SizeAllCursor);
    case SizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case SizeNS: return QCursor(Qt::SizeVerCursor);
    case SizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case SizeWE: return QCursor(Qt::SizeHorCursor);
    case UpArrow: return QCursor(Qt::UpArrowCursor);
    case Hourglass: return QCursor(Qt::WaitCursor);
    case NoDrop: return QCursor(Qt::ForbiddenCursor);
    case ArrowHourglass: return QCursor(Qt::BusyCursor);
    case ArrowQuestion: return QCursor(Qt::WhatsThisCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

void ShowOn(QWidget& widget, int number) {
    if (number == Default)
        widget.unsetCursor();
    else if (number != Custom)
        widget.setCursor(StandardCursor(number));
}

QCursor FromImage(const QImage& image, int hotX, int hotY) { return QCursor(QPixmap::fromImage(image), hotX, hotY); }

int ProgramPointer() { return State().number; }

void SetProgramPointer(int number) {
    State().number = number;
    Apply();
}

void SetProgramImage(const QCursor& cursor) {
    State().image = cursor;
    // While another number is in force the image is only stored; setting 99 later picks it up.
    if (State().number == Custom) Apply();
}

QPoint Position() { return QCursor::pos(); }

// Unlike MoveOnto, this leaves a waiting move in place, which still happens when its window shows.
void MoveTo(int x, int y) { QCursor::setPos(x, y); }

void MoveOnto(const QWidget& control, QPoint point) {
    CancelWaitingMove();
    const QPoint screen = control.mapToGlobal(point);
    MoveTo(screen.x(), screen.y());
}

void MoveOntoOnceShown(const QWidget& control, QPoint point) {
    if (control.window()->isVisible()) {
        MoveOnto(control, point);
        return;
    }
    CancelWaitingMove();
    WaitingMove() = new PointerOnceShown(control, point);
}

void Reset() { SetProgramPointer(Default); }

}  // namespace rvz::pointer
