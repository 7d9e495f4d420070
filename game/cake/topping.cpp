// The decorating piece's picture.
#include "game/cake/topping.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/sprite_renderer.h"

namespace game {

// Picks one entry of `sprites` at random when the piece starts and gives it to the sprite renderer
// on the same object, which does the drawing.
ENG_REGISTER(Topping)
void Topping::bind(eng::Binder<Topping>& b) { b.field("sprites", &Topping::sprites); }

void Topping::start() {
    auto* renderer = gameObject().getComponent<eng::SpriteRenderer>();
    if (!renderer) {
        eng::logWarning("Topping on '{}': no sprite renderer to show a picture", gameObject().name());
        return;
    }
    if (sprites.empty()) {
        eng::logWarning("Topping on '{}': no pictures to choose from; it shows none", gameObject().name());
        renderer->sprite.clear();
        return;
    }
    // The empty list has returned by now, so the upper bound is at least 0; three names give the
    // bounds 0 and 2.
    renderer->sprite = sprites[std::size_t(engine().random().range(0, int(sprites.size()) - 1))];
}

}  // namespace game
