// Eased parallax against the camera's movement.
#include "game/environment/parallax_basic.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/render/components/camera.h"

#include <algorithm>

namespace game {

ENG_REGISTER(ParallaxBasic)
void ParallaxBasic::bind(eng::Binder<ParallaxBasic>& b) {
    b.field("cam", &ParallaxBasic::cam)
        .field("distanceX", &ParallaxBasic::distanceX)
        .field("distanceY", &ParallaxBasic::distanceY)
        .field("smoothingX", &ParallaxBasic::smoothingX)
        .field("smoothingY", &ParallaxBasic::smoothingY);
}

glm::vec3 ParallaxBasic::smoothStep(const glm::vec3& p, const glm::vec3& q, float smoothing, float dt) {
    const float t = std::clamp(smoothing * dt, 0.0f, 1.0f);
    return p + (q - p) * t;
}

void ParallaxBasic::moveTowards(const glm::vec3& q, float smoothing) {
    // In a physics step the frame's time is the step's.
    const eng::Time& time = engine().time();
    const float dt = time.inFixedStep ? time.fixedDeltaTime : time.deltaTime;
    transform().setPosition(smoothStep(transform().position(), q, smoothing, dt));
}

void ParallaxBasic::start() {
    if (!cam)
        if (eng::Camera* main = eng::Camera::main(engine())) cam = &main->gameObject();
    eng::GameObject* c = cam.get();
    if (!c) return;
    // previousCamPos is still the origin here, and the first physics step
    // measures from it the other way round, so the two nearly cancel.
    const glm::vec3 p = transform().position();
    const glm::vec3 camAt = c->transform().position();
    moveTowards({p.x - distanceX * (previousCamPos.x - camAt.x), p.y - distanceY * (previousCamPos.y - camAt.y), p.z},
                smoothingX);
}

void ParallaxBasic::fixedUpdate() {
    eng::GameObject* c = cam.get();
    if (!c) return;
    const glm::vec3 camAt = c->transform().position();
    if (distanceX != 0) {
        const glm::vec3 p = transform().position();
        moveTowards({p.x + distanceX * (previousCamPos.x - camAt.x), p.y, p.z}, smoothingX);
    }
    if (distanceY != 0) {
        const glm::vec3 p = transform().position();
        moveTowards({p.x, p.y + distanceY * (previousCamPos.y - camAt.y), p.z}, smoothingY);
    }
    previousCamPos = camAt;
}

}  // namespace game
