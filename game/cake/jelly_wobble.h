// A jelly's wobble for a decorating piece: switched on (enabled), it
// squashes and stretches about the scale it had then, fading out over a
// moment, and switches itself off at rest. The dragged piece switches it on
// every frame it moves, so it jiggles while the finger carries it.
#pragma once

#include "engine/core/component.h"

#include <glm/vec3.hpp>

namespace game {

class JellyWobble final : public eng::Component {
    ENG_COMPONENT(JellyWobble)
public:
    float amplitude = 0.12f;     // share of the scale at the first swing
    float frequency = 5.0f;      // swings per second
    float settleSeconds = 0.6f;  // until it is still again

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    glm::vec3 rest_{1};
    float time_ = 0;
};

}  // namespace game
