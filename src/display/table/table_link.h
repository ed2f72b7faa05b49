// The table layout's answer to the application core (TableNeighbour) and to the preference store
// (TableLayoutNeighbour): one object, TheTableLayoutLink(), answers both and the game flow, so the
// values they ask about (the frozen display, the resize guard, the screen, the window's size
// choice) are the one state of TableLayout(). The game flow reaches it by name; start-up hands it
// to the core and the store.
//
// The table's boxes are the registered picture boxes (display/table/boxes.h), which the table's
// geometry places (display/table/table_geometry.h); the window's resize lays them out again
// (display/table/window_size.h) and redraws the table (display/table/table_redraw.h).
#pragma once

// What the table layout's users read with the link: the core's, the game's, the preferences' and
// the table layout's state, the card display's drawing and the registered boxes.
#include "core/drawing.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/neighbours.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/card_sizes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_codes.h"
#include "display/table/status_bar_geometry.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "platform/screen.h"
#include "prefs/card_size.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

#include <QRect>
#include <QStringList>

#include <algorithm>

namespace rvz {

class TableLayoutLink : public TableNeighbour, public TableLayoutNeighbour {
public:
    // The card cell pitch, the drawn card's width (the cell less one) and height; the card images
    // were built once; the size of the last build that followed up its size.
    int cardSize = 72;
    int cardWidth = 71;
    int cardHeight = 96;
    bool cardImagesBuilt = false;
    int lastImagesCardSize = 0;
    // Start-up's first load of the card images, which stores no card size.
    bool startupCardLoad = false;

    // The fonts: the status bar's, the master font's size, the desktop's; the status bar's height
    // measured at start-up.
    QString StatusBarFontName() const override;
    double StatusBarFontSize() const override;
    void SetStatusBarFontName(const QString& name) override;
    void SetStatusBarFontSize(double size) override;
    double MasterFontSize() const override;
    void SetMasterFontSize(double size) override;
    QString PreferredMasterFont(const QString& fallback) const override;
    double GetSystemDefaultFontSize() const override;
    void MeasureStatusBar() override;
    void SetMasterFont() override;
    bool CanShrinkNames(double size) const;

    // The card's dimensions and the scaling that follows a change of card size.
    void SetCardDimensions(int size, int width, int height) override;
    void CheckCardBounds(int newClass, int oldClass) override;
    // The grid of the card images (display/table/card_grid.h).
    bool LoadCardImages(int newSize, const QString& imagePath);
    void LoadCustomCard();
    void SetCardTint(int colour);

    // A modal window of the program is up.
    bool ModalFormOpen() const override;
    void SetModalFormOpen(bool open) override;

    // Start-up, sleep and resizing; start-up's load of the card images and stagger of the hand are
    // the card display's (display/cards).
    void SetAutoButtonsShown(bool on) override;
    void SetStartupCardLoad(bool on) override;
    bool LoadCards(int size) override;
    void SetPlayerStagger(int percent) override;
    bool DisplayFrozen() const override;
    void SetDisplayFrozen(bool on) override;
    bool ResizeInProgress() const override;
    void SetResizeInProgress(bool on) override;

    // The status bar: the message field's error text, an item drawn by its code.
    QString StatusErrorText() const override;
    void SetStatusErrorText(const QString& text) override;
    void DrawButtonDown(int code) override;
    // The status bar's hover: the highlight and tip taken away; the button a mouse button holds.
    void ClearButtonHilite() override;
    void SetStatusPress(int zone, bool held) override;
    // The start button's wait, the icon buttons, the AutoStep buttons' clicks and the undo state
    // (display/table/status_bar_controls.h).
    void ShowStartButton(bool greet);
    // The whole status bar and the whole table (display/table/table_redraw.h).
    void RedrawStatusBar(bool clearFirst);
    void ClearDisplay(int mode) override;
    void RedrawDisplay() override;
    void ShowButtons(int which) override;
    void ProcessAPButton(int zone, int mouseButton);
    void SetCanUndo(bool value);

    // The status bar: its place on the window, its counts and positions, the button images.
    void SetStatusBarVisible(bool on) override;
    void SetStatusBarEnabled(bool on) override;
    void SetStatusBarCounts(int chatButton, int buttons, int fields) override;
    void LoadButtons() override;
    void SetButtonPositions() override;
    void ColorButtons() override;

    // The pointer around long operations (the animation's MouseInhibit).
    void MouseInhibit(bool inhibit) override;
    // The pointer put back where play goes on after a dialog closed (the animation's).
    void CheckMousePosition() override;

    // The usable screen and the window's size choice.
    double SetScreenRes() override;
    double PresetScale() const override;
    double RealScreenWidth() const override;
    double RealScreenHeight() const override;
    int UsableScreenWidth() const override;
    int SizingFrameHeight() const override;
    int PresetHeight() const override;
    void SetPresetHeight(int height) override;
    bool WindowSizeCheck(int choice) const override;
    void ClearCustomSizeCheck() override;
    int MainLeft() const override;
    void SetMainLeft(int left) override;

    // The card sizes.
    void CheckPlusCards(const QString& design) override;
    int CardSizeCode(int size) const override;
    bool CardLayoutsPresent() const override;
    void CheckmenuCards(int code) override;

    // The table's geometry.
    void AdjustTableLayout() override;
    void SetToolbarRecheck(bool on) override;

    // The backgrounds and the boxes on them.
    void CheckMainEffect(int mode, int width, int height) override;
    void CheckTableEffect(int mode) override;
    Canvas* Table() override;
    void SetTableVisible(bool on) override;
    void SetScoresheetVisible(bool on) override;

    // The colours and the grey-out.
    double GetSysColors() const override;
    void ShowColors() override;
    bool GreyedOut() const override;
    void GoGray(bool on) override;
    int LinkedProgActive() override;
    bool FoundWindowVisible() const override;

    // The window's size and its resize.
    void RaiseMain() override;
    void SwitchToRes640() override;
    void SwitchToRes800() override;
    void SwitchToRes1024() override;
    void SwitchToRes1280() override;
    void SwitchToResCustom() override;
    void SwitchToResMax() override;
    void SetmenuresCustomCaption() override;
    void ClearCustomSize() override;
    void CheckResizeOK() override;
    void ResizeWindow(int state) override;
    // Start-up's first showing of the stock, by the card display.
    void ShowDeckBack(int mode) override;
};

// The one instance.
TableLayoutLink& TheTableLayoutLink();

}  // namespace rvz
