// Recipes for every sound the game plays. They are meant for small children:
// round tones, rounded noise, kind endings. Variants of one sound (_01, _02..)
// change pitch, length and colour so repeats do not sound mechanical.
#include "tools/sfxgen/recipes.h"

#include "tools/sfxgen/voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sfx {
namespace {

// Peak levels by family, all at or under kEffectPeakMax.
constexpr double kClickPeak = 0.16;
constexpr double kUiPeak = 0.2;
constexpr double kJinglePeak = 0.23;
constexpr double kBoomPeak = 0.2;
constexpr double kLargeBoomPeak = 0.21;
constexpr double kStepPeak = 0.14;
constexpr double kImpactPeak = 0.17;

// Noise above this is hiss, not air: whooshes and saw strokes stop short of it.
constexpr double kWhooshSoftHz = 3000.0;

// ---- Interface sounds --------------------------------------------------

Samples pop() {
    // The builders return sound at whatever level their mix gives; renderRecipe applies the peak
    // from the table afterwards. Gains inside a builder therefore only set the balance between its
    // parts.
    ToneShape s;
    s.seconds = 0.12;
    s.startHz = 1150.0;
    s.endHz = 380.0;
    s.glideSeconds = 0.022;
    s.attackSeconds = 0.001;
    s.decaySeconds = 0.035;
    s.brightness = 0.2;
    return tone(s);
}

Samples select() {
    ToneShape s;
    s.seconds = 0.06;
    // Equal start and end frequencies hold the pitch steady. Note 88 is the E above the C6 (84)
    // that opens clickOk.
    s.startHz = s.endHz = midiHz(88);
    s.attackSeconds = 0.001;
    s.decaySeconds = 0.016;
    s.brightness = 0.25;
    return tone(s);
}

Samples clickOk() {
    Samples out = marimba(midiHz(84), 0.07, 0.025);
    // The second note, a fifth higher, enters at 50 ms while the 70 ms first note still sounds. It
    // ends at 0.14 s, past the end of `out`, so this relies on mixAt lengthening the buffer.
    mixAt(out, marimba(midiHz(91), 0.09, 0.03), 0.05);
    return out;
}

Samples clickBad() {
    // Two low, soft "bonks": a nudge, not a buzzer.
    ToneShape s;
    s.seconds = 0.07;
    s.startHz = 340.0;
    s.endHz = 300.0;
    s.glideSeconds = 0.02;
    s.attackSeconds = 0.002;
    s.decaySeconds = 0.03;
    s.brightness = 0.15;
    Samples out = tone(s);
    // Only the pitches change; the length, envelope and brightness carry over from the first bonk.
    // The second starts at 65 ms, just before the first ends at 70 ms.
    s.startHz = 270.0;
    s.endHz = 240.0;
    mixAt(out, tone(s), 0.065);
    return out;
}

// Attack and decay are fractions of the length, so a short glide keeps the same outline as a long
// one: 0.12 s gives an attack of 0.036 s and a decay of 0.072 s.
Samples glide(double seconds, double fromHz, double toHz) {
    ToneShape s;
    s.seconds = seconds;
    s.startHz = fromHz;
    s.endHz = toHz;
    s.attackSeconds = seconds * 0.3;
    s.decaySeconds = seconds * 0.6;
    s.brightness = 0.1;
    return tone(s);
}

Samples drag() { return glide(0.12, 420.0, 760.0); }

// Falls where drag() rises, and a half-gain knock at 50 ms marks the moment of letting go.
Samples dragStop() {
    Samples out = glide(0.08, 700.0, 380.0);
    mixAt(out, woodKnock(520.0, 0.05, 0.015, 11), 0.05, 0.5);
    return out;
}

Samples push() {
    ToneShape s;
    s.seconds = 0.25;
    s.startHz = 170.0;
    s.endHz = 90.0;
    s.glideSeconds = 0.04;
    s.attackSeconds = 0.004;
    s.decaySeconds = 0.06;
    s.brightness = 0.2;
    Samples out = tone(s);
    NoiseShape n;
    n.seconds = 0.25;
    n.seed = 21;
    n.startHz = 700.0;
    n.endHz = 250.0;
    n.attackSeconds = 0.01;
    n.decaySeconds = 0.07;
    Samples air = noise(n);
    // Filtered noise comes out at a level that depends on its cutoff and seed. Bringing it to a
    // peak of 1 first makes the 0.3 below a true mix ratio, which stays put when the noise is
    // retuned.
    scaleToPeak(air, 1.0);
    mixAt(out, air, 0.0, 0.3);
    return out;
}

// Each note is shortened by its own start time so that all of them end together. In questOpen the
// fourth note starts at 0.21 s and gets 0.39 s of the 0.6 s. `seconds` must be longer than the
// start of the last note, or its length would be zero or negative.
Samples arpeggio(std::initializer_list<int> notes, double stepSeconds, double seconds) {
    Samples out(samplesFor(seconds), 0.0f);
    double at = 0.0;
    for (int n : notes) {
        mixAt(out, marimba(midiHz(n), seconds - at, 0.16), at, 0.8);
        at += stepSeconds;
    }
    // Start and length are turned into samples separately, so a note may run slightly over; this
    // pins the exact length.
    out.resize(samplesFor(seconds));
    return out;
}

Samples questOpen() { return arpeggio({79, 84, 88, 91}, 0.07, 0.6); }
// The notes of questOpen in reverse, stepped a little faster, so the two are heard as a pair.
Samples questClose() { return arpeggio({91, 88, 84, 79}, 0.06, 0.5); }

// ---- Jingles -------------------------------------------------------------

Samples win() {
    constexpr double kLength = 1.5;
    Samples out(samplesFor(kLength), 0.0f);
    const std::array<int, 3> climb{72, 76, 79};
    for (std::size_t i = 0; i < climb.size(); ++i) {
        // The three climbing notes start at 0, 0.1 and 0.2 s, and the chord follows at 0.32 s,
        // roughly where a fourth step would fall.
        mixAt(out, marimba(midiHz(climb[i]), 0.5, 0.18), 0.1 * static_cast<double>(i));
    }
    // The landing chord rings, with a few twinkles on top.
    for (int n : {72, 76, 79, 84}) {
        // The chord lasts 1.16 s from 0.32 s and so ends at 1.48 s, just inside the 1.5 s buffer.
        // The top note has twice the gain of the others, so the climb is heard to arrive on it.
        mixAt(out, marimba(midiHz(n), kLength - 0.34, 0.45), 0.32, n == 84 ? 0.9 : 0.45);
    }
    const std::array<int, 4> twinkle{100, 103, 96, 108};
    for (std::size_t i = 0; i < twinkle.size(); ++i) {
        // The twinkles start at 0.5, 0.61, 0.72 and 0.83 s. The last ends at 1.13 s, well before
        // the chord does.
        mixAt(out, marimba(midiHz(twinkle[i]), 0.3, 0.07), 0.5 + 0.11 * static_cast<double>(i), 0.25);
    }
    out.resize(samplesFor(kLength));
    return out;
}

Samples gameLose() {
    // A soft "aww" that falls, then settles kindly on a major chord.
    constexpr double kLength = 1.4;
    Samples out(samplesFor(kLength), 0.0f);
    const std::array<int, 3> fall{76, 74, 72};
    const std::array<double, 3> len{0.35, 0.35, 0.7};
    double at = 0.0;
    for (std::size_t i = 0; i < fall.size(); ++i) {
        ToneShape s;
        // Each note runs 50 ms past its slot, so it fades out under the start of the next one and
        // leaves no gap in the fall.
        s.seconds = len[i] + 0.05;
        s.startHz = s.endHz = midiHz(fall[i]);
        s.attackSeconds = 0.03;
        s.decaySeconds = len[i] * 1.2;
        s.vibratoHz = 5.0;
        s.vibratoCents = 18.0;
        s.brightness = 0.12;
        Samples note = tone(s);
        fadeOutTail(note, 0.06);
        mixAt(out, note, at);
        at += len[i];
    }
    for (int n : {60, 64, 67}) {
        // The first two notes fill 0.7 s, so this C major chord lands together with the last
        // falling note, C5 (72). A change to `len` must move this start time too.
        mixAt(out, marimba(midiHz(n), 0.7, 0.35), 0.7, 0.3);
    }
    out.resize(samplesFor(kLength));
    return out;
}

Samples brain() {
    // An "idea!" ding: a small rising swoop into a bell.
    constexpr double kLength = 0.8;
    Samples out = glide(0.15, 500.0, 1100.0);
    const std::array<Mode, 3> bell{{{1.0, 1.0, 0.3}, {2.76, 0.3, 0.12}, {5.4, 0.1, 0.05}}};
    // The bell enters 30 ms before the 0.15 s swoop ends, so the two join. Its length is cut by
    // the same 0.12 s, which makes it finish with the sound at 0.8 s.
    mixAt(out, struck(midiHz(93), kLength - 0.12, bell), 0.12);
    out.resize(samplesFor(kLength));
    return out;
}

// ---- Cartoon actions -----------------------------------------------------

Samples explosion() {
    // noiseGain is not set here and keeps the default from BoomShape, unlike in the shotgun and
    // cannon variants, which give their own.
    BoomShape b;
    b.seconds = 1.0;
    b.seed = 31;
    b.startHz = 160.0;
    b.endHz = 48.0;
    b.bodyDecaySeconds = 0.25;
    b.noiseStartHz = 900.0;
    b.noiseEndHz = 140.0;
    b.noiseDecaySeconds = 0.28;
    return boom(b);
}

Samples breakSound() {
    Samples out(samplesFor(0.45), 0.0f);
    const std::array<double, 3> hz{900.0, 700.0, 1150.0};
    const std::array<double, 3> at{0.0, 0.04, 0.11};
    for (std::size_t i = 0; i < hz.size(); ++i) {
        // Three knocks at gains 1.0, 0.8 and 0.6, so the pieces seem to settle. Their seeds are 40
        // to 42, which keeps them apart from each other and from the crackle's 44.
        mixAt(out, woodKnock(hz[i], 0.2, 0.035, 40 + static_cast<std::uint32_t>(i)), at[i],
              1.0 - 0.2 * static_cast<double>(i));
    }
    NoiseShape n;
    n.seconds = 0.3;
    n.seed = 44;
    n.startHz = 1400.0;
    n.endHz = 600.0;
    n.q = 0.9;
    n.bandPass = true;
    n.decaySeconds = 0.05;
    Samples crackle = noise(n);
    scaleToPeak(crackle, 1.0);
    mixAt(out, crackle, 0.01, 0.35);
    out.resize(samplesFor(0.45));
    return out;
}

Samples puke() {
    // A wobbly, silly "bleh" and a small soft splash.
    ToneShape s;
    s.seconds = 0.5;
    s.startHz = 270.0;
    s.endHz = 150.0;
    s.attackSeconds = 0.02;
    s.decaySeconds = 0.35;
    s.brightness = 0.55;
    s.vibratoHz = 9.0;
    s.vibratoCents = 70.0;
    Samples out = tone(s);
    NoiseShape n;
    n.seconds = 0.35;
    n.seed = 51;
    n.startHz = 600.0;
    n.endHz = 300.0;
    n.q = 1.0;
    n.bandPass = true;
    n.attackSeconds = 0.01;
    n.decaySeconds = 0.12;
    Samples splash = noise(n);
    scaleToPeak(splash, 1.0);
    // The splash starts at 0.32 s, under the tail of the voice, and lasts 0.35 s. The whole sound
    // is therefore 0.67 s long, not the 0.5 s of the tone.
    mixAt(out, splash, 0.32, 0.5);
    return out;
}

// The result always goes out scaled to a peak of 1, so callers can set the gain of what they mix
// on top against a known level. The scaling has to come after soften(), since the filter changes
// the peak.
Samples whoosh(double seconds, double fromHz, double toHz, std::uint32_t seed) {
    NoiseShape n;
    n.seconds = seconds;
    n.seed = seed;
    n.startHz = fromHz;
    n.endHz = toHz;
    n.q = 1.6;
    n.bandPass = true;
    n.envelope = NoiseEnvelope::Swell;
    Samples out = noise(n);
    soften(out, kWhooshSoftHz);
    scaleToPeak(out, 1.0);
    return out;
}

// Everything follows from the decay: the length is five times it and the glide 0.6 times it. With
// 0.045 s the thump lasts 0.225 s and has a glide time of 0.027 s.
Samples thump(double fromHz, double toHz, double decaySeconds) {
    ToneShape s;
    s.seconds = decaySeconds * 5.0;
    s.startHz = fromHz;
    s.endHz = toHz;
    s.glideSeconds = decaySeconds * 0.6;
    s.attackSeconds = 0.003;
    s.decaySeconds = decaySeconds;
    s.brightness = 0.2;
    return tone(s);
}

Samples kata() {
    Samples out = whoosh(0.2, 600.0, 1900.0, 61);
    // The blow lands at 0.17 s, just before the 0.2 s whoosh ends, and carries the sound on to
    // about 0.4 s.
    mixAt(out, thump(190.0, 95.0, 0.045), 0.17, 0.9);
    return out;
}

Samples saw() {
    // Two strokes of a small saw: a soft band of noise combed by the teeth.
    constexpr double kStroke = 0.4;
    constexpr double kTeethHz = 42.0;
    // Starts empty and grows as the strokes are mixed in, to 0.85 s in the end.
    Samples out;
    const std::array<double, 2> centre{1700.0, 1400.0};
    for (std::size_t k = 0; k < centre.size(); ++k) {
        Samples stroke = whoosh(kStroke, centre[k], centre[k] * 1.15, 71 + static_cast<std::uint32_t>(k));
        for (std::size_t i = 0; i < stroke.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The absolute sine peaks once in every 1/42 s, so a 0.4 s stroke passes about 17
            // teeth. The factor stays between 0.35 and 1, so the noise dips between teeth but is
            // not cut off.
            const double comb = 0.35 + 0.65 * std::abs(std::sin(std::numbers::pi * kTeethHz * t));
            stroke[i] = static_cast<float>(stroke[i] * comb);
        }
        // The strokes start 0.45 s apart and last 0.4 s each, which leaves a 50 ms pause for the
        // turn of the saw.
        mixAt(out, stroke, 0.45 * static_cast<double>(k));
    }
    return out;
}

Samples softStep(std::uint32_t seed, double cutoffHz, double thumpHz) {
    NoiseShape n;
    n.seconds = 0.14;
    n.seed = seed;
    n.startHz = cutoffHz;
    n.endHz = cutoffHz * 0.5;
    n.attackSeconds = 0.006;
    n.decaySeconds = 0.035;
    Samples out = noise(n);
    // The noise is held at 0.6 against a thump mixed in at 0.7, so the foot's weight and the
    // rustle are of similar strength.
    scaleToPeak(out, 0.6);
    mixAt(out, thump(thumpHz, thumpHz * 0.7, 0.025), 0.0, 0.7);
    return out;
}

// Two steps with different seeds and pitches, like a left and a right foot. The second starts at
// 0.3 s, half of the 0.6 s buffer, so the sound played back to back keeps an even pace.
Samples walk() {
    Samples out(samplesFor(0.6), 0.0f);
    mixAt(out, softStep(81, 700.0, 120.0), 0.0);
    mixAt(out, softStep(82, 640.0, 105.0), 0.3);
    out.resize(samplesFor(0.6));
    return out;
}

Samples hooves(std::initializer_list<double> hz, double stepSeconds, double seconds, std::uint32_t seed) {
    // Hollow clip-clops, like coconut shells.
    Samples out(samplesFor(seconds), 0.0f);
    double at = 0.0;
    for (double h : hz) {
        // The seed goes up with each knock so no two in a run share the same noise. horseC1 uses
        // 91 and 92 and horseC2 uses 95 to 97; a longer run needs a start seed that keeps the
        // ranges apart.
        mixAt(out, woodKnock(h, 0.12, 0.028, seed++), at);
        at += stepSeconds;
    }
    out.resize(samplesFor(seconds));
    return out;
}

Samples horseC1() { return hooves({520.0, 440.0}, 0.13, 0.45, 91); }
Samples horseC2() { return hooves({470.0, 610.0, 400.0}, 0.1, 0.5, 95); }

// ---- Battle and archery variants ----------------------------------------

struct ShotVariant {
    // A factor on the frequencies of both the cork and the boom, apart from noiseEndHz, which is
    // 250 Hz in each variant.
    double pitch;
    double seconds;
    std::uint32_t seed;
};
constexpr std::array<ShotVariant, 4> kShots{{{1.0, 0.45, 101}, {0.82, 0.55, 102}, {1.18, 0.4, 103}, {0.7, 0.6, 104}}};

// The variant is a template argument so that each one is a plain function without parameters,
// which is what the table stores. V counts from 0 while the names count from 01, and it must stay
// below the size of kShots.
template <int V>
Samples shotgunShot() {
    // A cork-gun "plop" on a small round thump.
    const ShotVariant& v = kShots[V];
    ToneShape cork;
    cork.seconds = 0.08;
    cork.startHz = 950.0 * v.pitch;
    cork.endHz = 260.0 * v.pitch;
    cork.glideSeconds = 0.015;
    cork.attackSeconds = 0.001;
    cork.decaySeconds = 0.025;
    cork.brightness = 0.3;
    BoomShape b;
    b.seconds = v.seconds;
    b.seed = v.seed;
    b.startHz = 130.0 * v.pitch;
    b.endHz = 55.0 * v.pitch;
    // The decays scale with the length, so longer shots also die away more slowly: 0.45 s gives
    // about 0.11 s for the body and 0.08 s for the noise.
    b.bodyDecaySeconds = v.seconds * 0.25;
    b.noiseStartHz = 1100.0 * v.pitch;
    b.noiseEndHz = 250.0;
    b.noiseDecaySeconds = v.seconds * 0.18;
    b.noiseGain = 0.5;
    Samples out = boom(b);
    mixAt(out, tone(cork), 0.0, 0.8);
    return out;
}

struct StepVariant {
    std::uint32_t seed;
    double cutoffHz;
    double seconds;
    int grains;
};
constexpr std::array<StepVariant, 9> kGrassSteps{{{201, 1800.0, 0.16, 2},
                                                  {202, 2300.0, 0.2, 3},
                                                  {203, 1500.0, 0.14, 2},
                                                  {204, 2600.0, 0.22, 3},
                                                  {205, 2000.0, 0.18, 4},
                                                  {206, 1300.0, 0.24, 3},
                                                  {207, 2900.0, 0.15, 2},
                                                  {208, 1700.0, 0.26, 4},
                                                  {209, 2150.0, 0.19, 3}}};

template <int V>
Samples grassStep() {
    // A soft heel thump and a few grains of rustle, low-passed to stay gentle.
    const StepVariant& v = kGrassSteps[V];
    Samples out(samplesFor(v.seconds), 0.0f);
    // The heel rises 4 Hz with each variant, from 95 Hz for the first to 127 Hz for the ninth.
    mixAt(out, thump(95.0 + 4.0 * V, 70.0, 0.02), 0.0, 0.6);
    // The grains start within the first half of the step and each lasts half its length, so the
    // last still fits. With 0.16 s and 2 grains the spacing is 0.04 s, the second grain starts at
    // 0.048 s and it ends at 0.128 s.
    const double spacing = v.seconds * 0.5 / v.grains;
    for (int g = 0; g < v.grains; ++g) {
        NoiseShape n;
        n.seconds = v.seconds * 0.5;
        // Multiplying by 16 gives each variant its own block of seeds: 201 uses 3216 and 3217, and
        // 202 starts at 3232. More than 16 grains would run into the next block.
        n.seed = v.seed * 16u + static_cast<std::uint32_t>(g);
        n.startHz = v.cutoffHz * (1.0 - 0.1 * g);
        n.endHz = v.cutoffHz * 0.6;
        n.q = 0.8;
        n.attackSeconds = 0.004;
        n.decaySeconds = 0.018 + 0.004 * g;
        Samples grain = noise(n);
        scaleToPeak(grain, 1.0);
        // Later grains are quieter as well as duller and longer: the gains run 0.55, 0.47, 0.39,
        // 0.31. From an eighth grain on the formula would go negative.
        mixAt(out, grain, 0.008 + spacing * g, 0.55 - 0.08 * g);
    }
    out.resize(samplesFor(v.seconds));
    return out;
}

// The values are matched to the BoomShape fields by position, so reordering that struct changes
// every cannon here, and the blasts below, often without an error.
constexpr std::array<BoomShape, 5> kCannons{{{0.8, 301, 140.0, 45.0, 0.2, 800.0, 160.0, 0.22, 0.6},
                                             {0.95, 302, 118.0, 40.0, 0.25, 700.0, 130.0, 0.28, 0.55},
                                             {0.7, 303, 165.0, 52.0, 0.17, 950.0, 180.0, 0.18, 0.65},
                                             {1.05, 304, 105.0, 37.0, 0.28, 620.0, 120.0, 0.3, 0.5},
                                             {0.85, 305, 130.0, 43.0, 0.22, 760.0, 150.0, 0.25, 0.7}}};

template <int V>
Samples cannonFire() {
    Samples out = boom(kCannons[V]);
    // A soft "pomf" at the muzzle, pitched with the variant.
    mixAt(out, thump(kCannons[V].startHz * 2.2, kCannons[V].startHz, 0.03), 0.0, 0.4);
    return out;
}

struct LargeBlast {
    BoomShape main;
    // Start of the after-puff in seconds. It must be less than main.seconds, because the puff gets
    // the time that is left.
    double echoAt;
    double echoHz;
};
constexpr std::array<LargeBlast, 4> kLargeBlasts{{
    {{1.5, 401, 110.0, 38.0, 0.4, 700.0, 90.0, 0.5, 0.65}, 0.35, 90.0},
    {{1.7, 402, 95.0, 33.0, 0.45, 620.0, 80.0, 0.6, 0.6}, 0.45, 75.0},
    {{1.3, 403, 125.0, 42.0, 0.35, 820.0, 110.0, 0.42, 0.7}, 0.28, 105.0},
    {{1.8, 404, 100.0, 35.0, 0.5, 660.0, 85.0, 0.65, 0.55}, 0.55, 82.0},
}};

template <int V>
Samples explosionLarge() {
    // A big round boom with one rolling after-puff.
    const LargeBlast& v = kLargeBlasts[V];
    Samples out = boom(v.main);
    BoomShape echo = v.main;
    // The puff ends with the main boom: in the first variant it starts at 0.35 s and lasts 1.15 s
    // of the 1.5 s.
    echo.seconds = v.main.seconds - v.echoAt;
    // With the same seed the puff would repeat the noise of the main boom. Adding 50 gives 451 to
    // 454, clear of the 401 to 404 used above.
    echo.seed += 50;
    echo.startHz = v.echoHz;
    echo.endHz = v.echoHz * 0.5;
    mixAt(out, boom(echo), v.echoAt, 0.4);
    out.resize(samplesFor(v.main.seconds));
    return out;
}

struct WoodVariant {
    double hz;
    double seconds;
    double decaySeconds;
};
constexpr std::array<WoodVariant, 8> kWoodHits{{{820.0, 0.09, 0.022},
                                                {950.0, 0.07, 0.016},
                                                {700.0, 0.12, 0.03},
                                                {1100.0, 0.06, 0.014},
                                                {760.0, 0.1, 0.026},
                                                {880.0, 0.08, 0.02},
                                                {1020.0, 0.11, 0.024},
                                                {640.0, 0.14, 0.034}}};

template <int V>
Samples woodImpact() {
    const WoodVariant& v = kWoodHits[V];
    // Each variant gets its own seed, 500 to 507, so hits differ in their noise as well as in
    // pitch and length.
    return woodKnock(v.hz, v.seconds, v.decaySeconds, 500 + V);
}

Samples bowPull() {
    // The string creaks up as it is drawn.
    ToneShape s;
    s.seconds = 0.7;
    s.startHz = 140.0;
    s.endHz = 215.0;
    s.attackSeconds = 0.25;
    s.brightness = 0.5;
    s.tremoloHz = 24.0;
    s.tremoloDepth = 0.5;
    Samples out = tone(s);
    // No decay is set for this tone, so the ending is shaped here, over the last 0.12 s.
    fadeOutTail(out, 0.12);
    return out;
}

Samples bowRelease() {
    ToneShape s;
    s.seconds = 0.5;
    // Starts a little above the 215 Hz at which bowPull ends, then sinks to 196 Hz, so the two
    // sounds fit when played in turn.
    s.startHz = 235.0;
    s.endHz = 196.0;
    s.glideSeconds = 0.04;
    s.attackSeconds = 0.001;
    s.decaySeconds = 0.14;
    s.brightness = 0.6;
    s.vibratoHz = 7.0;
    s.vibratoCents = 25.0;
    Samples out = tone(s);
    mixAt(out, thump(150.0, 90.0, 0.02), 0.0, 0.5);
    return out;
}

Samples arrowSwoosh() {
    Samples out = whoosh(0.45, 500.0, 1500.0, 601);
    ToneShape whistle;
    whistle.seconds = 0.45;
    whistle.startHz = 950.0;
    whistle.endHz = 620.0;
    whistle.attackSeconds = 0.15;
    whistle.decaySeconds = 0.15;
    // The whistle falls from 950 to 620 Hz while the whoosh rises, and at 0.12 against a whoosh of
    // peak 1 it only colours the air.
    mixAt(out, tone(whistle), 0.0, 0.12);
    return out;
}

Samples arrowTargetHit() {
    // A round "thock" and the shaft's little wobble.
    Samples out = woodKnock(330.0, 0.15, 0.04, 611);
    ToneShape wobble;
    wobble.seconds = 0.4;
    // The pitch is steady; the wobble comes from the deep 22 Hz tremolo. It lasts 0.4 s and so
    // outlives the 0.15 s knock.
    wobble.startHz = wobble.endHz = 180.0;
    wobble.attackSeconds = 0.004;
    wobble.decaySeconds = 0.12;
    wobble.tremoloHz = 22.0;
    wobble.tremoloDepth = 0.8;
    mixAt(out, tone(wobble), 0.0, 0.45);
    return out;
}

// Each row holds the name, the kind, the peak level and the builder. Names must be unique, because
// findRecipe stops at the first match. A new variant needs an entry in its array as well as a row
// here.
std::vector<Recipe> makeTable() {
    using K = SoundKind;
    return {
        {"pop", K::Effect, kUiPeak, pop},
        {"win", K::Effect, kJinglePeak, win},
        {"gamelose", K::Effect, 0.18, gameLose},
        {"brain", K::Effect, kUiPeak, brain},
        {"push", K::Effect, kUiPeak, push},
        {"select", K::Effect, kClickPeak, select},
        {"drag", K::Effect, 0.15, drag},
        {"drag_stop", K::Effect, kClickPeak, dragStop},
        {"click_ok_pro", K::Effect, 0.18, clickOk},
        {"click_bad", K::Effect, kClickPeak, clickBad},
        {"quest_open", K::Effect, kUiPeak, questOpen},
        {"quest_close", K::Effect, kUiPeak, questClose},
        {"explosion", K::Effect, kBoomPeak, explosion},
        {"break", K::Effect, kUiPeak, breakSound},
        {"puke", K::Effect, kUiPeak, puke},
        {"kata", K::Effect, kUiPeak, kata},
        {"saw", K::Effect, 0.17, saw},
        {"walk", K::Effect, kStepPeak + 0.03, walk},
        {"horse_c1", K::Effect, kUiPeak, horseC1},
        {"horse_c2", K::Effect, kUiPeak, horseC2},
        {"gun_shotgun_shot_01", K::Effect, kBoomPeak, shotgunShot<0>},
        {"gun_shotgun_shot_02", K::Effect, kBoomPeak, shotgunShot<1>},
        {"gun_shotgun_shot_03", K::Effect, kBoomPeak, shotgunShot<2>},
        {"gun_shotgun_shot_04", K::Effect, kBoomPeak, shotgunShot<3>},
        {"footstep_grass_walk_01", K::Effect, kStepPeak, grassStep<0>},
        {"footstep_grass_walk_02", K::Effect, kStepPeak, grassStep<1>},
        {"footstep_grass_walk_03", K::Effect, kStepPeak, grassStep<2>},
        {"footstep_grass_walk_04", K::Effect, kStepPeak, grassStep<3>},
        {"footstep_grass_walk_05", K::Effect, kStepPeak, grassStep<4>},
        {"footstep_grass_walk_06", K::Effect, kStepPeak, grassStep<5>},
        {"footstep_grass_walk_07", K::Effect, kStepPeak, grassStep<6>},
        {"footstep_grass_walk_08", K::Effect, kStepPeak, grassStep<7>},
        {"footstep_grass_walk_09", K::Effect, kStepPeak, grassStep<8>},
        {"cannon_fire_01", K::Effect, kBoomPeak, cannonFire<0>},
        {"cannon_fire_02", K::Effect, kBoomPeak, cannonFire<1>},
        {"cannon_fire_03", K::Effect, kBoomPeak, cannonFire<2>},
        {"cannon_fire_04", K::Effect, kBoomPeak, cannonFire<3>},
        {"cannon_fire_05", K::Effect, kBoomPeak, cannonFire<4>},
        {"explosion_large_01", K::Effect, kLargeBoomPeak, explosionLarge<0>},
        {"explosion_large_02", K::Effect, kLargeBoomPeak, explosionLarge<1>},
        {"explosion_large_03", K::Effect, kLargeBoomPeak, explosionLarge<2>},
        {"explosion_large_04", K::Effect, kLargeBoomPeak, explosionLarge<3>},
        {"bullet_impact_wood_light_01", K::Effect, kImpactPeak, woodImpact<0>},
        {"bullet_impact_wood_light_02", K::Effect, kImpactPeak, woodImpact<1>},
        {"bullet_impact_wood_light_03", K::Effect, kImpactPeak, woodImpact<2>},
        {"bullet_impact_wood_light_04", K::Effect, kImpactPeak, woodImpact<3>},
        {"bullet_impact_wood_light_05", K::Effect, kImpactPeak, woodImpact<4>},
        {"bullet_impact_wood_light_06", K::Effect, kImpactPeak, woodImpact<5>},
        {"bullet_impact_wood_light_07", K::Effect, kImpactPeak, woodImpact<6>},
        {"bullet_impact_wood_light_08", K::Effect, kImpactPeak, woodImpact<7>},
        {"bow_string_pull", K::Effect, 0.15, bowPull},
        {"bow_string_release", K::Effect, kUiPeak, bowRelease},
        {"arrow_swoosh", K::Effect, 0.16, arrowSwoosh},
        {"arrow_target_hit", K::Effect, kUiPeak, arrowTargetHit},
        {"bgmusic", K::Music, kMusicPeak, buildBackgroundMusic},
    };
}

}  // namespace

// The table is built on the first call and not changed afterwards, so references to it and
// pointers from findRecipe stay valid until the program ends.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> table = makeTable();
    return table;
}

// The name must match exactly, including case. Returns nullptr when there is no such recipe.
const Recipe* findRecipe(std::string_view name) {
    const auto& all = recipes();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Recipe& r) { return r.name == name; });
    return it == all.end() ? nullptr : &*it;
}

Samples renderRecipe(const Recipe& recipe) {
    Samples s = recipe.build();
    // The tune has tails wrapped from its end to its start, so it is finished as a loop, while
    // one-shot sounds get the effect finish. Both take the row's peak.
    if (recipe.kind == SoundKind::Music) {
        finishLoop(s, recipe.peak);
    } else {
        finishEffect(s, recipe.peak);
    }
    return s;
}

// An empty optional means the name is unknown. Nothing is cached: each call builds the sound anew,
// so a caller that needs it repeatedly should keep the samples.
std::optional<Samples> renderSound(std::string_view name) {
    const Recipe* r = findRecipe(name);
    if (r == nullptr) {
        return std::nullopt;
    }
    return renderRecipe(*r);
}

}  // namespace sfx
