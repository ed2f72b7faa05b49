#include "app/main_window.h"

#include "core/entry.h"
#include "core/postload.h"
#include "core/shutdown.h"
#include "core/startup.h"
#include "core/system.h"
#include "core/tray.h"
#include "prefs/state.h"

#include <QMenuBar>
#include <QPixmap>

namespace rvz {

MainWindowForm::MainWindowForm() {
    SetCaption(QString::fromLatin1(kMainCaption));
    SetIcon(QIcon(QPixmap::fromImage(ProgramIcon())));
    // The table's colour as designed, the first of the factory colours.
    SetBackColor(static_cast<Color>(Prefs().DefaultColors[0]));
    mPopupSys.SetVisible(false);
    // The sizes the table's layout does not set: the status bar's height (and its left edge, one
    // pixel left of the window's inside), the banners', the card boxes' and the hands' heights.
    picStatusBar.Move(-1, 0, 0, 21);
    picBanner.ForEach([](PictureBox& banner) { banner.Move(0, 12, 72, 37); });
    DeckBox.Move(0, 0, 71, 96);
    Upcard.Move(0, 0, 71, 96);
    OpponentArea.Move(0, 0, 0, 96);
    PlayerArea.Move(0, 0, 0, 96);
    picTip.SetVisible(false);
    // The card in flight passes over everything on the window.
    picFloatCard.Widget().raise();
    // No menu of the bar is built yet: the empty bar stays out of sight.
    MenuBar()->setVisible(false);
    Timer2.SetEnabled(false);
    Timer2.OnTimer = [] { Timer2_Timer(); };
    mPopRestore.OnClick = [] { mPopRestore_Click(); };
    mPopExit.OnClick = [] { mPopExit_Click(); };
}

void MainWindowForm::Form_Load() { MainForm_Load(); }

void MainWindowForm::Form_QueryUnload(bool& cancel, CloseReason reason) { MainForm_QueryUnload(cancel, reason); }

void MainWindowForm::Form_Unload(bool& cancel) { MainForm_Unload(cancel); }

void MainWindowForm::Form_Resize() { MainForm_Resize(); }

}  // namespace rvz
