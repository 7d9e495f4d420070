// HingeJoint2D: fields that rebuild the joint at the next step, and the
// joint's live angle and anchor.
#include "engine/physics2d/hinge_joint_2d.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/physics_world_2d.h"
#include "engine/physics2d/rigidbody_2d.h"

namespace eng {

// Keeps a hinge's settings and passes them on in two ways. The connected body, the anchors and the
// collision flag go through changed(), which has the world rebuild the joint; limits and motor
// settings are applied in place to the live joint when there is one. Enabling reports the joint to
// the world, and disabling or destroying removes it. Nothing here assigns joint_: PhysicsWorld2D,
// a friend, keeps it, and null means not joined.
ENG_REGISTER(HingeJoint2D)
void HingeJoint2D::bind(Binder<HingeJoint2D>& b) {
    b.property("connectedBody", &HingeJoint2D::setConnectedBodyValue)
        .property("anchor", &HingeJoint2D::setAnchor)
        .property("connectedAnchor", &HingeJoint2D::setConnectedAnchor)
        .property("autoConfigureConnectedAnchor", &HingeJoint2D::setAutoConfigureConnectedAnchor)
        .property("enableCollision", &HingeJoint2D::setEnableCollision)
        .property("useLimits", &HingeJoint2D::setUseLimits)
        .property("limits", &HingeJoint2D::setLimits)
        .property("useMotor", &HingeJoint2D::setUseMotor)
        .property("motorSpeed", &HingeJoint2D::setMotorSpeed)
        .property("maxMotorTorque", &HingeJoint2D::setMaxMotorTorque);
}

PhysicsWorld2D* HingeJoint2D::world() const {
    auto* p = engine().subsystem<Physics2D>();
    if (!p) logOnce(LogLevel::Warning, "Physics2D is not installed: 2D colliders and bodies do nothing");
    return p ? &p->world() : nullptr;
}

void HingeJoint2D::changed() {
    // A disabled hinge just stores the value; onEnable reports it to the world later.
    if (!isActiveAndEnabled()) return;
    if (auto* w = world()) w->jointChanged(*this);
}

Rigidbody2D* HingeJoint2D::connectedBody() const { return connectedBody_.get(); }

void HingeJoint2D::setConnectedBody(Handle<Rigidbody2D> body) {
    connectedBody_ = body;
    changed();
}

void HingeJoint2D::setAnchor(glm::vec2 anchor) {
    anchor_ = anchor;
    changed();
}

void HingeJoint2D::setConnectedAnchor(glm::vec2 anchor) {
    connectedAnchor_ = anchor;
    autoConfigure_ = false;  // a given anchor is kept as given
    changed();
}

// Order matters with setConnectedAnchor, which clears this flag: turning it on afterwards lets the
// given anchor be worked out anew.
void HingeJoint2D::setAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    changed();
}

void HingeJoint2D::setEnableCollision(bool on) {
    enableCollision_ = on;
    changed();
}

void HingeJoint2D::setUseLimits(bool on) {
    useLimits_ = on;
    // The cast is unchecked, so joint_ must hold nothing but a b2RevoluteJoint. Without a joint
    // the flag simply stays in its field.
    if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) j->EnableLimit(on);
}

void HingeJoint2D::setLimits(glm::vec2 degrees) {
    limits_ = degrees;
    // Box2D wants radians with the lower limit first. Limits of (90, -30) stay as given in
    // limits_, but the joint gets -30 to 90 degrees, about -0.52 to 1.57.
    if (auto* j = static_cast<b2RevoluteJoint*>(joint_))
        j->SetLimits(glm::radians(std::min(degrees.x, degrees.y)), glm::radians(std::max(degrees.x, degrees.y)));
}

void HingeJoint2D::setUseMotor(bool on) {
    useMotor_ = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) j->EnableMotor(on);
}

void HingeJoint2D::setMotorSpeed(float degreesPerSecond) {
    motorSpeed_ = degreesPerSecond;
    // The field stays in degrees and the joint takes radians: 180 becomes about 3.14 per second.
    if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) j->SetMotorSpeed(glm::radians(degreesPerSecond));
}

void HingeJoint2D::setMaxMotorTorque(float newtonMetres) {
    maxMotorTorque_ = newtonMetres;
    if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) j->SetMaxMotorTorque(newtonMetres);
}

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(joint_);
    // Zero is also the answer without a joint; isJoined() tells the two cases apart.
    return j ? glm::degrees(j->GetJointAngle()) : 0.0f;
}

glm::vec2 HingeJoint2D::worldAnchor() const {
    if (joint_) {
        // A live joint gives the anchor as it sits on its body B, following the simulation.
        // Without one it comes from the transform: anchor (1, 0) on an unrotated object at (3, 0)
        // with scale 2 gives (5, 0).
        b2Vec2 p = joint_->GetAnchorB();
        return {p.x, p.y};
    }
    return glm::vec2(transform().transformPoint(glm::vec3(anchor_, 0)));
}

void HingeJoint2D::onEnable() {
    if (auto* w = world()) w->jointChanged(*this);
}

void HingeJoint2D::onDisable() {
    if (auto* w = world()) w->jointRemoved(*this);
}

void HingeJoint2D::onDestroy() {
    if (auto* w = world()) w->jointRemoved(*this);
}

HingeJoint2D::~HingeJoint2D() {
    // Covers a joint still standing at destruction, and looks the subsystem up directly so that a
    // missing one logs no warning.
    if (joint_)
        if (auto* p = engine().subsystem<Physics2D>()) p->world().jointRemoved(*this);
}

}  // namespace eng
