// Seam: the game flow and the scoreboard, as the application core sees them, until the game-flow
// and scoring subsystems are built. The values are plain fields a test sets; the calls are
// recorded.
#pragma once

#include "core/neighbours.h"

#include <QStringList>

#include <functional>

namespace rvz {

class GameFlowSeam final : public GameFlowNeighbour {
public:
    bool autoMeldActive = false;
    bool awaitingStartClick = false;
    int deckSize = 64;
    int playedCount = 0;
    int playerTricks = 0;
    int opponentTricks = 0;
    int playPhase = 1;
    int playStatus = 1;
    int hiliteCount = 0;
    bool playerMayMeld = false;
    bool playerMeldedThisTurn = false;
    int statusCode = 0;
    int gameNumber = 1;
    // Runs while the scoreboard window would be up (a test looks at the state meanwhile).
    std::function<void(int)> onShowScoreboard;
    QStringList calls;

    bool AutoMeldActive() const override { return autoMeldActive; }
    bool AwaitingStartClick() const override { return awaitingStartClick; }
    int DeckSize() const override { return deckSize; }
    int PlayedCount() const override { return playedCount; }
    int PlayerTricks() const override { return playerTricks; }
    int OpponentTricks() const override { return opponentTricks; }
    int PlayPhase() const override { return playPhase; }
    int PlayStatus() const override { return playStatus; }
    int HiliteCount() const override { return hiliteCount; }
    bool PlayerMayMeld() const override { return playerMayMeld; }
    bool PlayerMeldedThisTurn() const override { return playerMeldedThisTurn; }
    int StatusCode() const override { return statusCode; }
    void ShowStatusDisplay(int code) override {
        statusCode = code;
        calls << QStringLiteral("ShowStatusDisplay(%1)").arg(code);
    }
    int GameNumber() const override { return gameNumber; }
    void ShowScoreboard(int mode) override {
        calls << QStringLiteral("ShowScoreboard(%1)").arg(mode);
        if (onShowScoreboard) onShowScoreboard(mode);
    }
    void SaveScoreboard(int mode) override { calls << QStringLiteral("SaveScoreboard(%1)").arg(mode); }
};

}  // namespace rvz
