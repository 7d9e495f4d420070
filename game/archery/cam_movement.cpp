// Following the arrow.
#include "game/archery/cam_movement.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

#include <algorithm>

namespace game {

ENG_REGISTER(camMovement)
void camMovement::bind(eng::Binder<camMovement>& b) {
    b.field("arrow", &camMovement::arrow).op("resetCamera", &camMovement::resetCamera);
}

void camMovement::update() {
    // A destroyed arrow reads as none: the camera stays until the next reset.
    eng::GameObject* followed = arrow.get();
    if (!followed) return;
    const float t = std::clamp(engine().time().deltaTime, 0.0f, 1.0f);
    const glm::vec3 p = transform().position();
    const glm::vec3 to = followed->transform().position();
    transform().setPosition({p.x + (to.x - p.x) * t, p.y + (to.y - p.y) * t, p.z});
}

// The arrow followed until now is let go: it is destroyed only at the end
// of the frame that made the next one, and following it through that frame
// would leave the camera a step off its place for the next aim.
void camMovement::resetCamera() {
    transform().setPosition(kRestPosition);
    arrow.reset();
}

}  // namespace game
