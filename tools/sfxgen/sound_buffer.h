// Mono float sample buffers and the small operations every recipe shares:
// mixing at an offset, fades, DC removal and peak normalisation.
#pragma once

#include <cstddef>
#include <vector>

namespace sfx {

inline constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

[[nodiscard]] std::size_t samplesFor(double seconds);
[[nodiscard]] double secondsOf(const Samples& s);
[[nodiscard]] double peakOf(const Samples& s);

// Adds src * gain into dst starting at atSeconds, growing dst when needed.
void mixAt(Samples& dst, const Samples& src, double atSeconds, double gain = 1.0);
// Adds src into a loop of dst.size() samples: whatever runs past the end
// continues from the start, so the loop has no seam.
void mixWrapped(Samples& dst, const Samples& src, std::size_t atSample, double gain = 1.0);

// Raised-cosine fade in and out, then the mean taken out along the same
// window so the ends stay at silence, then scaled to the given peak.
void finishEffect(Samples& s, double peak);
// A loop keeps its ends: only the mean comes out, then the peak is set.
void finishLoop(Samples& s, double peak);

void scaleToPeak(Samples& s, double peak);
void fadeOutTail(Samples& s, double seconds);

}  // namespace sfx
