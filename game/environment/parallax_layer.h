// A background layer placed straight from the camera's whole movement since
// it started: a multiplier of 1 keeps it still on screen, 0 still in the world.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace game {

class ParallaxLayer final : public eng::Component {
    ENG_COMPONENT(ParallaxLayer)
public:
    float multiplier = 0;
    bool horizontalOnly = true;
    eng::Handle<eng::GameObject> cameraTransform;
    glm::vec3 startCameraPos{0};
    glm::vec3 startPos{0};

    void start() override;
    void fixedUpdate() override;
};

}  // namespace game
