// The 3D world as the frame sees it: one Bullet world stepped once per fixed
// step, transforms synced both ways, collision and trigger events delivered
// after the step as data, and rays. Bullet itself stays inside the module's
// .cpp files.
#pragma once

#include "engine/core/subsystem.h"
#include "engine/core/view.h"
#include "engine/physics3d/collision3d.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace eng {

class BulletWorld;
class Collider3D;
class Rigidbody;

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr float kRayInfinity = std::numeric_limits<float>::infinity();

enum class TriggerQuery { Ignore, Collide };

class Physics3D final : public Subsystem {
public:
    Physics3D();
    ~Physics3D() override;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);

    // The nearest collider along the ray, among objects whose layer bit is
    // in the mask; triggers only when asked.
    std::optional<RaycastHit3D> raycast(const Ray& ray, float maxDistance = kRayInfinity,
                                        std::uint32_t layerMask = kAllLayers,
                                        TriggerQuery triggers = TriggerQuery::Ignore);

    // Bodies and trigger volumes in the world (for tests and diagnostics).
    std::size_t worldObjectCount() const;

    void physicsStep(Engine&, float dt) override;
    void deliverPhysicsEvents(Engine&) override;
    void objectDestroyed(Engine&, GameObject& object) override;

    // Used by the module's components.
    BulletWorld& world() { return *world_; }

private:
    std::unique_ptr<BulletWorld> world_;
};

// Adds the 3D world to the engine (once) and lets pointer events and
// gestures pick its colliders.
Physics3D& installPhysics3D(Engine& engine);

}  // namespace eng
