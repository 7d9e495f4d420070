// Parallax from the camera's movement since the start.
#include "game/environment/parallax_layer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/render/components/camera.h"

namespace game {

// Remembers where the camera and the layer stood at the start, then sets the layer's position from
// those two points in each physics step, so rounding errors do not build up.
ENG_REGISTER(ParallaxLayer)
void ParallaxLayer::bind(eng::Binder<ParallaxLayer>& b) {
    b.field("multiplier", &ParallaxLayer::multiplier).field("horizontalOnly", &ParallaxLayer::horizontalOnly);
}

void ParallaxLayer::start() {
    if (eng::Camera* main = eng::Camera::main(engine())) cameraTransform = &main->gameObject();
    if (eng::GameObject* c = cameraTransform.get()) startCameraPos = c->transform().position();
    startPos = transform().position();
}

void ParallaxLayer::fixedUpdate() {
    eng::GameObject* c = cameraTransform.get();
    // Without a main camera at the start the layer stays where it is.
    if (!c) return;
    // With a multiplier of 0.5, a camera now 10 right and 4 up puts the layer 5 right, and 2 up
    // unless horizontalOnly is set.
    const glm::vec3 d = c->transform().position() - startCameraPos;
    if (horizontalOnly)
        transform().setPosition({startPos.x + multiplier * d.x, startPos.y, startPos.z});
    else
        transform().setPosition(startPos + multiplier * d);
}

}  // namespace game
