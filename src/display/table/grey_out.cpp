/*
 * Switches the main window between its normal look and a greyed, locked one, and holds the title
 * test for linked games. GoGray drives the switch: it blocks input, recolours the window and its
 * picture boxes through StretchInPlace and SetMono, and disables the controls; restoring undoes
 * the blocking only after the surfaces and controls are back. TableLayout().GreyedOut records
 * which state is in force. The two linked-game functions share SearchCaption and FoundWindow in
 * the same state and do not touch the greying.
 */
#include "display/table/grey_out.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/system.h"
#include "display/animation/animation_state.h"
#include "display/neighbours.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QIcon>
#include <QPixmap>

namespace rvz {

namespace {

// The surface's colour adjustment for the grey (colourfulness -100, halftone stretching) or for
// the colour (0, plain stretching), then its drawing stretched onto itself: the halftone copy comes
// out grey, the plain one changes nothing.
void StretchInPlace(Canvas& surface, bool grey) {
    gdi::Surface& dc = surface.Dc();
    dc.SetColorfulness(grey ? -100 : 0);
    const gdi::StretchMode mode = grey ? gdi::StretchMode::Halftone : gdi::StretchMode::BlackOnWhite;
    if (dc.GetStretchMode() != mode) dc.SetStretchMode(mode);
    const int w = surface.ScaleWidth(), h = surface.ScaleHeight();
    gdi::StretchBlt(dc, 0, 0, w, h, dc, 0, 0, w, h, gdi::rop::SrcCopy);
    surface.Refresh();
}

// The program's icon in shades of grey (its transparency kept).
QIcon GreyIcon() {
    // ARGB32 gives one QRgb per pixel, which the cast of the scan line below relies on, and keeps
    // the colours unmultiplied by alpha, so they can be changed without touching the transparency.
    QImage icon = ProgramIcon().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(icon.scanLine(y));
        for (int x = 0; x < icon.width(); ++x) {
            // qGray weighs the channels 11, 16 and 5 out of 32, so pure red (255, 0, 0) becomes
            // 87.
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return QIcon(QPixmap::fromImage(icon));
}

QString YesNoText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

void SetMono(Canvas& box, bool grey) {
    try {
        if (grey) box.SetAutoRedraw(false);
        StretchInPlace(box, grey);
        // Switched on only after the plain stretch, so that the stretch still runs with AutoRedraw
        // off.
        if (!grey) box.SetAutoRedraw(true);
    } catch (...) {
    }
}

void GoGray(bool grey) {
    TableLayoutState& s = TableLayout();
    // Greying twice would be harmful, not just wasted: the second pass would find every control
    // disabled, write "False" into its Tag, and the restore would then leave them all disabled.
    if (grey == s.GreyedOut) return;
    const NeighbourSet& n = Neighbours();
    Form* main = n.mainWindow->MainForm();
    DisplayMainWindowNeighbour& toolbar = *DisplayNeighbours().mainWindow;

    if (grey) {
        // Input is shut off before the DoEvents below, so that events handled there meet a table
        // that already refuses play.
        PassOverFailure([] { Core().MustWait = true; });
        PassOverFailure([] { AnimState().MouseDownRejected = true; });
        PassOverFailure([&] { toolbar.SetToolbarEnabled(false); });
        PassOverFailure([&] {
            if (main) main->SetAutoRedraw(false);
        });
        PassOverFailure([&] { n.mainWindow->DisableMenus(); });
        PassOverFailure([] { DoEvents(); });
    }
    PassOverFailure([&] {
        if (main) StretchInPlace(*main, grey);
    });
    if (main) {
        for (ControlBase* control : main->Controls()) {
            // Recolouring and enabling are passed over separately, so a control whose drawing
            // fails still has its enabled state saved or given back.
            PassOverFailure([&] {
                if (auto* box = dynamic_cast<PictureBox*>(control)) SetMono(*box, grey);
            });
            PassOverFailure([&] {
                if (grey) {
                    // The state must be saved before the next line disables the control, or the
                    // Tag would hold "False" for each one.
                    control->SetTag(YesNoText(control->Enabled()));
                    control->SetEnabled(false);
                } else {
                    // Only the exact text "True" enables a control. The Tag therefore has to stay
                    // untouched while the window is grey, and a control that was disabled before
                    // stays so.
                    control->SetEnabled(control->Tag() == QLatin1String("True"));
                }
            });
        }
    }
    PassOverFailure([] { DoEvents(); });

    if (grey) {
        s.GreyedOut = true;
        PassOverFailure([&] {
            if (main) main->SetIcon(GreyIcon());
        });
        // Inhibited, the pointer is set even while an automatic mode plays.
        PassOverFailure([] {
            TheTableLayoutLink().MouseInhibit(true);
            Core().MouseInhibited = true;
        });
        PassOverFailure([] { SetMousePointer(pointercode::Wait); });
    } else {
        s.GreyedOut = false;
        PassOverFailure([&] {
            if (main) main->SetIcon(QIcon(QPixmap::fromImage(ProgramIcon())));
        });
        // Play is let in again only now, with the surfaces redrawn and the controls enabled.
        PassOverFailure([] { Core().MustWait = false; });
        PassOverFailure([] { AnimState().MouseDownRejected = false; });
        PassOverFailure([&] { toolbar.SetToolbarEnabled(true); });
        PassOverFailure([&] {
            // As in SetMono, the window's persistent drawing is switched on again after its
            // stretch, not before.
            if (main) main->SetAutoRedraw(true);
        });
        PassOverFailure([&] { n.mainWindow->EnableMenus(); });
        PassOverFailure([] { DoEvents(); });
    }
}

int LinkedProgActive() {
    try {
        // The search of every linked game's title finds nothing: no program of the family runs
        // here, and the desktop offers no list of other programs' windows to look through.
        TableLayout().FoundWindow = 0;
        return TableLayout().FoundWindow;
    } catch (...) {
        ReportCurrentError(Where("Monochrome:LinkedProgActive"));
    }
    return 0;
}

bool LinkedWindowsProc(int window, const QString& title) {
    try {
        TableLayoutState& s = TableLayout();
        // An empty caption means no search is running or the last one has found its window, so
        // SearchCaption must be set before each search.
        if (s.SearchCaption.isEmpty()) return false;
        if (!title.isEmpty() && title.contains(s.SearchCaption) && title.contains(QLatin1String("Farrowdale"))) {
            // The match itself still returns true; with the caption cleared, the call for the next
            // window returns false and ends the enumeration there.
            s.SearchCaption.clear();
            s.FoundWindow = window;
        }
        return true;
    } catch (...) {
        ReportCurrentError(Where("Monochrome:LinkedWindowsProc", window, 0));
    }
    return false;
}

}  // namespace rvz
