/*
 * Keeps a canvas inside a widget, sized to the widget less its border. Moves, new pictures, border
 * changes and resize events pass through FitCanvas, and paintEvent draws the frame before the
 * canvas paints itself within it. Border changes and the resize, move, show and hide events also
 * call ForgetShown.
 */
#include "platform/picturebox.h"

#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace rvz {

PictureBox::PictureBox(Container& container)
    : QWidget(container.ContainerWidget()), ControlBase(*this, container, true), Canvas(static_cast<QWidget&>(*this)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setVisible(true);
}

void PictureBox::SetBorderStyle(int style) {
    borderStyle_ = style;
    ForgetShown();
    FitCanvas();
    update();
}

void PictureBox::SetAutoSize(bool on) {
    autoSize_ = on;
    FitToPicture();
}

void PictureBox::SetPicture(const gdi::Surface& picture) {
    // A 100 by 50 picture in border style 1 makes the box 104 by 54, which leaves the canvas 100
    // by 50. Qt holds back a hidden widget's resize event until it is shown, so the canvas is
    // fitted here directly.
    if (autoSize_) resize(picture.Width() + 2 * Border(), picture.Height() + 2 * Border());
    FitCanvas();
    Canvas::SetPicture(picture);
}

void PictureBox::FitToPicture() {
    if (autoSize_ && !Picture().IsNull()) Move(Left(), Top(), Picture().Width() + 2 * Border(), Picture().Height() + 2 * Border());
}

void PictureBox::Move(int left, int top, int width, int height) {
    ControlBase::Move(left, top, width, height);
    // The drawing area follows at once, so that drawing right after a move has its new size.
    FitCanvas();
}

void PictureBox::FitCanvas() {
    // A bordered box 3 pixels wide would give 3 - 4 = -1, hence the floor of 0.
    ResizeCanvas(std::max(0, width() - 2 * Border()), std::max(0, height() - 2 * Border()));
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int b = Border();
    if (b > 0) {
        const QRect r = rect();
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        painter.setPen(Qt::white);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter.setPen(Qt::black);
        painter.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
        painter.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
        painter.setPen(QColor(192, 192, 192));
        painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        painter.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
    painter.translate(b, b);
    // The flag is true when the event's region covers the whole box.
    PaintCanvas(painter, QRegion(rect()).subtracted(event->region()).isEmpty());
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    ForgetShown();
    QWidget::resizeEvent(event);
    FitCanvas();
    // Called last, so a handler that draws finds the canvas at its new size.
    if (OnResize) OnResize();
}

void PictureBox::moveEvent(QMoveEvent* event) {
    ForgetShown();
    QWidget::moveEvent(event);
}

void PictureBox::showEvent(QShowEvent* event) {
    ForgetShown();
    QWidget::showEvent(event);
}

void PictureBox::hideEvent(QHideEvent* event) {
    ForgetShown();
    // A spontaneous hide comes from the window system, such as minimising, and keeps the screen
    // drawing.
    if (!event->spontaneous()) DropScreenDrawing();
    QWidget::hideEvent(event);
}

}  // namespace rvz
