// The explosion helper. The "play" trigger goes to the object as a message,
// so whatever animates the puff (ExplodePuff here) answers it.
#include "game/puzzles/explosion_effect.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/puzzles/puzzle_names.h"

namespace game {

eng::GameObject* ExplosionEffect::play(eng::Engine& engine, const eng::GameObject* bread) {
    eng::GameObject* boom = engine.find(puzzle_names::kExplode);
    if (!boom) boom = engine.findIncludingInactive(puzzle_names::kExplode);
    if (!boom) {
        eng::logWarning("puzzle: no '{}' object for the explosion", puzzle_names::kExplode);
        return nullptr;
    }
    boom->setActive(true);
    if (bread) boom->transform().setPosition(bread->transform().position() + kOffsetAboveBread);
    boom->sendMessage(puzzle_names::kTriggerPlay);
    engine.destroy(boom, kLifeSeconds);
    return boom;
}

}  // namespace game
