// Level 17's light, darkness and taps.
#include "game/puzzles/level17.h"

#include "engine/core/engine.h"
#include "engine/gestures/gestures.h"
#include "engine/timing/routine.h"
#include "engine/timing/tween_service.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"

namespace game {

ENG_REGISTER(Level17)
void Level17::bind(eng::Binder<Level17>& b) {
    b.field("breads", &Level17::breads).field("black", &Level17::black).field("isblack", &Level17::isblack);
}

void Level17::start() {
    isblack = false;
    startRoutine(wait3());
    if (auto* g = PuzzleRules::gestures(engine())) g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
}

eng::Routine Level17::wait3() {
    // The breads must be seen to be remembered: the light's time starts once
    // the instructions are closed.
    co_await eng::nextFrame();  // the level controller shows its panel in its own start
    while (PuzzleRules::instructionsUp()) co_await eng::nextFrame();
    co_await eng::waitSeconds(kLightSeconds);
    isblack = true;
    if (auto* b = black.get()) b->setActive(true);
    startRoutine(wait32());
}

eng::Routine Level17::wait32() {
    co_await eng::waitSeconds(kDarkSeconds);
    isblack = false;
    if (auto* b = black.get()) b->setActive(false);
    if (!engine().find(puzzle_names::kBread))
        PuzzleRules::win();
    else
        PuzzleRules::fail();
}

void Level17::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap)) return;
    eng::GameObject* selected = tap->selection.get();
    if (!selected) return;
    for (const auto& h : breads) {
        if (h.get() != selected) continue;
        if (isblack) {
            engine().destroy(selected);
        } else {
            // In the light the bread stays, but the child sees the tap land.
            engine().tweens().killAll(*selected, true);
            engine().tweens().punchRotation(selected->transform(), {0, 0, kNudgeDegrees}, kNudgeSeconds);
        }
        return;
    }
}

}  // namespace game
