// Level 12's fading mark, sliding door and its one opening.
#include "game/puzzles/level12.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/timing/routine.h"
#include "game/puzzles/horizontal_drag.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"
#include "game/state/shared_names.h"

#include <cmath>

namespace game {

namespace n = puzzle_names;

// Sets the fading mark against the child's hand: once fadeAfterInstructions() sets fading_, each
// physics step takes some alpha from the mark, while onDrag() slides the door and onTap() opens
// it. The first opening is judged on the door's x and the alpha left together. A pass puts the
// bread by the door, where a later tap can take it; anything else fails the level.
ENG_REGISTER(Level12)
void Level12::bind(eng::Binder<Level12>& b) {
    b.field("dragObjects", &Level12::dragObjects)
        .field("bread", &Level12::bread)
        .field("doorMark", &Level12::doorMark)
        .field("isopened", &Level12::isopened);
}

void Level12::start() {
    if (auto* m = doorMark.get()) sp = m->getComponent<eng::SpriteRenderer>();
    if (!sp) eng::logWarning("Level12: the door mark has no sprite to fade");
    if (!door()) eng::logWarning("Level12: no door to slide");
    startRoutine(fadeAfterInstructions());
    if (auto* g = PuzzleRules::gestures(engine())) {
        g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
        g->onDrag(this, [this](const eng::DragEvent& e) { onDrag(&e); });
    }
}

eng::Routine Level12::fadeAfterInstructions() {
    // The mark is the whole clue: it must not fade away behind the panel.
    co_await eng::nextFrame();  // the level controller shows its panel in its own start
    while (PuzzleRules::instructionsUp()) co_await eng::nextFrame();
    fading_ = true;
}

void Level12::fixedUpdate() {
    eng::SpriteRenderer* s = sp.get();
    if (!fading_ || !s) return;
    // Only the alpha carries over from step to step. Starting at 0.3, for example, the mark still
    // counts after 96 steps (0.012) but not after 97 (0.009).
    s->color = eng::Color(1, 1, 1, s->color.a - kFadePerStep);
}

eng::GameObject* Level12::door() const { return dragObjects.empty() ? nullptr : dragObjects[0].get(); }

void Level12::onDrag(const eng::DragEvent* drag) {
    if (!PuzzleRules::gestureCounts(drag)) return;
    HorizontalDrag::apply(drag, dragObjects);
}

void Level12::onTap(const eng::TapEvent* tap) {
    if (PuzzleRules::levelOver() || PuzzleRules::locked() || !tap) return;
    eng::GameObject* selected = tap->selection.get();
    if (eng::GameObject* b = bread.get(); PuzzleRules::is(selected, b)) {
        PuzzleRules::takeBread(engine(), *b);
        return;
    }
    if (eng::GameObject* d = door(); PuzzleRules::is(selected, d)) openDoor(*d);
}

void Level12::openDoor(eng::GameObject& d) {
    if (eng::GameObject* closed = d.find(n::kDoorClosed)) closed->setActive(false);
    if (eng::GameObject* open = d.find(n::kDoorOpen)) open->setActive(true);
    // The pictures above are set on every opening tap, but the verdict below is given once: a
    // second tap can neither move the bread again nor fail the level.
    if (isopened) return;
    PuzzleRules::playSfx(shared_names::kSfxKata);
    isopened = true;
    const eng::GameObject* mark = doorMark.get();
    const eng::SpriteRenderer* s = sp.get();
    // Only x is compared, the direction the drag leaves free: with the mark at x = 1, a door at
    // 1.08 is on it and one at 1.12 is not.
    const bool onMark = mark && std::abs(d.transform().position().x - mark->transform().position().x) < kOnMarkDistance;
    const bool markShows = s && s->color.a >= kVisibleAlpha;
    eng::GameObject* b = bread.get();
    if (onMark && markShows && b)
        b->transform().setPosition(d.transform().position() + kBreadFromDoor);
    else
        PuzzleRules::fail();
}

}  // namespace game
