/*
 * Answers the calls of two interfaces with one object that does almost no work itself. A call
 * takes one of three routes: a getter or setter reads or writes the shared state behind
 * TableLayout(), an action goes on to the free function of the same name in rvz, and a call about
 * a box goes to the registered pointer in TableBoxes(), which may still be null. Only the card's
 * dimensions and the start-up load flag are written to fields of the object itself, so a change
 * other code makes to the shared state shows at the next call.
 */
#include "display/table/table_link.h"

#include "display/animation/auto_pointer.h"
#include "display/animation/gesture.h"
#include "display/cards/hand_layout.h"
#include "display/cards/load_cards.h"
#include "display/cards/stock_display.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/card_sizes.h"
#include "display/table/colours.h"
#include "display/table/grey_out.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_controls.h"
#include "display/table/table_redraw.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/status_bar_tips.h"
#include "display/table/card_grid.h"
#include "display/table/font_list.h"
#include "display/table/master_font.h"
#include "display/table/table_geometry.h"
#include "display/table/usable_screen.h"
#include "display/table/window_size.h"
#include "model/auto_state.h"
#include "platform/screen.h"

namespace rvz {

namespace {

// A box the main window may not have registered yet (start-up before the window's wiring).
void SetBoxVisible(PictureBox* box, bool on) {
    // A request made before the box is registered is dropped, not remembered, so the visibility
    // has to be set again once the box is there.
    if (box) box->SetVisible(on);
}

}  // namespace

// Built on the first call and kept until the program ends, so it does not depend on the order in
// which other static objects are set up. Every caller gets the same object, which the public card
// fields rely on.
TableLayoutLink& TheTableLayoutLink() {
    static TableLayoutLink link;
    return link;
}

bool TableLayoutLink::ModalFormOpen() const { return TableLayout().ModalFormOpen; }
// A plain flag, not a counter, like the two setters below: after two calls with true, a single
// call with false already reads as false, so nested users have to save and restore the former
// value.
void TableLayoutLink::SetModalFormOpen(bool open) { TableLayout().ModalFormOpen = open; }
bool TableLayoutLink::DisplayFrozen() const { return TableLayout().DisplayFrozen; }
void TableLayoutLink::SetDisplayFrozen(bool on) { TableLayout().DisplayFrozen = on; }
bool TableLayoutLink::ResizeInProgress() const { return TableLayout().ResizeInProgress; }
void TableLayoutLink::SetResizeInProgress(bool on) { TableLayout().ResizeInProgress = on; }
// This flag lives in the model's AutoState(), not in TableLayout() like its neighbours.
void TableLayoutLink::SetAutoButtonsShown(bool on) { AutoState().AutoButtonsShown = on; }
void TableLayoutLink::SetStartupCardLoad(bool on) { startupCardLoad = on; }
// The rvz:: is needed here and in the other forwarding methods. Without it the name is looked up
// in the class first, finds this very method, and the call repeats itself without end.
bool TableLayoutLink::LoadCards(int size) { return rvz::LoadCards(size); }
void TableLayoutLink::SetPlayerStagger(int percent) { rvz::SetPlayerStagger(percent); }

void TableLayoutLink::MouseInhibit(bool inhibit) { rvz::MouseInhibit(inhibit); }

void TableLayoutLink::CheckMousePosition() { rvz::CheckMousePosition(); }
QString TableLayoutLink::StatusErrorText() const { return TableLayout().StatusErrorText; }
void TableLayoutLink::SetStatusErrorText(const QString& text) { TableLayout().StatusErrorText = text; }
void TableLayoutLink::DrawButtonDown(int code) { rvz::DrawButtonDown(code); }
void TableLayoutLink::ClearButtonHilite() { rvz::ClearButtonHilite(); }
void TableLayoutLink::RedrawStatusBar(bool clearFirst) { rvz::RedrawStatusBar(clearFirst); }
void TableLayoutLink::ClearDisplay(int mode) { rvz::ClearDisplay(mode); }
void TableLayoutLink::RedrawDisplay() { rvz::RedrawDisplay(); }
void TableLayoutLink::ShowStartButton(bool greet) { rvz::ShowStartButton(greet); }
void TableLayoutLink::ShowButtons(int which) { rvz::ShowButtons(which); }
void TableLayoutLink::ProcessAPButton(int zone, int mouseButton) { rvz::ProcessAPButton(zone, mouseButton); }
void TableLayoutLink::SetCanUndo(bool value) { rvz::SetCanUndo(value); }
// The zone and the held flag are written together, so a reader never finds the new zone with the
// old flag. The zone is stored even when held is false.
void TableLayoutLink::SetStatusPress(int zone, bool held) {
    TableLayout().StatusPressedZone = zone;
    TableLayout().StatusButtonHeld = held;
}

void TableLayoutLink::SetStatusBarVisible(bool on) { SetBoxVisible(TableBoxes().picStatusBar, on); }
void TableLayoutLink::SetStatusBarEnabled(bool on) {
    if (PictureBox* bar = TableBoxes().picStatusBar) bar->SetEnabled(on);
}
// Only stores the three numbers, with no range check. Nothing is moved or redrawn here; positions
// are worked out by the separate SetButtonPositions.
void TableLayoutLink::SetStatusBarCounts(int chatButton, int buttons, int fields) {
    TableLayoutState& s = TableLayout();
    s.ChatButtonIndex = chatButton;
    s.StatusButtonCount = buttons;
    s.StatusFieldCount = fields;
}
void TableLayoutLink::LoadButtons() { rvz::LoadButtons(); }
void TableLayoutLink::SetButtonPositions() { rvz::SetButtonPositions(); }
void TableLayoutLink::ColorButtons() { rvz::ColorButtons(); }

double TableLayoutLink::SetScreenRes() { return rvz::SetScreenRes(); }
double TableLayoutLink::PresetScale() const { return TableLayout().PresetScale; }
double TableLayoutLink::RealScreenWidth() const { return rvz::RealScreenWidth(); }
double TableLayoutLink::RealScreenHeight() const { return rvz::RealScreenHeight(); }
int TableLayoutLink::UsableScreenWidth() const { return TableLayout().UsableScreenWidth; }
int TableLayoutLink::SizingFrameHeight() const { return screen::SizingFrame(); }
int TableLayoutLink::PresetHeight() const { return TableLayout().PresetHeight; }
void TableLayoutLink::SetPresetHeight(int height) { TableLayout().PresetHeight = height; }
bool TableLayoutLink::WindowSizeCheck(int choice) const {
    // The choices count from 1, and the range test comes first so that a number outside it never
    // reaches the array: 5 reads the custom size's entry, while 0 or 6 gives false.
    return choice >= 1 && choice <= 5 && TableLayout().WindowSizeChecks[choice];
}
// Takes away the check alone; whether a custom size is available, and its caption, stay as they
// were.
void TableLayoutLink::ClearCustomSizeCheck() { TableLayout().WindowSizeChecks[5] = false; }
int TableLayoutLink::MainLeft() const { return TableLayout().MainLeft; }
// Records the position only; the window is not moved by this call.
void TableLayoutLink::SetMainLeft(int left) { TableLayout().MainLeft = left; }

void TableLayoutLink::CheckPlusCards(const QString& design) { rvz::CheckPlusCards(design); }
int TableLayoutLink::CardSizeCode(int size) const { return rvz::CardSizeCode(size); }
bool TableLayoutLink::CardLayoutsPresent() const { return TableLayout().CardLayoutsPresent; }
void TableLayoutLink::CheckmenuCards(int code) { rvz::CheckmenuCards(code); }

void TableLayoutLink::CheckMainEffect(int mode, int width, int height) { rvz::CheckMainEffect(mode, width, height); }
void TableLayoutLink::CheckTableEffect(int mode) { rvz::CheckTableEffect(mode); }
// Hands out the registered pointer untested, so a caller that may run before the box is registered
// has to check for null.
Canvas* TableLayoutLink::Table() { return TableBoxes().Table; }
void TableLayoutLink::SetTableVisible(bool on) { SetBoxVisible(TableBoxes().Table, on); }
void TableLayoutLink::SetScoresheetVisible(bool on) { SetBoxVisible(TableBoxes().picScoresheet, on); }
void TableLayoutLink::ShowDeckBack(int mode) { rvz::ShowDeckBack(mode); }

QString TableLayoutLink::StatusBarFontName() const {
    const PictureBox* bar = TableBoxes().picStatusBar;
    // Once the box is registered its own font is the answer, even where the stored name differs;
    // the stored name serves only until then.
    return bar ? bar->FontName() : TableLayout().StatusBarFontName;
}
double TableLayoutLink::StatusBarFontSize() const {
    const PictureBox* bar = TableBoxes().picStatusBar;
    return bar ? bar->FontSize() : TableLayout().StatusBarFontSize;
}
void TableLayoutLink::SetStatusBarFontName(const QString& name) {
    // Stored whether or not the box exists, so that a name set early can still be read back.
    TableLayout().StatusBarFontName = name;
    if (PictureBox* bar = TableBoxes().picStatusBar) bar->SetFontName(name);
}
void TableLayoutLink::SetStatusBarFontSize(double size) {
    TableLayout().StatusBarFontSize = size;
    if (PictureBox* bar = TableBoxes().picStatusBar) bar->SetFontSize(size);
}
double TableLayoutLink::MasterFontSize() const { return TableLayout().MasterFontSize; }
void TableLayoutLink::SetMasterFontSize(double size) { TableLayout().MasterFontSize = size; }
QString TableLayoutLink::PreferredMasterFont(const QString& fallback) const { return rvz::PreferredMasterFont(fallback); }
double TableLayoutLink::GetSystemDefaultFontSize() const { return rvz::GetSystemDefaultFontSize(); }
void TableLayoutLink::MeasureStatusBar() {
    // Without the box the height stored earlier stays as it is.
    if (const PictureBox* bar = TableBoxes().picStatusBar) TableLayout().StatusBarHeight = bar->Height();
}
void TableLayoutLink::SetMasterFont() { rvz::SetMasterFont(); }
bool TableLayoutLink::CanShrinkNames(double size) const { return rvz::CanShrinkNames(size); }

// The three values are taken as given and not checked against each other. The width is the cell
// pitch less one, so the caller has to keep them in step, as in the defaults 72, 71 and 96.
void TableLayoutLink::SetCardDimensions(int size, int width, int height) {
    cardSize = size;
    cardWidth = width;
    cardHeight = height;
}
void TableLayoutLink::CheckCardBounds(int newClass, int oldClass) { rvz::CheckCardBounds(newClass, oldClass); }

bool TableLayoutLink::LoadCardImages(int newSize, const QString& imagePath) { return rvz::LoadCardImages(newSize, imagePath); }
void TableLayoutLink::LoadCustomCard() { rvz::LoadCustomCard(); }
void TableLayoutLink::SetCardTint(int colour) { rvz::SetCardTint(colour); }

void TableLayoutLink::AdjustTableLayout() { rvz::AdjustTableLayout(); }
void TableLayoutLink::SetToolbarRecheck(bool on) { TableLayout().ToolbarRecheck = on; }

double TableLayoutLink::GetSysColors() const { return rvz::GetSysColors(); }
void TableLayoutLink::ShowColors() { rvz::ShowColors(); }
bool TableLayoutLink::GreyedOut() const { return TableLayout().GreyedOut; }
void TableLayoutLink::GoGray(bool on) { rvz::GoGray(on); }
int TableLayoutLink::LinkedProgActive() { return rvz::LinkedProgActive(); }
// No linked game's window is ever found.
bool TableLayoutLink::FoundWindowVisible() const { return false; }

void TableLayoutLink::RaiseMain() { rvz::RaiseMain(); }
void TableLayoutLink::SwitchToRes640() { rvz::SwitchToRes640(); }
void TableLayoutLink::SwitchToRes800() { rvz::SwitchToRes800(); }
void TableLayoutLink::SwitchToRes1024() { rvz::SwitchToRes1024(); }
void TableLayoutLink::SwitchToRes1280() { rvz::SwitchToRes1280(); }
void TableLayoutLink::SwitchToResCustom() { rvz::SwitchToResCustom(); }
void TableLayoutLink::SwitchToResMax() { rvz::SwitchToResMax(); }
void TableLayoutLink::SetmenuresCustomCaption() { rvz::SetmenuresCustomCaption(); }
// No custom size: its choice is not offered.
void TableLayoutLink::ClearCustomSize() {
    // Writes the state only, and leaves the check of choice 5 alone; ClearCustomSizeCheck clears
    // that one.
    TableLayout().CustomSizeAvailable = false;
    TableLayout().CustomSizeCaption = QStringLiteral("Custom Size");
}
void TableLayoutLink::CheckResizeOK() { rvz::CheckResizeOK(); }
void TableLayoutLink::ResizeWindow(int state) { rvz::ResizeWindow(state); }

}  // namespace rvz
