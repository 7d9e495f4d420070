// Dragging on the plane z = 0 and the shake.
#include "game/state/util.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/timing/tween_service.h"
#include "game/state/game_data.h"

#include <cmath>

namespace game {

// Finds the world point under a finger by sending a ray from the main view to the plane z = 0, and
// passes shakes to the tween service. Without a running engine the point is the origin and a shake
// does nothing.
ENG_REGISTER(Util)
void Util::bind(eng::Binder<Util>&) {}

glm::vec3 Util::GetWorldPos(glm::vec2 screenPos, eng::GameObject* dragobject, bool locky, bool lockx) {
    eng::Engine* e = game::engine();
    if (!e) return glm::vec3(0);
    const eng::View& view = e->mainView();
    glm::vec2 point = screenPos;
    if (dragobject) {
        const glm::vec2 own = view.worldToScreen(dragobject->transform().position());
        // Locks act on the screen point before the ray is built, so they hold screen axes, not
        // world axes.
        if (lockx) point.x = own.x;
        if (locky) point.y = own.y;
    }
    const eng::Ray ray = view.rayThrough(point);
    if (std::abs(ray.direction.z) < 1e-6f) {
        // A camera looking along the plane never meets it.
        eng::logOnce(eng::LogLevel::Warning, "GetWorldPos: the camera looks along the plane z = 0");
        return glm::vec3(ray.origin.x, ray.origin.y, 0);
    }
    // Solves origin.z + t * direction.z = 0: origin z -10 and direction z 0.5 give t = 20.
    return ray.at(-ray.origin.z / ray.direction.z);
}

void Util::shake(eng::GameObject* obj) {
    eng::Engine* e = game::engine();
    if (!e || !obj) return;
    e->tweens().shakePosition(obj->transform(), kShakeSeconds, kShakeStrength);
}

}  // namespace game
