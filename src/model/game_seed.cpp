#include "model/game_seed.h"

namespace rvz {

namespace {
// A seed is a whole number of at most ten digits: anything below 0 is none.
double& Seed() {
    static double seed = kNoGameSeed;
    return seed;
}
}  // namespace

double GameSeed() { return Seed(); }

bool GameSeedKnown() { return Seed() >= 0; }

void SetGameSeed(double seed) { Seed() = seed >= 0 ? seed : kNoGameSeed; }

void ForgetGameSeed() { Seed() = kNoGameSeed; }

}  // namespace rvz
