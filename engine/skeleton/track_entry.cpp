// Where a track entry's animation stands.
#include "engine/skeleton/track_entry.h"

#include <algorithm>
#include <cmath>

namespace eng {

// With a duration of 2 and a track time of 5, a loop stands at 1 and a single run at 2.
float TrackEntry::animationTime() const {
    const float d = duration();
    // A remainder by zero would be NaN.
    if (d <= 0) return 0;
    const float t = std::max(trackTime, 0.0f);
    return loop ? std::fmod(t, d) : std::min(t, d);
}

float TrackEntry::mixFraction() const {
    if (!mixingFrom || mixDuration <= 0) return 1;
    return std::clamp(mixTime / mixDuration, 0.0f, 1.0f);
}

}  // namespace eng
