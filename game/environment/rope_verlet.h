// A rope hanging from the pointer, drawn by the line renderer beside it: the
// first point is pinned to the pointer's world position and the rest sags
// and swings, stepped by the same Verlet rope as the lasso.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/world/verlet_rope.h"

#include <glm/vec2.hpp>

namespace eng {
class LineRenderer;
}

namespace game {

class RopeVerlet final : public eng::Component {
    ENG_COMPONENT(RopeVerlet)
public:
    using RopeSegment = VerletRope::Segment;

    eng::Handle<eng::LineRenderer> lineRenderer;
    float ropeSegLen = 0.25f;
    int segmentLength = 35;  // points
    float lineWidth = 0.1f;

    void start() override;
    void fixedUpdate() override;
    void update() override;

    const std::vector<RopeSegment>& ropeSegments() const { return rope_.segments(); }
    glm::vec2 pointerWorld() const;

private:
    VerletRope rope_;
};

}  // namespace game
