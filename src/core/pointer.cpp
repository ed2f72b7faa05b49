/*
 * Turns a pointer code into what the screen shows: a card image read from disk or a standard
 * pointer number, put on the whole program or on the main window alone. SetMousePointer filters
 * the request, chooses target and number, and leaves the rest to AssignMouseIcon and
 * AssignMousePointer. The timer tick compares the mouse with the window's frame and feeds its
 * finding back into SetMousePointer. The calls are tied together by core state: MouseInhibited
 * forces a call through, while LastPointerApplied, SavedPointerCode and PointerRestorePending
 * record what to skip or put back.
 */
#include "core/pointer.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/image_file.h"
#include "platform/pointer.h"
#include "platform/screen.h"

#include <QImage>

#include <utility>

namespace rvz {

namespace {

struct CursorImage {
    int code;
    const char* name;
    const char* online;  // the variant while an online game runs, or nullptr
    int hotX, hotY;
    int onlineHotX, onlineHotY;
};

constexpr CursorImage kCursorImages[] = {
    {89, "hand", nullptr, 16, 8, 0, 0},
    {90, "cardnodrop", nullptr, 11, 13, 0, 0},
    {91, "carddrop", nullptr, 16, 16, 0, 0},
    {93, "cardshift", nullptr, 16, 15, 0, 0},
    {94, "carddrop", nullptr, 16, 16, 0, 0},
    {95, "carddiscard", nullptr, 16, 16, 0, 0},
    {96, "mousepoint", "pointonline", 11, 6, 5, 3},
    {97, "mousewait", nullptr, 16, 15, 0, 0},
    {98, "pointwait", "pwonline", 5, 3, 5, 3},
};

// The standard pointer each code shows with StandardPointers; codes not listed show the default.
int StandardPointerOf(int code) {
    switch (code) {
    case 90: return pointer::NoDrop;
    case 93: return pointer::SizeWE;
    case 94: return pointer::Icon;
    case 97: return pointer::Hourglass;
    case 98: return pointer::ArrowHourglass;
    default: return pointer::Default;
    }
}

bool IsStandardNumber(int index) {
    return index == 0 || index == 4 || index == 9 || index == 11 || index == 12 || index == 13;
}

// The holder of the pointer image loaded last; both custom pointers are taken from it.
struct ImageHolder {
    QCursor cursor;
    QString name;
};

ImageHolder& Holder() {
    static ImageHolder holder;
    return holder;
}

bool OnlineVariants() {
    const OnlineNeighbour& link = *Neighbours().online;
    return link.OnlineGame() && !link.LinkDropped() && !Neighbours().prefs->NoOnlineMouse();
}

// Name and hot spot must come from the same variant. Code 96 in an online game with the table
// greyed out gives "bwpointonline" with hot spot 5, 3; offline and in colour it gives "mousepoint"
// with 11, 6.
void LoadIntoHolder(const CursorImage& c) {
    const bool online = c.online && OnlineVariants();
    QString name = QString::fromLatin1(online ? c.online : c.name);
    if (Neighbours().table->GreyedOut() || Neighbours().prefs->MonoMouse()) name.prepend(QStringLiteral("bw"));
    const QImage image = imagefile::Read(folders::ResolveCase(
        folders::Join(folders::ProgramFolder(), QStringLiteral("cursors/") + name + QStringLiteral(".png"))));
    // Checked before the holder is assigned, so a missing file leaves the earlier image and its
    // name in place.
    if (image.isNull()) Raise(err::FileNotFound, QStringLiteral("Pointer image not found: ") + name);
    Holder() = {pointer::FromImage(image, online ? c.onlineHotX : c.hotX, online ? c.onlineHotY : c.hotY), name};
}

}  // namespace

QString LoadedPointerImage() { return Holder().name; }

void AssignMousePointer(int target, int number) {
    try {
        if (target == 0) {
            pointer::SetProgramPointer(number);
        } else if (target == 1) {
            if (Form* main = Neighbours().mainWindow->MainForm()) main->SetMousePointer(number);
        }
    } catch (...) {
        ReportCurrentError(Where("General:AssignMousePointer", target, number));
    }
}

// The holder is loaded again when the code differs from the last one or force is set; force
// matters when the code is the same but the online or greyed variant has changed. A change of
// target alone needs no new load.
void AssignMouseIcon(int target, int code, bool force) {
    try {
        CoreState& s = Core();
        if (code != s.LastIconCode || force) {
            if (code == pointercode::Normal && Neighbours().gameFlow->AutoMeldActive()) return;
            for (const CursorImage& c : kCursorImages)
                if (c.code == code) LoadIntoHolder(c);
            s.LastIconCode = code;
        }
        if (target == 0) {
            pointer::SetProgramImage(Holder().cursor);
        } else if (target == 1) {
            if (Form* main = Neighbours().mainWindow->MainForm()) main->SetMouseIcon(Holder().cursor);
        }
    } catch (...) {
        ReportCurrentError(Where("General:AssignMouseIcon", target, code, force));
    }
}

void SetMousePointer(int code) {
    try {
        CoreState& s = Core();
        const NeighbourSet& n = Neighbours();
        // Online, the pointer with wait passes even in an automatic mode; other codes need
        // MouseInhibited for that.
        if (n.autoModes->AutoActive() && !s.MouseInhibited && !(code == pointercode::PointerWait && n.online->OnlineGame()))
            return;
        int target = 0;
        int taken = code;
        if (code == pointercode::Previous) {
            pointer::SetProgramPointer(0);
            target = 1;
            taken = s.SavedPointerCode;
        }
        s.CurrentPointerCode = taken;
        int index = taken;
        if (n.prefs->StandardPointers()) {
            index = StandardPointerOf(taken);
            n.mainWindow->SetMouseTimerEnabled(false);
        } else {
            n.mainWindow->SetMouseTimerEnabled(true);
        }
        // MouseInhibited also overrides the test for an unchanged pointer. A move from the window
        // back to the whole program needs this, as the index, say 96, is the same both times.
        if (index != s.LastPointerApplied || s.MouseInhibited) {
            if (IsStandardNumber(index)) {
                AssignMousePointer(target, index);
            } else {
                AssignMouseIcon(target, index, s.MouseInhibited);
                AssignMousePointer(target, pointer::Custom);
            }
            s.LastPointerApplied = index;
            if (target == 1) {
                s.PointerRestorePending = true;
            } else {
                // The code is saved, not the index, so that a later Previous works out the index
                // afresh under the preference in force then.
                s.SavedPointerCode = taken;
                if (Form* main = n.mainWindow->MainForm()) main->SetMousePointer(0);
                s.PointerRestorePending = false;
            }
        }
        s.MouseInhibited = false;
    } catch (...) {
        // The pass is used up on failure too, or the next unrelated call would slip through the
        // filter.
        Core().MouseInhibited = false;
        ReportCurrentError(Where("General:SetMousePointer", code));
    }
}

void ResetMousePointer() {
    try {
        CoreState& s = Core();
        const NeighbourSet& n = Neighbours();
        const bool online = n.online->OnlineGame();
        if (online && n.autoModes->AutoActive()) return;
        if (online && !n.prefs->StandardPointers()) {
            // Without this the call would do nothing when the code matches the pointer applied
            // last, and the image would not be loaded again for a changed variant.
            s.MouseInhibited = true;
            SetMousePointer(s.MustWait && !n.mainWindow->InStatusBarMove() ? pointercode::PointerWait
                                                                            : pointercode::Normal);
            s.MouseInhibited = false;
        } else if (pointer::ProgramPointer() == 0 && !n.prefs->StandardPointers()) {
            s.MouseInhibited = true;
            SetMousePointer(pointercode::Normal);
            s.MouseInhibited = false;
        }
    } catch (...) {
        ReportCurrentError(Where("General:ResetMousePointer"));
    }
}

// Finds the nearest edge, then judges by that edge alone. With left 100 and a frame of 4, columns
// 100 to 103 have distances 0 to 3 and are frame, 104 is inside and 99 gives -1. With top 50, rows
// 50 to 53 have distances 1 to 4, hence the different comparisons for the two directions.
int MouseFramePos(const QRect& outer, QPoint p, int frameX, int frameY, bool minimisedOrMaximised,
                  int screenWidthTwips) {
    // Right and bottom are exclusive; left and right count from 0 at the outermost column, top
    // and bottom from 1 at the outermost row.
    const int right = outer.left() + outer.width();
    const int bottom = outer.top() + outer.height();
    const int d1 = p.x() - outer.left();
    const int d2 = right - p.x() - 1;
    const int d3 = p.y() - outer.top() + 1;
    const int d4 = bottom - p.y();
    int nearest = screenWidthTwips;
    bool sideways = false;
    // Ties keep the earlier: bottom, top, right, left.
    for (const auto& [d, side] : {std::pair{d4, false}, {d3, false}, {d2, true}, {d1, true}}) {
        // The order matters at a corner: just above the window, in its leftmost column, both
        // distances are 0, and the row's 0 means outside while the column's 0 would mean frame.
        if (d < nearest) {
            nearest = d;
            sideways = side;
        }
    }
    if (sideways) {
        if (nearest < 0) return -1;
        return nearest >= frameX || minimisedOrMaximised ? 1 : 0;
    }
    if (nearest <= 0) return -1;
    return nearest > frameY || minimisedOrMaximised ? 1 : 0;
}

int GetMouseFramePos() {
    try {
        Form* main = Neighbours().mainWindow->MainForm();
        if (!main) return 1;
        const CoreState& s = Core();
        const QRect outer(main->Left() / s.TwipsPerPixelX, main->Top() / s.TwipsPerPixelY,
                          main->Width() / s.TwipsPerPixelX, main->Height() / s.TwipsPerPixelY);
        const WindowState state = main->GetWindowState();
        return MouseFramePos(outer, pointer::Position(), screen::SizingFrame(), screen::SizingFrame(),
                             state != WindowState::Normal, screen::Width() * s.TwipsPerPixelX);
    } catch (...) {
        ReportCurrentError(Where("General:GetMouseFramePos"));
    }
    return 0;
}

void MouseTimerTick() {
    CoreState& s = Core();
    s.MouseFrameZone = GetMouseFramePos();
    if (s.MouseFrameZone == 0) {
        s.MouseInhibited = true;
        SetMousePointer(pointercode::Previous);
        // SetMousePointer has just cleared the flag, and the call that restores the pointer needs
        // it again: it asks for the code already applied to the window, so the test for an
        // unchanged pointer would stop it.
        s.MouseInhibited = true;
    } else if (s.MouseFrameZone == 1 && s.PointerRestorePending) {
        SetMousePointer(s.SavedPointerCode);
    }
}

}  // namespace rvz
