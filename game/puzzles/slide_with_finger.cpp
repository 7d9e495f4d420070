// The slide through the shared horizontal drag, then held inside its bounds.
#include "game/puzzles/slide_with_finger.h"

#include "engine/core/engine.h"
#include "engine/gestures/gestures.h"
#include "game/puzzles/horizontal_drag.h"
#include "game/puzzles/puzzle_rules.h"

#include <algorithm>

namespace game {

// Passes each drag that counts to HorizontalDrag with this object as the only candidate, then
// clamps the resulting world x.
ENG_REGISTER(SlideWithFinger)
void SlideWithFinger::bind(eng::Binder<SlideWithFinger>& b) {
    b.field("minX", &SlideWithFinger::minX).field("maxX", &SlideWithFinger::maxX);
}

void SlideWithFinger::start() {
    if (auto* g = PuzzleRules::gestures(engine())) g->onDrag(this, [this](const eng::DragEvent& e) { onDrag(&e); });
}

void SlideWithFinger::onDrag(const eng::DragEvent* drag) {
    if (!PuzzleRules::gestureCounts(drag)) return;
    // A result of 0 ends here, so the bounds are applied only after a drag has moved the object.
    if (HorizontalDrag::apply(drag, {eng::Handle<eng::GameObject>(&gameObject())}) == 0) return;
    glm::vec3 p = transform().position();
    // Ordering the bounds first keeps std::clamp defined when a scene has them swapped: with minX
    // 5 and maxX -5, an x of 6.2 still becomes 5.
    p.x = std::clamp(p.x, std::min(minX, maxX), std::max(minX, maxX));
    transform().setPosition(p);
}

}  // namespace game
