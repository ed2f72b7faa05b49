// What scoring asks of the game flow, handed to it at start-up:
// ScoringNeighbours().game = &TheGameFlowForScoring().
#pragma once

#include "scoring/neighbours.h"

namespace rvz {

class GameFlowForScoring final : public ScoringGameNeighbour {
public:
    void EndSession(int mode) override;
    void StartRound(bool flag) override;
    void ReplicateGame(double seed) override;
    void SetPlayStatus(int status) override;
    void ShowStatusDisplay(int code) override;
};

GameFlowForScoring& TheGameFlowForScoring();

}  // namespace rvz
