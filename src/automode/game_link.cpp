/*
 * Passes calls from the game flow, the display and the audio on to the free functions of the
 * automatic modes. One stateless object serves all three, and UseAutoModes stores its address in
 * their neighbour tables, which has to happen before they call through them.
 */
#include "automode/game_link.h"

#include "automode/autoplay.h"
#include "automode/narration.h"
#include "automode/online_link.h"
#include "automode/steps.h"
#include "automode/tutorial_layout.h"

namespace rvz {

void AutoModesForGame::AddScenarioTrack(int who, int code) { rvz::AddScenarioTrack(who, code); }
void AutoModesForGame::AddTrickToTrack(int winner, int winningCard, int otherCard) {
    rvz::AddTrickToTrack(winner, winningCard, otherCard);
}
void AutoModesForGame::DescribeScenarioTrack(int mode) { rvz::DescribeScenarioTrack(mode); }
void AutoModesForGame::ShowBriefOverview() { rvz::ShowBriefOverview(); }
void AutoModesForGame::StepEnd() { rvz::StepEnd(); }
void AutoModesForGame::WaitForStepStart() { rvz::WaitForStepStart(); }
void AutoModesForGame::EnactAutoPlay(bool start) { rvz::EnactAutoPlay(start); }

AutoModesForGame& TheAutoModesForGame() {
    static AutoModesForGame link;
    return link;
}

void UseAutoModes() {
    // The online part gets an object of its own; the three below share one, each seeing it through
    // its own base class.
    OnlineNeighbours().autoModes = &TheAutoModesForOnline();
    GameNeighbours().autoModes = &TheAutoModesForGame();
    DisplayNeighbours().autoModes = &TheAutoModesForGame();
    AudioNeighbours().autoModes = &TheAutoModesForGame();
}

}  // namespace rvz
