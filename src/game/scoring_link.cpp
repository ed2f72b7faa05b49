#include "game/scoring_link.h"

#include "game/end_session.h"

namespace rvz {

void GameFlowForScoring::EndSession(int mode) { rvz::EndSession(mode); }

GameFlowForScoring& TheGameFlowForScoring() {
    static GameFlowForScoring link;
    return link;
}

}  // namespace rvz
