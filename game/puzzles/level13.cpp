// Level 13's wall, fake bread and real bread.
#include "game/puzzles/level13.h"

#include "engine/core/engine.h"
#include "engine/gestures/gestures.h"
#include "engine/timing/tween_service.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"
#include "game/state/shared_names.h"

namespace game {

namespace {
// A small knock on the wall, so the child feels each tap land.
constexpr glm::vec3 kKnockScale{0.04f, 0.04f, 0};
constexpr float kKnockSeconds = 0.2f;

// An empty handle is passed over, so a scene that lacks the stone or the hole still plays.
void setActive(const eng::Handle<eng::GameObject>& h, bool active) {
    if (auto* o = h.get()) o->setActive(active);
}
}  // namespace

ENG_REGISTER(Level13)
void Level13::bind(eng::Binder<Level13>& b) {
    b.field("bread", &Level13::bread)
        .field("stone", &Level13::stone)
        .field("wallhole", &Level13::wallhole)
        .field("breadfake", &Level13::breadfake)
        .field("destroywall", &Level13::destroywall)
        .field("n", &Level13::n);
}

void Level13::start() {
    if (auto* g = PuzzleRules::gestures(engine())) g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
}

// The selection is compared with the wall, the fake and the real bread in turn. The wall counts
// its taps until it breaks and reveals the bread, the fake fails the level at once, and the real
// bread goes to takeBread().
void Level13::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap)) return;
    eng::GameObject* selected = tap->selection.get();
    if (eng::GameObject* wall = destroywall.get(); PuzzleRules::is(selected, wall)) {
        n += 1;
        // The running knock ends before a new one starts, so quick taps do not pile punches on
        // each other.
        engine().tweens().killAll(*wall, true);
        engine().tweens().punchScale(wall->transform(), kKnockScale, kKnockSeconds);
        // Equality makes the break happen once: a further tap that still reached the wall would
        // bring n to 13 and only knock.
        if (n == kTapsToBreakWall) {
            setActive(wallhole, true);
            setActive(bread, true);
            engine().destroy(wall);
            PuzzleRules::playSfx(shared_names::kSfxBreak);
        }
    }
    if (eng::GameObject* fake = breadfake.get(); PuzzleRules::is(selected, fake)) {
        fake->setActive(false);
        setActive(stone, true);
        PuzzleRules::fail();
    }
    if (eng::GameObject* b = bread.get(); PuzzleRules::is(selected, b)) {
        PuzzleRules::takeBread(engine(), *b);
    }
}

}  // namespace game
