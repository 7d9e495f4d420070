// The outline of a prop near the general.
#include "game/world/outline_if_near.h"

#include "engine/render/components/sprite_outline.h"

namespace game {

ENG_REGISTER(OutlineIfNear)
void OutlineIfNear::bind(eng::Binder<OutlineIfNear>& b) {
    b.field("outline_component", &OutlineIfNear::outline_component);
}

void OutlineIfNear::onEnable() {}
void OutlineIfNear::update() {}

}  // namespace game
