/*
 * Converts between the two units in use here: forms are moved and sized in twips, while controls,
 * margins and the work area are in pixels. Each conversion takes its scale from Core(). A window
 * is sized first, then centred over the main window, and only then moved aside if it covers it,
 * since each step reads the position and size the one before left.
 */
#include "scoring/window_layout.h"

#include "core/neighbours.h"
#include "core/state.h"
#include "display/animation/auto_pointer.h"
#include "platform/basic.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/screen.h"

#include <QRect>

#include <algorithm>

namespace rvz {

// The division is done in double so the fraction survives until the rounding: at 12 twips a pixel,
// 30 twips are 2.5 and give 2, 42 are 3.5 and give 4. The scale must not be zero.
int PixelsX(int twips) { return static_cast<int>(RoundHalfEven(static_cast<double>(twips) / Core().TwipsPerPixelX)); }
int PixelsY(int twips) { return static_cast<int>(RoundHalfEven(static_cast<double>(twips) / Core().TwipsPerPixelY)); }

void PlaceTwips(ControlBase& control, int left, int top, int width, int height) {
    control.Move(PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height));
}

void SizeInsideTwips(Form& window, int width, int height) {
    // The margins are pixels, so they are scaled before being added: 4 + 4 pixels at 15 twips add
    // 120 to the width.
    const QMargins frame = window.NonClient();
    window.Move(window.Left(), window.Top(), width + (frame.left() + frame.right()) * Core().TwipsPerPixelX,
                height + (frame.top() + frame.bottom()) * Core().TwipsPerPixelY);
}

void PlaceOverMainWindow(Form& window) {
    const CoreState& core = Core();
    const Form* main = Neighbours().mainWindow->MainForm();
    const QRect area = screen::WorkArea();
    const int left = main ? main->Left() : area.left() * core.TwipsPerPixelX;
    const int top = main ? main->Top() : area.top() * core.TwipsPerPixelY;
    const int width = main ? main->Width() : area.width() * core.TwipsPerPixelX;
    const int height = main ? main->Height() : area.height() * core.TwipsPerPixelY;
    window.Move(left + (width - window.Width()) / 2, top + (height - window.Height()) / 2 + 10 * core.TwipsPerPixelY);
    window.KeepInsideWorkArea();
}

void KeepMainWindowInSight(Form& window) {
    const Form* main = Neighbours().mainWindow->MainForm();
    if (!main || !main->isVisible()) return;
    const int tx = Core().TwipsPerPixelX, ty = Core().TwipsPerPixelY;
    const QRect under(main->Left() / tx, main->Top() / ty, main->Width() / tx, main->Height() / ty);
    const QRect over(window.Left() / tx, window.Top() / ty, window.Width() / tx, window.Height() / ty);
    // Any edge of the main window showing is enough to leave the window where it is.
    if (!over.contains(under)) return;
    const QRect work = screen::WorkArea();
    // The main window's columns (or rows) left in sight with the window against each edge of the
    // usable screen.
    const int atLeft = std::max(0, under.right() - (work.left() + over.width() - 1));
    // With a work area 1920 wide from 0, a window 800 wide and the main window at 600, 700 wide,
    // the right edge leaves 1120 - 600 = 520 columns and the left 1299 - 799 = 500, so right wins.
    const int atRight = std::max(0, (work.right() + 1 - over.width()) - under.left());
    const int atTop = std::max(0, under.bottom() - (work.top() + over.height() - 1));
    const int atBottom = std::max(0, (work.bottom() + 1 - over.height()) - under.top());
    const int best = std::max({atLeft, atRight, atTop, atBottom});
    // No edge would uncover anything, so moving is pointless.
    if (best == 0) return;
    QPoint to = over.topLeft();
    // Only one coordinate changes; ties go to right, then left, then bottom.
    if (best == atRight)
        to.setX(work.right() + 1 - over.width());
    else if (best == atLeft)
        to.setX(work.left());
    else if (best == atBottom)
        to.setY(work.bottom() + 1 - over.height());
    else
        to.setY(work.top());
    window.Move(to.x() * tx, to.y() * ty);
    window.KeepInsideWorkArea();
}

void PointAt(const CommandButton& button) {
    // rect() starts at the button's own origin, so the point is relative to the button.
    const QPoint centre = button.rect().center();
    MovePointerOntoOnceShown(button, centre.x(), centre.y());
}

}  // namespace rvz
