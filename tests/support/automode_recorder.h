// The game flow's calls to the automatic modes, recorded for the game tests: each call is noted
// ("AddScenarioTrack(5, 108)") and the tutorial's track is kept as the records were handed over
// (the event or action code in element 0, the side in element 14, a trick's cards in 4 and 5).
// InstallFreshGameSeams hands a fresh one to the game flow.
#pragma once

#include "support/call_record.h"
#include "game/neighbours.h"
#include "model/action_record.h"

#include <QStringList>

namespace rvz::testing {

class AutoModeRecorder final : public GameAutoModeNeighbour {
public:
    ActionList scenarioTrack{};
    int scenarioTrackCount = 0;
    QStringList calls;

    void AddScenarioTrack(int who, int code) override {
        calls << CallText("AddScenarioTrack", who, code);
        Add(who, code);
    }
    void AddTrickToTrack(int winner, int winningCard, int otherCard) override {
        calls << CallText("AddScenarioTrack", winner, 101);
        if (ActionRecord* record = Add(winner, 101)) {
            RecordCard(*record, 1) = winningCard;
            RecordCard(*record, 2) = otherCard;
        }
    }
    void DescribeScenarioTrack(int mode) override { calls << CallText("DescribeScenarioTrack", mode); }
    void ShowBriefOverview() override { calls << CallText("ShowBriefOverview"); }
    void StepEnd() override { calls << CallText("StepEnd"); }
    void WaitForStepStart() override { calls << CallText("WaitForStepStart"); }
    void EnactAutoPlay(bool start) override { calls << CallText("EnactAutoPlay", start); }

private:
    ActionRecord* Add(int who, int code) {
        if (scenarioTrackCount >= kMaxActionRecords) return nullptr;
        ActionRecord& record = scenarioTrack[++scenarioTrackCount];
        record.Fill(0);
        record[kRecType] = code;
        record[kRecSide] = who;
        return &record;
    }
};

// The recorder the game flow was handed last.
inline AutoModeRecorder& RecordedAutoModes() {
    static AutoModeRecorder recorder;
    return recorder;
}

// A fresh recorder handed to the game flow.
inline void RecordAutoModes() {
    RecordedAutoModes() = AutoModeRecorder{};
    GameNeighbours().autoModes = &RecordedAutoModes();
}

}  // namespace rvz::testing
