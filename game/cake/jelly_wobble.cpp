// The wobble: a sine squash and stretch under a falling envelope.
#include "game/cake/jelly_wobble.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace game {

// Enabling records the scale and restarts the clock, updates distort that recorded scale, and
// disabling puts it back, so distortion never accumulates.
ENG_REGISTER(JellyWobble)
void JellyWobble::bind(eng::Binder<JellyWobble>& b) {
    b.field("amplitude", &JellyWobble::amplitude)
        .field("frequency", &JellyWobble::frequency)
        .field("settleSeconds", &JellyWobble::settleSeconds);
}

void JellyWobble::onEnable() {
    rest_ = transform().localScale();
    time_ = 0;
}

void JellyWobble::onDisable() { transform().setLocalScale(rest_); }

void JellyWobble::update() {
    time_ += engine().time().deltaTime;
    // A settle time of zero or less ends the wobble at the first update, without dividing by it.
    const float left = settleSeconds > 0 ? 1 - time_ / settleSeconds : 0;
    if (left <= 0) {
        setEnabled(false);
        return;
    }
    // At 0.05 s with the defaults, s is 0.12 * 0.917 * 1 = 0.11: x grows to 1.11 while y shrinks
    // to 0.89.
    const float s = amplitude * left * std::sin(glm::two_pi<float>() * frequency * time_);
    transform().setLocalScale({rest_.x * (1 + s), rest_.y * (1 - s), rest_.z});
}

}  // namespace game
