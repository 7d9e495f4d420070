// A simple polygon from its outline (either winding). Convex outlines of up
// to eight points make one shape; others are cut into triangles.
#pragma once

#include "engine/physics2d/collider_2d.h"

#include <vector>

namespace eng {

class PolygonCollider2D final : public Collider2D {
    ENG_COMPONENT(PolygonCollider2D)
public:
    const std::vector<glm::vec2>& points() const { return points_; }
    void setPoints(std::vector<glm::vec2> points);

protected:
    bool describe(ShapeList2D& out, std::string& why) const override;

private:
    std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace eng
