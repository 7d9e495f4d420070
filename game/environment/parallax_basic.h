// A background layer that moves against the camera's step-to-step movement,
// eased by a smoothing rate per axis: the farther the layer (the larger the
// distance), the more it lags behind what the camera passes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace game {

class ParallaxBasic final : public eng::Component {
    ENG_COMPONENT(ParallaxBasic)
public:
    eng::Handle<eng::GameObject> cam;  // the main camera when not set
    float distanceX = 0;               // 0 turns the axis off
    float distanceY = 0;
    float smoothingX = 1;  // per second
    float smoothingY = 1;
    glm::vec3 previousCamPos{0};

    void start() override;
    void fixedUpdate() override;

    // p moved towards q by clamp(smoothing x dt, 0, 1) of the way, on every axis.
    static glm::vec3 smoothStep(const glm::vec3& p, const glm::vec3& q, float smoothing, float dt);

private:
    void moveTowards(const glm::vec3& q, float smoothing);
};

}  // namespace game
