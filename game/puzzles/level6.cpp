// Level 6's clock and bomb. The hands' tweens are given their start angles:
// read back from a rotation, -180 and 180 degrees are the same, and a hand
// would then spin the long way round.
#include "game/puzzles/level6.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gestures/gestures.h"
#include "engine/scene/scene_manager.h"
#include "engine/timing/tween_service.h"
#include "game/puzzles/bread_collect.h"
#include "game/puzzles/puzzle_names.h"
#include "game/puzzles/puzzle_rules.h"
#include "game/state/shared_names.h"

namespace game {

namespace n = puzzle_names;

// A tap on the bomb advances the clock by one hour, and a tap on the bread wins or fails by the
// hour in cHour. The advance is a chain: tapBomb turns the minute hand half way, its completion
// message runs m1over for the second half, and that one's message runs moveh, which moves the hour
// on. islock is set during the chain so that a second tap on the bomb cannot start another.
ENG_REGISTER(Level6)
void Level6::bind(eng::Binder<Level6>& b) {
    b.field("explodeAnim", &Level6::explodeAnim)
        .field("bread", &Level6::bread)
        .field("timeBomb", &Level6::timeBomb)
        .field("hourNeedle", &Level6::hourNeedle)
        .field("minuteNeedle", &Level6::minuteNeedle)
        .field("cHour", &Level6::cHour)
        .field("islock", &Level6::islock)
        .op(n::kMsgM1Over, &Level6::m1over)
        .op(n::kMsgMoveH, &Level6::moveh);
}

void Level6::start() {
    if (auto* g = PuzzleRules::gestures(engine())) g->onTap(this, [this](const eng::TapEvent& e) { onTap(&e); });
}

void Level6::onTap(const eng::TapEvent* tap) {
    if (!PuzzleRules::gestureCounts(tap)) return;
    eng::GameObject* selected = tap->selection.get();
    if (PuzzleRules::is(selected, bread.get())) tapBread();
    if (PuzzleRules::is(selected, timeBomb.get()) && !islock && !PuzzleRules::levelOver()) tapBomb();
}

// Looks at cHour alone, not at islock: while the minute hand is still turning, the old hour
// decides.
void Level6::tapBread() {
    if (cHour == kWinningHour) {
        BreadCollect::play(engine(), *bread);
        bread->setActive(false);
        PuzzleRules::win();
        return;
    }
    // Comes before the bomb is destroyed, as the explosion is placed at the bomb's position.
    explode();
    PuzzleRules::fail();
    if (auto* bomb = timeBomb.get()) engine().destroy(bomb);
    bread->setActive(false);
    PuzzleRules::playSfx(shared_names::kSfxExplosion);
}

void Level6::explode() {
    eng::GameObject* bomb = timeBomb.get();
    if (!explodeAnim || !bomb) {
        eng::logWarning("Level6: no explosion template or no bomb to explode");
        return;
    }
    eng::GameObject* boom =
        engine().scenes().instantiate(explodeAnim, bomb->transform().position(), glm::quat(1, 0, 0, 0));
    if (boom) engine().destroy(boom, kExplosionLifeSeconds);
}

void Level6::tapBomb() {
    eng::GameObject* minute = minuteNeedle.get();
    if (!minute) {
        eng::logWarning("Level6: no minute hand to turn");
        return;
    }
    engine()
        .tweens()
        .rotateZ(minute->transform(), -180, kHalfTurnSeconds)
        .from(0.0f)
        .ease(eng::Ease::Linear)
        .onCompleteMessage(gameObject(), n::kMsgM1Over);
    islock = true;
}

void Level6::m1over() {
    eng::GameObject* minute = minuteNeedle.get();
    if (!minute) return;
    // At -360 degrees the hand stands where it did at 0, so the next tap on the bomb can start
    // from 0 again.
    engine()
        .tweens()
        .rotateZ(minute->transform(), -360, kHalfTurnSeconds)
        .from(-180.0f)
        .ease(eng::Ease::Linear)
        .onCompleteMessage(gameObject(), n::kMsgMoveH);
}

void Level6::moveh() {
    cHour += 1;
    if (eng::GameObject* hour = hourNeedle.get()) {
        // Both angles come from the count, not from the hand: going from hour 3 to 4 turns it from
        // -3 to -4 times kDegreesPerHour.
        const float fromZ = -kDegreesPerHour * float(cHour - 1);
        const float toZ = -kDegreesPerHour * float(cHour);
        engine().tweens().rotate(hour->transform(), {0, 0, toZ}, kHourStepSeconds).from(glm::vec3(0, 0, fromZ));
    }
    // Wrapped only after the angles are worked out, so the hand goes one step on instead of
    // swinging back to hour 1.
    if (cHour == kWrapHour) cHour = 1;
    islock = false;
}

}  // namespace game
