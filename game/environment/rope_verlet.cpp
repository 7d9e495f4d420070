// The pointer's rope.
#include "game/environment/rope_verlet.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/input/input.h"
#include "engine/render/components/line_renderer.h"

#include <vector>

namespace game {
namespace {

// The pointer rope's own gravity: lighter than the world's, so it swings slowly.
constexpr glm::vec2 kGravity{0, -1.5f};
// The camera looks at z = 0 from 10 units in front of it.
constexpr float kPointerPlaneDepth = 10;

}  // namespace

ENG_REGISTER(RopeVerlet)
void RopeVerlet::bind(eng::Binder<RopeVerlet>& b) {
    b.field("ropeSegLen", &RopeVerlet::ropeSegLen)
        .field("segmentLength", &RopeVerlet::segmentLength)
        .field("lineWidth", &RopeVerlet::lineWidth);
}

glm::vec2 RopeVerlet::pointerWorld() const {
    // Only x and y are kept, because the rope is simulated in the plane.
    const glm::vec3 p = engine().mainView().screenToWorld(engine().input().pointerPosition(), kPointerPlaneDepth);
    return {p.x, p.y};
}

void RopeVerlet::start() {
    // A missing renderer stops only the drawing; the rope is still hung and stepped.
    lineRenderer = gameObject().getComponent<eng::LineRenderer>();
    if (!lineRenderer) eng::logWarning("RopeVerlet on '{}': no line renderer to draw with", gameObject().path());
    // The point count and ropeSegLen are read here only, so changing them later does not alter a
    // hanging rope, while lineWidth is read again each frame.
    rope_.hang(pointerWorld(), segmentLength, ropeSegLen);
    eng::logInfo("rope of {} points hangs from the pointer", segmentLength);
}

// The pointer is read anew in each physics step, which is how the pinned end follows it.
void RopeVerlet::fixedUpdate() { rope_.step(pointerWorld(), std::nullopt, kGravity, engine().time().fixedDeltaTime); }

void RopeVerlet::update() {
    eng::LineRenderer* line = lineRenderer.get();
    if (line == nullptr) return;
    line->startWidth = line->endWidth = lineWidth;
    // Rebuilt each frame from the current points, since the list is moved into the renderer below;
    // the rope is drawn at z = 0.
    std::vector<glm::vec3> points;
    points.reserve(rope_.segments().size());
    for (const RopeSegment& s : rope_.segments()) points.push_back({s.posNow, 0});
    line->setPositions(std::move(points));
}

}  // namespace game
