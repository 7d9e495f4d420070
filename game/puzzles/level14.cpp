// Level 14's mouse, the finger on the bread and the carried-off bread.
#include "game/puzzles/level14.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/timing/routine.h"
#include "engine/timing/tween_service.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"

namespace game {

namespace n = puzzle_names;

// The contest is decided in fixedUpdate(): after wait2() sets started, the mouse runs on each
// physics step unless the finger rests on the bread. The hover handler and mouseHitBread() record
// what happened, and stepRun() reads those flags to move the mouse, hold it or win. A long enough
// unbroken hold wins; a bread carried past kCarriedOffX loses.
ENG_REGISTER(Level14)
void Level14::bind(eng::Binder<Level14>& b) {
    b.field("mouse", &Level14::mouse)
        .field("bread", &Level14::bread)
        .field("started", &Level14::started)
        .field("onTouching", &Level14::onTouching)
        .field("isCatch", &Level14::isCatch)
        .field("holdtime", &Level14::holdtime)
        .op(n::kMsgMouseHitBread, &Level14::mouseHitBread);
}

void Level14::start() {
    onTouching = false;
    if (eng::GameObject* m = mouse.get()) {
        runsp = m->getComponent<eng::SpriteRenderer>();
        if (eng::GameObject* idle = m->find(n::kMouseIdle)) idlesp = idle->getComponent<eng::SpriteRenderer>();
    }
    if (!runsp || !idlesp) eng::logWarning("Level14: the mouse lacks its running or its idle picture");
    startRoutine(wait2());
    if (auto* g = PuzzleRules::gestures(engine()))
        g->onFingerHover(this, [this](const eng::FingerHoverEvent& e) { onFingerHover(&e); });
}

eng::Routine Level14::wait2() {
    // The mouse's run is the whole threat: it starts once the child can see it.
    co_await eng::nextFrame();  // the level controller shows its panel in its own start
    while (PuzzleRules::instructionsUp()) co_await eng::nextFrame();
    co_await eng::waitSeconds(kWaitSeconds);
    if (eng::GameObject* m = mouse.get()) m->setActive(true);
    started = true;
}

void Level14::onFingerHover(const eng::FingerHoverEvent* hover) {
    if (!PuzzleRules::gestureCounts(hover) || !PuzzleRules::is(hover->selection.get(), bread.get())) return;
    onTouching = hover->phase == eng::HoverPhase::Enter;
}

void Level14::mouseHitBread() {
    isCatch = true;
    eng::GameObject* m = mouse.get();
    if (eng::GameObject* b = bread.get(); b && m) b->setParent(m, true);
}

void Level14::fixedUpdate() {
    if (PuzzleRules::levelOver() || !started) return;
    eng::GameObject* m = mouse.get();
    eng::GameObject* b = bread.get();
    if (!m || !b) return;
    // A caught bread travels as the mouse's child, so the mouse stays to its right and the run
    // goes on. True from stepRun() means the level was just won, and the carried-off test must not
    // follow.
    if (m->transform().position().x > b->transform().position().x && stepRun(*m)) return;
    if (b->transform().position().x < kCarriedOffX) PuzzleRules::fail();
}

bool Level14::stepRun(eng::GameObject& m) {
    // Once the bread is caught, the finger no longer stops the mouse and the hold count stays at
    // zero.
    if (!onTouching || isCatch) {
        m.transform().translate(m.transform().rotation() * kRunPerStep);
        holdtime = 0;
        if (isCatch) return false;
    }
    showIdle(onTouching);
    if (!onTouching) {
        holdtime = 0;
        return false;
    }
    // Counts physics steps without a gap: letting go one step before the goal starts the count
    // again from zero.
    holdtime += 1;
    if (holdtime < kHoldStepsToWin) return false;
    // Cleared so that later physics steps do not push the mouse against the run-off tween.
    started = false;
    PuzzleRules::win();
    showIdle(false);
    runOff(m);
    return true;
}

void Level14::runOff(eng::GameObject& m) {
    // Measured from this component's own object, so the end point does not depend on where the
    // mouse was stopped.
    const float awayX = transform().position().x + kRunOffDistance;
    engine().tweens().moveX(m.transform(), awayX, kRunOffSeconds);
    // Turned round, it faces the way it runs.
    m.transform().setLocalScale({-1, 1, 1});
}

void Level14::showIdle(bool idle) {
    if (auto* s = idlesp.get()) s->setEnabled(idle);
    if (auto* s = runsp.get()) s->setEnabled(!idle);
}

}  // namespace game
