// Level 15's growing bread, counted in physics steps.
#include "game/puzzles/level15.h"

#include "engine/core/engine.h"
#include "engine/gestures/gestures.h"
#include "game/puzzles/explosion_effect.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"
#include "game/state/shared_names.h"

namespace game {

// Taps on the bread enlarge it and raise n, and each one clears timecount. The physics step counts
// up only while n is exactly kFullN. Through these two shared fields the tap handler can fail the
// level and the step handler can win it.
ENG_REGISTER(Level15)
void Level15::bind(eng::Binder<Level15>& b) {
    b.field("bread", &Level15::bread).field("n", &Level15::n).field("timecount", &Level15::timecount);
}

void Level15::start() {
    if (auto* g = PuzzleRules::gestures(engine())) g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
}

void Level15::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap)) return;
    eng::GameObject* b = bread.get();
    if (!PuzzleRules::is(tap->selection.get(), b)) return;
    // Uses n before it is raised, so the growth itself increases: 0.01 on the first tap, 0.10 on
    // the tenth, 0.55 in all over the ten.
    const float grow = float(n) * kGrowthPerN;
    b->transform().setLocalScale(b->transform().localScale() + glm::vec3(grow, grow, 1));
    timecount = 0;
    n += 1;
    PuzzleRules::playSfx(shared_names::kSfxSelect);
    if (n == kBurstN) {
        b->setActive(false);
        ExplosionEffect::play(engine(), b);
        PuzzleRules::fail();
    }
}

void Level15::fixedUpdate() {
    if (PuzzleRules::levelOver() || PuzzleRules::locked()) return;
    if (n != kFullN) {
        timecount = 0;
        return;
    }
    timecount += 1;
    if (timecount == kStepsToWin) PuzzleRules::win();
}

}  // namespace game
