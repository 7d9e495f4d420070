// The shared part of the 2D colliders: fields that rebuild the shape, and
// joining and leaving the world with the component's lifecycle.
#include "engine/physics2d/collider_2d.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/physics_world_2d.h"
#include "engine/physics2d/rigidbody_2d.h"

namespace eng {

// Setters store their value, then either ask for a rebuild through shapeChanged or, for friction
// and bounciness, write straight into the live fixtures. Enabling hands the collider to the world;
// disabling or destroying takes it out again. Both paths go through world(), which is null when
// Physics2D is not installed, so callers check it.
PhysicsWorld2D* Collider2D::world() const {
    auto* p = engine().subsystem<Physics2D>();
    if (!p) logOnce(LogLevel::Warning, "Physics2D is not installed: 2D colliders and bodies do nothing");
    return p ? &p->world() : nullptr;
}

void Collider2D::shapeChanged() {
    // While disabled the new value just stays in its field; onEnable reports the collider as
    // changed later.
    if (!isActiveAndEnabled()) return;
    if (auto* w = world()) w->colliderChanged(*this);
}

void Collider2D::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider2D::setOffset(glm::vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setFriction(float friction) {
    material_.friction = friction;
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);  // touching pairs keep their mixed value
}

void Collider2D::setBounciness(float bounciness) {
    material_.bounciness = bounciness;
    // As with friction, contacts that already exist keep their mixed value.
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

void Collider2D::setMaterial(const PhysicsMaterial2D& material) {
    setFriction(material.friction);
    setBounciness(material.bounciness);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody2D>(); }

bool Collider2D::overlapPoint(glm::vec2 p) const {
    // Tests the fixtures built so far, so a change still waiting for its rebuild is not seen. Edge
    // shapes have no inside and contain no point.
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

void Collider2D::onEnable() {
    auto* w = world();
    if (!w) return;
    // Zero means not numbered yet; enabling again keeps the first number, so picking order stays
    // stable.
    if (order_ == 0) order_ = w->nextOrder();
    w->colliderChanged(*this);
}

void Collider2D::onDisable() {
    if (auto* w = world()) w->colliderRemoved(*this);
}

void Collider2D::onDestroy() {
    if (auto* w = world()) w->colliderRemoved(*this);
}

Collider2D::~Collider2D() {
    // Asks for the subsystem directly instead of through world(), which would log a warning when
    // it is missing.
    if (!fixtures_.empty() || ownBody_)
        if (auto* p = engine().subsystem<Physics2D>()) p->world().colliderRemoved(*this);
}

}  // namespace eng
