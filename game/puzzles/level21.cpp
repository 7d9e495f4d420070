// Level 21's descending saw device, the pinched poles and the blades' hit.
#include "game/puzzles/level21.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/timing/routine.h"
#include "game/puzzles/bread_collect.h"
#include "game/puzzles/explosion_effect.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"

namespace game {

namespace n = puzzle_names;

// The device sinks a little on each physics step until it is lower than the bread, which sets
// canpick and stops both the descent and the blades. From then on a tap on the bread wins. Pinches
// move the poles meanwhile, and a blade's hit arrives as a message that runs sawed and fails the
// level. running_ holds back the descent until the instructions have closed.
ENG_REGISTER(Level21)
void Level21::bind(eng::Binder<Level21>& b) {
    b.field("pole1", &Level21::pole1)
        .field("pole2", &Level21::pole2)
        .field("saw1", &Level21::saw1)
        .field("saw2", &Level21::saw2)
        .field("bread", &Level21::bread)
        .field("sawDevice", &Level21::sawDevice)
        .field("canpick", &Level21::canpick)
        .field("Pinching", &Level21::Pinching)
        .op(n::kMsgSawed, &Level21::sawed);
}

void Level21::start() {
    if (!sawDevice || !bread) eng::logWarning("Level21: no saw device or no bread");
    startRoutine(runAfterInstructions());
    if (auto* g = PuzzleRules::gestures(engine())) {
        g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
        g->onPinch(this, [this](const eng::PinchEvent& e) { onPinch(&e); });
    }
}

eng::Routine Level21::runAfterInstructions() {
    // The device would be half way down behind the panel otherwise.
    co_await eng::nextFrame();  // the level controller shows its panel in its own start
    while (PuzzleRules::instructionsUp()) co_await eng::nextFrame();
    // Only fixedUpdate looks at this flag, so a pinch can move the poles before the device starts.
    running_ = true;
}

void Level21::fixedUpdate() {
    if (!running_ || PuzzleRules::levelOver() || canpick) return;
    eng::GameObject* device = sawDevice.get();
    eng::GameObject* b = bread.get();
    if (!device || !b) return;
    // Turning the step by the device's rotation makes it sink along its own down axis; an upright
    // device needs 250 steps for one world unit.
    device->transform().translate(device->transform().rotation() * kDescentPerStep);
    // The test is strict: at equal height the device still sinks one more step.
    if (device->transform().position().y < b->transform().position().y) {
        canpick = true;
        return;
    }
    if (eng::GameObject* s = saw1.get()) s->transform().rotate({0, 0, -kBladeDegreesPerStep});
    if (eng::GameObject* s = saw2.get()) s->transform().rotate({0, 0, kBladeDegreesPerStep});
}

void Level21::onPinch(const eng::PinchEvent* pinch) {
    // No lock test: the poles answer the fingers whatever is up.
    if (!pinch) return;
    // An update counts only after a start; any phase other than these two ends the pinch, and
    // later updates move nothing until a new start.
    switch (pinch->phase) {
        case eng::GesturePhase::Started:
            Pinching = true;
            break;
        case eng::GesturePhase::Updated:
            if (Pinching) movePoles(pinch->delta);
            break;
        default:
            Pinching = false;
            break;
    }
}

void Level21::movePoles(float delta) {
    // Only the direction counts; fingers that hold still count as apart.
    const float s = delta >= 0 ? 1.0f : -1.0f;
    // A delta of 0.02 and one of 5 do the same: pole1 goes by -0.1 and pole2 by 0.1, so the gap
    // widens by 0.2.
    if (eng::GameObject* p = pole1.get()) p->transform().translate({-kPoleStepPerPinch * s, 0, 0});
    if (eng::GameObject* p = pole2.get()) p->transform().translate({kPoleStepPerPinch * s, 0, 0});
}

void Level21::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap) || !canpick) return;
    eng::GameObject* b = bread.get();
    if (!PuzzleRules::is(tap->selection.get(), b)) return;
    BreadCollect::play(engine(), *b);
    b->setActive(false);
    PuzzleRules::win();
}

void Level21::sawed() {
    PuzzleRules::fail();
    eng::GameObject* b = bread.get();
    ExplosionEffect::play(engine(), b);
    if (b) b->setActive(false);
}

}  // namespace game
