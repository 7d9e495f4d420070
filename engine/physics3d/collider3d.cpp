// Colliders register with the 3D world while they are enabled and active.
#include "engine/physics3d/collider3d.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics3d/bullet_world.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"

namespace eng {

Physics3D* Collider3D::physics() const {
    Physics3D* p = engine().subsystem<Physics3D>();
    if (!p) logOnce(LogLevel::Warning, "A 3D collider is in the scene but no 3D world is installed");
    return p;
}

void Collider3D::setCenter(glm::vec3 c) {
    center_ = c;
    shapeChanged();
}

void Collider3D::setIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    shapeChanged();
}

Rigidbody* Collider3D::attachedRigidbody() const { return gameObject().getComponent<Rigidbody>(); }

void Collider3D::onEnable() {
    if (Physics3D* p = physics()) p->world().addCollider(*this);
}

void Collider3D::onDisable() {
    if (Physics3D* p = engine().subsystem<Physics3D>()) p->world().removeCollider(*this);
}

void Collider3D::shapeChanged() {
    // Values set from scene data arrive before the collider is in the world.
    if (!isActiveAndEnabled()) return;
    if (Physics3D* p = engine().subsystem<Physics3D>()) p->world().colliderChanged(*this);
}

}  // namespace eng
