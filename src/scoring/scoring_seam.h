// Seam: what of scoring and players is not built yet, as the game flow and the core call it: the
// scoreboard window and the player switch at start-up. Calls are noted in `calls`;
// the values a test sets are plain fields. The game reaches the one instance through Scoring();
// the game flow's answer to the core (game/core_link.h) passes the core's calls here too.
#pragma once

#include "core/seam_record.h"
#include "core/state.h"
#include "scoring/scoreboard_file.h"

#include <QStringList>

#include <functional>

namespace rvz {

class ScoringSeam final {
public:
    // Runs while the scoreboard window would be up (a test looks at the state meanwhile).
    std::function<void(int)> onShowScoreboard;
    QStringList calls;

    void ShowScoreboard(int mode) {
        calls << QStringLiteral("ShowScoreboard(%1)").arg(mode);
        if (onShowScoreboard) onShowScoreboard(mode);
    }
    // The player chosen at start-up: the one handed over, else the current one; that player's
    // scoreboard is loaded.
    void SwitchPlayers(int mode) {
        calls << SeamCall("SwitchPlayers", mode);
        if (!Core().NextPlayerName.isEmpty()) Core().PlayerName = Core().NextPlayerName;
        LoadPlayerScoreboard();
    }
};

// The instance the game uses.
inline ScoringSeam& Scoring() {
    static ScoringSeam seam;
    return seam;
}

}  // namespace rvz
