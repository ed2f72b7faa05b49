#include "platform/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace rvz {
namespace {

// The sequence after reseeding from 411 is part of what two copies of the game agree on: any
// change here changes every deck dealt from a seed.
TEST(Random, GoldenSequenceAfterReseedFrom411) {
    Random r;
    r.Restart();
    r.Reseed(411);
    std::vector<long> first;
    for (int i = 0; i < 6; ++i) first.push_back(static_cast<long>(r.Next() * 16777216.0f));
    // In units of 2^-24.
    const std::vector<long> golden = {13022085, 6721135, 7124307, 653671, 5433176, 11695206};
    EXPECT_EQ(first, golden);
}

TEST(Random, SameSeedSameSequenceAndRestart) {
    Random a, b;
    a.Reseed(1234567890.0);
    b.Next();  // whatever happened before does not matter after a reseed
    b.Reseed(1234567890.0);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Next(), b.Next());

    Random c, d;
    c.Next();
    c.Restart();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(c.Next(), d.Next());

    Random e, f;
    e.Reseed(0.0);
    f.Reseed(-0.0);
    EXPECT_EQ(e.Next(), f.Next());
    Random g, h;
    g.Reseed(411);
    h.Reseed(412);
    EXPECT_NE(g.Next(), h.Next());
}

TEST(Random, FractionsStayInRangeWithTwentyFourBitResolution) {
    Random r;
    r.Reseed(44);
    for (int i = 0; i < 100000; ++i) {
        const float x = r.Next();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        const float scaled = x * 16777216.0f;
        ASSERT_EQ(scaled, static_cast<float>(static_cast<int>(scaled)));
    }
}

TEST(Random, IndexNeverPassesTheEnd) {
    // The largest fraction the generator can give, 1 - 2^-24, must still map to 64.
    const float largest = 1.0f - 1.0f / 16777216.0f;
    EXPECT_EQ(static_cast<int>(64.0 * largest + 1.0), 64);
    Random r;
    r.Reseed(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int k = r.NextIndex(64);
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 64);
        seen.insert(k);
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(Random, IndependentInstances) {
    Random cosmetic;
    GameRandom().Reseed(99);
    const float expected = [] {
        Random r;
        r.Reseed(99);
        return r.Next();
    }();
    cosmetic.Next();
    cosmetic.Next();
    EXPECT_EQ(GameRandom().Next(), expected);
}

}  // namespace
}  // namespace rvz
