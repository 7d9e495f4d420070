// A 2D body: dynamic (moved by forces), kinematic (moved by code, pushes
// dynamic bodies) or static. It carries the colliders of its object and of
// its children that have no body of their own. The body owns its object's
// x, y and z rotation while simulated; moving the transform from code
// teleports it at the next step.
#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

class b2Body;

namespace eng {

class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
    ENG_COMPONENT(Rigidbody2D)
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D type);
    // "Dynamic", "Kinematic" or "Static"; false (and a log line) for other names.
    bool setBodyTypeName(std::string_view name);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    // An unsimulated body takes no part in the world: no contacts, no queries.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // Kilograms; the colliders' density is set so that they weigh this much.
    float mass() const { return mass_; }
    void setMass(float kilograms);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);

    glm::vec2 velocity() const;
    void setVelocity(glm::vec2 metresPerSecond);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void setAngularVelocity(float degreesPerSecond);

    void addForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Moves the body there during the next step (sweeping, so it pushes what
    // is in the way); for kinematic bodies above all.
    void movePosition(glm::vec2 worldPosition);
    void moveRotation(float degrees);

    glm::vec2 position() const;
    float rotation() const;  // degrees
    bool isSleeping() const;
    void wakeUp();
    void sleep();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world() const;
    b2Body* liveBody() const;  // builds pending bodies first
    void setBodyTypeValue(int type);
    void setVelocityValue(glm::vec2 v) { setVelocity(v); }

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float gravityScale_ = 1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool fixedRotation_ = false;
    glm::vec2 velocity_{0};      // until the body exists
    float angularVelocity_ = 0;  // degrees per second, until the body exists

    // World state, kept by PhysicsWorld2D.
    b2Body* body_ = nullptr;
    int record_ = -1;
    std::optional<glm::vec2> movePosition_;
    std::optional<float> moveRotation_;
    bool queued_ = false;
    bool massDirty_ = false;
};

}  // namespace eng
