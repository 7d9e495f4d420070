// A line through points (ground, slopes, walls). Each segment is two-sided,
// so it stops bodies from either side.
#pragma once

#include "engine/physics2d/collider_2d.h"

#include <vector>

namespace eng {

class EdgeCollider2D final : public Collider2D {
    ENG_COMPONENT(EdgeCollider2D)
public:
    const std::vector<glm::vec2>& points() const { return points_; }
    // Rebuilds the shape at the next step.
    void setPoints(std::vector<glm::vec2> points);

protected:
    bool describe(ShapeList2D& out, std::string& why) const override;

private:
    std::vector<glm::vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace eng
