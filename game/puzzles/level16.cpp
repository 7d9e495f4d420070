// Level 16's drop, cover steering, landing and tap.
#include "game/puzzles/level16.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/timing/routine.h"
#include "game/puzzles/lv18holecover.h"
#include "game/puzzles/puzzle_rules.h"
#include "game/puzzles/tilt_steering.h"

namespace game {

ENG_REGISTER(Level16)
void Level16::bind(eng::Binder<Level16>& b) {
    b.field("holeCover", &Level16::holeCover)
        .field("bread", &Level16::bread)
        .field("canpick", &Level16::canpick)
        .field("speed", &Level16::speed)
        .op("dropInHole", &Level16::dropInHole)
        .op("dropOnCover", &Level16::dropOnCover);
}

void Level16::start() {
    startRoutine(wait3());
    if (auto* g = PuzzleRules::gestures(engine())) g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
}

eng::Routine Level16::wait3() {
    // The child needs the whole wait to slide the cover: it starts once the
    // instructions are closed, or the bread would fall behind the panel.
    co_await eng::nextFrame();  // the level controller shows its panel in its own start
    while (PuzzleRules::instructionsUp()) co_await eng::nextFrame();
    co_await eng::waitSeconds(kDropDelaySeconds);
    if (!PuzzleRules::releaseBread(bread.get(), kDropForce, "Level16")) co_return;
    dropped_ = true;
}

void Level16::update() {
    // One mover per cover: a cover with its own steering is left to it, or
    // it would slide twice as fast.
    eng::GameObject* cover = holeCover.get();
    if (!cover) return;
    if (auto* own = cover->getComponent<lv18holecover>(); own && own->enabled()) return;
    TiltSteering::steer(engine(), cover, speed);
}

void Level16::dropInHole() {
    eng::GameObject* b = bread.get();
    auto* rb = b ? b->getComponent<eng::Rigidbody>() : nullptr;
    // A bread that rests on the cover (kinematic) is safe from the hole.
    if (!rb || rb->isKinematic()) return;
    b->setActive(false);
    PuzzleRules::fail();
}

void Level16::dropOnCover() {
    eng::GameObject* b = bread.get();
    eng::GameObject* cover = holeCover.get();
    // Landed once is enough: a second touch must not lift it again.
    if (!b || !cover || canpick) return;
    if (auto* c = b->getComponent<eng::Collider3D>()) c->setIsTrigger(false);
    if (auto* rb = b->getComponent<eng::Rigidbody>()) rb->setIsKinematic(true);
    const glm::vec3 at = b->transform().position();
    b->transform().setPosition({cover->transform().position().x, at.y + kLandLift, 0});
    // It rides on the cover from now on, rather than hang in the air when the
    // cover slides on.
    b->setParent(cover, true);
    canpick = true;
}

void Level16::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap) || !canpick) return;
    eng::GameObject* b = bread.get();
    if (!PuzzleRules::is(tap->selection.get(), b)) return;
    PuzzleRules::takeBread(engine(), *b);
}

}  // namespace game
