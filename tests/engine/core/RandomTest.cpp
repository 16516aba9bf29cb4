// The seedable random source: repeatable from a seed, and its ranges cover both ends.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace engine {
namespace {

// The generator is taken by reference, so a second call carries on where the first stopped.
// Comparing two results checks the order of the draws as well as their values.
std::vector<int> draws(Random& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.rangeInclusive(0, 1000));
    }
    return out;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    // `a` has drawn nothing yet, so this is seed 42's sequence from its start, the yardstick for
    // `b`, `c` and the re-seeded `a`.
    const auto first = draws(a, 200);
    EXPECT_EQ(first, draws(b, 200));
    EXPECT_NE(first, draws(c, 200));
    // Re-seeding starts the sequence over, floats included.
    a.seed(42);
    EXPECT_EQ(draws(a, 200), first);
    a.seed(7);
    b.seed(7);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.range(-5.0f, 5.0f), b.range(-5.0f, 5.0f));
        EXPECT_EQ(a.value(), b.value());
    }
}

TEST(RandomTest, RangesCoverTheirEndsAndStayInside) {
    Random r(1);
    std::set<int> inclusive;
    std::set<int> exclusive;
    // The wider range has six values, so 2000 draws leave practically no chance of missing one,
    // and the fixed seed repeats the same draws on each run.
    for (int i = 0; i < 2000; ++i) {
        inclusive.insert(r.rangeInclusive(-2, 3));
        exclusive.insert(r.rangeExclusive(-2, 3));
        const float f = r.range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        const float v = r.value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_EQ(inclusive, (std::set<int>{-2, -1, 0, 1, 2, 3}));
    EXPECT_EQ(exclusive, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomTest, EmptyRangesGiveTheirLowerEnd) {
    struct Case {
        int min;
        int max;
    };
    Random r(3);
    // {5, 2} has its ends the wrong way round; the answer is still `min`, so 5 and not 2.
    for (auto [min, max] : {Case{5, 5}, {5, 2}}) {
        EXPECT_EQ(r.rangeInclusive(min, max), min);
        EXPECT_EQ(r.rangeExclusive(min, max), min);
    }
    EXPECT_EQ(r.rangeExclusive(4, 5), 4);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(r.range(3.0f, 1.0f), 3.0f);
}

} // namespace
} // namespace engine
