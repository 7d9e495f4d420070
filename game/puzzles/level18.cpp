// Level 18's rubbing and tap.
#include "game/puzzles/level18.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/render/components/sprite_renderer.h"
#include "game/puzzles/bread_collect.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"
#include "game/state/shared_names.h"

namespace game {

// Finger motion over the skull lowers the alpha of its sprite, and a tap on the bread reads that
// alpha to decide between winning and failing. start has to find the sprite first, since both
// handlers go through sp. The sprite's own colour is the state that counts; myalpha only keeps the
// last value written.
ENG_REGISTER(Level18)
void Level18::bind(eng::Binder<Level18>& b) {
    b.field("skull", &Level18::skull).field("bread", &Level18::bread).field("myalpha", &Level18::myalpha);
}

void Level18::start() {
    if (auto* s = skull.get()) sp = s->getComponent<eng::SpriteRenderer>();
    if (!sp) eng::logWarning("Level18: the skull has no sprite to rub away");
    if (auto* g = PuzzleRules::gestures(engine())) {
        g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
        g->onFingerMotion(this, [this](const eng::FingerMotionEvent& e) { onFingerMotion(&e); });
    }
}

void Level18::onFingerMotion(const eng::FingerMotionEvent* motion) {
    // Rubbing has no lock test: the skull keeps fading under a finger whatever is up.
    if (!motion || motion->phase != eng::GesturePhase::Updated) return;
    eng::SpriteRenderer* s = sp.get();
    if (!s || !PuzzleRules::is(motion->selection.get(), skull.get())) return;
    myalpha = s->color.a - kRubAlphaPerMotion;
    s->color.a = myalpha;
    if (myalpha <= kGoneAlpha) s->setEnabled(false);
}

void Level18::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap)) return;
    eng::GameObject* b = bread.get();
    if (!PuzzleRules::is(tap->selection.get(), b)) return;
    const eng::SpriteRenderer* s = sp.get();
    // From alpha 1, 247 motions leave about 0.012 and the tap fails; 248 leave about 0.008 and it
    // wins. A skull without a sprite counts as rubbed away.
    const bool rubbedAway = !(s && s->color.a > kSafeAlpha);
    // Has to come before the destroy below, because it works on the bread.
    if (rubbedAway) BreadCollect::play(engine(), *b);
    engine().destroy(b);
    if (rubbedAway) {
        PuzzleRules::win();
    } else {
        PuzzleRules::fail();
        PuzzleRules::playSfx(shared_names::kSfxPuke);
    }
}

}  // namespace game
