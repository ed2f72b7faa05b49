// What scoring asks of the game flow, handed to it at start-up:
// ScoringNeighbours().game = &TheGameFlowForScoring().
#pragma once

#include "scoring/neighbours.h"

namespace rvz {

class GameFlowForScoring final : public ScoringGameNeighbour {
public:
    void EndSession(int mode) override;
};

GameFlowForScoring& TheGameFlowForScoring();

}  // namespace rvz
