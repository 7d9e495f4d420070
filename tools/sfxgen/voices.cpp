// Oscillators, noise and struck-body voices. All phase is accumulated in
// double precision so a glide never clicks.
#include "tools/sfxgen/voices.h"

#include "tools/sfxgen/seeded_noise.h"
#include "tools/sfxgen/sv_filter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sfx {
namespace {

// Each voice computes its samples from time or index, shaping an oscillator or filtered noise with
// an envelope. The compound voices build on the simple ones: a marimba is a set of struck modes, a
// wood knock adds a noise click to them, and a boom lays filtered noise over a gliding tone. Noise
// depends only on its seed and shape, so equal arguments give equal samples.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kToneHarmonics = 5;
constexpr double kStrikeAttackSeconds = 0.001;
constexpr double kClickSeconds = 0.006;
constexpr double kClickHz = 2200.0;
constexpr double kClickGain = 0.25;

// A zero length means no attack at all, and the early return also avoids dividing by it.
double ramp(double t, double len) {
    if (len <= 0.0 || t >= len) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / len);
}

// Attack and decay both start at time 0 and multiply, so a long attack with a short decay never
// reaches full level.
double strikeEnvelope(double t, double attack, double decay) {
    const double fall = decay > 0.0 ? std::exp(-t / decay) : 1.0;
    return ramp(t, attack) * fall;
}

double glideHz(const ToneShape& s, double t) {
    if (s.glideSeconds > 0.0) {
        // After one time constant about 37% of the gap is left. From 140 to 45 Hz with 0.144 s,
        // the pitch at 0.144 s is about 80 Hz; it nears endHz without quite arriving.
        return s.endHz + (s.startHz - s.endHz) * std::exp(-t / s.glideSeconds);
    }
    const double x = s.seconds > 0.0 ? t / s.seconds : 0.0;
    return s.startHz + (s.endHz - s.startHz) * x;
}

// Harmonic h has level brightness^(h-1) / h. At brightness 0.5 the second is 0.25 and the third
// about 0.083; at 0 only the fundamental remains.
double harmonicSum(double phase, double brightness) {
    double v = std::sin(phase);
    double amp = 1.0;
    for (int h = 2; h <= kToneHarmonics; ++h) {
        amp *= brightness;
        v += amp / h * std::sin(h * phase);
    }
    return v;
}

}  // namespace

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Samples tone(const ToneShape& s) {
    Samples out(samplesFor(s.seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double hz = glideHz(s, t);
        if (s.vibratoCents > 0.0) {
            // There are 1200 cents to an octave, so 100 cents swings the pitch one semitone each
            // way.
            hz *= std::pow(2.0, s.vibratoCents / 1200.0 * std::sin(kTwoPi * s.vibratoHz * t));
        }
        // Adding up steps keeps the wave continuous while hz changes. Wrapping at a full turn is
        // inaudible because the overtones are whole multiples of this phase.
        phase = std::fmod(phase + kTwoPi * hz / kSampleRate, kTwoPi);
        // Tremolo only lowers the level: a depth of 0.4 moves the gain between 0.6 and 1.
        const double trem = 1.0 - s.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * s.tremoloHz * t));
        const double env = strikeEnvelope(t, s.attackSeconds, s.decaySeconds) * trem;
        out[i] = static_cast<float>(env * harmonicSum(phase, s.brightness));
    }
    return out;
}

Samples noise(const NoiseShape& s) {
    Samples out(samplesFor(s.seconds));
    SeededNoise source(s.seed);
    SvFilter filter(s.startHz, s.q);
    // startHz must not be zero, as it divides here. The sweep covers equal ratios in equal times:
    // from 800 to 150 Hz it passes about 346 Hz halfway.
    const double ratio = s.endHz / s.startHz;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = s.seconds > 0.0 ? t / s.seconds : 0.0;
        filter.set(s.startHz * std::pow(ratio, x), s.q);
        const SvFilter::Out f = filter.process(source.next());
        // Swell starts from 0, peaks at half the length and falls back, ignoring the attack and
        // decay fields.
        const double env = s.envelope == NoiseEnvelope::Swell ? std::pow(std::sin(std::numbers::pi * x), 2.0)
                                                              : strikeEnvelope(t, s.attackSeconds, s.decaySeconds);
        out[i] = static_cast<float>(env * (s.bandPass ? f.band : f.low));
    }
    return out;
}

