// Shows a world button near the general and hides it when he walks away.
// The two distances differ so that a general standing right at the edge
// does not make the button flicker in and out.
#include "game/world/hide_by_distance.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "game/world/level1.h"

#include <glm/geometric.hpp>

namespace game {

ENG_REGISTER(HideByDistance)
void HideByDistance::bind(eng::Binder<HideByDistance>& b) {
    b.field("RideButton", &HideByDistance::RideButton).op("wiggle", &HideByDistance::wiggle);
}

void HideByDistance::start() {
    OriginalScale = glm::vec2(transform().localScale());
    if (!RideButton)
        engine().timers().schedule(
            *this, "wiggle", kWiggleEverySeconds, [this] { wiggle(); }, eng::TimerService::kForever);
}

void HideByDistance::update() {
    Level1* level = Level1::instance.get();
    eng::GameObject* general = level ? level->player.get() : nullptr;
    if (!general) return;
    const float d = glm::distance(transform().position(), general->transform().position());
    auto& tweens = engine().tweens();
    if (d >= kHideDistance && !hidden_) {
        hidden_ = true;
        eng::logInfo("hidden");
        tweens.killAll(gameObject());
        tweens.scale(transform(), glm::vec3(0, 0, 1), kHideSeconds).ease(eng::Ease::OutQuart);
    }
    if (d <= kShowDistance && hidden_) {
        hidden_ = false;
        eng::logInfo("shown");
        // z stays 1: a zero-depth scale has no inverse for the children.
        tweens.scale(transform(), glm::vec3(OriginalScale, 1), kShowSeconds)
            .from(glm::vec3(0, 0, 1))
            .ease(eng::Ease::OutElastic);
        if (!RideButton) tweens.rotate(transform(), {0, 0, 0}, kStraightenSeconds);
    }
}

void HideByDistance::wiggle() {
    if (hidden_ || glm::vec2(transform().localScale()) != OriginalScale) return;
    auto& tweens = engine().tweens();
    // A punch swings by its amount and back, ending where it began.
    tweens.punchScale(transform(), glm::vec3(OriginalScale * kWiggleScale, 0), kWiggleScaleSeconds);
    const float degrees = engine().random().range(0, 1) == 0 ? kWiggleDegrees : -kWiggleDegrees;
    tweens.punchRotation(transform(), {0, 0, degrees}, kWiggleTurnSeconds);
}

}  // namespace game
