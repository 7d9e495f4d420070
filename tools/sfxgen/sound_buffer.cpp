// Buffer operations shared by the recipes.
#include "tools/sfxgen/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {
namespace {

// Mixing adds one buffer into another, growing it or wrapping round it, and finishing then works
// in place on the result. Both finishers take the mean out before scaling, because a shift after
// scaling would move the peak off its target. Ordinary effects are also faded first, so the mean
// is measured on the sound as it will be heard.
constexpr double kFadeInSeconds = 0.002;
constexpr double kFadeOutSeconds = 0.010;

double raisedCosine(double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0)); }

// At 44100 Hz the fades span 88.2 and 441 samples. In a shorter buffer they overlap and multiply,
// so the window never reaches 1. The first and last weights are 0.
std::vector<double> fadeWindow(std::size_t n) {
    std::vector<double> w(n, 1.0);
    const double inLen = kFadeInSeconds * kSampleRate;
    const double outLen = kFadeOutSeconds * kSampleRate;
    for (std::size_t i = 0; i < n; ++i) {
        const double fromStart = static_cast<double>(i);
        const double fromEnd = static_cast<double>(n - 1 - i);
        w[i] = raisedCosine(fromStart / inLen) * raisedCosine(fromEnd / outLen);
    }
    return w;
}

}  // namespace

std::size_t samplesFor(double seconds) {
    // Negative times become 0 before the cast, since the result is unsigned. Rounding is to the
    // nearest sample: 0.002 s is 88.2, giving 88.
    return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate));
}

double secondsOf(const Samples& s) { return static_cast<double>(s.size()) / kSampleRate; }

double peakOf(const Samples& s) {
    double p = 0.0;
    for (float v : s) {
        p = std::max(p, static_cast<double>(std::fabs(v)));
    }
    return p;
}

void mixAt(Samples& dst, const Samples& src, double atSeconds, double gain) {
    const std::size_t at = samplesFor(atSeconds);
    if (dst.size() < at + src.size()) {
        dst.resize(at + src.size(), 0.0f);
    }
    for (std::size_t i = 0; i < src.size(); ++i) {
        dst[at + i] += static_cast<float>(src[i] * gain);
    }
}

void mixWrapped(Samples& dst, const Samples& src, std::size_t atSample, double gain) {
    if (dst.empty()) {
        return;
    }
    for (std::size_t i = 0; i < src.size(); ++i) {
        // With 10 samples in dst, a 4-sample src at 8 lands on 8, 9, 0 and 1. A src longer than
        // the loop goes round again and adds to itself.
        dst[(atSample + i) % dst.size()] += static_cast<float>(src[i] * gain);
    }
}

void scaleToPeak(Samples& s, double peak) {
    const double p = peakOf(s);
    // Silence has no peak to scale from, so it is left as it is instead of dividing by zero.
    if (p <= 0.0) {
        return;
    }
    const double k = peak / p;
    for (float& v : s) {
        v = static_cast<float>(v * k);
    }
}

void fadeOutTail(Samples& s, double seconds) {
    const std::size_t n = std::min(s.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        // Counts back from the end: the last sample gets weight 0 and earlier ones rise towards 1.
        const std::size_t idx = s.size() - 1 - i;
        s[idx] = static_cast<float>(s[idx] * raisedCosine(static_cast<double>(i) / static_cast<double>(n)));
    }
}

void finishEffect(Samples& s, double peak) {
    if (s.empty()) {
        return;
    }
    const std::vector<double> w = fadeWindow(s.size());
    double sum = 0.0;
    double weight = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<float>(s[i] * w[i]);
        sum += s[i];
        weight += w[i];
    }
    // Taking the mean out in proportion to the window keeps both ends silent.
    const double mean = sum / weight;
    // This removes mean * weight in total, which equals sum, so the result averages zero apart
    // from float rounding.
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<float>(s[i] - mean * w[i]);
    }
    scaleToPeak(s, peak);
}

void finishLoop(Samples& s, double peak) {
    if (s.empty()) {
        return;
    }
    double sum = 0.0;
    for (float v : s) {
        sum += v;
    }
    const double mean = sum / static_cast<double>(s.size());
    // Every sample shifts by the same amount, so the step from the last sample to the first is
    // unchanged.
    for (float& v : s) {
        v = static_cast<float>(v - mean);
    }
    scaleToPeak(s, peak);
}

}  // namespace sfx
