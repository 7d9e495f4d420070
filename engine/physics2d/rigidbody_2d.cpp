// Rigidbody2D: its fields and the calls that reach its Box2D body. Values
// set before the body exists are used when it is made (at the next step).
#include "engine/physics2d/rigidbody_2d.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/physics_world_2d.h"

#include <algorithm>

namespace eng {

namespace {
// Keeps the settings of a 2D body and mirrors them into its Box2D body while one exists. Setters
// store the value, then write it to body_ or leave that to PhysicsWorld2D. Calls that act on the
// motion, such as forces, velocities and sleep, go through liveBody(), which has a queued body
// built first; getters read the body directly and fall back on the stored value or the transform.
// Angles are degrees here and radians in Box2D.
constexpr float kMinMass = 1e-4f;  // kilograms
// In the order of the RigidbodyType2D values, since setBodyTypeName() casts the index: "Kinematic"
// is 1.
constexpr const char* kTypeNames[] = {"Dynamic", "Kinematic", "Static"};
}  // namespace

ENG_REGISTER(Rigidbody2D)
void Rigidbody2D::bind(Binder<Rigidbody2D>& b) {
    b.custom("bodyType", {FieldKind::Int},
             [](Rigidbody2D& rb, const FieldValue& v) -> std::string {
                 // Takes a name or a number. The returned text is the error, empty on success. The
                 // range is checked before the cast, so 3 is refused.
                 if (v.kind == FieldValue::Kind::String) {
                     if (!rb.setBodyTypeName(v.text)) return "expected \"Dynamic\", \"Kinematic\" or \"Static\"";
                     return {};
                 }
                 int i = 0;
                 if (auto err = convert::to(v, i); !err.empty()) return err;
                 if (i < 0 || i > 2) return "expected 0 (Dynamic), 1 (Kinematic) or 2 (Static)";
                 rb.setBodyType(RigidbodyType2D(i));
                 return {};
             })
        .property("simulated", &Rigidbody2D::setSimulated)
        .property("gravityScale", &Rigidbody2D::setGravityScale)
        .property("mass", &Rigidbody2D::setMass)
        .property("drag", &Rigidbody2D::setDrag)
        .property("angularDrag", &Rigidbody2D::setAngularDrag)
        .property("fixedRotation", &Rigidbody2D::setFixedRotation)
        .property("velocity", &Rigidbody2D::setVelocityValue)
        .property("angularVelocity", &Rigidbody2D::setAngularVelocity)
        .op("WakeUp", &Rigidbody2D::wakeUp)
        .op("Sleep", &Rigidbody2D::sleep);
}

PhysicsWorld2D* Rigidbody2D::world() const {
    auto* p = engine().subsystem<Physics2D>();
    if (!p) logOnce(LogLevel::Warning, "Physics2D is not installed: 2D colliders and bodies do nothing");
    return p ? &p->world() : nullptr;
}

// Can still return null, for one when there is no physics subsystem, so callers check the result.
b2Body* Rigidbody2D::liveBody() const {
    if (!body_ && queued_)
        if (auto* w = world()) w->flushPending();
    return body_;
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (body_)
        if (auto* w = world()) w->bodyTypeChanged(*this);
}

bool Rigidbody2D::setBodyTypeName(std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (name == kTypeNames[i]) {
            setBodyType(RigidbodyType2D(i));
            return true;
        }
    logWarning("Rigidbody2D on '{}': unknown body type '{}' (Dynamic, Kinematic or Static)", gameObject().path(), name);
    return false;
}

void Rigidbody2D::setBodyTypeValue(int type) { setBodyType(RigidbodyType2D(std::clamp(type, 0, 2))); }

void Rigidbody2D::setSimulated(bool simulated) {
    simulated_ = simulated;
    if (body_ && !simulated) body_->SetEnabled(false);  // out at once; back in at the next step
    // A disabled component is not reported here; onEnable() does that when it comes back.
    if (auto* w = world(); w && isActiveAndEnabled()) w->bodyChanged(*this);
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setMass(float kilograms) {
    // Written as a negated >= so that NaN fails too and is replaced like 0 or a negative mass.
    if (!(kilograms >= kMinMass)) {
        logWarning("Rigidbody2D on '{}': mass {} is too small, using {} kg", gameObject().path(), kilograms, kMinMass);
        kilograms = kMinMass;
    }
    mass_ = kilograms;
    if (body_)
        if (auto* w = world()) w->refreshMass(*this);
}

void Rigidbody2D::setDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

// Box2D works the mass out from the fixtures again when this flag changes, so refreshMass() must
// come after the call.
void Rigidbody2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (!body_) return;
    body_->SetFixedRotation(fixed);  // resets the mass data
    if (auto* w = world()) w->refreshMass(*this);
}

glm::vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    auto v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

// Stored as well as applied, so a value set without a body is not lost. Once a body exists,
// velocity_ holds the last value set, not the current speed.
void Rigidbody2D::setVelocity(glm::vec2 v) {
    velocity_ = v;
    if (b2Body* b = liveBody()) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = liveBody()) b->SetAngularVelocity(glm::radians(degreesPerSecond));
}

// For a dynamic body an impulse changes the velocity at once (4 N·s on 2 kg adds 2 m/s), while a
// force acts over the next step. Nothing is stored, so without a body the call has no effect.
void Rigidbody2D::addForce(glm::vec2 force, ForceMode2D mode) {
    b2Body* b = liveBody();
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        b->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::addForceAtPosition(glm::vec2 force, glm::vec2 p, ForceMode2D mode) {
    b2Body* b = liveBody();
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulse({force.x, force.y}, {p.x, p.y}, true);
    else
        b->ApplyForce({force.x, force.y}, {p.x, p.y}, true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    b2Body* b = liveBody();
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

// Only notes the target and queues the body. Position and rotation have separate targets, so both
// can be asked for before one step.
void Rigidbody2D::movePosition(glm::vec2 p) {
    movePosition_ = p;
    if (auto* w = world()) w->queueMove(*this);
}

void Rigidbody2D::moveRotation(float degrees) {
    moveRotation_ = degrees;
    if (auto* w = world()) w->queueMove(*this);
}

glm::vec2 Rigidbody2D::position() const {
    if (!body_) return glm::vec2(transform().position());
    auto p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? glm::degrees(body_->GetAngle()) : transform().eulerAngles().z; }

bool Rigidbody2D::isSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::wakeUp() {
    if (b2Body* b = liveBody()) b->SetAwake(true);
}

void Rigidbody2D::sleep() {
    if (b2Body* b = liveBody()) b->SetAwake(false);
}

void Rigidbody2D::onEnable() {
    if (auto* w = world()) w->bodyChanged(*this);
}

void Rigidbody2D::onDisable() {
    // Out of the world at once, so the contacts it had end now.
    if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::onDestroy() {
    if (auto* w = world()) w->bodyRemoved(*this);
}

// Covers a component freed while it still holds a body. It asks for the subsystem itself, since
// world() would log a warning if physics is gone already.
Rigidbody2D::~Rigidbody2D() {
    if (body_)
        if (auto* p = engine().subsystem<Physics2D>()) p->world().bodyRemoved(*this);
}

}  // namespace eng
