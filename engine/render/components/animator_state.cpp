// Scene form of an animator state, turned into a clip.
#include "engine/render/components/animator_state.h"

#include "engine/core/game_object.h"

namespace eng {

// Turns the fields a scene sets on this component into the AnimatorClip that the Animator plays.
// clip() returns an independent copy, so changing a field later does not alter a clip already
// taken.
ENG_REGISTER(AnimatorState)

void AnimatorState::bind(Binder<AnimatorState>& b) {
    b.field("state", &AnimatorState::state)
        .field("trigger", &AnimatorState::trigger)
        .field("next", &AnimatorState::next)
        .field("loop", &AnimatorState::loop)
        .field("duration", &AnimatorState::duration)
        .field("positions", &AnimatorState::positions)
        .field("scales", &AnimatorState::scales)
        .field("rotations", &AnimatorState::rotations)
        .field("alphas", &AnimatorState::alphas)
        .field("frames", &AnimatorState::frames)
        .field("frameRate", &AnimatorState::frameRate);
}

AnimatorClip AnimatorState::clip() const {
    AnimatorClip c;
    c.name = state.empty() ? gameObject().name() : state;
    c.trigger = trigger;
    c.next = next;
    c.loop = loop;
    c.duration = duration;
    // The first number is the time and the rest the value: [0.2, 1.4, 1.4, 1] becomes a key at 0.2
    // s with (1.4, 1.4, 1).
    for (const glm::vec4& k : positions) c.positions.push_back({k.x, {k.y, k.z, k.w}});
    for (const glm::vec4& k : scales) c.scales.push_back({k.x, {k.y, k.z, k.w}});
    for (const glm::vec2& k : rotations) c.rotations.push_back({k.x, k.y});
    for (const glm::vec2& k : alphas) c.alphas.push_back({k.x, k.y});
    c.frames = frames;
    c.frameRate = frameRate;
    // Scene keys may come in any order, and the Animator's gatherStates() stores this clip without
    // sorting it again.
    c.sortKeys();
    return c;
}

}  // namespace eng
