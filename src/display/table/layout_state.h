// The table layout's own state: the guards of the drawing, the status bar's counts and positions,
// the card design's sizes, the usable screen, the window's size choice, and the off-screen picture
// stores (the window's background, the mat, the status bar's button strip) with their loaded
// flags. One instance, reached through TableLayout(); ResetTableLayout() gives a fresh one (tests).
// The places of the boxes are the boxes' own (display/table/boxes.h).
#pragma once

#include "platform/basic.h"
#include "platform/gdi.h"

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

namespace rvz {

class Timer;

// A guard of the table's layout (DisplayFrozen, ResizeInProgress), read and set as a flag. A resize
// of the window that comes while a guard is up is held, not lost: as the last one goes down, the
// table is laid out for the window's size as it is then (LayOutHeldResizeLater, window_size.h),
// however the guard was put down.
class LayoutGuard {
public:
    LayoutGuard& operator=(bool on);
    operator bool() const { return on_; }

private:
    bool on_ = false;
};

struct TableLayoutState {
    // While set the box clears, the status bar's drawing and the redraw of the table return at
    // once (start-up, sleep, a rebuild of the table before its final repaint).
    LayoutGuard DisplayFrozen;
    // The program's start has made the main window but not yet sized it: the window is hidden,
    // and the start draws it and the mat whole once they have the size they are shown at. Until
    // then a layout places the boxes without drawing the mat, and the window's picture is drawn
    // only after the window is sized; each drawing at a passing size would make the surfaces
    // anew for nothing. The window's first whole drawing ends it.
    bool WindowUnsized = false;
    // Moving or sizing the window from inside the program: the resize it raises is not laid out
    // then (the program lays the table out for the size it gives).
    LayoutGuard ResizeInProgress;
    // A resize of the window came while a guard was up; a call to lay it out is posted to the
    // event loop. The window system answers a maximise or a restore in its own time, possibly
    // while the program waits inside a stretch that holds a guard (the remarks of a player's
    // switch): once both guards are down, the table is laid out for the window's size as it is
    // then, where that is not the size it was last laid out for.
    bool ResizeHeld = false;
    bool HeldResizePosted = false;
    // A whole redraw of the status bar refreshes it once at the end.
    bool StatusRefreshDeferred = false;

    // The status bar, in pixels of picStatusBar. StatusFieldCount 0 (before start-up sets the
    // counts) leaves every position alone.
    int ChatButtonIndex = 0;     // the sixth button's number: always 6
    int StatusButtonCount = 0;   // icon buttons shown: 5, or 6 with the chat button
    int StatusFieldCount = 0;    // counter fields: 3, or 4 with the meld field
    int StatusButtonSize = 0;    // side of an icon button
    int StatusStockLeft = 0;     // the stock field
    int StatusStockWidth = 0;
    int StatusMessageLeft = 0;   // the message field
    int StatusMessageWidth = 0;
    int StatusButtonsLeft = 0;   // the first icon button
    int StatusButtonsRight = 0;  // the end of the button group as laid out; the round field's left
    int StatusCounterWidth = 0;  // each counter field's width
    int StatusTrickLeft = 0;     // the trick field
    int StatusCounter1Left = 0;  // the meld field (with four fields only)
    int StatusCounter2Left = 0;  // the goal field, the last one
    // The status bar's button images: three sets side by side, one per card-size group.
    gdi::Surface Buttons;
    // The status bar's drawing: the button under the pointer (0 none); the action button shows the
    // start button "Deal" raised; the whole button group is being repainted (no button draws its
    // own background then); the rule or error text of the message field ("" none).
    int StatusHoverZone = 0;
    // The icon button a mouse button went down on (0 none) and whether it is still held there.
    int StatusPressedZone = 0;
    bool StatusButtonHeld = false;
    // The delay before the hovered button's tip: the main window's Timer1, registered at start-up
    // (none: no delay is armed).
    Timer* TipTimer = nullptr;
    bool StartButtonDrawn = false;
    bool StatusButtonsRepainting = false;
    QString StatusErrorText;
    // Play waits for the start button (a new game's set-up waits for it; its press, the deal and
    // the start of AutoPlay end the wait); the start's greeting was given to the current player;
    // the player's last action can be undone (the undo snapshots hold the turn's base).
    bool AwaitingStartClick = false;
    bool StartGreetingDone = false;
    bool CanUndo = false;
    // A new game's set-up is waiting for the start button inside it (its press then only ends that
    // wait).
    bool WaitingForStart = false;

