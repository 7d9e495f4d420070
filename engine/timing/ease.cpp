// The easing curves. The polynomial, sine, expo, circ, back, elastic and
// bounce families follow the classic formulas every animator knows, so
// motion designed elsewhere looks the same here.
#include "engine/timing/ease.h"

#include <array>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
// Only InOutBack uses this, multiplying it into its overshoot before the curve is split into
// halves.
constexpr float kBackInOutScale = 1.525f;  // keeps the in-out overshoot like the one-sided curves
constexpr float kElasticInOutPeriodScale = 1.5f;
// Equal to kBounceD squared, which makes each parabola in bounceOut meet 1 exactly where its
// segment ends. Change the two together or the curve jumps.
constexpr float kBounceN = 7.5625f;  // bounce parabola steepness
constexpr float kBounceD = 2.75f;    // bounce segment divisor

// Indexed by the numeric value of Ease in both lookups below, so the order has to follow the enum.
// A missing entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce", "Punch",
};

float pow2(float x) { return std::exp2(x); }

// In-out from an in curve: the first half eases in, the second mirrors it.
template <class F>
float inOut(float t, F in) {
    // Both branches give 0.5 in the middle when in(1) is 1. With a quadratic, t = 0.75 gives 1 -
    // in(0.5) * 0.5 = 0.875.
    return t < 0.5f ? in(2 * t) * 0.5f : 1 - in(2 - 2 * t) * 0.5f;
}

float polyIn(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i) r *= t;
    return r;
}
float polyOut(float t, int power) { return 1 - polyIn(1 - t, power); }

// Dips below zero until t reaches s / (s + 1), then climbs to 1. With s = 1 the dip lasts until t
// = 0.5, and t = 0.25 gives -0.03125. With s = 0 it is a plain cubic.
float backIn(float t, float s) { return t * t * ((s + 1) * t - s); }

// Returns the time shift s and writes the usable amplitude to a. The shift makes a * sin(s * 2π /
// period) equal 1, which is what lands the elastic curves on their ends. The period must not be
// zero, as the callers divide by it.
float elasticPhase(float amplitude, float period, float& a) {
    // An amplitude under 1 cannot reach the ends; the curve keeps 1.
    if (amplitude < 1) {
        a = 1;
        // The same shift the formula below gives for amplitude 1, since asin(1) is a quarter turn.
        // Under 1, asin would get an argument above 1 and return NaN.
        return period / 4;
    }
    a = amplitude;
    return period / kTwoPi * std::asin(1 / amplitude);
}

float elasticIn(float t, float amplitude, float period) {
    float a;
    float s = elasticPhase(amplitude, period, a);
    float u = t - 1;
    return -(a * pow2(10 * u) * std::sin((u - s) * kTwoPi / period));
}

