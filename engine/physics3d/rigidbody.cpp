// Rigidbody: its settings live here and are pushed to the Bullet body, which
// the world owns and builds when the body is due.
#include "engine/physics3d/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics3d/bullet_world.h"
#include "engine/physics3d/physics3d.h"

namespace eng {

namespace {
using bullet::bt;
using bullet::toGlm;
}  // namespace

// Keeps a body's settings on the component and mirrors them into the btRigidBody that BulletWorld
// owns. Setters store the value first and push it only when a body exists; until then the stored
// value waits for the body to be built. Velocities wait in the pending fields in the same way.
// onEnable() hands the component to the world, onDisable() and the destructor take it out, and
// body() is the way the motion calls reach Bullet.
ENG_REGISTER(Rigidbody)
void Rigidbody::bind(Binder<Rigidbody>& b) {
    // Bound through the setters rather than as plain fields, so that a bound write also reaches a
    // body that is already live.
    b.property("mass", &Rigidbody::setMass)
        .property("isKinematic", &Rigidbody::setIsKinematic)
        .property("useGravity", &Rigidbody::setUseGravity)
        .property("drag", &Rigidbody::setDrag)
        .property("angularDrag", &Rigidbody::setAngularDrag)
        .property("constraints", &Rigidbody::setConstraints)
        .property("freezeRotation", &Rigidbody::setFreezeRotation)
        .property("velocity", &Rigidbody::setVelocity)
        .property("angularVelocity", &Rigidbody::setAngularVelocity)
        .op("WakeUp", &Rigidbody::wakeUp);
}

// The world owns the Bullet body, so this asks it for removal and deletes nothing itself.
Rigidbody::~Rigidbody() {
    // Freed without onDisable (never enabled, or the world went first).
    if (body_)
        if (Physics3D* p = physics()) p->world().removeRigidbody(*this);
}

Physics3D* Rigidbody::physics() const { return engine().subsystem<Physics3D>(); }

// Callers must handle null. While the component is disabled the pointer is returned as it stands
// and nothing is built. Otherwise the world is asked, and since that may build the body, the
// const_cast is needed for const getters such as velocity().
btRigidBody* Rigidbody::body() const {
    if (!isActiveAndEnabled()) return body_;
    Physics3D* p = physics();
    if (!p) {
        logOnce(LogLevel::Warning, "A Rigidbody is in the scene but no 3D world is installed");
        return nullptr;
    }
    return p->world().bodyFor(const_cast<Rigidbody&>(*this));
}

void Rigidbody::onEnable() {
    if (Physics3D* p = physics())
        p->world().addRigidbody(*this);
    else
        logOnce(LogLevel::Warning, "A Rigidbody is in the scene but no 3D world is installed");
}

void Rigidbody::onDisable() {
    if (Physics3D* p = physics()) p->world().removeRigidbody(*this);
}

// Without a body there is nothing to push, as the fields are already stored. Passes false where
// setIsKinematic() passes true, because the kind of body stays the same here.
void Rigidbody::applySettings() {
    if (body_)
        if (Physics3D* p = physics()) p->world().applySettings(*this, false);
}

// The value is stored as given: setMass(-2) logs the warning and mass() then returns -2.
void Rigidbody::setMass(float mass) {
    if (mass <= 0)
        logWarning("Rigidbody on '{}': mass {} is not positive; a tiny mass is used", gameObject().path(), mass);
    mass_ = mass;
    applySettings();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    // Setting the same kind again must not re-add the body or drop its velocity.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Cleared so that a velocity set for the old kind is not carried over to the new one.
    pendingVelocity_ = pendingAngularVelocity_ = glm::vec3(0);
    if (body_)
        if (Physics3D* p = physics()) p->world().applySettings(*this, true);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    applySettings();
}

void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    applySettings();
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    applySettings();
}

void Rigidbody::setConstraints(int constraints) {
    // Drops bits outside the six axis flags: 17 (16 + 1) is stored as 16, FreezeRotationX.
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
    applySettings();
}

// Changes the three rotation bits together and leaves the position bits alone. With
// FreezePositionY (4) set, true gives 4 | 112 = 116 and false gives 4 again; a single frozen
// rotation axis is cleared by false as well.
void Rigidbody::setFreezeRotation(bool freeze) {
    setConstraints(freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

glm::vec3 Rigidbody::velocity() const {
    btRigidBody* b = body();
    return b ? toGlm(b->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::setVelocity(glm::vec3 v) {
    // Stored before body() is called, since that call may build the body.
    pendingVelocity_ = v;
    if (btRigidBody* b = body()) {
        // Bullet does not apply the linear factor when a velocity is set, so it is multiplied in
        // here: a factor of (1, 0, 1) turns (2, 3, 4) into (2, 0, 4).
        b->setLinearVelocity(bt(v) * b->getLinearFactor());
        // Bullet does not move a sleeping body, so a real velocity has to wake it; a zero one lets
        // it sleep on.
        if (v != glm::vec3(0)) b->activate();
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = body();
    return b ? toGlm(b->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(glm::vec3 w) {
    pendingAngularVelocity_ = w;
    if (btRigidBody* b = body()) {
        b->setAngularVelocity(bt(w) * b->getAngularFactor());
        if (w != glm::vec3(0)) b->activate();
    }
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    btRigidBody* b = body();
    // Unlike a velocity, a force is not kept for later: without a body, or on a kinematic one, it
    // is dropped.
    if (!b || isKinematic_) return;
    const btVector3 f = bt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so it is multiplied in first: mass 2 and acceleration 3
            // give force 6. A negative mass counts as 0 here, so it cannot reverse the push.
            b->applyCentralForce(f * std::max(mass_, 0.0f));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Changes the velocity directly, so mass plays no part. Bullet's force and impulse
            // calls apply the linear factor themselves; here it must be done by hand.
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
    b->activate();
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
    btRigidBody* b = body();
    if (!b || isKinematic_) return;
    const btVector3 t = bt(torque);
    // Torque-as-acceleration goes through the inertia, like force through mass.
    const btVector3 inertia = b->getInvInertiaDiagLocal();
    // Turns a world-space angular acceleration into a torque. The vector times the basis rotates
    // it into the body's axes, where the inertia is diagonal, and dividing by the inverse inertia
    // multiplies by the inertia: 3 with an inverse of 0.5 gives 6. An axis with inverse 0 cannot
    // turn and gets 0 instead of a division by zero. The last line rotates the result back to
    // world space.
    auto throughInertia = [&](const btVector3& a) {
        btVector3 local = a * b->getWorldTransform().getBasis();
        btVector3 scaled(inertia.x() > 0 ? local.x() / inertia.x() : 0, inertia.y() > 0 ? local.y() / inertia.y() : 0,
                         inertia.z() > 0 ? local.z() / inertia.z() : 0);
        return b->getWorldTransform().getBasis() * scaled;
    };
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b->applyTorque(throughInertia(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate();
}

void Rigidbody::movePosition(glm::vec3 position) {
    // The world reads the transform at the next step: a kinematic body gets
    // its velocity from the move, a dynamic one is placed there.
    transform().setPosition(position);
}

// Without a body the answer is false, so false does not prove that the object is being simulated.
bool Rigidbody::isSleeping() const {
    btRigidBody* b = body();
    return b && !b->isActive();
}

void Rigidbody::wakeUp() {
    // The true forces the wake-up: a plain activate() skips static and kinematic bodies.
    if (btRigidBody* b = body()) b->activate(true);
}

}  // namespace eng