    // One of the program's modal windows is up (the table leaves the pointer alone meanwhile); a
    // release on a card area is being handled (the mouse-up handlers' guard against re-entry).
    bool ModalFormOpen = false;
    bool MouseUpActive = false;

    // The master font's size in points and the status bar's height in pixels, each the product of
    // every scale applied since start-up, unrounded (0: the bar not measured yet); the status
    // bar's font while no bar is registered.
    double MasterFontSize = 8;
    double StatusBarHeight = 0;
    QString StatusBarFontName = QStringLiteral("MS Sans Serif");
    double StatusBarFontSize = 8;

    // The toolbar was shown again: the next layout restores its buttons first.
    bool ToolbarRecheck = false;
    // How far apart the cards of the trick area stand vertically (five sixths and one sixth of a
    // card's height).
    int TrickOffsetLarge = 0;
    int TrickOffsetSmall = 0;
    // The most the staggered hand's unit may be, where the mat has not room for its full drop
    // (large cards in a small window): the layout gives the band what the mat can spare beyond
    // the trick area and 8 pixels above and below it, and the stagger keeps within it. -1 no limit.
    int StaggerUnitLimit = -1;

    // The card design in use has the layout files of sizes 1, 3 and 4 besides the standard one.
    bool CardLayoutsPresent = false;

    // The usable screen: how much narrower and lower than the screen it is (twips), its width in
    // pixels, and the width of the window-size preset in use over that width.
    std::int32_t TaskBarAdjustX = 0;
    std::int32_t TaskBarAdjustY = 0;
    int UsableScreenWidth = 0;
    double PresetScale = 0;
    // The window-size preset in effect as a height in pixels (-1 maximised, 0 none), the choice
    // marked (1 640 x 480, 2 800 x 600, 3 1024 x 768, 4 1280 x 1024, 5 custom), and the window's
    // left edge in twips where it was last placed on the screen.
    int PresetHeight = 0;
    VbArray<bool, 1, 5> WindowSizeChecks{};
    int MainLeft = 0;

    // The window's background picture and the mat's, each at its natural size (the tile),
    // whether each is loaded, and the file each was read from (a player switch may bring other
    // files; empty for a store filled otherwise).
    gdi::Surface picBackground;
    gdi::Surface picTableCloth;
    bool MainEffectLoaded = false;
    bool TableEffectLoaded = false;
    QString MainEffectFileLoaded;
    QString TableEffectFileLoaded;

    // The colour chooser's sixteen custom colours as it last left them.
    std::array<Color, 16> CustomColors{};

    // The window's size: a fixed preset is being applied; the rectangle last recorded (Left,
    // Width, Top, Height in twips); the window state at the last handled resize (0 normal,
    // 1 minimised, 2 maximised); the custom size's caption and whether it is offered; the window's
    // outer and inner size in pixels the table was last laid out for, so that the window system's
    // late answer to the program's own move or resize is known as such, and a held resize laid out
    // only where the window's size is another.
    bool PresetSwitching = false;
    std::array<std::int32_t, 4> SavedWindowRect{};
    int ResizeLastState = 0;
    QString CustomSizeCaption = QStringLiteral("Custom Size");
    bool CustomSizeAvailable = false;
    QRect LaidOutSize;
    // The window is maximised as the player stored it (by the start, or a reading of his
    // preferences at a player change), and has not been made normal since. The window system
    // answers a maximise in its own time (after the start has completed, say): the cards stay as
    // the reading loaded them, since the window is sized as the player stored it, not resized by
    // him; his own resizes begin with making it normal.
    bool MaximisedAsStored = false;

    // The window is greyed out; the linked game's title searched for and the window found (0 none).
    bool GreyedOut = false;
    QString SearchCaption;
    int FoundWindow = 0;
};

TableLayoutState& TableLayout();
void ResetTableLayout();

}  // namespace rvz
