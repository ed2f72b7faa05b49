#include "scoring/window_layout.h"

#include "core/neighbours.h"
#include "core/state.h"
#include "display/animation/auto_pointer.h"
#include "platform/basic.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/screen.h"

namespace rvz {

int PixelsX(int twips) { return static_cast<int>(RoundHalfEven(static_cast<double>(twips) / Core().TwipsPerPixelX)); }
int PixelsY(int twips) { return static_cast<int>(RoundHalfEven(static_cast<double>(twips) / Core().TwipsPerPixelY)); }

void PlaceTwips(ControlBase& control, int left, int top, int width, int height) {
    control.Move(PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height));
}

void SizeInsideTwips(Form& window, int width, int height) {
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
}

void PointAt(const CommandButton& button) {
    const QPoint centre = button.rect().center();
    MovePointerOntoOnceShown(button, centre.x(), centre.y());
}

}  // namespace rvz
