// Seam: the table layout, the status bar and the mouse input on the table, as the application
// core and the game flow see them, until the display subsystems are built. Values are plain
// fields; calls are recorded. The card areas are the registered picture boxes (display/table/
// boxes.h), which the seam places at fixed stand-in places (PlaceCardAreas); the table's other
// boxes are plain rectangles with a visible and an enabled flag, and the card size is the standard
// one. The backgrounds are the plain colours. The game flow reaches the one instance through
// TableDisplay(); start-up hands the same instance to the core.
//
// What the card images need of the table layout is done for real: the grid of the card images is
// built for a card size (LoadCardImages, with the player's own back and the tint cell), the
// design's sizes are checked (CheckPlusCards) and the size menu marked (CheckmenuCards). The load
// of the card images at start-up reaches the card display's LoadCards through a hook it installs
// (UseCardImages), as the core's stagger of the hand at start-up reaches the card display's.
#pragma once

#include "core/drawing.h"
#include "core/error.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/seam_record.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_bitmap.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_layout.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "platform/basic.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/picturebox.h"
#include "platform/screen.h"
#include "prefs/card_size.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

#include <QRect>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace rvz {

// The place of one of the main window's picture boxes, in pixels.
struct BoxRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
    bool enabled = true;
};

// The pictures a background is repainted from: the window's background, the mat.
enum class BackgroundPicture { Window, Mat };

class TableSeam final : public TableNeighbour {
public:
    bool greyedOut = false;
    QString statusErrorText;
    double statusBarFontSize = 8;
    double masterFontSize = 8;
    bool modalFormOpen = false;

    // The card cell pitch, the drawn card's width (CardSize - 1) and height.
    int cardSize = 72;
    int cardWidth = 71;
    int cardHeight = 96;
    BoxRect statusBar{0, 560, 800, 30};
    BoxRect scoresheet{580, 110, 200, 330};
    // The score sheet's panel and the two banners (0 the player's, 1 the opponent's); none until
    // the table layout places them (nothing is drawn meanwhile).
    PictureBox* picScoresheet = nullptr;
    VbArray<PictureBox*, 0, 1> picBanner{};
    // What CanShrinkNames answers.
    bool canShrinkNames = true;
    // The score sheet's font size, which the rules panel follows.
    double scoresheetFontSize = 8;
    BoxRect floatTemp{0, 0, 71, 96, false, true};
    int statusButtonsLeft = 200;
    int statusButtonSize = 24;
    // The right end of the status bar's icon buttons.
    int statusButtonsRight = 344;
    // The status bar's start (or cut) button is live; a new game's set-up waits for it.
    bool awaitingStartClick = false;
    bool waitingForStart = false;
    // Mouse input on the table is blocked; the re-entry guard of the mouse-up handlers.
    bool mouseInhibited = false;
    bool mouseUpActive = false;
    // Start-up, sleep and shut-down.
    bool displayFrozen = false;
    bool resizeInProgress = false;
    // The window's background and the mat picture are loaded; the start's greeting was spoken.
    bool mainEffectLoaded = false;
    bool tableEffectLoaded = false;
    bool startGreetingDone = false;
    QString statusBarFontName = QStringLiteral("MS Sans Serif");
    QString preferredMasterFont = QStringLiteral("MS Sans Serif");
    double systemFontSize = 9;
    double presetScale = 1;
    int presetHeight = 0;
    int mainLeft = 0;
    bool loadCardsResult = true;
    bool startupCardLoad = false;
    // The card display's LoadCards (none: the load answers loadCardsResult) and SetPlayerStagger
    // (none: nothing is staggered).
    std::function<bool(int)> loadCards;
    std::function<void(int)> setPlayerStagger;
    // The card design has the layout files of sizes 1, 3 and 4 too.
    bool cardLayoutsPresent = false;
    // The card images were built once; the size of the last build that followed up its size.
    bool cardImagesBuilt = false;
    int lastImagesCardSize = 0;
    // The linked game's window (0 none) and whether it is visible; the hook runs at each search.
    int linkedWindow = 0;
    bool foundWindowVisible = false;
    std::function<void()> onLinkedProgActive;
    // The player may undo (the undo snapshots hold the turn's base).
    bool canUndo = false;
    // Saves the player's undo base when undo is switched on (installed by the saved games'
    // wiring; none: nothing is saved).
    std::function<void()> saveUndoBase;
    // The screen's height and its usable height in pixels; 0: the real screen's.
    int screenHeight = 0;
    int usableScreenHeight = 0;
    // The main window's place recorded by WindowPosition(1), in twips.
    QRect windowPosition;
    QStringList calls;

