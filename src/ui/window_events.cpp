/*
 * Handles the tutorial underbar, the pointer over the main window and two timers. The underbar's
 * handlers work as a pair through shared state: the press records a held modifier key in
 * Core().ShiftClick, and the click reads it and clears TutorialUnderbarState to end the wait.
 * Exceptions are caught in each handler and passed to ReportCurrentError.
 */
#include "ui/window_events.h"

#include "automode/tutorial_underbar.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/state.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_tips.h"
#include "display/table/table_link.h"
#include "input/table_mouse.h"
#include "model/auto_state.h"
#include "platform/controls.h"
#include "platform/events.h"
#include "prefs/state.h"
#include "ui/help_asst.h"
#include "ui/menu_preferences.h"
#include "ui/menu_routing.h"

namespace rvz {

namespace {

// The tutorial's help, and the preferences page of the rules.
constexpr int kTutorialHelpTopic = 3333;
// The same page number that ToolbarPreferencesPage gives for "PrefRules"; the two must change
// together.
constexpr int kRulesPage = 13;

// A null picture counts as no card in flight.
bool CardInFlight() {
    const PictureBox* card = TableBoxes().picFloatCard;
    return card && card->Visible();
}

}  // namespace

void Command1_MouseDown(int index, int button, int shift, double x, double y) {
    try {
        Neighbours().sound->ResetSpeechActions();
        if (button == mouse::Right && CardInFlight()) return;
        // The click event carries no modifier state, so it is noted here at the press for
        // Command1_Click to use.
        if (shift != 0) Core().ShiftClick = true;
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Command1_MouseDown", index, button, shift, x, y));
    }
}

void Command1_Click(TutorialUnderbar& underbar, int index) {
    try {
        AutoModeState& a = AutoState();
        // Clicks outside the tutorial's wait are ignored. Help leaves the flag set, so the buttons
        // still act afterwards; Stop and Next clear it, and later clicks end here until it is set
        // again.
        if (!a.TutorialUnderbarState) return;
        switch (index) {
            case 0: ShowHelp(kTutorialHelpTopic); break;
            case 1:
                underbar.Command1[2].SetEnabled(false);
                TheTableLayoutLink().ProcessAPButton(3, 1);
                a.TutorialUnderbarState = false;
                break;
            case 2:
                underbar.Command1[2].SetEnabled(false);
                // Must be read before the next line clears it. The clearing keeps one held key
                // from counting again at a later Next.
                if (Core().ShiftClick) a.TutorialSkipping = true;
                Core().ShiftClick = false;
                underbar.Label1[0].SetCaption(QStringLiteral("Tutorial is advancing ..."));
                underbar.Label1[1].SetCaption({});
                a.TutorialUnderbarState = false;
                break;
            default: break;
        }
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Command1_Click", index));
    }
}

void MainForm_MouseMove(int button, int shift, double x, double y) {
    try {
        // The tray icon's clicks reach the core's tray by themselves: a move over the window
        // while the icon shows is nothing more.
        if (Core().TrayIconShown) return;
        Neighbours().table->ClearButtonHilite();
        Neighbours().mainWindow->CheckAdminMenu();
        // Set again at each move for as long as an automatic mode is active.
        if (AutoState().AutoActive) SetMousePointer(pointercode::Wait);
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Form_MouseMove", button, shift, x, y));
    }
}

void MainForm_MouseUp(int button, int shift, double x, double y) {
    try {
        // Comes before the speech reset, so a right release during a card's flight leaves the
        // speech actions alone. Other releases reset them, even those the next test turns away.
        if (button == mouse::Right && CardInFlight()) return;
        Neighbours().sound->ResetSpeechActions();
        if (button != mouse::Right || Core().MustWait) return;
        // Without a rules panel the release falls through to the popup menu. The edges belong to
        // the panel: with Left 100 and Width 50, x from 100 to 150 counts as inside.
        const PictureBox* rules = TableBoxes().picRules;
        if (rules && x >= rules->Left() && x <= rules->Left() + rules->Width() && y >= rules->Top() &&
            y <= rules->Top() + rules->Height()) {
            OpenPreferencesPage(kRulesPage);
            return;
        }
        // The menu is prepared before DoPopupMenu shows it, so the order matters.
        PreparemenuPopup(-1);
        DoPopupMenu();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Form_MouseUp", button, shift, x, y));
    }
}

void MouseTimer_Timer() {
    try {
        MouseTimerTick();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:MouseTimer_Timer"));
    }
}

void Timer1_Timer(Timer& timer1) {
    try {
        // Disabled first, so the timer fires once per arming even if the description fails. The
        // hover zone is tested at the tick because the pointer may have left the button since the
        // timer was started.
        timer1.SetEnabled(false);
        if (TableLayout().StatusHoverZone != 0 && !Prefs().NoTips) ShowButtonDesc();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Timer1_Timer"));
    }
}

}  // namespace rvz
