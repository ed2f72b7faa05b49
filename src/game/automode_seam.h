// Seam: the automatic modes, the tutorial and the stored game state, as the application core
// sees them, until the autoplay and saved-game subsystem is built. The flags are plain values a
// test sets; the calls are recorded.
#pragma once

#include "core/neighbours.h"

#include <QStringList>

namespace rvz {

class AutoModeSeam final : public AutoModeNeighbour {
public:
    bool autoActive = false;
    bool autoFullSpeed = false;
    bool autoNoPause = false;
    bool autoPlayMode = false;
    bool autoSessionOn = false;
    bool tutorialMode = false;
    int tutorialNarration = 0;
    bool tutorialSkipping = false;
    QStringList calls;

    bool AutoActive() const override { return autoActive; }
    bool AutoFullSpeed() const override { return autoFullSpeed; }
    bool AutoNoPause() const override { return autoNoPause; }
    bool AutoPlayMode() const override { return autoPlayMode; }
    bool AutoSessionOn() const override { return autoSessionOn; }
    bool TutorialMode() const override { return tutorialMode; }
    int TutorialNarration() const override { return tutorialNarration; }
    bool TutorialSkipping() const override { return tutorialSkipping; }
    void SetTutorialSkipping(bool on) override { tutorialSkipping = on; }
    void WriteBackup(int kind) override { calls << QStringLiteral("WriteBackup(%1)").arg(kind); }
    void AddTurnFilesToDiag() override { calls << QStringLiteral("AddTurnFilesToDiag"); }
};

}  // namespace rvz
