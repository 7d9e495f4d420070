// Pins this object's Rigidbody2D to another body (or to the world) at an
// anchor, letting it turn about it: pendulums, wheels, swinging gates.
// Disabling the joint removes it; enabling builds it again from the bodies'
// current placement. A joint whose connected body is destroyed is dropped.
#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

class b2Joint;

namespace eng {

class Rigidbody2D;
class PhysicsWorld2D;

class HingeJoint2D final : public Component {
    ENG_COMPONENT(HingeJoint2D)
public:
    ~HingeJoint2D() override;

    Rigidbody2D* connectedBody() const;
    // None pins the body to the world.
    void setConnectedBody(Handle<Rigidbody2D> body);
    // In this object's space (scaled with it).
    glm::vec2 anchor() const { return anchor_; }
    void setAnchor(glm::vec2 anchor);
    // In the connected body's space, or a world point without one. Worked
    // out from the anchor while autoConfigureConnectedAnchor is on.
    glm::vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(glm::vec2 anchor);
    void setAutoConfigureConnectedAnchor(bool on);
    void setEnableCollision(bool on);

    // Limits of this body's turn relative to the connected one since the
    // joint was made, in degrees (min, max).
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool on);
    glm::vec2 limits() const { return limits_; }
    void setLimits(glm::vec2 degrees);

    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool on);
    void setMotorSpeed(float degreesPerSecond);
    void setMaxMotorTorque(float newtonMetres);

    bool isJoined() const { return joint_ != nullptr; }
    float jointAngle() const;  // degrees
    // Where the anchor is in the world now.
    glm::vec2 worldAnchor() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* world() const;
    void changed();
    void setConnectedBodyValue(Handle<Rigidbody2D> body) { setConnectedBody(body); }

    Handle<Rigidbody2D> connectedBody_;
    glm::vec2 anchor_{0};
    glm::vec2 connectedAnchor_{0};
    bool autoConfigure_ = true;
    bool enableCollision_ = false;
    bool useLimits_ = false;
    glm::vec2 limits_{0, 359};
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;

    b2Joint* joint_ = nullptr;
    bool queued_ = false;
};

}  // namespace eng
