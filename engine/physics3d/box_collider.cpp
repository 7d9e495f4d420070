// Box collider fields.
#include "engine/physics3d/box_collider.h"

namespace eng {

// Binds the box's centre, size and trigger flag by name; a new size is stored as given, sign
// included, and reported through shapeChanged().
ENG_REGISTER(BoxCollider)
void BoxCollider::bind(Binder<BoxCollider>& b) {
    b.property("center", static_cast<void (BoxCollider::*)(glm::vec3)>(&Collider3D::setCenter))
        .property("size", &BoxCollider::setSize)
        .property("isTrigger", static_cast<void (BoxCollider::*)(bool)>(&Collider3D::setIsTrigger));
}

void BoxCollider::setSize(glm::vec3 s) {
    size_ = s;
    shapeChanged();
}

}  // namespace eng
