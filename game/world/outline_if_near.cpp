// The outline of a prop near the general.
#include "game/world/outline_if_near.h"

#include "engine/core/game_object.h"
#include "engine/render/components/sprite_outline.h"
#include "game/world/level1.h"

#include <glm/geometric.hpp>

namespace game {

// Each frame switches the outline on its own object on or off by comparing the general's distance
// with kNearDistance.
ENG_REGISTER(OutlineIfNear)
void OutlineIfNear::bind(eng::Binder<OutlineIfNear>& b) {
    b.field("outline_component", &OutlineIfNear::outline_component);
}

// Runs at every enabling and replaces whatever outline the scene had bound.
void OutlineIfNear::onEnable() { outline_component = gameObject().getComponent<eng::SpriteOutline>(); }

void OutlineIfNear::update() {
    eng::SpriteOutline* outline = outline_component.get();
    Level1* level = Level1::instance.get();
    eng::GameObject* general = level ? level->player.get() : nullptr;
    // Without a general the outline keeps its last state.
    if (!outline || !general) return;
    const float d = glm::distance(general->transform().position(), transform().position());
    outline->setEnabled(d < kNearDistance);
}

}  // namespace game
