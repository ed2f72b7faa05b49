/*
 * Opens AutoStep or the tutorial and brackets a single step of play. WaitForStepStart and StepEnd
 * belong together: the first sleeps until the player asks for a move and then raises
 * AutoStepRunning, the second lowers it and draws the buttons for the next pause. They share the
 * flags of AutoState(), which event handlers change while the wait sleeps. The option functions
 * work on the preferences in memory, one counting what is on for the opening box, the other
 * switching it off. Each function catches and reports its own exceptions, so callers just see it
 * return.
 */
#include "automode/steps.h"

#include "automode/narration.h"
#include "automode/state.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_tips.h"
#include "display/table/table_link.h"
#include "game/play_status.h"
#include "model/auto_state.h"
#include "platform/events.h"
#include "prefs/state.h"

#include <QStringList>

namespace rvz {

namespace {

// The status line of a paused step (the mode's name and whose turn it is).
constexpr int kCodeAutoPaused = 1002;

}  // namespace

// The answer stays 0 when an exception comes before the box has returned, so 0 means that no
// button was read.
int ShowAutoStepStart() {
    int answer = 0;
    try {
        CoreState& core = Core();
        core.MessageVoice = 0;
        if (AutoState().TutorialMode) {
            core.SpeechText = QStringLiteral("Starting tutorial");
            QStringList lines{QStringLiteral("Ready to start the tutorial."),
                              QString(),
                              GameTitleInText + QStringLiteral(" will operate automatically and will inform"),
                              QStringLiteral("you of what is happening as the action progresses."),
                              QString(),
                              QStringLiteral("The tutorial will begin by starting a fresh game, but"),
                              QStringLiteral("you will return to the state of your current game when"),
                              QStringLiteral("you exit the tutorial.")};
            // The count has to be taken while the player's own options are still in force; after
            // ClearOptions the switches would read as off and the note could be missing.
            if (CheckSetOptions() > 0) {
                lines << QString() << QStringLiteral("NOTE: Your Deal/Rule/Scoring preferences will be ")
                      << QStringLiteral("             disabled for the tutorial, and will be restored")
                      << QStringLiteral("             when you exit the tutorial.");
            }
            answer = ShowMessage(lines.join(CrLf), 5, QStringLiteral("Start"), {}, {}, {}, 1, kTutorialTitle);
            // Dropping the count is enough to empty the track, because its valid records are 1 to
            // ScenarioTrackCount; the old entries stay in the list until they are overwritten.
            Autoplay().ScenarioTrackCount = 0;
        } else {
            core.SpeechText = QStringLiteral("Starting Autostep");
            answer = ShowMessage(QStringLiteral("Ready to start AutoStep.") + CrLf + CrLf + QStringLiteral("Use the status-bar buttons for control."),
                                 5, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle + QStringLiteral(" AutoStep"));
        }
    } catch (...) {
        ReportCurrentError(Where("Autoplay:ShowAutoStepStart"));
    }
    return answer;
}

void WaitForStepStart() {
    try {
        AutoModeState& a = AutoState();
        // The skip is good for one call: it is used up here, and the return leaves
        // AutoStepRequested and AutoStepRunning as they were.
        if (a.SkipNextStepWait) {
            a.SkipNextStepWait = false;
            return;
        }
        // An old request must be gone before the wait begins, or the condition below would hold at
        // once and the pause would be lost.
        a.AutoStepRequested = false;
        ShowStatusDisplay(kCodeAutoPaused);
        // Sleeps in the event loop; the step controls and a stop arrive as events meanwhile.
        WaitFor([&a] { return !a.AutoSessionOn || !a.AutoStepPaused || a.AutoStepRequested; }, -1, kPlayerWaitPollMs);
        // Reached whichever of the three conditions ended the wait: a stopped session, a switch to
        // running without pauses, or a request for one step.
        a.AutoStepRunning = true;
        TableLayoutLink& table = TheTableLayoutLink();
        table.ClearButtonHilite();
        DrawButtonUp(2);
        RefreshStatusBar();
    } catch (...) {
        ReportCurrentError(Where("Autoplay:WaitForStepStart"));
    }
}

void StepEnd() {
    try {
        AutoModeState& a = AutoState();
        // Both conditions must allow it: with another set of buttons showing, or with AutoNoPause
        // on, the step ends without touching the flags or the status bar.
        if (a.AutoStepStates[0] != kStepButtonsPaused || a.AutoNoPause) return;
        a.AutoStepRunning = false;
        a.AutoButtonsShown = false;
        TableLayoutLink& table = TheTableLayoutLink();
        table.ShowButtons(0);
        ButtonHilite(-99, 2);
        RefreshStatusBar();
    } catch (...) {
        ReportCurrentError(Where("Autoplay:StepEnd"));
    }
}

int CheckSetOptions() {
    int count = 0;
    try {
        const PrefsState& p = Prefs();
        // The values are copied into the array, so counting changes no preference. The tournament
        // code is a number and counts as one option whenever it is not 0.
        const bool options[] = {p.Deal16,         p.Deal8,          p.TournamentSequenceCode != 0,
                                p.Stock64,        p.AllTricks,      p.ScoreByRound,
                                p.SimpleScoring,  p.RedRovavuzi,    p.MustOverPlay,
                                p.DixPlus,        p.NeedNotTrump,   p.Roundhouse,
                                p.Penalty,        p.DoubleRovavuzi, p.MustOverTrump,
                                p.RedefBezique,   p.CommonSequence, p.DoubleMarriage,
                                p.DoubleSet,      p.DoubleSequence, p.MultiMeld,
                                p.NoHandReq,      p.LiberalReMelding, p.GrandBinokel,
                                p.Goal1500,       p.DoubleSet1000,  p.LastTrick,
                                p.DixDealt,       p.ScoreDifferences, p.Goal2000,
                                p.BrisqueScores,  p.NoKnock};
        for (const bool on : options) count += on ? 1 : 0;
    } catch (...) {
        ReportCurrentError(Where("Autoplay:CheckSetOptions"));
    }
    return count;
}

// May be called repeatedly: the tournament code is negated only while positive, so 3 becomes -3
// and a second call leaves -3 alone. The former values of the switches are not kept here, so
// getting them back takes a reload of the preferences. Online sessions come here too, through
// AutoModesForOnline.
void ClearOptions() {
    try {
        PrefsState& p = Prefs();
        p.Stock64 = false;
        p.Deal16 = false;
        p.Deal8 = false;
        // A negative code is no tournament dealing; the sequence comes back with the preferences.
        if (p.TournamentSequenceCode > 0) p.TournamentSequenceCode = -p.TournamentSequenceCode;
        // The list holds addresses so that the loop writes to the preferences themselves; a list
        // of values would clear copies. A new option has to be entered here by hand, and in
        // CheckSetOptions if the opening box is to count it.
        for (bool* option : {&p.LoserStarts,    &p.AllTricks,      &p.ScoreByRound,   &p.SimpleScoring, &p.Penalty,
                             &p.RedRovavuzi,    &p.DixPlus,        &p.DixMeld,        &p.NeedNotTrump,  &p.Roundhouse,
                             &p.DoubleRovavuzi, &p.RedefBezique,   &p.CommonSequence, &p.DoubleMarriage, &p.MustOverPlay,
                             &p.MustOverTrump,  &p.DoubleSet,      &p.DoubleSequence, &p.MultiMeld,     &p.NoHandReq,
                             &p.LiberalReMelding, &p.GrandBinokel, &p.Goal1500,       &p.DoubleSet1000, &p.DixDealt,
                             &p.LastTrick,      &p.Goal2000,       &p.BrisqueScores,  &p.ScoreDifferences, &p.NoKnock})
            *option = false;
    } catch (...) {
        ReportCurrentError(Where("Autoplay:ClearOptions"));
    }
}

}  // namespace rvz
