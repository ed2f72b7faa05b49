#include "platform/pointer.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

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
    if (State().number == Custom) Apply();
}

QPoint Position() { return QCursor::pos(); }

void MoveTo(int x, int y) { QCursor::setPos(x, y); }

void Reset() { SetProgramPointer(Default); }

}  // namespace rvz::pointer
