// The seed of the game in progress. Every offline round of a game is dealt from it (the pack is a
// pure function of the seed and the round's number, deck.h), so it is what Restart Game, Restart
// Round and Replicate deal again, and what the scoreboard records with each round of the game and
// with the finished game.
//
// It is kept here and nowhere else, and changed only by the events of a game's life: the game
// takes it at its first deal and keeps it across its rounds; whatever sets the game aside and
// brings it back (the end of the program and the next start, a switch of players and back, an
// automatic mode, an online session) gives it back with the game read (the scoreboard's rounds,
// the saved game checked against the seed the scoreboard names); Replicate gives a finished game
// played again its recorded seed; it goes when the game ends or is given up. Everything else asks.
#pragma once

namespace rvz {

// No seed: the game has not been dealt yet, or it was resumed without one (from files that named
// none); a round dealt meanwhile draws its own.
inline constexpr double kNoGameSeed = -1.0;

// The seed of the game in progress, kNoGameSeed while it has none.
double GameSeed();
bool GameSeedKnown();

// The game in progress is the game of this seed: dealt from it in its first round, read back with
// it, or a finished game played again from its recorded seed. kNoGameSeed is a game known to have
// none.
void SetGameSeed(double seed);
// The game in progress has none: it ended or was given up (the next game takes its own at its
// first deal), or the game read in its place records none.
void ForgetGameSeed();

}  // namespace rvz
