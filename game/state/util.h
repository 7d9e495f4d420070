// Small operations the level code shares: where a finger is on the plane
// z = 0 for dragging, and a short shake of an object. Util is also a scene
// component so scenes may carry it; it does nothing on its own.
#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace game {

class Util final : public eng::Component {
    ENG_COMPONENT(Util)
public:
    static constexpr float kShakeSeconds = 0.4f;
    static constexpr glm::vec3 kShakeStrength{0, 10, 0};  // local units

    // The point on z = 0 under a screen point, for an object being dragged:
    // with lockx (locky) the object keeps its own screen x (y). Without an
    // object the locks have nothing to keep and the screen point is used.
    static glm::vec3 GetWorldPos(glm::vec2 screenPos, eng::GameObject* dragobject, bool locky, bool lockx);
    // A 0.4 s shake of the object's local position, up and down only.
    static void shake(eng::GameObject* obj);
};

}  // namespace game
