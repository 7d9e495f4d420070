// BoxCollider2D: a rectangle of `size` around `offset`.
#include "engine/physics2d/box_collider_2d.h"

#include "engine/physics2d/shape_list_2d.h"

namespace eng {

// Describes a box as four corners for the world to build; a new size is stored and handed to
// shapeChanged.
ENG_REGISTER(BoxCollider2D)
void BoxCollider2D::bind(Binder<BoxCollider2D>& b) {
    bindCommon(b);
    b.property("size", &BoxCollider2D::setSize);
}

void BoxCollider2D::setSize(glm::vec2 size) {
    size_ = size;
    shapeChanged();
}

bool BoxCollider2D::describe(ShapeList2D& out, std::string& why) const {
    // Written as a negated test so a NaN size is refused too.
    if (!(size_.x > 0 && size_.y > 0)) {
        why = "its size is zero or negative";
        return false;
    }
    // Half extents: size (2, 1) at offset (1, 0) gives corners (0, -0.5), (2, -0.5), (2, 0.5) and
    // (0, 0.5), counter-clockwise.
    glm::vec2 h = size_ * 0.5f, o = offset();
    out.kind = ShapeList2D::Kind::Polygon;
    out.points = {o + glm::vec2(-h.x, -h.y), o + glm::vec2(h.x, -h.y), o + glm::vec2(h.x, h.y),
                  o + glm::vec2(-h.x, h.y)};
    return true;
}

}  // namespace eng
