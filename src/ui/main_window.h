// The main window of the game as far as it is built: its caption, icon and colour, the picture
// boxes of the table, the one-shot Timer2 of the step after loading, its menus (the bar's nine,
// the right-click menu and the tray menu, routed to their commands) and the tutorial's underbar.
// Its handlers are the application core's start-up, close query, unload and resize; every mouse
// event of the table's boxes goes through the gate (ui/mouse_gate.h); the toolbar's go to its
// commands (ui/toolbar_commands.h), and it is registered as the program's (MainToolbar()). The
// toolbar at the inside's top or left edge. The display reaches the boxes through the table's box set,
// where start-up registers them, and places them.
#pragma once

#include "automode/tutorial_underbar.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "platform/style.h"
#include "platform/toolbar.h"
#include "ui/menu_bar.h"

namespace rvz {

// First among the main window's bases: the program's style is in place before the window's first
// widget is made, so that its toolbar and menu bar take it from the start.
struct ProgramStyleFirst {
    ProgramStyleFirst() { InstallProgramStyle(); }
};

class MainWindowForm final : private ProgramStyleFirst, public Form {
public:
    MainWindowForm();
    ~MainWindowForm() override;

    // The table's boxes, from the bottom up: the mat, the trick area on it, the turned-up card and
    // the stock, the opponent's row and the player's hand, the score sheet, the rules panel, the
    // banners of the games won (0 the player's, 1 the opponent's), the status bar and its tool tip,
    // and the card in flight above them all; the card in flight's turn-over buffer, never shown.
    PictureBox Table{*this};
    PictureBox DiscardArea{*this};
    PictureBox Upcard{*this};
    PictureBox DeckBox{*this};
    PictureBox OpponentArea{*this};
    PictureBox PlayerArea{*this};
    PictureBox picScoresheet{*this};
    PictureBox picRules{*this};
    ControlArray<PictureBox> picBanner{0, 1, *this};
    PictureBox picStatusBar{*this};
    PictureBox picTip{*this};
    PictureBox picFloatCard{*this};
    PictureBox picfloattemp{*this};
    // The toolbar, hidden until it is shown at the top or the left edge.
    rvz::Toolbar Toolbar{*this};

    Timer Timer2{this};
    // The pointer's timer (every 100 ms while the program's own pointers are in use) and the one
    // that shows a status-bar button's description 400 ms after the pointer came to rest on it.
    Timer MouseTimer{this};
    Timer Timer1{this};
    // The menus, registered as the program's (Menus()) while the window lives.
    MainMenus menus{*this};
    // The tutorial's underbar, hidden until the tutorial lays it out.
    TutorialUnderbar underbar{*this};

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, CloseReason reason) override;
    void Form_Unload(bool& cancel) override;
    void Form_Resize() override;
    void Form_MouseMove(int button, int shift, double x, double y) override;
    void Form_MouseUp(int button, int shift, double x, double y) override;
};

}  // namespace rvz