float elasticOut(float t, float amplitude, float period) {
    float a;
    float s = elasticPhase(amplitude, period, a);
    return a * pow2(-10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

// Four parabolas of equal steepness, each touching 1 where it meets the next. The first falls from
// 1 / 2.75 back to 0; the later ones bottom out at 0.75, 0.9375 and 0.984375, so the rebounds
// shrink.
float bounceOut(float t) {
    if (t < 1 / kBounceD) return kBounceN * t * t;
    if (t < 2 / kBounceD) {
        t -= 1.5f / kBounceD;
        return kBounceN * t * t + 0.75f;
    }
    if (t < 2.5f / kBounceD) {
        t -= 2.25f / kBounceD;
        return kBounceN * t * t + 0.9375f;
    }
    t -= 2.625f / kBounceD;
    return kBounceN * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }

}  // namespace

// The meaning of the two values depends on the family: overshoot alone for back, amplitude and
// period for elastic, vibrato and elasticity for punch.
EaseParams defaultEaseParams(Ease ease) {
    switch (ease) {
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return {kBackOvershoot, 0};
        case Ease::InElastic:
        case Ease::OutElastic:
            return {kElasticAmplitude, kElasticPeriod};
        case Ease::InOutElastic:
            // inOut runs each half at double speed, which halves the period seen in t; the longer
            // period makes up part of that.
            return {kElasticAmplitude, kElasticPeriod * kElasticInOutPeriodScale};
        case Ease::Punch:
            return {kPunchVibrato, kPunchElasticity};
        default:
            return {};
    }
}

// Vibrato counts the full sine cycles, elasticity scales only the swings below zero, and 1 - t
// fades both. With vibrato 1 and elasticity 0.5, t = 0.25 gives 0.75 and t = 0.75 gives -0.125.
float punchCurve(float t, float vibrato, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    float swing = std::sin(kTwoPi * vibrato * t);
    if (swing < 0) swing *= elasticity;
    return swing * (1 - t);
}

// Uses p as given and does not fill in defaultEaseParams; only the back, elastic and punch
// families read it.
float evaluateEase(Ease ease, float t, EaseParams p) {
    // Has to come before the end checks: a punch returns to 0, while they would make it finish at
    // 1.
    if (ease == Ease::Punch) return punchCurve(t, p.a, p.b);
    // The ends are exact, whatever rounding the formulas carry.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return polyIn(t, 2);
        case Ease::OutQuad:
            return polyOut(t, 2);
        case Ease::InOutQuad:
            return inOut(t, [](float u) { return polyIn(u, 2); });
        case Ease::InCubic:
            return polyIn(t, 3);
        case Ease::OutCubic:
            return polyOut(t, 3);
        case Ease::InOutCubic:
            return inOut(t, [](float u) { return polyIn(u, 3); });
        case Ease::InQuart:
            return polyIn(t, 4);
        case Ease::OutQuart:
            return polyOut(t, 4);
        case Ease::InOutQuart:
            return inOut(t, [](float u) { return polyIn(u, 4); });
        case Ease::InQuint:
            return polyIn(t, 5);
        case Ease::OutQuint:
            return polyOut(t, 5);
        case Ease::InOutQuint:
            return inOut(t, [](float u) { return polyIn(u, 5); });
        case Ease::InExpo:
            // Close to t = 0 this is still about 0.001, so the exact 0 comes from the check above.
            return pow2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - pow2(-10 * t);
        case Ease::InOutExpo:
            return inOut(t, [](float u) { return u <= 0 ? 0.0f : pow2(10 * u - 10); });
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return inOut(t, [](float u) { return 1 - std::sqrt(1 - u * u); });
        case Ease::InBack:
            return backIn(t, p.a);
        case Ease::OutBack:
            return 1 - backIn(1 - t, p.a);
        case Ease::InOutBack: {
            float s = p.a * kBackInOutScale;
            return inOut(t, [s](float u) { return backIn(u, s); });
        }
        case Ease::InElastic:
            return elasticIn(t, p.a, p.b);
        case Ease::OutElastic:
            return elasticOut(t, p.a, p.b);
        case Ease::InOutElastic: {
            float a = p.a, period = p.b;
            return inOut(t, [a, period](float u) { return u <= 0 ? 0.0f : elasticIn(u, a, period); });
        }
        case Ease::InBounce:
            return bounceIn(t);
        case Ease::OutBounce:
            return bounceOut(t);
        case Ease::InOutBounce:
            return inOut(t, bounceIn);
        case Ease::Punch:
            break;
    }
    // A value outside the enum eases linearly, in step with easeName, which calls it "Linear".
    return t;
}

std::string_view easeName(Ease ease) {
    // The unsigned cast turns a negative value into a huge index, so one comparison covers both
    // ends of the range.
    auto i = std::size_t(ease);
    return i < kNames.size() ? kNames[i] : "Linear";
}

// Matches the whole name, case included. An unknown name gives nullopt rather than Linear, so the
// caller can tell the two apart.
std::optional<Ease> easeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return Ease(i);
    return std::nullopt;
}

}  // namespace eng
