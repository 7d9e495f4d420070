// Easing curves for tweens: progress 0..1 in, eased progress out. Every curve
// starts at 0 and ends at 1, except the punch curve, which starts and ends at
// 0 (a decaying swing around the start value).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Punch,
};

inline constexpr int kEaseCount = int(Ease::Punch) + 1;

// A tween that names no ease starts fast and settles softly: out-quad reads
// well for most motion on screen without calling attention to itself.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Curve shape parameters. Back: how far it overshoots. Elastic: the swing's
// amplitude (1 = reaches 0 and 1 exactly) and its period in units of the
// tween's length. Punch: swings over the tween and how far the swing goes
// past the start on the way back (0 = never, 1 = as far as forward).
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticAmplitude = 1.0f;
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kPunchVibrato = 10.0f;
inline constexpr float kPunchElasticity = 1.0f;

struct EaseParams {
    float a = 0;  // back: overshoot; elastic: amplitude; punch: vibrato
    float b = 0;  // elastic: period; punch: elasticity
};

// The parameters a curve uses when none are given.
EaseParams defaultEaseParams(Ease ease);

// Eased progress for t in 0..1 (t outside is clamped to the ends).
float evaluateEase(Ease ease, float t, EaseParams params);
inline float evaluateEase(Ease ease, float t) { return evaluateEase(ease, t, defaultEaseParams(ease)); }

// The punch curve alone: 0 at both ends, swinging `vibrato` times in
// between with an envelope that fades linearly to nothing.
float punchCurve(float t, float vibrato, float elasticity);

// Names as scene files write them ("OutQuad", "InOutBounce", "Punch").
std::string_view easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace eng
