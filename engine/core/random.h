// The engine's seeded random source. Whole-number draws include both ends;
// float draws are uniform over [a, b].
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }

    // A whole number from a to b, both included (order of a and b is free).
    int range(int a, int b) {
        if (a > b) std::swap(a, b);
        return std::uniform_int_distribution<int>(a, b)(gen_);
    }
    // A uniform float from a to b.
    float range(float a, float b) {
        if (a == b) return a;
        float t = std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_);
        return a + (b - a) * t;
    }
    float value() { return range(0.0f, 1.0f); }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

}  // namespace eng
