#include "ui/main_window.h"

#include "core/entry.h"
#include "core/postload.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "core/system.h"
#include "core/tray.h"
#include "prefs/state.h"
#include "ui/command_items.h"
#include "ui/main_window_link.h"
#include "ui/menu_routing.h"
#include "ui/mouse_gate.h"
#include "ui/toolbar.h"
#include "ui/toolbar_commands.h"
#include "ui/window_events.h"

#include <QPixmap>

namespace rvz {

MainWindowForm::MainWindowForm() {
    SetCaption(QString::fromLatin1(kMainCaption));
    SetIcon(QIcon(QPixmap::fromImage(ProgramIcon())));
    // The table's colour as designed, the first of the factory colours.
    SetBackColor(static_cast<Color>(Prefs().DefaultColors[0]));
    // The sizes the table's layout does not set: the status bar's height (and its left edge, one
    // pixel left of the window's inside), the banners', the card boxes' and the hands' heights.
    picStatusBar.Move(-1, 0, 0, 21);
    picBanner.ForEach([](PictureBox& banner) { banner.Move(0, 12, 72, 37); });
    DeckBox.Move(0, 0, 71, 96);
    Upcard.Move(0, 0, 71, 96);
    OpponentArea.Move(0, 0, 0, 96);
    PlayerArea.Move(0, 0, 0, 96);
    picTip.SetVisible(false);
    picFloatCard.SetVisible(false);
    // The float card's turn-over buffer: a card's size, off the window and never shown.
    picfloattemp.Move(-300, 0, 71, 96);
    picfloattemp.SetVisible(false);
    // The toolbar's buttons and events; the status bar, its tip and the card in flight stay in
    // front of it.
    RegisterToolbar(&Toolbar);
    Toolbar.OnButtonClick = Toolbar_ButtonClick;
    Toolbar.OnDblClick = Toolbar_DblClick;
    Toolbar.OnMouseMove = Toolbar_MouseMove;
    Toolbar.OnMouseUp = Toolbar_MouseUp;
    picStatusBar.Widget().raise();
    picTip.Widget().raise();
    // The card in flight passes over everything on the window.
    picFloatCard.Widget().raise();
    RegisterMenus(&menus);
    RouteMenus(menus);
    // The items the Preferences, Online and Admin commands keep up to date.
    RegisterCommandMenus(&menus);
    // Every mouse event of the table passes the gate.
    PlayerArea.OnDblClick = PlayerArea_DblClick;
    PlayerArea.OnMouseDown = PlayerArea_MouseDown;
    PlayerArea.OnMouseMove = PlayerArea_MouseMove;
    PlayerArea.OnMouseUp = PlayerArea_MouseUp;
    DeckBox.OnDblClick = DeckBox_DblClick;
    DeckBox.OnMouseDown = DeckBox_MouseDown;
    DeckBox.OnMouseMove = DeckBox_MouseMove;
    DeckBox.OnMouseUp = DeckBox_MouseUp;
    DiscardArea.OnDblClick = DiscardArea_DblClick;
    DiscardArea.OnMouseDown = DiscardArea_MouseDown;
    DiscardArea.OnMouseMove = DiscardArea_MouseMove;
    DiscardArea.OnMouseUp = DiscardArea_MouseUp;
    Table.OnDblClick = Table_DblClick;
    Table.OnMouseDown = Table_MouseDown;
    Table.OnMouseMove = Table_MouseMove;
    Table.OnMouseUp = Table_MouseUp;
    OpponentArea.OnMouseDown = OpponentArea_MouseDown;
    OpponentArea.OnMouseMove = OpponentArea_MouseMove;
    OpponentArea.OnMouseUp = OpponentArea_MouseUp;
    picStatusBar.OnDblClick = picStatusBar_DblClick;
    picStatusBar.OnMouseDown = picStatusBar_MouseDown;
    picStatusBar.OnMouseMove = picStatusBar_MouseMove;
    picStatusBar.OnMouseUp = picStatusBar_MouseUp;
    picBanner.ForEach([](PictureBox& banner) {
        const int index = banner.Index();
        banner.OnMouseMove = [index](int button, int shift, double x, double y) { picBanner_MouseMove(index, button, shift, x, y); };
        banner.OnMouseUp = [index](int button, int shift, double x, double y) { picBanner_MouseUp(index, button, shift, x, y); };
    });
    picRules.OnMouseMove = picRules_MouseMove;
    picRules.OnMouseUp = picRules_MouseUp;
    picScoresheet.OnMouseMove = picScoresheet_MouseMove;
    picScoresheet.OnMouseUp = picScoresheet_MouseUp;
    Timer2.SetEnabled(false);
    Timer2.OnTimer = [] { Timer2_Timer(); };
    MouseTimer.SetInterval(100);
    MouseTimer.SetEnabled(false);
    MouseTimer.OnTimer = [] { MouseTimer_Timer(); };
    Timer1.SetInterval(400);
    Timer1.SetEnabled(false);
    Timer1.OnTimer = [this] { Timer1_Timer(Timer1); };
    // The tutorial's underbar: a press notes a held modifier key, a click acts while the tutorial
    // waits for it.
    underbar.Command1.ForEach([this](CommandButton& button) {
        const int index = button.Index();
        button.OnMouseDown = [index](int mouseButton, int shift, double x, double y) {
            Command1_MouseDown(index, mouseButton, shift, x, y);
        };
        button.OnClick = [this, index] { Command1_Click(underbar, index); };
    });
    TheTutorialUnderbar() = &underbar;
}

MainWindowForm::~MainWindowForm() {
    if (MenusRegistered() && &Menus() == &menus) RegisterMenus(nullptr);
    if (CommandMenus().menuregreset == &menus.menuregreset) RegisterCommandMenus(nullptr);
    if (MainToolbar() == &Toolbar) RegisterToolbar(nullptr);
    if (TheTutorialUnderbar() == &underbar) TheTutorialUnderbar() = nullptr;
    if (TheMainWindowForCore().mainForm == this) TheMainWindowForCore().Forget();
}

void MainWindowForm::Form_Load() { MainForm_Load(); }

void MainWindowForm::Form_QueryUnload(bool& cancel, CloseReason reason) { MainForm_QueryUnload(cancel, reason); }

void MainWindowForm::Form_Unload(bool& cancel) { MainForm_Unload(cancel); }

void MainWindowForm::Form_Resize() { MainForm_Resize(); }

void MainWindowForm::Form_MouseMove(int button, int shift, double x, double y) { MainForm_MouseMove(button, shift, x, y); }

void MainWindowForm::Form_MouseUp(int button, int shift, double x, double y) { MainForm_MouseUp(button, shift, x, y); }

}  // namespace rvz
