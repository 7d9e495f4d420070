// Level 7's walk, pickup and taps.
#include "game/puzzles/level7.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/components/animator.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/timing/routine.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"

#include <cmath>

namespace game {

namespace n = puzzle_names;

namespace {

// Each physics step moves the girl, turns her at the edges and then tests whether the bread is in
// reach, while taps arrive separately and read the turn count those steps run down. The stop flag
// joins pickUp, which sets it, to the routine that clears it; while it is set the whole step is
// skipped. Both animators are looked up once in start and may be missing, so each use tests its
// handle.
eng::GameObject* walkingLegs(const eng::GameObject& girl) {
    for (std::size_t i = 0; i < girl.childCount(); ++i)
        if (eng::GameObject* c = girl.child(i); c && c->name() == n::kGirlWalk) return c;
    return nullptr;
}

}  // namespace

ENG_REGISTER(Level7)
void Level7::bind(eng::Binder<Level7>& b) {
    b.field("girl", &Level7::girl)
        .field("bread", &Level7::bread)
        .field("touchArea", &Level7::touchArea)
        .field("xspeed", &Level7::xspeed)
        .field("stop", &Level7::stop)
        .field("walkround", &Level7::walkround);
}

void Level7::start() {
    if (eng::GameObject* g = girl.get()) {
        anim = g->getComponent<eng::Animator>();
        if (eng::GameObject* walk = walkingLegs(*g)) anim2 = walk->getComponent<eng::Animator>();
    } else {
        eng::logWarning("Level7: no girl to walk");
    }
    if (auto* g = PuzzleRules::gestures(engine())) g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
}

void Level7::turn(eng::GameObject& g) {
    xspeed = -xspeed;
    const bool flip = xspeed > 0;
    if (auto* sprite = g.getComponent<eng::SpriteRenderer>()) sprite->flipX = flip;
    if (eng::GameObject* walk = walkingLegs(g))
        if (auto* sprite = walk->getComponent<eng::SpriteRenderer>()) sprite->flipX = flip;
    // Runs from 4 down to 0. At 0 fixedUpdate no longer moves her, and as xspeed already points
    // inward the edge test stays false, so the count rests there.
    walkround -= 1;
    if (walkround == 0) {
        if (auto* a = anim.get(); a && a->hasState(kIdleState)) a->play(kIdleState);
        if (auto* a = anim2.get(); a && a->hasState(kIdleState)) a->play(kIdleState);
    }
}

void Level7::fixedUpdate() {
    eng::GameObject* g = girl.get();
    if (stop || !g) return;
    const float x = g->transform().position().x;
    // Tests the position she would reach, so she turns before crossing the edge: at x = -3.98 with
    // xspeed -0.03 the next x would be -4.01, so xspeed becomes 0.03 and this same step takes her
    // to -3.95.
    if (x + xspeed > kTurnX || x + xspeed < -kTurnX) turn(*g);
    if (walkround > 0) g->transform().translate(g->transform().rotation() * glm::vec3(xspeed, 0, 0));
    eng::GameObject* b = bread.get();
    if (!b) return;
    const glm::vec3 gp = g->transform().position();
    const glm::vec3 bp = b->transform().position();
    // The height test keeps bread hanging above her out of reach. It also runs after her last
    // turn, so bread dropped within 0.2 of where she stands is still taken.
    if (std::abs(gp.x - bp.x) < kPickupReach && bp.y < gp.y) pickUp();
}

void Level7::pickUp() {
    if (auto* a = anim.get()) a->setTrigger(n::kTriggerPickup);
    if (auto* a = anim2.get()) a->setTrigger(n::kTriggerPickup);
    // Keeps the following steps from picking up the same bread again; it is destroyed after 0.5
    // seconds, before the 1 second pause ends.
    stop = true;
    startRoutine(wait1second());
    engine().destroy(bread.get(), kBreadGoneSeconds);
    PuzzleRules::fail();
}

eng::Routine Level7::wait1second() {
    co_await eng::waitSeconds(kPauseSeconds);
    stop = false;
}

void Level7::onTap(const eng::TapEvent* tap) {
    if (PuzzleRules::levelOver() || !PuzzleRules::gestureCounts(tap)) return;
    eng::GameObject* selected = tap->selection.get();
    eng::GameObject* b = bread.get();
    // A match means both pointers are set, so b can be dereferenced here.
    if (PuzzleRules::is(selected, b) && walkround <= 0) {
        PuzzleRules::takeBread(engine(), *b);
        return;
    }
    if (!PuzzleRules::is(selected, touchArea.get()) || !b) return;
    auto* rb = b->getComponent<eng::Rigidbody>();
    // Being kinematic doubles as the mark of bread that has not been dropped, so it is released
    // and pushed only once.
    if (!rb || !rb->isKinematic()) return;
    rb->setIsKinematic(false);
    rb->addForce(kDropPush, eng::ForceMode::Force);
    engine().destroy(touchArea.get());
}

}  // namespace game
