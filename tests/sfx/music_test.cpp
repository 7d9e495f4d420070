// The background loop: its length is a whole number of bars, its peak sits
// near -9 dBFS, and its end runs into its start with no jump.
#include "tools/sfxgen/music.h"
#include "tools/sfxgen/recipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const sfx::Samples& music() {
    static const sfx::Samples s = *sfx::renderSound("bgmusic");
    return s;
}

double rms(const sfx::Samples& s, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(count));
}

TEST(SfxMusic, IsWholeBarsBetweenHalfAMinuteAndAMinute) {
    const double barSeconds = sfx::kMusicBeatsPerBar * 60.0 / sfx::kMusicBeatsPerMinute;
    EXPECT_EQ(music().size(), sfx::samplesFor(sfx::kMusicBars * barSeconds));
    EXPECT_GE(sfx::secondsOf(music()), 30.0);
    EXPECT_LE(sfx::secondsOf(music()), 60.0);
    EXPECT_NEAR(sfx::peakOf(music()), sfx::kMusicPeak, 0.01);
}

double percentile(std::vector<double> v, int pct) {
    std::sort(v.begin(), v.end());
    return v[v.size() * static_cast<std::size_t>(pct) / 100];
}

TEST(SfxMusic, LoopJoinsWithoutAJump) {
    // Played in a loop, the join is one more pair of neighbours: its step and
    // its change of slope must look like those anywhere else in the tune.
    const sfx::Samples& s = music();
    const std::size_t n = s.size();
    const auto at = [&](long i) {
        return static_cast<double>(s[static_cast<std::size_t>((i + static_cast<long>(n)) % static_cast<long>(n))]);
    };
    std::vector<double> steps;
    std::vector<double> bends;
    for (long i = 1; i + 1 < static_cast<long>(n); ++i) {
        steps.push_back(std::abs(at(i) - at(i - 1)));
        bends.push_back(std::abs(at(i + 1) - 2.0 * at(i) + at(i - 1)));
    }
    EXPECT_LE(std::abs(at(0) - at(-1)), percentile(steps, 99));
    EXPECT_LE(std::abs(at(0) - 2.0 * at(-1) + at(-2)), percentile(bends, 99));
    EXPECT_LE(std::abs(at(1) - 2.0 * at(0) + at(-1)), percentile(bends, 99));

    // The join is inside the music, not a fade to silence at both ends.
    const std::size_t half = sfx::samplesFor(0.5);
    const double whole = rms(s, 0, s.size());
    EXPECT_GT(rms(s, 0, half), 0.3 * whole);
    EXPECT_GT(rms(s, s.size() - half, half), 0.3 * whole);
}

}  // namespace
