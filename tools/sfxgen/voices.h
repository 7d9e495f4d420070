// The building blocks the recipes are made of: gliding tones, filtered noise,
// struck bars and bodies (marimba, wood) and soft cartoon booms. Each returns
// a fresh buffer at kSampleRate; the recipe mixes, fades and levels them.
#pragma once

#include "tools/sfxgen/sound_buffer.h"

#include <cstdint>
#include <span>

namespace sfx {

struct ToneShape {
    double seconds = 0.2;
    double startHz = 440.0;
    double endHz = 440.0;
    double glideSeconds = 0.0;  // time constant of the glide; 0 = straight line over the length
    double attackSeconds = 0.003;
    double decaySeconds = 0.0;  // time constant of the fall; 0 = held
    double brightness = 0.0;    // 0 = pure sine, towards 1 = soft reed
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double tremoloHz = 0.0;
    double tremoloDepth = 0.0;  // 0..1
};

enum class NoiseEnvelope { Strike, Swell };

struct NoiseShape {
    double seconds = 0.2;
    std::uint32_t seed = 1;
    double startHz = 1000.0;  // cut-off (or centre) at the start
    double endHz = 1000.0;    // and at the end, moved exponentially
    double q = 0.7;
    bool bandPass = false;
    NoiseEnvelope envelope = NoiseEnvelope::Strike;
    double attackSeconds = 0.003;
    double decaySeconds = 0.05;  // Strike only
};

struct Mode {
    double ratio;
    double gain;
    double decaySeconds;
};

struct BoomShape {
    double seconds = 0.8;
    std::uint32_t seed = 1;
    double startHz = 140.0;
    double endHz = 45.0;
    double bodyDecaySeconds = 0.25;
    double noiseStartHz = 800.0;
    double noiseEndHz = 150.0;
    double noiseDecaySeconds = 0.3;
    double noiseGain = 0.6;
};

[[nodiscard]] Samples tone(const ToneShape& shape);
[[nodiscard]] Samples noise(const NoiseShape& shape);
[[nodiscard]] Samples struck(double hz, double seconds, std::span<const Mode> modes);
[[nodiscard]] Samples marimba(double hz, double seconds, double decaySeconds);
[[nodiscard]] Samples woodKnock(double hz, double seconds, double decaySeconds, std::uint32_t seed);
[[nodiscard]] Samples boom(const BoomShape& shape);

// Rolls off everything above cutoffHz (12 dB an octave), to keep noise soft.
void soften(Samples& s, double cutoffHz);

[[nodiscard]] double midiHz(double note);

}  // namespace sfx
