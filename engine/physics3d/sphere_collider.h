// A sphere collider: a centre and a radius in the object's local units (the
// largest axis of the object's scale scales the radius).
#pragma once

#include "engine/physics3d/collider3d.h"

namespace eng {

class SphereCollider final : public Collider3D {
    ENG_COMPONENT(SphereCollider)
public:
    Shape shape() const override { return Shape::Sphere; }
    float radius() const { return radius_; }
    void setRadius(float r);

private:
    float radius_ = 0.5f;
};

}  // namespace eng
