// State-variable filter coefficients and the per-sample step.
#include "tools/sfxgen/sv_filter.h"

#include "tools/sfxgen/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {
namespace {
// Setting the cut-off changes only the coefficients, while the two integrator states carry on from
// sample to sample, so a sweep continues without a restart.
constexpr double kMinCutoffHz = 10.0;
constexpr double kMaxCutoffFraction = 0.45;  // of the sample rate
}  // namespace

void SvFilter::set(double cutoffHz, double q) {
    // The upper limit, 19845 Hz, keeps the tangent's argument below pi/2, where it would blow up.
    const double fc = std::clamp(cutoffHz, kMinCutoffHz, kMaxCutoffFraction * kSampleRate);
    const double g = std::tan(std::numbers::pi * fc / kSampleRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

SvFilter::Out SvFilter::process(double in) {
    const double v3 = in - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Both outputs must be computed before either state moves on.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, in - k_ * v1 - v2};
}

}  // namespace sfx
