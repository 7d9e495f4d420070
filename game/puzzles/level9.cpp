// Level 9's drop, strike and fall line; the catch is the goal trigger's.
#include "game/puzzles/level9.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/timing/routine.h"
#include "engine/timing/tween_service.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"

namespace game {

namespace n = puzzle_names;

ENG_REGISTER(Level9)
void Level9::bind(eng::Binder<Level9>& b) {
    b.field("hand", &Level9::hand)
        .field("bread", &Level9::bread)
        .field("touchArea", &Level9::touchArea)
        .field("locker", &Level9::locker)
        .op(n::kMsgHandOut, &Level9::handout)
        .op(n::kMsgOver, &Level9::over);
}

void Level9::start() {
    startRoutine(wait3());
    if (auto* g = PuzzleRules::gestures(engine())) g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
}

eng::Routine Level9::wait3() {
    // The fall lasts about half a second: behind the instructions it would
    // be over before the child could see it.
    co_await eng::nextFrame();  // the level controller shows its panel in its own start
    while (PuzzleRules::instructionsUp()) co_await eng::nextFrame();
    co_await eng::waitSeconds(kDropDelaySeconds);
    if (!PuzzleRules::releaseBread(bread.get(), kDropForce, "Level9")) co_return;
    dropped_ = true;
    eng::logInfo("Level9: the bread falls");
}

void Level9::update() {
    if (PuzzleRules::levelOver()) return;
    eng::GameObject* b = bread.get();
    if (b && b->transform().position().y < kFallLineY) PuzzleRules::fail();
}

void Level9::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap) || locker) return;
    if (!PuzzleRules::is(tap->selection.get(), touchArea.get())) return;
    eng::GameObject* h = hand.get();
    if (!h) {
        eng::logWarning("Level9: no hand to strike with");
        return;
    }
    locker = true;
    const float x = h->transform().position().x;
    engine()
        .tweens()
        .moveX(h->transform(), x - kStrikeDistance, kStrikeSeconds)
        .onCompleteMessage(gameObject(), n::kMsgHandOut);
}

void Level9::handout() {
    eng::GameObject* h = hand.get();
    if (!h) return;
    const float x = h->transform().position().x;
    engine()
        .tweens()
        .moveX(h->transform(), x + kStrikeDistance, kReturnSeconds)
        .onCompleteMessage(gameObject(), n::kMsgOver);
}

void Level9::over() { locker = true; }

}  // namespace game
