// A rope of point masses joined by links of one rest length, stepped with
// Verlet integration: each point keeps its last position instead of a
// velocity, so pinning a point is just writing it. The lasso pins both ends
// to bones; a rope hanging from the pointer pins only the first. The links
// are corrected in place, one after the other, so a correction travels down
// the rope within a single pass.
#pragma once

#include <glm/vec2.hpp>

#include <optional>
#include <vector>

namespace game {

class VerletRope final {
public:
    struct Segment {
        glm::vec2 posNow{0};
        glm::vec2 posOld{0};
        Segment() = default;
        explicit Segment(glm::vec2 p) : posNow(p), posOld(p) {}
    };

    static constexpr int kConstraintPasses = 50;

    // A vertical chain of `count` points hanging from `top`, `linkLength` apart.
    void hang(glm::vec2 top, int count, float linkLength);

    // One physics step: every point but the first moves on by its own
    // velocity plus `gravity` × dt (the gravity term is proportional to dt,
    // not dt², as the rope was tuned), then the links are corrected `passes`
    // times with the first point pinned at `start` and, when given, the last
    // at `end` (pinned at the start of each pass; it may move by half a
    // correction within it).
    void step(glm::vec2 start, std::optional<glm::vec2> end, glm::vec2 gravity, float dt,
              int passes = kConstraintPasses);

    // One pass of link corrections alone.
    void constrain(glm::vec2 start, std::optional<glm::vec2> end);

    std::vector<Segment>& segments() { return segments_; }
    const std::vector<Segment>& segments() const { return segments_; }
    float linkLength() const { return linkLength_; }
    void setLinkLength(float length) { linkLength_ = length; }

private:
    std::vector<Segment> segments_;
    float linkLength_ = 0.25f;
};

}  // namespace game
