// Keyframe sampling and the length of an animator state.
#include "engine/render/components/animator_clip.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Samples keyframe tracks and works out a clip's length and its frame at a given time. Sampling
// uses a binary search, so keys must be sorted with sortKeys() first. Between two keys the value
// is linear: 1 at 0 s and 3 at 2 s give 1.5 at 0.5 s.
template <class Key>
auto sampleKeys(const std::vector<Key>& keys, float time) -> decltype(Key::value) {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave only times strictly between the first and last key, so there is a
    // key on both sides to read.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    return glm::mix(a.value, b.value, f);
}

template <class Key>
float lastTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

template <class Key>
void sortByTime(std::vector<Key>& keys) {
    // Stable, so keys with equal times keep their written order; two such keys in mid-track make a
    // jump from the first value to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

float AnimatorClip::length() const {
    // A set duration wins even when keys lie beyond it.
    if (duration > 0) return duration;
    float end = std::max({lastTime(positions), lastTime(scales), lastTime(rotations), lastTime(alphas)});
    // The last frame gets its full time: 3 frames at 10 fps last 0.3 s, even if the last key is at
    // 0.2 s.
    if (!frames.empty() && frameRate > 0) end = std::max(end, static_cast<float>(frames.size()) / frameRate);
    return end;
}

glm::vec3 AnimatorClip::sample(const std::vector<Vec3Key>& keys, float time) { return sampleKeys(keys, time); }
float AnimatorClip::sample(const std::vector<FloatKey>& keys, float time) { return sampleKeys(keys, time); }

int AnimatorClip::frameAt(float time) const {
    if (frames.empty()) return -1;
    // Without a positive rate the first frame stays on show.
    if (frameRate <= 0) return 0;
    const int count = static_cast<int>(frames.size());
    // A hair of slack so that 3 frames at 10 fps show frame 1 at exactly 0.1 s.
    constexpr float kFrameSlack = 1e-4f;
    const int index = static_cast<int>(std::floor(time * frameRate + kFrameSlack));
    return std::clamp(index, 0, count - 1);
}

void AnimatorClip::sortKeys() {
    sortByTime(positions);
    sortByTime(scales);
    sortByTime(rotations);
    sortByTime(alphas);
}

}  // namespace eng
