// The base of the 2D colliders: trigger flag, offset and surface material.
// A collider sits on the nearest Rigidbody2D of its object or its parents,
// or, with none, on a static body of its own. Its shape is built at the next
// physics step (or query) after it was added or changed, and follows its
// object's scale.
#pragma once

#include "engine/core/component.h"
#include "engine/physics2d/physics_material_2d.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

class b2Fixture;
class b2Body;

namespace eng {

class Rigidbody2D;
class PhysicsWorld2D;
struct ShapeList2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    glm::vec2 offset() const { return offset_; }
    void setOffset(glm::vec2 offset);
    float friction() const { return material_.friction; }
    void setFriction(float friction);
    float bounciness() const { return material_.bounciness; }
    void setBounciness(float bounciness);
    const PhysicsMaterial2D& material() const { return material_; }
    void setMaterial(const PhysicsMaterial2D& material);

    // The body this collider moves with; none for a static collider of its own.
    Rigidbody2D* attachedRigidbody() const;
    // Whether a shape stands in the world for this collider (false while
    // disabled, inactive or refused as degenerate).
    bool hasShape() const { return !fixtures_.empty(); }
    bool overlapPoint(glm::vec2 worldPoint) const;
    // Order in which colliders first joined the world (picking breaks ties by it).
    std::uint64_t creationOrder() const { return order_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    Collider2D() = default;
    // The shape in the object's local space, offset included. Returns false
    // with a reason when the shape cannot be built.
    virtual bool describe(ShapeList2D& out, std::string& why) const = 0;
    // The shape changed: rebuild it at the next step.
    void shapeChanged();
    PhysicsWorld2D* world() const;

    template <class C>
    static void bindCommon(Binder<C>& b) {
        b.template property<bool>("isTrigger", &Collider2D::setIsTrigger)
            .template property<glm::vec2>("offset", &Collider2D::setOffset)
            .template property<float>("friction", &Collider2D::setFriction)
            .template property<float>("bounciness", &Collider2D::setBounciness);
    }

private:
    friend class PhysicsWorld2D;
    bool isTrigger_ = false;
    glm::vec2 offset_{0};
    PhysicsMaterial2D material_;

    // World state, kept by PhysicsWorld2D.
    std::vector<b2Fixture*> fixtures_;
    b2Body* body_ = nullptr;     // the body the fixtures sit on
    b2Body* ownBody_ = nullptr;  // a static body of its own, when no Rigidbody2D carries it
    int ownRecord_ = -1;         // sync record of ownBody_
    int looseIndex_ = -1;        // in the list of colliders on another object's body
    glm::mat4 shapeKey_{1};      // placement relative to the body when built
    glm::vec3 scaleKey_{1};
    int layerKey_ = 0;
    std::uint64_t order_ = 0;  // creation order, for picking
    bool queued_ = false;
    bool refused_ = false;  // degenerate: tried again when its scale changes
};

}  // namespace eng
