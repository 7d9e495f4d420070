// The lasso: a rope drawn as a line from the horse's "lasso_start" bone to
// the rider's hand while he rides, or to the horse's "lasso_end" bone while
// he walks. It sags and swings as a small Verlet rope, stepped every physics
// step while the general is near and frozen in its last shape when he is far.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/world/verlet_rope.h"

#include <string>
#include <vector>

namespace eng {
class LineRenderer;
class SkeletonAnimation;
}  // namespace eng

namespace game {

class RopeBridge final : public eng::Component {
    ENG_COMPONENT(RopeBridge)
public:
    using RopeSegment = VerletRope::Segment;

    static constexpr float kGravity = -1.0f;         // world units per second, per step
    static constexpr float kActiveDistance = 10.0f;  // beyond it the rope keeps its shape
    static constexpr const char* kHorseSkeleton = "horse_spine";
    static constexpr const char* kRiderSkeleton = "spine_zorv";
    static constexpr const char* kStartBone = "lasso_start";
    static constexpr const char* kEndBoneWalking = "lasso_end";

    eng::Handle<eng::GameObject> StartPoint;
    eng::Handle<eng::GameObject> EndPoint;
    eng::Handle<eng::LineRenderer> lineRenderer;
    float ropeSegLen = 0.25f;
    int segmentLength = 35;
    float lineWidth = 0.1f;
    std::string boneEndName;
    // The line's sorting order: in front of the rider while he rides, behind
    // the horse while he walks. Scenes whose characters sort higher set both.
    int orderRiding = 4;
    int orderWalking = 3;
    eng::Handle<eng::SkeletonAnimation> horse_skeleton;
    eng::Handle<eng::SkeletonAnimation> rider_skeleton;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;

    const std::vector<RopeSegment>& ropeSegments() const { return rope_.segments(); }

private:
    void placeStart();
    VerletRope rope_;
};

}  // namespace game
