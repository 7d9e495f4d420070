// The engine's draws must be the same numbers on every platform: here, where
// the library is libstdc++, the very numbers its distributions give from the
// same seed (what every seeded walkthrough was written against), over small,
// wide, negative and single-value ranges and the float draws.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

#if defined(__GLIBCXX__)
TEST(Random, DrawsWhatTheDesktopLibraryDrawsFromTheSameSeed) {
    struct Range {
        int a, b;
    };
    const Range ranges[] = {{0, 1},       {0, 3},
                            {1, 6},       {-5, 5},
                            {7, 7},       {3, -2},
                            {0, 99},      {-1000, 1000000},
                            {0, 1 << 30}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (std::uint64_t seed : {1ull, 2ull, 7ull, 123456789ull}) {
        eng::Random ours(seed);
        std::mt19937_64 theirs(seed);
        for (int i = 0; i < 2000; ++i) {
            const Range& r = ranges[i % std::size(ranges)];
            const int lo = std::min(r.a, r.b), hi = std::max(r.a, r.b);
            ASSERT_EQ(ours.range(r.a, r.b), std::uniform_int_distribution<int>(lo, hi)(theirs))
                << "seed " << seed << " draw " << i << " in [" << lo << ", " << hi << "]";
            const float a = float(i % 7) - 3.0f, b = a + float(i % 5) + 0.5f;
            const float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(theirs);
            ASSERT_EQ(ours.range(a, b), a + (b - a) * t) << "seed " << seed << " draw " << i;
        }
    }
}
#endif

TEST(Random, StaysInsideItsRanges) {
    eng::Random random(5);
    for (int i = 0; i < 5000; ++i) {
        const int n = random.range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LE(n, 4);
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
    EXPECT_EQ(random.range(9, 9), 9);
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
}

}  // namespace
