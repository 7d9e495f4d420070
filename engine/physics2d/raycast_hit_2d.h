// The result of a 2D ray or point query. Pointers are valid for the frame
// they were returned in; keep a Handle to hold on to one.
#pragma once

#include <glm/glm.hpp>

namespace eng {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    glm::vec2 point{0};
    glm::vec2 normal{0};
    float distance = 0;  // metres from the origin
    float fraction = 0;  // of the ray's length
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // none for a collider with no body of its own kind
};

}  // namespace eng