    bool GreyedOut() const override { return greyedOut; }
    QString StatusErrorText() const override { return statusErrorText; }
    void SetStatusErrorText(const QString& text) override { statusErrorText = text; }
    void DrawButtonDown(int zone) override { calls << QStringLiteral("DrawButtonDown(%1)").arg(zone); }
    void ClearButtonHilite() override { calls << QStringLiteral("ClearButtonHilite"); }
    void RaiseMain() override { calls << QStringLiteral("RaiseMain"); }
    double StatusBarFontSize() const override { return statusBarFontSize; }
    double MasterFontSize() const override { return masterFontSize; }
    void CheckMousePosition() override { calls << QStringLiteral("CheckMousePosition"); }
    bool ModalFormOpen() const override { return modalFormOpen; }
    void SetModalFormOpen(bool open) override { modalFormOpen = open; }

    // Start-up, sleep and shut-down. The screen is the real one: the window is sized from it.
    bool DisplayFrozen() const override { return displayFrozen; }
    void SetDisplayFrozen(bool on) override { displayFrozen = on; }
    void SetResizeInProgress(bool on) override { resizeInProgress = on; }
    void SetAutoButtonsShown(bool on) override { AutoState().AutoButtonsShown = on; }
    QString StatusBarFontName() const override { return statusBarFontName; }
    void SetStatusBarFontName(const QString& name) override { statusBarFontName = name; }
    void SetStatusBarFontSize(double size) override { statusBarFontSize = size; }
    void SetMasterFontSize(double size) override { masterFontSize = size; }
    QString PreferredMasterFont(const QString&) const override { return preferredMasterFont; }
    double GetSystemDefaultFontSize() const override { return systemFontSize; }
    void MeasureStatusBar() override { calls << SeamCall("MeasureStatusBar"); }
    void SetStatusBarVisible(bool on) override { statusBar.visible = on; }
    void SetStatusBarEnabled(bool on) override { statusBar.enabled = on; }
    void SetStatusBarCounts(int chatButton, int buttons, int fields) override {
        calls << SeamCall("SetStatusBarCounts", chatButton, buttons, fields);
    }
    void SetStatusPress(int zone, bool held) override { calls << SeamCall("SetStatusPress", zone, held); }
    void LoadButtons() override { calls << SeamCall("LoadButtons"); }
    void SetButtonPositions() override { calls << SeamCall("SetButtonPositions"); }
    void ColorButtons() override { calls << SeamCall("ColorButtons"); }
    double SetScreenRes() override {
        const QRect usable = screen::WorkArea();
        presetScale = 640.0 / usable.width();
        return 480.0 / usable.height();
    }
    double PresetScale() const override { return presetScale; }
    double RealScreenWidth() const override { return screen::WorkArea().width() * TwipsPerPixelX(); }
    double RealScreenHeight() const override {
        return (usableScreenHeight > 0 ? usableScreenHeight : screen::WorkArea().height()) * TwipsPerPixelY();
    }
    // The screen's whole height, the task bar included, in twips.
    double FullScreenHeight() const { return (screenHeight > 0 ? screenHeight : screen::Height()) * TwipsPerPixelY(); }
    int PresetHeight() const override { return presetHeight; }
    int MainLeft() const override { return mainLeft; }
    void SetMainLeft(int left) override { mainLeft = left; }
    void SwitchToResMax() override { calls << SeamCall("SwitchToResMax"); }
    void CheckResizeOK() override { calls << SeamCall("CheckResizeOK"); }
    void ResizeWindow(int state) override { calls << SeamCall("ResizeWindow", state); }
    void AdjustTableLayout() override { calls << SeamCall("AdjustTableLayout"); }
    void SetToolbarRecheck(bool on) override { calls << SeamCall("SetToolbarRecheck", on); }
    void SetCardDimensions(int size, int width, int height) override {
        cardSize = size;
        cardWidth = width;
        cardHeight = height;
    }
    void CheckPlusCards(const QString& design) override {
        calls << SeamCall("CheckPlusCards", design);
        try {
            const bool own = design.endsWith(QStringLiteral(" *"));
            const QString base = own ? Core().ScoreboardFolder + QStringLiteral("/CustomCards/Layouts/") + design.chopped(2)
                                     : folders::ProgramFolder() + QStringLiteral("/Cards/Layouts/") + design;
            cardLayoutsPresent = FileExists(base + QStringLiteral("1.txt")) && FileExists(base + QStringLiteral("3.txt")) &&
                                 FileExists(base + QStringLiteral("4.txt"));
        } catch (...) {
            ReportCurrentError(Where("Layout:CheckPlusCards", design));
        }
    }
    void SetStartupCardLoad(bool on) override { startupCardLoad = on; }
    bool LoadCards(int size) override {
        calls << SeamCall("LoadCards", size);
        return loadCards ? loadCards(size) : loadCardsResult;
    }
    // The card-size menu marks the size in use; sizes 2 to 4 marked fit too.
    void CheckmenuCards(int code) {
        calls << SeamCall("CheckmenuCards", code);
        SelectCardSize(code);
        if (code >= 2 && code <= 4) Prefs().CardSizeAvailable[code] = true;
    }
    // Builds the card images for a cell size from the design of CurrentLayoutFile: from the second
    // build on the card's dimensions follow the size; the back in use goes into cell 11 and,
    // unless the preferences window reloads the design itself, the slices, the font bounds and the
    // tint cell follow; the player's own back last. False when the design bitmap was refused: the
    // card images and the dimensions stay as they were.
    bool LoadCardImages(int newSize, const QString& imagePath) {
        calls << SeamCall("LoadCardImages", newSize, imagePath);
        CardDisplayState& cards = CardDisplay();
        const int size = cardSize, width = cardWidth, height = cardHeight;
        const gdi::Surface images = cards.CardImages;
        try {
            if (cardImagesBuilt) SetCardDimensions(newSize, newSize - 1, CInt(newSize * 96 / 72.0));
            cards.CardImages.Resize(13 * newSize, 5 * cardHeight);
            if (!CreateCards()) {
                SetCardDimensions(size, width, height);
                cards.CardImages = images;
                return false;
            }
            GoDoEvents();
            CrdBlt(cards.CardImages, 11 * cardSize, 4 * cardHeight, cardWidth, cardHeight,
                   (Prefs().CardPicture + 1) * cardSize, 4 * cardHeight, gdi::rop::SrcCopy);
            HandGeometry().SpreadStep = 0;
            if (!DisplayNeighbours().prefsDialog->ForceCardReload()) {
                SetSlices();
                if (cardImagesBuilt) {
                    CheckCardBounds(CardSizeCode(newSize), CardSizeCode(lastImagesCardSize));
                    lastImagesCardSize = newSize;
                    SetCardTint(Prefs().MeldColor);
                }
            }
            if (Prefs().CardPicture > 6) LoadCustomCard();
            cardImagesBuilt = true;
        } catch (...) {
            ReportCurrentError(Where("Layout:LoadCardImages", newSize, imagePath));
        }
        return true;
    }
    // The player's own back picture, fitted onto picFloatCard and framed, into cell 11 of the card
    // images; a failure ends it quietly (the cell keeps what it had).
    void LoadCustomCard() {
        calls << SeamCall("LoadCustomCard");
        try {
            PicfileToFloat(Prefs().CustomCardFile, cardWidth, cardHeight, true);
            PictureBox* floatCard = Neighbours().mainWindow->PicFloatCard();
            if (!floatCard) return;
            TrimCard(floatCard->Dc(), cardWidth, cardHeight, 0x808080);
            gdi::BitBlt(CardDisplay().CardImages, 11 * cardSize, 4 * cardHeight, cardSize, cardHeight, floatCard->Dc(), 0,
                        0, gdi::rop::SrcCopy);
        } catch (...) {
            if (Neighbours().mainWindow->IntroShowing()) Neighbours().mainWindow->UnloadIntro();
        }
    }
    // Fills the tint cell of the card images (and the free column before it) with a colour.
    void SetCardTint(int colour) { BoxClear(CardDisplay().CardImages, 12 * cardSize - 1, 4 * cardHeight, cardSize + 1, cardHeight + 1, colour); }
    int CardSizeCode(int size) const override { return size < 90 ? 1 : size == 90 ? 2 : 3; }
    void CheckCardBounds(int newClass, int oldClass) override { calls << SeamCall("CheckCardBounds", newClass, oldClass); }
    void SetPlayerStagger(int percent) override {
        if (setPlayerStagger) setPlayerStagger(percent);
    }
    void ShowDeckBack(int mode) override { calls << SeamCall("ShowDeckBack", mode); }
    void CheckMainEffect(int mode, bool a, bool b) override { calls << SeamCall("CheckMainEffect", mode, a, b); }
    void CheckTableEffect(int mode) override { calls << SeamCall("CheckTableEffect", mode); }
    Canvas* Table() override { return TableBoxes().Table; }
    void SetTableVisible(bool on) override {
        if (TableBoxes().Table) TableBoxes().Table->SetVisible(on);
    }
    void SetScoresheetVisible(bool on) override { scoresheet.visible = on; }
    void ClearDisplay(int kind) override { calls << SeamCall("ClearDisplay", kind); }
    void RedrawDisplay() override { calls << SeamCall("RedrawDisplay"); }
    void GoGray(bool on) override {
        calls << SeamCall("GoGray", on);
        greyedOut = on;
    }
    int LinkedProgActive() override {
        if (onLinkedProgActive) onLinkedProgActive();
        return linkedWindow;
    }
    bool FoundWindowVisible() const override { return foundWindowVisible; }

