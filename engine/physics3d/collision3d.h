// What the 3D world reports: contacts of a collision that began, and ray
// hits. Plain data with handles, so a queued event never points at something
// freed since.
#pragma once

#include "engine/core/handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace eng {

class Collider3D;
class GameObject;
class Rigidbody;

struct ContactPoint3D {
    glm::vec3 point{0};
    glm::vec3 normal{0, 1, 0};  // from the other object toward this one
    float separation = 0;       // negative when the shapes overlap
};

// Seen from the object that receives it: `gameObject`, `collider` and
// `rigidbody` are the other side of the contact.
struct Collision3D {
    Handle<GameObject> gameObject;
    Handle<Collider3D> collider;
    Handle<Collider3D> thisCollider;
    Handle<Rigidbody> rigidbody;    // none when the other side is static
    glm::vec3 relativeVelocity{0};  // the other's velocity minus ours, before the step
    std::vector<ContactPoint3D> contacts;
};

struct RaycastHit3D {
    glm::vec3 point{0};
    glm::vec3 normal{0, 1, 0};
    float distance = 0;
    Handle<Collider3D> collider;
    Handle<GameObject> gameObject;
    Handle<Rigidbody> rigidbody;
};

}  // namespace eng
