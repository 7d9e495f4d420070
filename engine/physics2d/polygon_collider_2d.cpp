// PolygonCollider2D: an outline, moved by `offset`.
#include "engine/physics2d/polygon_collider_2d.h"

#include "engine/physics2d/shape_list_2d.h"

namespace eng {

// Keeps the outline as it was set and hands it over on request: describe() adds the offset to each
// point it copies out, so a changed offset leaves points_ alone.
ENG_REGISTER(PolygonCollider2D)
void PolygonCollider2D::bind(Binder<PolygonCollider2D>& b) {
    bindCommon(b);
    b.property("points", &PolygonCollider2D::setPoints);
}

void PolygonCollider2D::setPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

bool PolygonCollider2D::describe(ShapeList2D& out, std::string& why) const {
    // A refusal leaves `out` as it was and gives the reason in `why`.
    if (points_.size() < 3) {
        why = "a polygon needs at least 3 points, it has " + std::to_string(points_.size());
        return false;
    }
    out.kind = ShapeList2D::Kind::Polygon;
    for (auto p : points_) out.points.push_back(p + offset());
    return true;
}

}  // namespace eng
