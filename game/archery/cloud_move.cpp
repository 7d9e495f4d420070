// Drifting clouds.
#include "game/archery/cloud_move.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"

namespace game {

// Adds speed to the cloud's local x on each update and restarts it at -12 once the sum passes 12.
ENG_REGISTER(cloudMove)
void cloudMove::bind(eng::Binder<cloudMove>& b) { b.field("speed", &cloudMove::speed); }

void cloudMove::update() {
    glm::vec3 p = transform().localPosition();
    p.x = p.x + speed > kWrapX ? -kWrapX : p.x + speed;
    transform().setLocalPosition(p);
}

}  // namespace game
