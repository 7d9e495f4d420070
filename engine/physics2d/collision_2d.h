// What a 2D collision event carries: the pair as handles (so a stored event
// never dangles), the contact points and the relative velocity at first touch.
#pragma once

#include "engine/core/handle.h"

#include <glm/glm.hpp>

#include <array>
#include <span>

namespace eng {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    glm::vec2 point{0};
    // Points from the other collider towards this one: the way this object is pushed.
    glm::vec2 normal{0};
};

inline constexpr int kMaxContactPoints2D = 2;

struct Collision2D {
    Handle<Collider2D> collider;       // this object's collider
    Handle<Collider2D> otherCollider;  // the one it touched
    Handle<Rigidbody2D> rigidbody;     // none for a collider of a static body of its own
    Handle<Rigidbody2D> otherRigidbody;
    Handle<GameObject> gameObject;  // the other collider's object
    std::array<ContactPoint2D, kMaxContactPoints2D> points{};
    int contactCount = 0;  // no points on an exit event
    // Velocity of the other body relative to this one at the contact, taken
    // at the first touch, before the solver changed it (metres per second).
    glm::vec2 relativeVelocity{0};

    std::span<const ContactPoint2D> contacts() const { return {points.data(), std::size_t(contactCount)}; }
};

}  // namespace eng
