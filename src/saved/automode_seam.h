// Seam: the automatic modes and the tutorial as the game flow calls them, until the subsystem that
// drives them is built: the tutorial's track of events and its narration, AutoStep's step ends and
// waits, and the start and stop of a mode. Calls are recorded; the track is kept. The flags the
// modes set live in AutoState() (model/auto_state.h). The game flow reaches the one instance
// through AutoModes().
#pragma once

#include "core/seam_record.h"
#include "model/action_record.h"
#include "model/auto_state.h"

#include <QStringList>

namespace rvz {

// DescribeScenarioTrack's mode that narrates the track so far.
inline constexpr int kNarrateTrack = 4;

class AutoModeSeam final {
public:
    // The tutorial's track of events, records 1..scenarioTrackCount (25 at most).
    ActionList scenarioTrack{};
    int scenarioTrackCount = 0;
    QStringList calls;

    // An AutoPlay or tutorial session is being finished: the game flow stops where it stands.
    static bool SessionFinishing() {
        const AutoModeState& a = AutoState();
        return (a.AutoPlayMode || a.TutorialMode) && a.AutoActive && !a.AutoSessionOn;
    }
    // Appends an event to the tutorial's track (the event in element 0, the side in element 14);
    // the caller may fill further elements of the record just added. A full track takes nothing.
    void AddScenarioTrack(int side, int event) {
        calls << SeamCall("AddScenarioTrack", side, event);
        if (scenarioTrackCount >= kMaxActionRecords) return;
        ActionRecord& record = scenarioTrack[++scenarioTrackCount];
        record.Fill(0);
        record[kRecType] = event;
        record[kRecSide] = side;
    }
    // Tells the round's events so far in the tutorial.
    void DescribeScenarioTrack(int mode) { calls << SeamCall("DescribeScenarioTrack", mode); }
    // Ends one auto-step step; waits for the next step to be asked for.
    void StepEnd() { calls << SeamCall("StepEnd"); }
    void WaitForStepStart() { calls << SeamCall("WaitForStepStart"); }
    // Starts (true) the automatic mode that AutoPlayMode and TutorialMode choose.
    void EnactAutoPlay(bool start) { calls << SeamCall("EnactAutoPlay", start); }
    // Shows the tutorial's overview of the rules once.
    void ShowBriefOverview() {
        calls << SeamCall("ShowBriefOverview");
        AutoState().BriefOverviewShown = true;
    }
};

// The instance the game flow uses.
inline AutoModeSeam& AutoModes() {
    static AutoModeSeam seam;
    return seam;
}

}  // namespace rvz
