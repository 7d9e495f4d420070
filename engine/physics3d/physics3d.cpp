// The 3D world's place in the frame and its install function.
#include "engine/physics3d/physics3d.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "engine/physics3d/bullet_world.h"

namespace eng {

// Forwards the engine's physics calls to one BulletWorld that is created and freed with this
// object. physicsStep() advances the simulation, and deliverPhysicsEvents() then asks the world to
// pass on its events. The install function adds the subsystem and registers a ray picker with the
// pointer events.
Physics3D::Physics3D() : world_(std::make_unique<BulletWorld>()) {}
// Defaulted here, where BulletWorld is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete one.
Physics3D::~Physics3D() = default;

glm::vec3 Physics3D::gravity() const { return world_->gravity(); }
void Physics3D::setGravity(glm::vec3 g) { world_->setGravity(g); }

std::optional<RaycastHit3D> Physics3D::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                               TriggerQuery triggers) {
    return world_->raycast(ray, maxDistance, layerMask, triggers);
}

std::size_t Physics3D::worldObjectCount() const { return world_->objectCount(); }

void Physics3D::physicsStep(Engine&, float dt) { world_->step(dt); }
void Physics3D::deliverPhysicsEvents(Engine&) { world_->deliver(); }
void Physics3D::objectDestroyed(Engine&, GameObject& object) { world_->removeObject(object); }

Physics3D& installPhysics3D(Engine& engine) {
    // Reuses a world that is already installed, so repeated calls return the same one.
    Physics3D* p = engine.subsystem<Physics3D>();
    if (!p) p = &engine.addSubsystem(std::make_unique<Physics3D>());
    // Touch targets are often trigger volumes, so picking sees triggers too.
    PointerEvents::install(engine).addPicker(
        kPickOrder3D, "physics3d", [](Engine& e, const Ray& ray) -> std::optional<PickHit> {
            // Looked up on each pick rather than captured, so the picker holds no pointer to a
            // world that may be gone.
            auto* phys = e.subsystem<Physics3D>();
            if (!phys) return std::nullopt;
            auto hit = phys->raycast(ray, kRayInfinity, kAllLayers, TriggerQuery::Collide);
            if (!hit) return std::nullopt;
            return PickHit{hit->gameObject, hit->point, hit->distance};
        });
    return *p;
}

}  // namespace eng
