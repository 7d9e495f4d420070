// A box collider: a centre and a full size in the object's local units.
#pragma once

#include "engine/physics3d/collider3d.h"

namespace eng {

class BoxCollider final : public Collider3D {
    ENG_COMPONENT(BoxCollider)
public:
    Shape shape() const override { return Shape::Box; }
    const glm::vec3& size() const { return size_; }
    void setSize(glm::vec3 s);

private:
    glm::vec3 size_{1};
};

}  // namespace eng
