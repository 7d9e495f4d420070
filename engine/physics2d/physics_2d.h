// The 2D physics world as a frame subsystem. Each fixed step it pushes
// transforms moved by code and kinematic moves into the bodies, steps the
// world, writes the bodies' placement back into their transforms, and after
// the step delivers the contact and trigger events it found.
//
// Layers: every object's layer (0..31) takes part in a collision matrix that
// by default lets every pair collide.
//
// Events go to every component of both objects (and of a collider's body
// object when that is another one), skipping any pair where either collider
// has been destroyed since. Deactivating an object disables its bodies and
// colliders: the contacts they had end, and the other side (still active)
// gets its exit event after the next step; the inactive side gets none.
#pragma once

#include "engine/core/subsystem.h"
#include "engine/physics2d/raycast_hit_2d.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class Engine;
class Collider2D;
class PhysicsWorld2D;

inline constexpr std::uint32_t kAllLayers2D = 0xffffffffu;

class Physics2D final : public Subsystem {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D() override;

    glm::vec2 gravity() const;
    void setGravity(glm::vec2 metresPerSecondSquared);

    // Collision matrix between object layers (0..31).
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    // Stops (or restores) contacts between two colliders.
    void ignoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    bool isIgnoringCollision(const Collider2D* a, const Collider2D* b) const;

    // The closest collider along a ray; triggers only when asked.
    std::optional<RaycastHit2D> raycast(glm::vec2 origin, glm::vec2 direction,
                                        float distance = std::numeric_limits<float>::infinity(),
                                        std::uint32_t layerMask = kAllLayers2D, bool includeTriggers = false);
    Collider2D* overlapPoint(glm::vec2 point, std::uint32_t layerMask = kAllLayers2D, bool includeTriggers = true);
    std::vector<Collider2D*> overlapCircle(glm::vec2 center, float radius, std::uint32_t layerMask = kAllLayers2D,
                                           bool includeTriggers = true);
    // Every collider (triggers included) under a world point, nearest the
    // camera first: lowest z position of the collider's object first, and
    // among equal z the one created last (drawn on top) first.
    std::vector<Collider2D*> pick(glm::vec2 point);

    // Builds bodies, shapes and joints added or changed since the last step.
    void flush();
    PhysicsWorld2D& world() { return *world_; }

    void physicsStep(Engine&, float dt) override;
    void deliverPhysicsEvents(Engine&) override;
    void objectDestroyed(Engine&, GameObject& object) override;

private:
    std::unique_ptr<PhysicsWorld2D> world_;
};

// Adds the 2D world to an engine (once); returns it.
Physics2D& installPhysics2D(Engine& engine);

}  // namespace eng
