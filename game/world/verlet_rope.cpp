// The Verlet rope step: integrate, then correct the links in place.
#include "game/world/verlet_rope.h"

#include "game/world/world_math.h"

#include <glm/geometric.hpp>

namespace game {

// Builds a rope as a chain of points and moves it in two stages: each point after the first drifts
// by its last displacement plus gravity, then repeated passes pull every link back towards its
// rest length. A new chain starts at rest, and one with no points passes through both stages
// untouched.
void VerletRope::hang(glm::vec2 top, int count, float linkLength) {
    linkLength_ = linkLength;
    segments_.clear();
    if (count <= 0) return;
    segments_.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) segments_.emplace_back(top - glm::vec2(0, float(i) * linkLength));
}

void VerletRope::step(glm::vec2 start, std::optional<glm::vec2> end, glm::vec2 gravity, float dt, int passes) {
    const glm::vec2 pull = gravity * dt;
    // Point 0 is skipped because constrain() writes its position from `start`.
    for (std::size_t i = 1; i < segments_.size(); ++i) {
        Segment& s = segments_[i];
        const glm::vec2 velocity = s.posNow - s.posOld;
        s.posOld = s.posNow;
        s.posNow += velocity + pull;
    }
    for (int p = 0; p < passes; ++p) constrain(start, end);
}

void VerletRope::constrain(glm::vec2 start, std::optional<glm::vec2> end) {
    if (segments_.empty()) return;
    segments_.front().posNow = start;
    if (end) segments_.back().posNow = *end;
    for (std::size_t i = 0; i + 1 < segments_.size(); ++i) {
        Segment& a = segments_[i];
        Segment& b = segments_[i + 1];
        const float dist = glm::length(a.posNow - b.posNow);
        const float error = std::abs(dist - linkLength_);
        glm::vec2 dir(0);
        if (dist > linkLength_)
            dir = world::normalised(a.posNow - b.posNow);
        else if (dist < linkLength_)
            dir = world::normalised(b.posNow - a.posNow);
        const glm::vec2 change = dir * error;
        // The first point is pinned, so its neighbour takes the whole correction: a 0.35 link with
        // rest length 0.25 moves b by 0.1. Further down, each side moves 0.05.
        if (i == 0) {
            b.posNow += change;
        } else {
            a.posNow -= change * 0.5f;
            b.posNow += change * 0.5f;
        }
    }
}

}  // namespace game
