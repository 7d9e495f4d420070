// The geometry a collider describes, in its object's local space (offset
// included), before the world scales it, places it on a body and checks it.
// Internal to the physics module.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace eng {

struct ShapeList2D {
    struct Circle {
        glm::vec2 center{0};
        float radius = 0;
    };
    enum class Kind { None, Circle, Polygon, Edges };
    Kind kind = Kind::None;
    Circle circle;
    std::vector<glm::vec2> points;  // polygon outline or edge chain
};

}  // namespace eng
