// Keeps a child sprite upright while its carrier tilts, and mirrors it with
// the object two levels up when that one turns left.
#pragma once

#include "engine/core/component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

namespace game {

class AvoidParentRotation final : public eng::Component {
    ENG_COMPONENT(AvoidParentRotation)
public:
    glm::vec2 parent_scale{0};
    glm::quat rotation{1, 0, 0, 0};

    void start() override;
    void lateUpdate() override;

private:
    bool taken_ = false;
};

}  // namespace game
