#include "model/parameters.h"

#include "core/error.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "model/state.h"
#include "prefs/state.h"

namespace rvz {

namespace {

// The goal rises in steps of this many points, from a base that is a whole number of steps, up to
// the last step that fits 16 bits.
constexpr int kGoalStep = 250;
static_assert(kHighestPointsGoal % kGoalStep == 0 && kHighestPointsGoal <= kInt16Max && kHighestPointsGoal + kGoalStep > kInt16Max);

constexpr int Other(int side) { return side == kPlayerSide ? kOpponentSide : kPlayerSide; }

}  // namespace

int GetStockSize() {
    try {
        return Prefs().Stock64 ? 64 : 48;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:GetStockSize"));
    }
    return 0;
}

int GetDealSize() {
    try {
        if (Prefs().Deal16) return 16;
        return Prefs().Deal8 ? 8 : 12;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:GetDealSize"));
    }
    return 0;
}

int GetPointsGoal(int playerTotal, int opponentTotal) {
    try {
        int goal = Prefs().Goal2000 ? 2000 : Prefs().Goal1500 ? 1500 : 1000;
        // The goal is a 16-bit number: it rises no further than its last step within one.
        while (playerTotal >= goal && opponentTotal >= goal && goal < kHighestPointsGoal) goal += kGoalStep;
        return goal;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:GetPointsGoal", playerTotal, opponentTotal));
    }
    return 0;
}

bool DicesAreFree() {
    const PrefsState& p = Prefs();
    return !p.DixMeld || p.DixPlus;
}

int WhoStartsGame(int game) {
    try {
        if (Prefs().LoserStarts && game > 1) {
            // The loser of the last game the scoreboard in memory finished, the player when it
            // finished none: each copy keeps its own record of who won, so both name the same
            // person without any swap between host and guest.
            const int winner = Scores().LastGameWinner;
            return winner == kNoSide ? kPlayerSide : Other(winner);
        }
        const int leader = game % 2 == 0 ? kOpponentSide : kPlayerSide;
        // Alternation counts from each copy's own player; the host swaps so that both copies
        // name the guest's person as the leader of game 1.
        return LinkState().OnlineGame && LinkState().OnlineRole == kRoleHost ? Other(leader) : leader;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:WhoStartsGame", game));
    }
    return 0;
}

int WhoStartsRound(int round) {
    try {
        GameState& g = Game();
        if (g.GameNumber == 1 && !LinkState().OnlineGame && AutoState().AutoActive) {
            g.GameLeader = kOpponentSide;
            return round % 2 == 1 ? kPlayerSide : kOpponentSide;
        }
        const ScoreState& s = Scores();
        if (Prefs().LoserStarts && round > 1 && s.RoundCount >= 1 &&
            s.RoundHistory(s.RoundCount, 3) != s.RoundHistory(s.RoundCount, 4)) {
            return s.RoundHistory(round - 1, 3) > s.RoundHistory(round - 1, 4) ? kOpponentSide : kPlayerSide;
        }
        if (g.GameLeader == kPlayerSide) return round % 2 == 1 ? kPlayerSide : kOpponentSide;
        return round % 2 == 1 ? kOpponentSide : kPlayerSide;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:WhoStartsRound", round));
    }
    return 0;
}

}  // namespace rvz
