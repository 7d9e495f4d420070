// The base of the 3D colliders: where the shape sits on its object, whether it
// only reports overlaps (a trigger), and its registration with the world.
// A collider with a Rigidbody on its object moves with that body; without
// one it is static (it still follows its transform when something moves it).
#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace eng {

class Physics3D;
class Rigidbody;

class Collider3D : public Component {
public:
    enum class Shape { Box, Sphere };

    virtual Shape shape() const = 0;

    const glm::vec3& center() const { return center_; }
    void setCenter(glm::vec3 c);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // The body this collider moves with (on its own object), or none.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

protected:
    Collider3D() = default;
    // Tells the world that the shape changed; it is rebuilt before the next step.
    void shapeChanged();

private:
    Physics3D* physics() const;
    glm::vec3 center_{0};
    bool isTrigger_ = false;
};

}  // namespace eng
