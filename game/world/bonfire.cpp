// The bonfire's life: twenty seconds of game time from its first frame.
#include "game/world/bonfire.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/timing/timer_service.h"

namespace game {

ENG_REGISTER(Bonfire)
void Bonfire::bind(eng::Binder<Bonfire>&) {}

void Bonfire::start() {
    // On the fire's object: the timer dies with it, and not with its hiding.
    engine().timers().schedule(gameObject(), "burnOut", kBurnSeconds, [this] { gameObject().setActive(false); });
}

}  // namespace game
