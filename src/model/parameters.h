// What every round asks of the rule options and of the game so far: the pack and hand sizes, the
// points goal, and which side leads a game and a round. Nothing is cached: each call answers from
// the values in force.
#pragma once

namespace rvz {

// 64 with the 64-card pack, else 48.
int GetStockSize();
// Cards dealt to each hand: 16 with Deal16, else 8 with Deal8, else 12.
int GetDealSize();
// The points that win the game: 2000, 1500 or 1000 by the goal options, raised by 250 as long as
// both totals have reached it, but never past 32750, the last step a 16-bit goal holds: any totals
// give a goal, and totals that both reach 32750 decide the game at the end of the round.
inline constexpr int kHighestPointsGoal = 32750;
int GetPointsGoal(int playerTotal, int opponentTotal);
// A dix may be scored as an extra, outside the turn's one meld: always while dixes need not be
// melded, else only when a dix may be melded beside the turn's other meld.
bool DicesAreFree();
// The side that leads the first round of a game (0 after a reported error).
int WhoStartsGame(int game);
// The side that leads a round of the current game (0 after a reported error).
int WhoStartsRound(int round);

struct GameState;
struct ScoreState;
// Whether a side may lead the round of a game, as WhoStartsRound named the leader when the round
// was dealt: the game's leader alternating, the loser of the round before (the preference
// "LoserStarts" may change within a round, which deals nothing anew), and in game 1 an automatic
// mode's leader (a round AutoStep dealt goes on as the player's). `g` holds the game and its
// round, `s` the rounds of the game before it.
bool MayLeadRound(int side, const GameState& g, const ScoreState& s);

}  // namespace rvz
