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

// WhoStartsRound's rules, each alone. In the first game an automatic mode plays offline the
// player leads the odd rounds.
int AutoModesFirstGameLeader(int round) { return round % 2 == 1 ? kPlayerSide : kOpponentSide; }

// The side that scored less in the round before, when the last round recorded was not level;
// nobody otherwise.
int LoserOfRoundBefore(const ScoreState& s, int round) {
    if (round <= 1 || s.RoundCount < 1 || round - 1 > kMaxRounds ||
        s.RoundHistory(s.RoundCount, kRoundPlayerScore) == s.RoundHistory(s.RoundCount, kRoundOpponentScore))
        return kNoSide;
    return s.RoundHistory(round - 1, kRoundPlayerScore) > s.RoundHistory(round - 1, kRoundOpponentScore) ? kOpponentSide : kPlayerSide;
}

// The game's leader leads the odd rounds; a leader of none counts as the opponent.
int AlternatingLeader(int gameLeader, int round) {
    if (gameLeader == kPlayerSide) return round % 2 == 1 ? kPlayerSide : kOpponentSide;
    return round % 2 == 1 ? kOpponentSide : kPlayerSide;
}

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
            return AutoModesFirstGameLeader(round);
        }
        if (Prefs().LoserStarts) {
            if (const int loser = LoserOfRoundBefore(Scores(), round); loser != kNoSide) return loser;
        }
        return AlternatingLeader(g.GameLeader, round);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:WhoStartsRound", round));
    }
    return 0;
}

bool MayLeadRound(int side, const GameState& g, const ScoreState& s) {
    if (side != kPlayerSide && side != kOpponentSide) return false;
    const int round = g.RoundNumber;
    // The automatic mode's rule leaves the game's leader the opponent.
    if (g.GameNumber == 1 && g.GameLeader == kOpponentSide && side == AutoModesFirstGameLeader(round)) return true;
    return side == LoserOfRoundBefore(s, round) || side == AlternatingLeader(g.GameLeader, round);
}

}  // namespace rvz
