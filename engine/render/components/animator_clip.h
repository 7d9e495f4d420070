// One state of an animator as plain data: keyframe tracks for the local
// transform and alpha, an optional list of sprite frames, and what happens
// when it ends (loop, go on to a next state, or hold the last pose).
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace eng {

class AnimatorClip final {
public:
    struct Vec3Key {
        float time = 0;  // seconds from the start of the state
        glm::vec3 value{0};
    };
    struct FloatKey {
        float time = 0;
        float value = 0;
    };
    static constexpr float kDefaultFrameRate = 12.0f;  // frames per second

    std::string name;
    std::string trigger;  // setTrigger(trigger) moves to this state from any state
    std::string next;     // state to go on to when this one ends (ignored when looping)
    bool loop = false;
    float duration = 0;  // seconds; 0: the last key or the end of the last frame

    std::vector<Vec3Key> positions;   // local position
    std::vector<Vec3Key> scales;      // local scale
    std::vector<FloatKey> rotations;  // local z rotation, degrees
    std::vector<FloatKey> alphas;     // 0..1
    std::vector<std::string> frames;  // sprite names, shown one after another
    float frameRate = kDefaultFrameRate;

    // Seconds the state lasts before it loops or ends.
    float length() const;
    // Linear between keys, held before the first and after the last; keys must be sorted.
    static glm::vec3 sample(const std::vector<Vec3Key>& keys, float time);
    static float sample(const std::vector<FloatKey>& keys, float time);
    // Index of the frame shown at this time (the last one once past the end); -1 without frames.
    int frameAt(float time) const;
    // Puts every track's keys in time order.
    void sortKeys();
};

}  // namespace eng