    // Status-bar items by zone: 13 the hand counter and 131 its label, 14 the goal, 15 the stock,
    // 16 the round, 17 the trick counter; 995 the action button of the cut.
    // Zones 2 and 3 while an automatic mode plays are its buttons: drawing them tells which set
    // shows (the paused set while AutoStep is paused, else the running set).
    void DrawButtonUp(int zone) {
        calls << SeamCall("DrawButtonUp", zone);
        if ((zone == 2 || zone == 3) && AutoState().AutoActive) NoteAutoButtons();
    }
    void ClearCounters() { calls << SeamCall("ClearCounters"); }
    void DisplayGameCounter() { calls << SeamCall("DisplayGameCounter"); }
    // The buttons; while an automatic mode plays, its group.
    void ShowButtons(int mode) {
        calls << SeamCall("ShowButtons", mode);
        if (AutoState().AutoActive) NoteAutoButtons();
    }
    // The area of the status bar's icon buttons filled with the bar's back colour.
    void ClearButtonArea() { calls << SeamCall("ClearButtonArea"); }
    // The hover highlight of a status-bar button.
    void ButtonHilite(int zone, int n) { calls << SeamCall("ButtonHilite", zone, n); }
    // The auto-mode buttons: with the running set on show, 2 pauses and 3 stops; with the paused
    // set, 1 runs on, 2 asks for one step and 3 stops; in both 4 lengthens and 5 shortens the
    // pause between steps by 200 ms within 0..2000 (the right button goes straight to the end),
    // stored as the player's "AutoPlaySpeed".
    void ProcessAPButton(int button, int mouseButton) {
        calls << SeamCall("ProcessAPButton", button, mouseButton);
        AutoModeState& a = AutoState();
        const int shown = a.AutoStepStates[0];
        if (shown != kStepButtonsRunning && shown != kStepButtonsPaused) return;
        constexpr int kSpeedStep = 200;
        constexpr int kSlowest = 2000;
        constexpr int kRightButton = 2;
        switch (button) {
            case 1:
                if (shown != kStepButtonsPaused) return;
                Core().SkipNextWait = true;
                a.AutoStepPaused = false;
                a.AutoStepRequested = false;
                calls << SeamCall("PointAtAutoButton", 1);
                ShowButtons(0);
                break;
            case 2:
                if (shown == kStepButtonsRunning) {
                    a.AutoStepPaused = true;
                    calls << SeamCall("PointAtAutoButton", 3);
                    ShowButtons(0);
                } else {
                    Core().SkipNextWait = true;
                    a.AutoStepRequested = true;
                    a.AutoStepRunning = true;
                }
                break;
            case 3:
                a.AutoStepStates[0] = kStepButtonsNone;
                a.AutoButtonsShown = false;
                calls << SeamCall("HideAutoButtons");
                DisplayNeighbours().autoModes->EnactAutoPlay(false);
                break;
            case 4:
            case 5: {
                int& speed = Prefs().AutoPlaySpeed;
                if (button == 4)
                    speed = mouseButton == kRightButton ? kSlowest : std::min(kSlowest, speed + kSpeedStep);
                else
                    speed = mouseButton == kRightButton ? 0 : std::max(0, speed - kSpeedStep);
                IniWrite(Core().PlayerName, QStringLiteral("AutoPlaySpeed"), speed, -1);
                break;
            }
            default: break;
        }
    }
    // The window presets for a smaller screen: the main window made 800 x 600 or 640 x 480 pixels
    // (the card size and the layout are the table layout's).
    void SwitchToRes800() { SwitchToPreset("SwitchToRes800", 800, 600); }
    void SwitchToRes640() { SwitchToPreset("SwitchToRes640", 640, 480); }
    // 1 records the main window's place to come back to; any other argument moves it back there.
    void WindowPosition(int mode) {
        calls << SeamCall("WindowPosition", mode);
        Form* main = Neighbours().mainWindow->MainForm();
        if (!main) return;
        if (mode == 1)
            windowPosition = QRect(main->Left(), main->Top(), main->Width(), main->Height());
        else if (windowPosition.isValid())
            main->Move(windowPosition.x(), windowPosition.y(), windowPosition.width(), windowPosition.height());
    }
    // Redraws the whole status bar; fills it with its background colour.
    void RedrawStatusBar(bool full) { calls << SeamCall("RedrawStatusBar", full); }
    void ClearStatusBar() { calls << SeamCall("ClearStatusBar"); }
    // Shows the start button ("Deal", or "Cut For Deal") on the status bar, which then awaits it.
    void ShowStartButton(bool show) {
        calls << SeamCall("ShowStartButton", show);
        awaitingStartClick = show;
    }
    // Clears the score sheet and frames it sunken, the print position at the top (nothing while
    // the display is frozen).
    void ClearScoresheet() {
        if (displayFrozen) return;
        calls << SeamCall("ClearScoresheet");
        if (!picScoresheet) return;
        rvz::Effect3D(*picScoresheet, true, true);
        picScoresheet->SetCurrentX(0);
        picScoresheet->SetCurrentY(0);
    }
    // Whether the score sheet's names may be printed at a smaller font size.
    bool CanShrinkNames(double fontSize) {
        calls << SeamCall("CanShrinkNames", fontSize);
        return canShrinkNames;
    }
    // Clear the stock box, the upcard box (which is also hidden) and the trick area.
    void ClearDeckBox() { calls << SeamCall("ClearDeckBox"); }
    void ClearUpcard() {
        calls << SeamCall("ClearUpcard");
        if (TableBoxes().Upcard) TableBoxes().Upcard->SetVisible(false);
    }
    void ClearDiscard(bool blank) { calls << SeamCall("ClearDiscard", blank); }
    // Repaints a rectangle of a box from a background picture, tiled in line with the window or the
    // mat; until the table layout tiles pictures, filled with the window's or the mat's colour.
    void DrawBackground(PictureBox& box, int x, int y, int width, int height, BackgroundPicture picture) {
        const int colour = picture == BackgroundPicture::Mat ? Prefs().MatColor : Prefs().MainTableColor;
        box.Dc().FillRect(QRect(x, y, width, height), static_cast<Color>(colour));
    }
    // Until the table layout places the card areas they stand here: the mat in the middle, the
    // opponent's row above it, the player's below it, the stock and the turned-up card on the mat
    // left of the trick area; the float card hidden.
    void PlaceCardAreas() {
        struct Place {
            PictureBox* TableBoxSet::*box;
            BoxRect rect;
        };
        static const Place places[] = {
            {&TableBoxSet::Table, {10, 110, 560, 330}},        {&TableBoxSet::DiscardArea, {200, 150, 300, 250}},
            {&TableBoxSet::Upcard, {110, 227, 71, 96}},        {&TableBoxSet::DeckBox, {30, 227, 71, 96}},
            {&TableBoxSet::OpponentArea, {16, 1, 548, 96}},    {&TableBoxSet::PlayerArea, {1, 440, 780, 96}},
            {&TableBoxSet::picFloatCard, {0, 0, 71, 96, false}}};
        for (const Place& place : places) {
            PictureBox* box = TableBoxes().*place.box;
            if (!box) continue;
            box->Move(place.rect.left, place.rect.top, place.rect.width, place.rect.height);
            box->SetVisible(place.rect.visible);
        }
    }
    // Switches undo on (saving the turn's base snapshot when it was off) or off; redraws the undo
    // button.
    void SetCanUndo(bool on) {
        calls << SeamCall("SetCanUndo", on);
        if (on && !canUndo && saveUndoBase) saveUndoBase();
        canUndo = on;
    }
    // Prints a text straight onto the status bar at a point (the reminder beside the start button).
    void PrintStatusText(int x, int y, const QString& text) { calls << SeamCall("PrintStatusText", x, y, text); }
    // Repaints one of the main window's boxes ("picStatusBar", "DiscardArea").
    void Refresh(const QString& box) { calls << SeamCall("Refresh", box); }
    // Blocks (yes) or frees mouse input on the table.
    void MouseInhibit(bool block) override {
        calls << SeamCall("MouseInhibit", block);
        mouseInhibited = block;
    }

private:
    static void NoteAutoButtons() {
        AutoModeState& a = AutoState();
        a.AutoStepStates[0] = a.AutoStepPaused ? kStepButtonsPaused : kStepButtonsRunning;
    }
    void SwitchToPreset(const char* name, int width, int height) {
        calls << SeamCall(name);
        if (Form* main = Neighbours().mainWindow->MainForm())
            main->Move(main->Left(), main->Top(), width * TwipsPerPixelX(), height * TwipsPerPixelY());
    }
};

// The instance the game flow uses.
inline TableSeam& TableDisplay() {
    static TableSeam seam;
    return seam;
}

}  // namespace rvz
