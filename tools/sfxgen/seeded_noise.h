// White noise from a fixed seed (xorshift32), so every build makes the same
// bytes: no recipe ever reads a clock or a system random source.
#pragma once

#include <cstdint>

namespace sfx {

class SeededNoise final {
public:
    explicit SeededNoise(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}

    // Uniform in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

}  // namespace sfx