Samples struck(double hz, double seconds, std::span<const Mode> modes) {
    Samples out(samplesFor(seconds));
    for (const Mode& m : modes) {
        const double w = kTwoPi * hz * m.ratio / kSampleRate;
        // Modes from 19845 Hz up are dropped before they can fold back as false lower tones. A
        // marimba loses its 9.2 overtone above roughly 2157 Hz.
        if (hz * m.ratio >= 0.45 * kSampleRate) {
            continue;
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double env = strikeEnvelope(t, kStrikeAttackSeconds, m.decaySeconds);
            // Pitch is fixed within a mode, so the phase comes straight from the index with no
            // running sum.
            out[i] += static_cast<float>(m.gain * env * std::sin(w * static_cast<double>(i)));
        }
    }
    // The decay may not have died out by the end, so the tail is brought to zero. Sounds under
    // 0.12 s fade over their last quarter instead of 0.03 s.
    fadeOutTail(out, std::min(0.03, seconds / 4.0));
    return out;
}

Samples marimba(double hz, double seconds, double decaySeconds) {
    // The tuned bar's overtones sit near 4x and 10x and die away first.
    const std::array<Mode, 3> modes{
        {{1.0, 1.0, decaySeconds}, {3.93, 0.28, decaySeconds * 0.2}, {9.2, 0.07, decaySeconds * 0.06}}};
    return struck(hz, seconds, modes);
}

Samples woodKnock(double hz, double seconds, double decaySeconds, std::uint32_t seed) {
    const std::array<Mode, 3> modes{
        {{1.0, 1.0, decaySeconds}, {2.32, 0.45, decaySeconds * 0.6}, {4.11, 0.2, decaySeconds * 0.35}}};
    Samples out = struck(hz, seconds, modes);
    NoiseShape click;
    // Three decay constants, 18 ms, let the click fall to about 5% before it is cut. A knock
    // shorter than that is lengthened by the mix.
    click.seconds = kClickSeconds * 3.0;
    click.seed = seed;
    click.startHz = kClickHz;
    click.endHz = kClickHz * 0.7;
    click.q = 1.2;
    click.bandPass = true;
    click.attackSeconds = 0.0005;
    click.decaySeconds = kClickSeconds;
    mixAt(out, noise(click), 0.0, kClickGain);
    return out;
}

void soften(Samples& s, double cutoffHz) {
    // This q gives the flattest pass band, with no bump at the cut-off.
    SvFilter filter(cutoffHz, std::numbers::sqrt2 / 2.0);
    for (float& v : s) {
        v = static_cast<float>(filter.process(v).low);
    }
}

Samples boom(const BoomShape& s) {
    ToneShape body;
    body.seconds = s.seconds;
    body.startHz = s.startHz;
    body.endHz = s.endHz;
    body.glideSeconds = s.seconds * 0.18;
    body.attackSeconds = 0.006;
    body.decaySeconds = s.bodyDecaySeconds;
    body.brightness = 0.25;
    Samples out = tone(body);

    // A rounded puff of low noise: a slow-ish attack keeps it from cracking.
    NoiseShape puff;
    puff.seconds = s.seconds;
    puff.seed = s.seed;
    puff.startHz = s.noiseStartHz;
    puff.endHz = s.noiseEndHz;
    puff.q = 0.6;
    puff.attackSeconds = 0.015;
    puff.decaySeconds = s.noiseDecaySeconds;
    Samples air = noise(puff);
    // The filter settings change how loud the noise comes out, so it is levelled first; noiseGain
    // is then the puff's own peak beside the body.
    scaleToPeak(air, 1.0);
    mixAt(out, air, 0.0, s.noiseGain);
    fadeOutTail(out, std::min(0.08, s.seconds / 4.0));
    return out;
}

}  // namespace sfx
