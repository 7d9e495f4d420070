// Physics2D: the frame's hooks and the public queries over PhysicsWorld2D.
#include "engine/physics2d/physics_2d.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_world_2d.h"

#include <algorithm>

namespace eng {

// Owns one PhysicsWorld2D and forwards the engine's frame hooks and the public queries to it.
// physicsStep advances the world, and deliverPhysicsEvents then hands out what the step found.
// Most calls pass straight through; the work done here is checking for null colliders and ordering
// the results of pick. installPhysics2D puts the subsystem into the engine, where colliders and
// joints look it up.
Physics2D::Physics2D(Engine& engine) : world_(std::make_unique<PhysicsWorld2D>(engine)) {}
// Defined here because the header just forward-declares PhysicsWorld2D, and unique_ptr needs the
// full type to delete it.
Physics2D::~Physics2D() = default;

glm::vec2 Physics2D::gravity() const { return world_->gravity(); }
void Physics2D::setGravity(glm::vec2 g) { world_->setGravity(g); }

void Physics2D::setLayerCollision(int a, int b, bool collide) { world_->setLayerCollision(a, b, collide); }
bool Physics2D::layersCollide(int a, int b) const { return world_->layersCollide(a, b); }

void Physics2D::ignoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b) {
        logWarning("Physics2D ignoreCollision: a collider is missing");
        return;
    }
    world_->ignoreCollision(*a, *b, ignore);
}

bool Physics2D::isIgnoringCollision(const Collider2D* a, const Collider2D* b) const {
    // A missing collider counts as not ignored; the null checks come first because the pointers
    // are dereferenced.
    return a && b && world_->isIgnoring(*a, *b);
}

std::optional<RaycastHit2D> Physics2D::raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                               std::uint32_t layerMask, bool includeTriggers) {
    return world_->raycast(origin, direction, distance, layerMask, includeTriggers);
}

Collider2D* Physics2D::overlapPoint(glm::vec2 point, std::uint32_t layerMask, bool includeTriggers) {
    // Takes whichever collider the world lists first, with no sorting by depth; use pick() when
    // the one nearest the camera is wanted.
    auto found = world_->collidersAt(point, layerMask, includeTriggers);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::overlapCircle(glm::vec2 center, float radius, std::uint32_t layerMask,
                                                  bool includeTriggers) {
    return world_->collidersInCircle(center, radius, layerMask, includeTriggers);
}

std::vector<Collider2D*> Physics2D::pick(glm::vec2 point) {
    auto found = world_->collidersAt(point, kAllLayers2D, true);
    // The camera looks along +z: lower z is nearer. Among equals the later
    // one is drawn over the earlier one, so it comes first.
    std::sort(found.begin(), found.end(), [](Collider2D* a, Collider2D* b) {
        // With z -1 (order 2), z 0 (order 5) and z 0 (order 9), the result is order 2, 9, 5.
        float za = a->transform().position().z, zb = b->transform().position().z;
        if (za != zb) return za < zb;
        return a->creationOrder() > b->creationOrder();
    });
    return found;
}

// Useful before Collider2D::hasShape() or Collider2D::overlapPoint(), which look at fixtures
// already built.
void Physics2D::flush() { world_->sync(); }

void Physics2D::physicsStep(Engine&, float dt) { world_->step(dt); }
void Physics2D::deliverPhysicsEvents(Engine&) { world_->deliverEvents(); }
void Physics2D::objectDestroyed(Engine&, GameObject& object) { world_->objectDestroyed(object); }

Physics2D& installPhysics2D(Engine& engine) {
    // A repeated call returns the existing subsystem, keeping its world. Install before enabling
    // colliders or joints: one enabled earlier found no world, and joins when it is next changed
    // or enabled again.
    if (auto* p = engine.subsystem<Physics2D>()) return *p;
    return engine.addSubsystem(std::make_unique<Physics2D>(engine));
}

}  // namespace eng
