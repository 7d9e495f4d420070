// Level 20's cut and fall line; the goal trigger in the basket wins.
#include "game/puzzles/level20.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "game/puzzles/puzzle_rules.h"

namespace game {

ENG_REGISTER(Level20)
void Level20::bind(eng::Binder<Level20>& b) { b.field("ankle", &Level20::ankle).field("bread", &Level20::bread); }

void Level20::start() {
    if (auto* g = PuzzleRules::gestures(engine())) g->onSwipe(this, [this](const eng::SwipeEvent& e) { onSwipe(&e); });
}

void Level20::update() {
    if (PuzzleRules::levelOver()) return;
    eng::GameObject* b = bread.get();
    if (b && b->transform().position().y < transform().position().y - kFallBelow) PuzzleRules::fail();
}

void Level20::onSwipe(const eng::SwipeEvent* swipe) {
    // No lock test: the rope is cut whenever a swipe starts on it. A swipe
    // that starts beside the rope and only crosses it cuts nothing.
    if (!swipe || !PuzzleRules::is(swipe->selection.get(), ankle.get())) return;
    eng::GameObject* b = bread.get();
    auto* joint = b ? b->getComponent<eng::HingeJoint2D>() : nullptr;
    if (!joint) {
        eng::logWarning("Level20: the bread hangs on no hinge to cut");
        return;
    }
    joint->setEnabled(false);
    cut_ = true;
}

}  // namespace game
