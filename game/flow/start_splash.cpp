// The start scene's hand-over to the main menu.
#include "game/flow/start_splash.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

namespace game {

// Adds up unscaled frame time until `delay` is reached, then loads the next scene; done_ keeps
// later frames from loading it again.
ENG_REGISTER(StartSplash)
void StartSplash::bind(eng::Binder<StartSplash>& b) { b.field("delay", &StartSplash::delay); }

void StartSplash::start() {
    // A delay of zero or less leaves from start, without waiting for an update.
    if (delay <= 0) moveOn();
}

void StartSplash::update() {
    if (done_) return;
    waited_ += engine().time().unscaledDeltaTime;
    if (waited_ >= delay) moveOn();
}

void StartSplash::moveOn() {
    if (done_) return;
    done_ = true;
    engine().scenes().loadScene(kNextScene);
}

}  // namespace game
