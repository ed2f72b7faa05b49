// The automatic modes' answer to the game flow and to the display, handed over at start-up
// (UseAutoModes, app/wiring.cpp): the tutorial's track and narration, its overview, AutoStep's
// steps and the start of a mode for the flow; the stop of the running mode for the status bar; the
// narration told before each text the tutorial speaks, for the audio.
#pragma once

#include "audio/neighbours.h"
#include "display/neighbours.h"
#include "game/neighbours.h"

namespace rvz {

class AutoModesForGame final : public GameAutoModeNeighbour, public DisplayAutoModeNeighbour, public AudioAutoModeNeighbour {
public:
    void AddScenarioTrack(int who, int code) override;
    void AddTrickToTrack(int winner, int winningCard, int otherCard) override;
    void DescribeScenarioTrack(int mode) override;
    void ShowBriefOverview() override;
    void StepEnd() override;
    void WaitForStepStart() override;
    void EnactAutoPlay(bool start) override;
};

AutoModesForGame& TheAutoModesForGame();
// Hands TheAutoModesForGame() to the game flow, the display and the audio.
void UseAutoModes();

}  // namespace rvz
