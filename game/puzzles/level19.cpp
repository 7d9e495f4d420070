// Level 19's two breads. The vanishing of either bread
// is one routine, told which bread to take away.
#include "game/puzzles/level19.h"

#include "engine/core/engine.h"
#include "engine/gestures/gestures.h"
#include "engine/timing/routine.h"
#include "game/puzzles/bread_collect.h"
#include "game/puzzles/puzzle_rules.h"

namespace game {

// A finger entering a bread picks it and starts a countdown against the other one. The second pick
// wins and cancels the countdowns. If it comes too late, a countdown has already hidden the other
// bread and failed the level.
ENG_REGISTER(Level19)
void Level19::bind(eng::Binder<Level19>& b) {
    b.field("bread1", &Level19::bread1).field("bread2", &Level19::bread2).field("npick", &Level19::npick);
}

void Level19::start() {
    if (auto* g = PuzzleRules::gestures(engine()))
        g->onFingerHover(this, [this](const eng::FingerHoverEvent& e) { onFingerHover(&e); });
}

void Level19::onFingerHover(const eng::FingerHoverEvent* hover) {
    if (!PuzzleRules::gestureCounts(hover) || hover->phase != eng::HoverPhase::Enter) return;
    eng::GameObject* selected = hover->selection.get();
    if (eng::GameObject* b1 = bread1.get(); PuzzleRules::is(selected, b1)) pick(*b1, bread2);
    if (eng::GameObject* b2 = bread2.get(); PuzzleRules::is(selected, b2)) pick(*b2, bread1);
}

void Level19::pick(eng::GameObject& picked, eng::Handle<eng::GameObject> other) {
    // Has to start before stopAllRoutines below: started after it, the second pick's routine would
    // outlive the win and fail the level 0.1 s later.
    startRoutine(disappear(other));
    npick += 1;
    BreadCollect::play(engine(), picked);
    picked.setActive(false);
    if (npick == kBreads) {
        PuzzleRules::win();
        stopAllRoutines();
    }
}

// The handle is taken by value, since the coroutine goes on after pick has returned.
eng::Routine Level19::disappear(eng::Handle<eng::GameObject> other) {
    co_await eng::waitSeconds(kTogetherSeconds);
    if (auto* o = other.get()) o->setActive(false);
    PuzzleRules::fail();
}

}  // namespace game
