// A 3D body: dynamic (moved by the world) or kinematic (moved by its
// transform, pushing dynamic bodies aside). Every value can be set before the
// body enters the world; it is applied when the body is built.
#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <cstdint>

class btRigidBody;

namespace eng {

class Physics3D;

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Axis freezing, as bits that can be or-ed together.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1 << 1;
inline constexpr int FreezePositionY = 1 << 2;
inline constexpr int FreezePositionZ = 1 << 3;
inline constexpr int FreezeRotationX = 1 << 4;
inline constexpr int FreezeRotationY = 1 << 5;
inline constexpr int FreezeRotationZ = 1 << 6;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
    ENG_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    // Takes the body out of the world and puts it back with its new kind;
    // the velocity it had (or that kinematic moves gave it) is dropped.
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    int constraints() const { return constraints_; }
    void setConstraints(int constraints);
    void setFreezeRotation(bool freeze);

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(glm::vec3 w);
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // Kinematic bodies: where to be at the next step.
    void movePosition(glm::vec3 position);
    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

private:
    friend class BulletWorld;
    Physics3D* physics() const;
    btRigidBody* body() const;  // builds the body when it is due
    void applySettings();       // mass, kind, gravity, factors, damping

    float mass_ = 1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    int constraints_ = RigidbodyConstraints::None;
    glm::vec3 pendingVelocity_{0};
    glm::vec3 pendingAngularVelocity_{0};
    btRigidBody* body_ = nullptr;  // owned by the world
};

}  // namespace eng
