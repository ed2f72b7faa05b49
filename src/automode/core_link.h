// What the application core reads and asks of the automatic modes and the saved games, handed to
// it at start-up: Neighbours().autoModes = &TheAutoModesForCore(). The flags answer from
// AutoState(); the saved game, the diagnostic dump, the turn files and the undo stack are the
// saved games' own (rvz_saved, below the modes); the player's own name comes back from AutoPlay.
#pragma once

#include "core/neighbours.h"

namespace rvz {

class AutoModesForCore final : public AutoModeNeighbour {
public:
    bool AutoActive() const override;
    bool AutoFullSpeed() const override;
    bool AutoNoPause() const override;
    bool AutoPlayMode() const override;
    bool AutoSessionOn() const override;
    bool TutorialMode() const override;
    int TutorialNarration() const override;
    bool TutorialSkipping() const override;
    void SetTutorialSkipping(bool on) override;
    void WriteBackup(int kind) override;
    void AddTurnFilesToDiag() override;
    void SizeUndoStack(int top) override;
    int ReadBackup(int kind) override;
    bool SavingTurns() const override;
    void RestorePlayerName() override;
    void PlayersGameBack() override;
};

AutoModesForCore& TheAutoModesForCore();

}  // namespace rvz
