// Seam: the scoring and players subsystem as the game's model, rules and flow call it before it
// is built: the score sheet, the round details, the scoreboard file and its window, the work file
// of finished games, the banners and the player switch. Calls are noted in `calls`; the values a
// test sets are plain fields. The game reaches the one instance through Scoring(); the game flow's
// answer to the core (game/core_link.h) passes the core's scoreboard calls here too.
#pragma once

#include "core/seam_record.h"
#include "core/state.h"

#include <QStringList>

#include <functional>

namespace rvz {

class ScoringSeam final {
public:
    bool scoreSaveOutDated = false;
    // Runs while the scoreboard window would be up (a test looks at the state meanwhile).
    std::function<void(int)> onShowScoreboard;
    QStringList calls;

    void ShowScoreboard(int mode) {
        calls << QStringLiteral("ShowScoreboard(%1)").arg(mode);
        if (onShowScoreboard) onShowScoreboard(mode);
    }
    // Mode 1 writes the scoreboard, which is then no longer out of date.
    void SaveScoreboard(int mode) {
        calls << QStringLiteral("SaveScoreboard(%1)").arg(mode);
        if (mode == 1) scoreSaveOutDated = false;
    }
    bool ScoreSaveOutDated() const { return scoreSaveOutDated; }
    // The player chosen at start-up: the one handed over, else the one there is.
    void SwitchPlayers(int mode) {
        calls << SeamCall("SwitchPlayers", mode);
        if (!Core().NextPlayerName.isEmpty()) Core().PlayerName = Core().NextPlayerName;
    }
    void CheckScoremasts() { calls << SeamCall("CheckScoremasts"); }
    // Lists the scoring events of the round in play (modal).
    void ShowRoundDetails() { calls << SeamCall("ShowRoundDetails"); }
    // Redraws the score sheet.
    void RedrawScoresheet() { calls << SeamCall("RedrawScoresheet"); }
    // Appends the record of a decided game to the work file of finished games.
    void WriteGameRec(int playerFinalTotal, int opponentFinalTotal) {
        calls << SeamCall("WriteGameRec", playerFinalTotal, opponentFinalTotal);
    }
};

// The instance the game uses.
inline ScoringSeam& Scoring() {
    static ScoringSeam seam;
    return seam;
}

}  // namespace rvz
