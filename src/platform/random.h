// The seedable pseudo-random generator. Both copies of an online game build the deck from one
// shared seed, so the sequence is fully specified here (no library distribution, no rand()): the
// same seed gives the same fractions on every machine and compiler.
//
// The state is 64 bits stepped by SplitMix64; a fraction is the top 24 bits of the output divided
// by 2^24, exact in single precision. Reseeding takes the seed's double-precision bit pattern
// (after rounding to whole numbers is the caller's business), so every distinct seed value gives
// its own sequence.
#pragma once

#include <cstdint>

namespace rvz {

class Random {
public:
    Random() { Restart(); }

    // The fixed starting state every generator begins in.
    void Restart();
    // Sets the state from a number; the sequence that follows depends on the number alone.
    void Reseed(double seed);
    // The next fraction in [0, 1), a multiple of 2^-24.
    float Next();
    // A whole number 1..n from the next fraction, computed so that no rounding can give n + 1.
    int NextIndex(int n);

private:
    std::uint64_t NextBits();
    std::uint64_t state_ = 0;
};

// The generator of the game (the shuffle and the computer's random choices). Cosmetic randomness
// (remarks, tips, music) keeps its own instance so it never disturbs the game's sequence.
Random& GameRandom();

// The time of day in seconds since local midnight, in single precision: the seed source.
float TimeOfDay();

}  // namespace rvz
