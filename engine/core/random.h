// The engine's seeded random source. Whole-number draws include both ends;
// float draws are uniform over [a, b].
//
// The draws are made here rather than by <random>'s distributions, whose
// algorithms each standard library picks for itself: the browser's (libc++)
// drew other numbers from the same seed than the desktop's (libstdc++), so
// a seeded walkthrough played another game there. These are the desktop
// library's algorithms (Lemire's multiply-and-reject for whole numbers, one
// 64-bit draw scaled for floats), so seeded runs stay as they were and play
// the same everywhere; the engine itself, mt19937_64, is the standard's.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }

    // A whole number from a to b, both included (order of a and b is free).
    int range(int a, int b) {
        if (a > b) std::swap(a, b);
        const auto span = static_cast<std::uint64_t>(std::int64_t(b) - std::int64_t(a)) + 1;
        return static_cast<int>(std::int64_t(a) + static_cast<std::int64_t>(below(span)));
    }
    // A uniform float from a to b.
    float range(float a, float b) {
        if (a == b) return a;
        return a + (b - a) * unit();
    }
    float value() { return range(0.0f, 1.0f); }
    std::mt19937_64& generator() { return gen_; }

private:
    // Uniform in [0, span), span at least 1: the high half of a draw times
    // span, drawing again while the low half falls in the biased sliver.
    std::uint64_t below(std::uint64_t span) {
        std::uint64_t high = 0;
        std::uint64_t low = multiply(gen_(), span, high);
        if (low < span) {
            const std::uint64_t threshold = (0 - span) % span;
            while (low < threshold) low = multiply(gen_(), span, high);
        }
        return high;
    }

    // The 128-bit product of a and b: gives the low half, high into `high`.
    static std::uint64_t multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& high) {
        constexpr std::uint64_t kHalf = 0xffffffffu;
        const std::uint64_t aLow = a & kHalf, aHigh = a >> 32;
        const std::uint64_t bLow = b & kHalf, bHigh = b >> 32;
        const std::uint64_t lowLow = aLow * bLow;
        const std::uint64_t highLow = aHigh * bLow;
        const std::uint64_t lowHigh = aLow * bHigh;
        const std::uint64_t middle = (lowLow >> 32) + (highLow & kHalf) + (lowHigh & kHalf);
        high = aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32);
        return (middle << 32) | (lowLow & kHalf);
    }

    // A draw over 2^64, rounded to a float, kept below 1.
    float unit() {
        constexpr float kTwoToThe64 = 18446744073709551616.0f;
        const float t = static_cast<float>(gen_()) / kTwoToThe64;
        return t >= 1.0f ? std::nextafter(1.0f, 0.0f) : t;
    }

    std::mt19937_64 gen_;
};

}  // namespace eng
