/*
 * Turns a 64-bit state into a repeatable sequence. Next and NextIndex each take one step per call,
 * so two copies started alike stay alike only while they make the same number of draws.
 */
#include "platform/random.h"

#include "platform/clock.h"

#include <bit>
#include <cmath>

namespace rvz {

namespace {
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kStart = 0x5EED0F0C4A7D5EEDULL;
}  // namespace

void Random::Restart() { state_ = kStart; }

void Random::Reseed(double seed) {
    if (seed == 0) seed = 0;  // -0 and +0 are one seed
    // Seed 0 has no bits set, so it leaves kStart, the same state as Restart.
    state_ = std::bit_cast<std::uint64_t>(seed) ^ kStart;
}

std::uint64_t Random::NextBits() {
    std::uint64_t z = (state_ += kGolden);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

float Random::Next() { return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f); }

// With n = 52, a fraction of 0 gives 1 and the largest fraction gives 52.
int Random::NextIndex(int n) {
    // In double precision n * r + 1 stays below n + 1 for every r < 1 and n < 2^28.
    return static_cast<int>(std::floor(static_cast<double>(n) * Next() + 1.0));
}

Random& GameRandom() {
    static Random generator;
    return generator;
}

float TimeOfDay() {
    const QTime t = Now().time();
    return static_cast<float>(t.msecsSinceStartOfDay() / 1000.0);
}

}  // namespace rvz
