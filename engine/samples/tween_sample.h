// A sample object that shows one tween for ever, so that a row of them in
// assets/scenes/samples/tweens.json compares eases side by side: it moves by
// `offset` and back (ping-pong) with its ease, or punches, shakes or spins.
#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <string>

namespace eng {

class TweenSample final : public Component {
    ENG_COMPONENT(TweenSample)
public:
    std::string kind = "move";  // move, punch, shake or spin
    std::string ease = "OutQuad";
    glm::vec3 offset{0, 3, 0};  // move: how far; punch: scale swing; shake: strength
    float seconds = 1.0f;
    float delay = 0.0f;

    void start() override;
};

}  // namespace eng
