// Flies its object along an arc into the scene object "toybox" and removes it
// there. The flight starts with MoveToBag (bound in the scenes). The arc
// rises arcHeight above the straight line halfway along.
#pragma once

#include "engine/core/component.h"

#include <glm/vec3.hpp>

namespace game {

class Parabolic final : public eng::Component {
    ENG_COMPONENT(Parabolic)
public:
    glm::vec3 targetPos{0};
    float speed = 10;  // horizontal, units per second
    float arcHeight = 1;
    glm::vec3 startPos{0};
    glm::vec3 nextPos{0};
    bool canMove = false;

    void start() override;
    void update() override;
    void MoveToBag();
};

}  // namespace game
