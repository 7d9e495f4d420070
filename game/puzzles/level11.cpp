// Level 11's steering and finger drag; the goal trigger ends the level.
#include "game/puzzles/level11.h"

#include "engine/core/engine.h"
#include "engine/gestures/gestures.h"
#include "game/puzzles/horizontal_drag.h"
#include "game/puzzles/puzzle_rules.h"
#include "game/puzzles/tilt_steering.h"

namespace game {

ENG_REGISTER(Level11)
void Level11::bind(eng::Binder<Level11>& b) {
    b.field("dragObjects", &Level11::dragObjects).field("bread", &Level11::bread).field("speed", &Level11::speed);
}

void Level11::start() {
    if (auto* g = PuzzleRules::gestures(engine())) g->onDrag(this, [this](const eng::DragEvent& e) { onDrag(&e); });
}

void Level11::update() {
    eng::GameObject* b = bread.get();
    const auto t = TiltSteering::steer(engine(), b, speed);
    // The bread leans a little the way it is steered: one degree per second
    // at a full tilt.
    if (t) b->transform().rotate({0, 0, *t * engine().time().deltaTime});
}

void Level11::onDrag(const eng::DragEvent* drag) {
    if (!PuzzleRules::gestureCounts(drag)) return;
    HorizontalDrag::apply(drag, dragObjects);
}

}  // namespace game
