/*
 * Lets a long operation pause while queued events still run, and keeps account in Core() of
 * whether the program is busy. WaitAMoment picks a length, ForceWait sleeps until the shared
 * stopwatch has passed it, and ElapsedTime restarts or reads that stopwatch. The busy state rests
 * on MustWait and the BusyHolds count; the scope classes change them on construction and
 * destruction, so their objects must nest.
 */
#include "core/waiting.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/system.h"
#include "platform/clock.h"
#include "platform/events.h"

#include <algorithm>

namespace rvz {

namespace {

// Keeps the low 32 bits of the tick count, so the result is negative while bit 31 is set.
std::int32_t TickCount32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(TickCount())); }

// Milliseconds since the stopwatch's last start, in the tick count's signed 32-bit arithmetic.
std::int32_t SinceStopwatchStart() {
    // Unsigned subtraction keeps the difference right across the wrap: a start of 2147483632 and a
    // tick count of -2147483632 give 32.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(TickCount32()) -
                                     static_cast<std::uint32_t>(Core().StopwatchStart));
}

// An autoplay or tutorial session that is finishing ends every wait at its next pass.
bool AutoSessionFinishing() {
    const AutoModeNeighbour& a = *Neighbours().autoModes;
    return a.AutoActive() && (a.AutoPlayMode() || a.TutorialMode()) && !a.AutoSessionOn();
}

}  // namespace

void PlainYield(int maxMs) {
    DoEvents();
    WaitFor([] { return ShutdownUnderway(); }, std::max(0, maxMs));
}

void GoDoEvents() {
    try {
        Core().InDoEvents = true;
        DoEvents();
        Core().InDoEvents = false;
    } catch (...) {
        Core().InDoEvents = false;
        ReportCurrentError(Where("General:GoDoEvents"));
    }
}

std::int32_t ElapsedTime(int mode) {
    try {
        // The yield comes before the restart, so time spent in its events is not counted in the
        // new run; when reading, it is counted.
        GoDoEvents();
        if (mode == 1) {
            Core().StopwatchStart = TickCount32();
            return 0;
        }
        return SinceStopwatchStart();
    } catch (...) {
        ReportCurrentError(Where("General:ElapsedTime", mode));
    }
    return 0;
}

void ForceWait(int milliseconds) {
    try {
        const std::int32_t start = ElapsedTime(1);
        for (;;) {
            // Sleep until the time is up (by the shared stopwatch, which a nested wait may restart),
            // the automatic session finishes or the program shuts down.
            const std::int32_t left = std::max<std::int32_t>(0, milliseconds - SinceStopwatchStart() + 1);
            DoEvents();
            // The limit is one more than the time remaining because the test is strict: for 50 ms
            // with nothing elapsed it is 51.
            WaitFor([&] {
                return SinceStopwatchStart() - start > milliseconds || AutoSessionFinishing() || ShutdownUnderway();
            }, left);
            if (AutoSessionFinishing() || ShutdownUnderway()) return;
            const std::int32_t now = ElapsedTime(3);
            // A nested ForceWait restarts the same stopwatch, so this reading can be lower than an
            // earlier one; the loop then sleeps again and the outer wait lasts longer than asked.
            if (now - start > milliseconds) return;
        }
    } catch (...) {
        ReportCurrentError(Where("General:ForceWait", milliseconds));
    }
}

void WaitAMoment(int milliseconds) {
    try {
        const bool skip = Core().SkipNextWait;
        // Cleared before the tests below, so the request is used up by this call even when the
        // pause would have been skipped anyway.
        Core().SkipNextWait = false;
        const AutoModeNeighbour& a = *Neighbours().autoModes;
        if (skip || milliseconds == 0 || a.AutoNoPause() || (a.AutoActive() && a.AutoFullSpeed())) return;
        if (a.TutorialMode() && a.TutorialSkipping())
            ForceWait(50);
        else
            ForceWait(milliseconds);
    } catch (...) {
        ReportCurrentError(Where("General:WaitAMoment", milliseconds));
    }
}

void WaitForSilence() {
    try {
        Neighbours().sound->WaitForQuiet();
    } catch (...) {
        ReportCurrentError(Where("General:WaitForSilence"));
    }
}

