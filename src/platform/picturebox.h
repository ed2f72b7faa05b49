// A picture box: a control that draws (see canvas.h) and holds other controls. Its drawing
// persists in its own image and is painted from it on every expose; it can be read back pixel by
// pixel, and a hidden picture box serves as an off-screen surface of the window it belongs to.
// Border style 1 puts a sunken two-pixel border around the drawing area.
#pragma once

#include "platform/canvas.h"
#include "platform/controls.h"

#include <functional>

namespace rvz {

class PictureBox : public QWidget, public ControlBase, public Canvas, public Container {
public:
    explicit PictureBox(Container& container);

    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // The box takes the size of its picture.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    void SetPicture(const gdi::Surface& picture) override;

    // The drawing colours and font are the box's own.
    using Canvas::BackColor;
    using Canvas::FontBold;
    using Canvas::FontItalic;
    using Canvas::FontName;
    using Canvas::FontSize;
    using Canvas::FontUnderline;
    using Canvas::ForeColor;
    using Canvas::Refresh;
    using Canvas::SetBackColor;
    using Canvas::SetFontBold;
    using Canvas::SetFontItalic;
    using Canvas::SetFontName;
    using Canvas::SetFontSize;
    using Canvas::SetFontUnderline;
    using Canvas::SetForeColor;

    void Move(int left, int top, int width = -1, int height = -1) override;

    QWidget* ContainerWidget() override { return this; }
    Form& OwnerForm() override { return ControlBase::OwnerForm(); }

    // The box changed size.
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int Border() const { return borderStyle_ == 1 ? 2 : 0; }
    void FitToPicture();
    // The drawing area takes the box's size inside its border.
    void FitCanvas();

    int borderStyle_ = 0;
    bool autoSize_ = false;
};

}  // namespace rvz
