/*
 * Finishes the start in one timer tick: table layout, main window, hand-over to the game flow, run
 * state and the questions that may follow. Timer2_Timer drives the rest, and its order matters,
 * since each early return has to come before the work it prevents. The later steps share one batch
 * of settings, which is let go before the program sleeps or looks for an update. The yearly
 * question compares day counts, with the build number turned into the same kind of count.
 */
#include "core/postload.h"

#include "core/entry.h"
#include "core/build_date.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/process.h"
#include "core/startup.h"
#include "core/state.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/registry.h"

#include <QDate>

#include <optional>

namespace rvz {

namespace {

// A CheckSprec of 2 leads here and becomes 3, in state and settings, before the box appears, so
// the condition for this report no longer holds. As 3 is still above 1, the tick goes on to show
// the menu item for the check.
void ReportStalledProbe() {
    CoreState& s = Core();
    s.CheckSprec = 3;
    Neighbours().prefs->IniWrite({}, QStringLiteral("CheckSprec"), 3, 99);
    ShowMessage(QStringLiteral("Your previous attempt to run this program unexpectedly stalled") + CrLf +
                    QStringLiteral("while detecting speech recognition capabilities.") + CrLf + CrLf +
                    QStringLiteral("Therefore, this detection process has been deactivated.") + CrLf + CrLf +
                    QStringLiteral("If you upgrade your system, or otherwise resolve the problem") + CrLf +
                    QStringLiteral("with speech recognition on this system, you may reactivate the") + CrLf +
                    QStringLiteral("detection check via the Admin menu."),
                3, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Speech System Recognition Error"));
}

}  // namespace

void ShowMainWindowForPlay() {
    const NeighbourSet& n = Neighbours();
    TableNeighbour& table = *n.table;
    table.ClearDisplay(1);
    if (table.PresetHeight() != -1) table.SetDisplayFrozen(true);
    if (Form* main = n.mainWindow->MainForm()) main->Show();
    table.SetDisplayFrozen(false);
    if (table.PresetHeight() != -1) table.RedrawDisplay();
    if (n.mainWindow->ToolbarVisible()) n.mainWindow->RecoverBar();
    if (n.mainWindow->IntroShowing()) n.mainWindow->UnloadIntro();
}

void LayOutPlayersToolbar() {
    const NeighbourSet& n = Neighbours();
    // The toolbar is settled first because the layout, the button positions and the card limits
    // that follow depend on the room it leaves.
    if (n.prefs->EnableToolbar()) {
        n.mainWindow->ShowToolbar();
        n.table->SetToolbarRecheck(true);
    } else {
        n.mainWindow->SetToolbarVisible(false);
    }
    n.table->AdjustTableLayout();
    n.table->SetButtonPositions();
    n.prefs->SetCardLimits();
    n.table->ColorButtons();
}

void Timer2_Timer() {
    CoreState& s = Core();
    const NeighbourSet& n = Neighbours();
    // Declared outside the try block so that the error report can name the step that failed.
    int step = 1;
    try {
        Timer* timer = n.mainWindow->Timer2();
        if (!timer) return;
        // Switched off before anything else, so that the tick does not come again while a step
        // below yields. With an interval other than 1 nothing more happens, and the timer stays
        // off.
        timer->SetEnabled(false);
        if (timer->Interval() != 1) return;

        step = 2;
        n.table->SetDisplayFrozen(false);
        LayOutPlayersToolbar();

        step = 4;
        if (n.mainWindow->IntroShowing()) n.mainWindow->SetLoadingText(QStringLiteral("Rendering display..."));

        step = 5;
        // A game that starts at once needs the window now; else the game flow shows it.
        if (n.prefs->AutoStart() || s.ResumingGame) ShowMainWindowForPlay();

        step = 6;
        if (s.ProgramFinished) {
            if (Form* main = n.mainWindow->MainForm()) main->Unload();
            EndProcess(0);
            // Needed under a test's hook, where EndProcess comes back and the start must not go
            // on.
            return;
        }
        // A close began before the tick (it yields on its way, which lets the tick in): the game
        // is not handed over, since its questions would hold the close up.
        if (s.AccessClosed) return;

        step = 7;
        n.gameFlow->FinishLoading();
        // Set after FinishLoading has returned, so a failure in there leaves it unset.
        s.FullyStarted = true;

        step = 8;
        // The running state and the advisory's date in one replace of the settings file (a box
        // shown meanwhile writes them first: a modal form never holds settings back).
        std::optional<registry::Batch> running(std::in_place);
        WriteRunState(2);
        // A notice the start's own writes raised after the check of the settings.
        ShowSettingsNotice();

        step = 9;
        if (s.CheckSprec == 2) ReportStalledProbe();

        step = 10;
        if (s.CheckSprec > 1) n.mainWindow->ShowSpeechRecCheckItem();

        step = 11;
        // A start asleep skips the question altogether. The answer is kept in a variable so that
        // the batch can be released before either menu action runs.
        const bool update = !s.StartAsleep && CheckUpdateAdvisory();
        running.reset();
        if (s.StartAsleep)
            n.mainWindow->ClickmenuQuit();
        else if (update)
            n.mainWindow->ClickMenuUpdate();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Timer2_Timer"), step);
    }
}

// Five digits mean a one-digit year: "50312" is read as 5, 03 and 12, so 12 March 2005, while
// "940115" is 15 January 1994 and gives 14. Letters turn into 0, which is no valid month, so such
// text ends in the error report and a result of 0.
std::int32_t DateCodeOfBuild(const QString& buildNumber) {
    try {
        const bool short5 = buildNumber.size() == 5;
        const int year = buildNumber.left(short5 ? 1 : 2).toInt();
        const int month = buildNumber.mid(short5 ? 1 : 2, 2).toInt();
        const int day = buildNumber.mid(short5 ? 3 : 4, 2).toInt();
        const QDate date(year < 30 ? 2000 + year : 1900 + year, month, day);
        if (!date.isValid()) Raise(err::InvalidCall);
        return static_cast<std::int32_t>(QDate(1994, 1, 1).daysTo(date));
    } catch (...) {
        ReportCurrentError(Where("General:DateCodeOfBuild"));
    }
    return 0;
}

std::int32_t DateCodeOfBuild() { return DateCodeOfBuild(QString::fromLatin1(BuildText())); }

bool CheckUpdateAdvisory() {
    bool result = false;
    try {
        PrefsNeighbour& prefs = *Neighbours().prefs;
        const std::int32_t today = Neighbours().gameFlow->DateCode();
        const std::int32_t build = DateCodeOfBuild();
        const std::int32_t last = prefs.IniReadLong({}, QStringLiteral("LastUpdateAdvisory"), 0);
        if (last < build) {
            // A first run, or the first of a newer build, only starts the year.
            prefs.IniWrite({}, QStringLiteral("LastUpdateAdvisory"), build, 0);
        } else if (today - last > 365) {
            // Stored before the question, so a No also waits out the year. With build and stored
            // date both 4000, day 4365 passes quietly and day 4366 asks, as 366 is over 365. The
            // text counts from the build, not from the last question.
            prefs.IniWrite({}, QStringLiteral("LastUpdateAdvisory"), today, 0);
            const int answer = ShowMessage(QStringLiteral("This version was released ") + QString::number(today - build) +
                                               QStringLiteral(" days ago.") + CrLf + CrLf +
                                               QStringLiteral("Would you like to check for an update?"),
                                           1, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 2,
                                           QStringLiteral("Outdated Version Advisory"));
            result = answer == 1;
        }
    } catch (...) {
        ReportCurrentError(Where("General:CheckUpdateAdvisory"));
    }
    return result;
}

}  // namespace rvz