void ClearMustWait() {
    try {
        OnlineNeighbour& link = *Neighbours().online;
        const int pending = link.PendingDrop();
        if (pending == 1) {
            if (link.OnlineGame()) link.IPSend(QStringLiteral("EX"), QStringLiteral("OK"));
            link.SetLinkDropped(true);
            // Cleared before the disconnect, so that a ClearMustWait running during it would not
            // handle the same drop twice.
            link.SetPendingDrop(0);
            bool notice = link.PendingDropNotice();
            link.IPLinkDisconnect(notice);
            link.SetPendingDropNotice(notice);
        } else if (pending != 0) {
            // Any other non-zero value disconnects without a notice and leaves PendingDrop as it
            // was at this point.
            bool notice = false;
            link.IPLinkDisconnect(notice);
        }
        if (!Neighbours().autoModes->AutoActive()) {
            // An action that holds the busy state ends it itself.
            if (Core().BusyHolds > 0) return;
            Core().MustWait = false;
            Core().MenuCommandsBlocked = false;
            // While the program waits as host the busy flags are cleared, but the menus are not
            // enabled here.
            if (!link.WaitingAsHost()) Neighbours().mainWindow->EnableMenus();
        }
    } catch (...) {
        ReportCurrentError(Where("General:ClearMustWait"));
    }
}

// wasBusy_ is read before the body sets MustWait, so it holds the state from before this hold.
BusyHold::BusyHold() : wasBusy_(Core().MustWait) {
    ++Core().BusyHolds;
    Core().MustWait = true;
}

BusyHold::~BusyHold() {
    if (!held_) return;
    CoreState& s = Core();
    if (s.BusyHolds > 0) --s.BusyHolds;
    // With two nested holds, the inner end takes the count from 2 to 1 and puts back the MustWait
    // it found; the outer end reaches 0 and goes through ClearMustWait.
    if (s.BusyHolds == 0)
        ClearMustWait();
    else
        s.MustWait = wasBusy_;
}

void BusyHold::GiveBackBusy() {
    if (!held_) return;
    // Makes the destructor and a second call do nothing, so the hold is not counted down twice.
    held_ = false;
    CoreState& s = Core();
    if (s.BusyHolds > 0) --s.BusyHolds;
    s.MustWait = true;
}

ShowingOnly::ShowingOnly() : saved_(Core().BusyOnlyShowing) {
    CoreState& s = Core();
    // Must run before the window sets MustWait, or the state looks like a move's. Inside another
    // ShowingOnly the flag already set carries over.
    s.BusyOnlyShowing = saved_ || (!s.MustWait && s.BusyHolds == 0);
}

ShowingOnly::~ShowingOnly() { Core().BusyOnlyShowing = saved_; }

void MoveBegins() { Core().BusyOnlyShowing = false; }

bool BusyWithAMove() {
    const CoreState& s = Core();
    return s.BusyHolds > 0 || (s.MustWait && !s.BusyOnlyShowing);
}

BusyLifted::BusyLifted() : holds_(Core().BusyHolds) {
    // The count must be zero first, since ClearMustWait returns early while a hold remains.
    Core().BusyHolds = 0;
    ClearMustWait();
}

BusyLifted::~BusyLifted() {
    CoreState& s = Core();
    // Added rather than assigned, so a hold made during the lift and still alive keeps its place
    // in the count.
    s.BusyHolds += holds_;
    s.MustWait = true;
}

void TrapDoubleClick() {
    try {
        CoreState& s = Core();
        ++s.DoubleClickCount;
        if (s.DoubleClickCount > 3) {
            // Set before the message is shown, so double clicks during it count from -50; 54 more
            // bring the count to 4 again.
            s.DoubleClickCount = -50;
            SoundBell();
            ShowMessage(GameTitleInText + QStringLiteral(" has noticed that you use double-clicks") + NewLine +
                            QStringLiteral("rather frequently.") + NewLine + NewLine + QStringLiteral("Although ") +
                            GameTitleInText + QStringLiteral(" protects against this, sometimes") + NewLine +
                            QStringLiteral("this practice can cause unpredictable game processing") + NewLine +
                            QStringLiteral(" errors.") + NewLine + NewLine +
                            QStringLiteral("For safety, please use single mouse-clicks only (except") + CrLf +
                            QStringLiteral("when double-click AutoMelding)."),
                        1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Zodazoda & Ruvuduz Advisory"));
        }
    } catch (...) {
        ReportCurrentError(Where("General:TrapDoubleClick"));
    }
}

}  // namespace rvz
