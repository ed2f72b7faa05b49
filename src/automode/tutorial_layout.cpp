/*
 * Shows the rules overview and then tries to make room for the narration below the status bar.
 * ShowBriefOverview leads to TryTutorialUnderbar, which first lets ChoosePlace keep the window or
 * load a smaller preset, then grows and centres the window, paints the band, places the controls
 * and shows them. The order matters, since each stage measures what the one before has left.
 * Window heights are in twips while the band and its controls are in pixels, hence the factor
 * TwipsPerPixelY(). When there is no room, the function returns early and the window stays
 * unchanged.
 */
#include "automode/tutorial_layout.h"

#include "automode/narration.h"
#include "automode/tutorial_underbar.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "display/animation/auto_pointer.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "display/table/window_size.h"
#include "model/auto_state.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/screen.h"
#include "prefs/state.h"

#include <QScopeGuard>

#include <utility>

namespace rvz {

namespace {

// The band below the status bar, in pixels.
constexpr int kUnderbarHeight = 100;
// The screens on which the window presets leave room for the band.
constexpr int kScreenFor800 = 768;
constexpr int kScreenFor640 = 600;

// The overview's lines.
const char* const kOverview[] = {
    "Before we start, let's review the basics...",
    "",
    "Rovavuzi is a game of taking tricks and making melds, of which",
    "each round is comprised of two phases.",
    "",
    "In Phase 1, the following cycle is repeated until the stock is exhausted:",
    "  1. Each player takes a card from the stock",
    "  2. The players play one card each as a trick",
    "  3. The winner of the trick may then declare a meld",
    "",
    "In Phase 2, the remaining cards in hand are played off as tricks.",
    "",
    "Points are accumulated for melding cards in phase 1 and for winning",
    "tricks in phase 2.",
    "",
    "Special notes:",
    "  - A Ten ranks higher than a King and lower than an Ace",
    "  - Cards may be played from the hand or from the melded cards",
    "  - In phase 1, there is no requirement to follow suit in trick play",
};

// Each byte is read as one Latin-1 character, so the lines of the overview must stay within that
// character set.
QString OverviewText() {
    QStringList lines;
    for (const char* line : kOverview) lines << QString::fromLatin1(line);
    return lines.join(CrLf);
}

// Where the narration goes: the window as it is when the usable screen is a third taller than
// it, else a preset the screen has room for; false leaves it in the box.
bool ChoosePlace(const Form& main) {
    TableLayoutLink& table = TheTableLayoutLink();
    AutoModeState& a = AutoState();
    const int tppy = TwipsPerPixelY();
    // Both heights are in twips. A window of 9000 stays as it is from a usable height of 12000 on;
    // that leaves 3000 free, and at 15 twips a pixel the band needs 1500.
    if (static_cast<float>(table.RealScreenHeight()) >= static_cast<float>(main.Height()) * 4.0f / 3.0f) {
        a.TutorialNarration = 1;
        return true;
    }
    const double screenHeight = static_cast<double>(screen::Height()) * tppy;
    // The twips factor stands on both sides, so the test is really in pixels: below 600 there is
    // no room, 600 to 767 takes the 640 preset, and 768 or more the 800 preset. This return comes
    // before TutorialNarration is written, so the flag keeps its value.
    if (screenHeight < kScreenFor640 * tppy) return false;
    a.TutorialNarration = 2;
    table.ClearDisplay(1);
    {
        // The preset is the tutorial's, not the player's choice: the smaller cards it may load
        // are not stored as his size (his own come back with his options at the end).
        bool& suspended = Prefs().SuspendAutoSave;
        // The former value is remembered rather than assumed to be false, so a suspension already
        // in force outlasts this block.
        const bool before = std::exchange(suspended, true);
        // The guard also puts the flag back when a preset switch throws; the exception then goes
        // on to the handler in TryTutorialUnderbar.
        const auto restore = qScopeGuard([&suspended, before] { suspended = before; });
        if (screenHeight >= kScreenFor800 * tppy)
            table.SwitchToRes800();
        else
            table.SwitchToRes640();
    }
    table.RedrawDisplay();
    return true;
}

// The panels, buttons and line in the band whose top is `band`.
void LayOut(TutorialUnderbar& bar, int band, Color background) {
    const TableLayoutLink& table = TheTableLayoutLink();
    const int barWidth = StatusBar().Width();
    CommandButton& next = bar.Command1[2];
    CommandButton& stop = bar.Command1[1];
    CommandButton& help = bar.Command1[0];
    // The buttons are placed from right to left, each measured from the one before, so this order
    // must stay. With a bar 800 wide and buttons of 80, 60 and 60, their left edges fall at 716,
    // 650 and 584.
    next.Move(barWidth - next.Width() - 4, band + kUnderbarHeight - next.Height() - 4);
    stop.Move(next.Left() - stop.Width() - 6, next.Top());
    help.Move(stop.Left() - help.Width() - 6, stop.Top());
    next.SetEnabled(false);

    Label& narration = bar.Label1[0];
    Label& notes = bar.Label1[1];
    for (Label* label : {&narration, &notes}) {
        label->SetFontName(table.StatusBarFontName());
        label->SetFontSize(table.StatusBarFontSize());
        label->SetFontBold(false);
        label->SetBackColor(background);
        label->SetWordWrap(true);
    }
    narration.SetFontItalic(false);
    notes.SetFontItalic(true);
    narration.SetCaption(QStringLiteral("Preparing tutorial..."));
    notes.SetCaption({});
    // The 32 pixels cover the margins and the gap between the panels. A bar 800 wide gives panels
    // of 384: the narration runs from 4 to 388, the notes from 400 to 784, and the dividing line
    // stands at 396.
    const int panelWidth = CInt((barWidth - 32) / 2.0);
    narration.Move(4, band + 4, panelWidth, 90);
    notes.Move(narration.Left() + narration.Width() + 12, narration.Top(), panelWidth,
               CInt(kUnderbarHeight - 1.1 * help.Height()));
    bar.Line1.SetPoints(notes.Left() - 4, band, notes.Left() - 4, band + kUnderbarHeight);
}

}  // namespace

void ShowBriefOverview() {
    try {
        constexpr int kStop = 2;
        // The answer is the button's place in the list, so kStop must follow if the buttons are
        // reordered. Any answer other than 2 goes on to the layout.
        const int answer = ShowMessage(OverviewText(), 5, QStringLiteral("Help"), QStringLiteral("Stop"),
                                       QStringLiteral("Next >>"), {}, 3, kTutorialTitle);
        if (answer == kStop)
            TheTableLayoutLink().ProcessAPButton(3, 1);
        else
            TryTutorialUnderbar();
        AutoState().BriefOverviewShown = true;
    } catch (...) {
        // Set here as well, so that a failure still marks the overview as shown.
        AutoState().BriefOverviewShown = true;
        ReportCurrentError(Where("Autoplay:ShowBriefOverview"));
    }
}

void TryTutorialUnderbar() {
    try {
        Form* main = Neighbours().mainWindow->MainForm();
        TutorialUnderbar* bar = TheTutorialUnderbar();
        // Without the program's window the narration stays in the box.
        if (!main || !bar || !ChoosePlace(*main)) return;

        TableLayoutLink& table = TheTableLayoutLink();
        const int tppy = TwipsPerPixelY();
        // The height is read after ChoosePlace, which may have loaded another preset, so the band
        // is added to the window actually in use.
        main->SetHeight(main->Height() + kUnderbarHeight * tppy);
        WindowPosition(1);
        // Centring needs the grown height: with 12000 usable and a window of 10500, the top goes
        // to 750.
        main->SetTop(CLng(table.RealScreenHeight() - main->Height()) / 2);
        WindowPosition(1);

        // Taken only now because a preset switch may have moved the status bar.
        const int band = StatusBar().Top() + StatusBar().Height();
        const Color background = kToolTipBack;
        main->FilledBox(0, band, main->ScaleWidth(), band + kUnderbarHeight, background);
        LayOut(*bar, band, background);
        // The controls are shown after LayOut has placed them, so they do not appear at their old
        // positions.
        ShowUnderbarArea(true);

        // "Next >>" a little below its middle.
        const CommandButton& next = bar->Command1[2];
        MovePointerOnto(next, next.Width() / 2.0, 0.7 * next.Height());
        // Set last, so an exception in any earlier step leaves the flag as it was.
        AutoState().TutorialUnderbarState = true;
    } catch (...) {
        ReportCurrentError(Where("Autoplay:TryTutorialUnderbar"));
    }
}

void ShowUnderbarArea(bool show) {
    try {
        TutorialUnderbar* bar = TheTutorialUnderbar();
        // Without an underbar there is nothing to show or hide, and the call does nothing.
        if (!bar) return;
        bar->Label1[0].SetVisible(show);
        bar->Label1[1].SetVisible(show);
        for (int i = 0; i <= 2; ++i) bar->Command1[i].SetVisible(show);
        bar->Line1.SetVisible(show);
    } catch (...) {
        ReportCurrentError(Where("Autoplay:ShowUnderbarArea", show));
    }
}

}  // namespace rvz
