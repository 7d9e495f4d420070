// Level 5's throw, fall line and tap.
#include "game/puzzles/level5.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/timing/routine.h"
#include "game/puzzles/bread_collect.h"
#include "game/puzzles/puzzle_rules.h"

namespace game {

ENG_REGISTER(Level5)
void Level5::bind(eng::Binder<Level5>& b) { b.field("bread", &Level5::bread).field("startn", &Level5::startn); }

void Level5::start() {
    startn = engine().random().range(kMinThrowDelaySeconds, kMaxThrowDelaySeconds);
    startRoutine(startThrow());
    if (auto* g = PuzzleRules::gestures(engine())) g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
}

eng::Routine Level5::startThrow() {
    // The throw is the whole puzzle: it waits until the child has read the
    // instructions, or it would be over behind the panel.
    co_await eng::nextFrame();  // the level controller shows its panel in its own start
    while (PuzzleRules::instructionsUp()) co_await eng::nextFrame();
    co_await eng::waitSeconds(float(startn));
    eng::GameObject* b = bread.get();
    auto* rb = b ? b->getComponent<eng::Rigidbody>() : nullptr;
    if (!rb) {
        eng::logWarning("Level5: the bread has no rigid body to throw");
        co_return;
    }
    rb->setIsKinematic(false);
    rb->addForce(kThrowForce, eng::ForceMode::Force);
    thrown_ = true;
}

void Level5::update() {
    if (PuzzleRules::levelOver()) return;
    eng::GameObject* b = bread.get();
    if (b && b->transform().position().y < kFallLineY) PuzzleRules::fail();
}

void Level5::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap)) return;
    eng::GameObject* b = bread.get();
    if (!PuzzleRules::is(tap->selection.get(), b)) return;
    BreadCollect::play(engine(), *b);
    b->setActive(false);
    PuzzleRules::win();
}

}  // namespace game
