// The lasso between the horse and the rider: pinned to skeleton bones each
// physics step, stepped as a Verlet rope while the general is near, drawn
// every frame.
#include "game/world/rope_bridge.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/line_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "game/player/move_to_click_input.h"
#include "game/world/level1.h"

#include <glm/geometric.hpp>

namespace game {

// Pins a simulated rope between two scene points that follow skeleton bones, and copies its
// segments into a line renderer. Missing skeletons are found by name in awake, and start hangs the
// rope before the first step. The physics step moves the end points and advances the rope, while
// the frame update only reads the result, so drawing goes on when the simulation is paused.
// Whether the general is riding decides which skeleton holds the far end and how the line is
// sorted.
ENG_REGISTER(RopeBridge)
void RopeBridge::bind(eng::Binder<RopeBridge>& b) {
    b.field("StartPoint", &RopeBridge::StartPoint)
        .field("EndPoint", &RopeBridge::EndPoint)
        .field("lineRenderer", &RopeBridge::lineRenderer)
        .field("ropeSegLen", &RopeBridge::ropeSegLen)
        .field("segmentLength", &RopeBridge::segmentLength)
        .field("lineWidth", &RopeBridge::lineWidth)
        .field("boneEndName", &RopeBridge::boneEndName)
        .field("orderRiding", &RopeBridge::orderRiding)
        .field("orderWalking", &RopeBridge::orderWalking)
        .field("horse_skeleton", &RopeBridge::horse_skeleton)
        .field("rider_skeleton", &RopeBridge::rider_skeleton);
}

namespace {

// Gives null both when the object is missing and when it has no skeleton; callers then leave the
// matching end point unmoved.
eng::SkeletonAnimation* skeletonOf(eng::Engine& engine, const char* name) {
    eng::GameObject* o = engine.findIncludingInactive(name);
    return o ? o->getComponent<eng::SkeletonAnimation>() : nullptr;
}

}  // namespace

void RopeBridge::awake() {
    if (!horse_skeleton) horse_skeleton = skeletonOf(engine(), kHorseSkeleton);
    if (!rider_skeleton) rider_skeleton = skeletonOf(engine(), kRiderSkeleton);
}

// If the skeleton lacks the bone, the start point stays where it was.
void RopeBridge::placeStart() {
    eng::GameObject* start = StartPoint.get();
    eng::SkeletonAnimation* horse = horse_skeleton.get();
    if (!start || !horse) return;
    if (auto p = horse->boneWorldPosition(kStartBone)) start->transform().setPosition({*p, 0});
}

void RopeBridge::start() {
    placeStart();
    if (!lineRenderer) lineRenderer = gameObject().getComponent<eng::LineRenderer>();
    if (!lineRenderer)
        eng::logWarning("RopeBridge: no line renderer on {}; the lasso is not drawn", gameObject().path());
    if (!StartPoint) eng::logWarning("RopeBridge: no start point on {}", gameObject().path());
    // The start point has just been moved to its bone, so the rope hangs from the right place.
    // Without one it hangs from this object and keeps that shape, because fixedUpdate returns
    // early.
    const glm::vec3 top = StartPoint ? StartPoint->transform().position() : transform().position();
    rope_.hang(glm::vec2(top), segmentLength, ropeSegLen);
}

void RopeBridge::fixedUpdate() {
    eng::GameObject* start = StartPoint.get();
    if (!start) return;
    // Done before the distance test, so the start point keeps following the horse while the rope
    // is frozen, and the test uses its current position.
    placeStart();
    Level1* level = Level1::instance.get();
    eng::GameObject* general = level ? level->player.get() : nullptr;
    // With no general known the rope goes on being stepped.
    if (general && glm::distance(start->transform().position(), general->transform().position()) > kActiveDistance)
        return;

    const bool riding = MoveToClickInput::riding;
    eng::SkeletonAnimation* holder = riding ? rider_skeleton.get() : horse_skeleton.get();
    const std::string_view endBone = riding ? std::string_view(boneEndName) : std::string_view(kEndBoneWalking);
    if (auto* line = lineRenderer.get()) line->sortingOrder = riding ? orderRiding : orderWalking;
    std::optional<glm::vec2> end;
    if (eng::GameObject* endPoint = EndPoint.get()) {
        // Without a holder or its bone, the end point stays put and the rope is still pinned to
        // it. Only a missing EndPoint leaves the end empty.
        if (holder)
            if (auto p = holder->boneWorldPosition(endBone)) endPoint->transform().setPosition({*p, 0});
        end = glm::vec2(endPoint->transform().position());
    }
    // Passed on every step, so a change to ropeSegLen takes effect while running; segmentLength is
    // read only in start.
    rope_.setLinkLength(ropeSegLen);
    rope_.step(glm::vec2(start->transform().position()), end, {0, kGravity}, engine().time().fixedDeltaTime);
}

void RopeBridge::update() {
    eng::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->startWidth = lineWidth;
    line->endWidth = lineWidth;
    const auto& segs = rope_.segments();
    // Resized to the rope's segment count, so each segment has one point, placed at z 0.
    line->points.resize(segs.size());
    for (std::size_t i = 0; i < segs.size(); ++i) line->points[i] = glm::vec3(segs[i].posNow, 0);
}

}  // namespace game
