// Frame time, scaled and unscaled, and the fixed physics step.
#pragma once

#include <cstdint>

namespace eng {

// Due times this close count as reached (float frame times add up unevenly):
// the timers and the routines wait by the same rule.
inline constexpr double kDueSlackSeconds = 1e-9;

struct Time {
    float deltaTime = 0;          // scaled time of this frame
    float unscaledDeltaTime = 0;  // real (or fixed headless) time of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // physics step length
    int maxStepsPerFrame = 8;
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // unscaled seconds since start
    double fixedTime = 0;     // scaled seconds simulated by physics steps
    std::uint64_t frameCount = 0;
    int targetFrameRate = 60;  // honoured by the windowed loop
    bool inFixedStep = false;
};

}  // namespace eng
