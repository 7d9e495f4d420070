// EdgeCollider2D: a line through points, moved by `offset`.
#include "engine/physics2d/edge_collider_2d.h"

#include "engine/physics2d/shape_list_2d.h"

namespace eng {

// Describes a chain of points, shifted by the offset, for the world to build as edges; new points
// are stored and handed to shapeChanged.
ENG_REGISTER(EdgeCollider2D)
void EdgeCollider2D::bind(Binder<EdgeCollider2D>& b) {
    bindCommon(b);
    b.property("points", &EdgeCollider2D::setPoints);
}

void EdgeCollider2D::setPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

bool EdgeCollider2D::describe(ShapeList2D& out, std::string& why) const {
    if (points_.size() < 2) {
        why = "an edge needs at least 2 points, it has " + std::to_string(points_.size());
        return false;
    }
    out.kind = ShapeList2D::Kind::Edges;
    // Appends, so `out.points` must arrive empty. The default points with offset (0, 2) become
    // (-0.5, 2) and (0.5, 2).
    for (auto p : points_) out.points.push_back(p + offset());
    return true;
}

}  // namespace eng
