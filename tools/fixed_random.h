// The generators' random numbers: a fixed sequence for each seed (splitmix64), so that every run of a
// generator writes the same files.
#pragma once

#include <cstdint>

class FixedRandom {
public:
    explicit FixedRandom(std::uint64_t seed) : state_(seed) {}
    double Next() {  // [0, 1)
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return double((z ^ (z >> 31)) >> 11) / double(1ull << 53);
    }
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }
    double Noise() { return Next() * 2 - 1; }  // [-1, 1)
    int Below(int n) { return int(Next() * n); }
    int Jitter(int spread) { return Below(2 * spread + 1) - spread; }

private:
    std::uint64_t state_;
};
