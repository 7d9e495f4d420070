// "bgmusic": a gentle pentatonic tune on a marimba voice over soft chords and
// a light bass, 16 bars at 100 beats a minute (38.4 s). Every note is mixed
// into a circular buffer, so tails that ring past the last bar sound again at
// the top: the last sample leads straight into the first.
#include "tools/sfxgen/music.h"

#include "tools/sfxgen/recipes.h"
#include "tools/sfxgen/voices.h"

#include <array>
#include <cmath>
#include <vector>

namespace sfx {
namespace {

constexpr double kBeatSeconds = 60.0 / kMusicBeatsPerMinute;
constexpr int kBeats = kMusicBars * kMusicBeatsPerBar;
constexpr int kRest = 0;

constexpr double kMelodyGain = 1.0;
constexpr double kPluckGain = 0.2;
constexpr double kPadGain = 0.07;
constexpr double kBassGain = 0.55;
constexpr double kPadAttackSeconds = 0.3;
constexpr double kPadReleaseSeconds = 0.45;

struct Step {
    double beats;
    int note;  // MIDI, or kRest
};

// C D E G A only, so no note ever clashes; phrases A A' B A''.
constexpr int C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, C6 = 84;
constexpr std::array kMelody{
    // A
    Step{1, E5},
    Step{1, G5},
    Step{1, A5},
    Step{1, G5},
    Step{1, E5},
    Step{1, C5},
    Step{2, D5},
    Step{1, C5},
    Step{1, D5},
    Step{1, E5},
    Step{1, G5},
    Step{1, A5},
    Step{1, G5},
    Step{2, D5},
    // A'
    Step{1, E5},
    Step{1, G5},
    Step{1, A5},
    Step{1, C6},
    Step{1, A5},
    Step{1, G5},
    Step{2, E5},
    Step{1, D5},
    Step{1, E5},
    Step{1, G5},
    Step{1, D5},
    Step{3, C5},
    Step{1, kRest},
    // B
    Step{0.5, A5},
    Step{0.5, A5},
    Step{1, C6},
    Step{1, A5},
    Step{1, G5},
    Step{0.5, G5},
    Step{0.5, E5},
    Step{1, G5},
    Step{2, C6},
    Step{1, A5},
    Step{1, C6},
    Step{1, A5},
    Step{1, G5},
    Step{1, D5},
    Step{1, E5},
    Step{2, G5},
    // A''
    Step{1, E5},
    Step{1, G5},
    Step{1, A5},
    Step{1, G5},
    Step{1, E5},
    Step{1, C5},
    Step{1, D5},
    Step{1, E5},
    Step{1, D5},
    Step{1, C5},
    Step{1, D5},
    Step{0.5, E5},
    Step{0.5, D5},
    Step{2, C5},
    Step{2, kRest},
};

constexpr double melodyBeats() {
    double sum = 0.0;
    for (const Step& st : kMelody) {
        sum += st.beats;
    }
    return sum;
}
static_assert(melodyBeats() == kBeats, "the tune must fill the loop exactly");

struct Chord {
    int bass;
    int fifth;
    std::array<int, 3> tones;
};

constexpr Chord kC{48, 55, {60, 64, 67}};
constexpr Chord kAm{45, 52, {57, 60, 64}};
constexpr Chord kF{41, 48, {57, 60, 65}};
constexpr Chord kG{43, 50, {55, 59, 62}};

// One chord every two beats.
constexpr std::array kHalfBars{
    kC, kC, kAm, kAm, kF, kF, kG, kG, kC, kC, kAm, kAm, kF, kG, kC, kC,
    kF, kF, kC,  kC,  kF, kF, kG, kG, kC, kC, kAm, kAm, kF, kG, kC, kC,
};
static_assert(kHalfBars.size() * 2 == kBeats);

std::size_t beatSample(double beat) { return samplesFor(beat * kBeatSeconds); }

Samples padNote(int note, double holdSeconds) {
    ToneShape s;
    s.seconds = holdSeconds + kPadReleaseSeconds;
    s.startHz = s.endHz = midiHz(note);
    s.attackSeconds = kPadAttackSeconds;
    s.brightness = 0.15;
    s.tremoloHz = 3.0;
    s.tremoloDepth = 0.15;
    Samples out = tone(s);
    fadeOutTail(out, kPadReleaseSeconds);
    return out;
}

Samples bassNote(int note) {
    ToneShape s;
    s.seconds = 2.0 * kBeatSeconds;
    s.startHz = s.endHz = midiHz(note);
    s.attackSeconds = 0.008;
    s.decaySeconds = 0.45;
    s.brightness = 0.3;
    Samples out = tone(s);
    fadeOutTail(out, 0.05);
    return out;
}

void addMelody(Samples& loop) {
    double beat = 0.0;
    for (const Step& st : kMelody) {
        if (st.note != kRest) {
            const double ring = st.beats * kBeatSeconds + 0.5;
            mixWrapped(loop, marimba(midiHz(st.note), ring, 0.3 + 0.12 * st.beats), beatSample(beat), kMelodyGain);
        }
        beat += st.beats;
    }
}

void addAccompaniment(Samples& loop) {
    for (std::size_t h = 0; h < kHalfBars.size(); ++h) {
        const Chord& c = kHalfBars[h];
        const double start = 2.0 * static_cast<double>(h);
        // A chord held for the whole bar walks the bass up to its fifth.
        const bool heldOn = h % 2 == 1 && kHalfBars[h - 1].bass == c.bass;
        mixWrapped(loop, bassNote(heldOn ? c.fifth : c.bass), beatSample(start), kBassGain);
        for (int note : c.tones) {
            mixWrapped(loop, marimba(midiHz(note), 0.7, 0.22), beatSample(start + 1.0), kPluckGain);
            mixWrapped(loop, padNote(note, 2.0 * kBeatSeconds), beatSample(start), kPadGain);
        }
    }
}

}  // namespace

Samples buildBackgroundMusic() {
    Samples loop(beatSample(kBeats), 0.0f);
    addMelody(loop);
    addAccompaniment(loop);
    return loop;
}

}  // namespace sfx
