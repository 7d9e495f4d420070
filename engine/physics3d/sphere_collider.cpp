// Sphere collider fields.
#include "engine/physics3d/sphere_collider.h"

namespace eng {

// Adds a radius to the common collider fields and reports each change of it through
// shapeChanged().
ENG_REGISTER(SphereCollider)
void SphereCollider::bind(Binder<SphereCollider>& b) {
    // The casts turn the inherited Collider3D setters into SphereCollider member pointers for the
    // binder.
    b.property("center", static_cast<void (SphereCollider::*)(glm::vec3)>(&Collider3D::setCenter))
        .property("radius", &SphereCollider::setRadius)
        .property("isTrigger", static_cast<void (SphereCollider::*)(bool)>(&Collider3D::setIsTrigger));
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

}  // namespace eng
