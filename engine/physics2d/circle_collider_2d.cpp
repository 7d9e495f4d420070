// CircleCollider2D: a circle of `radius` around `offset`.
#include "engine/physics2d/circle_collider_2d.h"

#include "engine/physics2d/shape_list_2d.h"

namespace eng {

// Describes a circle by centre and radius for the world to build; a new radius is stored and
// handed to shapeChanged.
ENG_REGISTER(CircleCollider2D)
void CircleCollider2D::bind(Binder<CircleCollider2D>& b) {
    bindCommon(b);
    b.property("radius", &CircleCollider2D::setRadius);
}

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

bool CircleCollider2D::describe(ShapeList2D& out, std::string& why) const {
    // The negated test also refuses NaN, which a plain `radius_ <= 0` would let through.
    if (!(radius_ > 0)) {
        why = "its radius is zero or negative";
        return false;
    }
    out.kind = ShapeList2D::Kind::Circle;
    out.circle = {offset(), radius_};
    return true;
}

}  // namespace eng
