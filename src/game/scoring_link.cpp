/*
 * Forwards scoring's requests to the game flow's free functions through one shared, stateless
 * object.
 */
#include "game/scoring_link.h"

#include "game/end_session.h"
#include "game/play_status.h"
#include "game/round_setup.h"

namespace rvz {

// Without the rvz:: qualifier the name would find the member itself and recurse endlessly.
void GameFlowForScoring::EndSession(int mode) { rvz::EndSession(mode); }
void GameFlowForScoring::StartRound(bool flag) { rvz::StartRound(flag); }
void GameFlowForScoring::ReplicateGame(double seed) { rvz::ReplicateGame(seed); }
void GameFlowForScoring::SetPlayStatus(int status) { rvz::SetPlayStatus(status); }
void GameFlowForScoring::ShowStatusDisplay(int code) { rvz::ShowStatusDisplay(code); }

GameFlowForScoring& TheGameFlowForScoring() {
    // Built on the first call and kept until exit, so a stored pointer stays valid.
    static GameFlowForScoring link;
    return link;
}

}  // namespace rvz
