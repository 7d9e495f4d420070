// Orthographic camera: its view for the core and its pass for the device.
#include "engine/render/components/camera.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/components/render_names.h"
#include "engine/render/components/render_system.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace eng {

// Turns the object's transform and the public fields into two forms of one picture: a View for
// converting between screen and world, and a CameraView holding the matrix the device draws with.
// Both are built afresh on each call, so a moved object or changed field shows in the next one.
// The static lookup defers to the render subsystem and searches the engine itself only when there
// is none.
ENG_REGISTER(Camera)

void Camera::bind(Binder<Camera>& b) {
    b.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clear", &Camera::clear)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect);
}

glm::vec2 Camera::screenSize() const {
    if (auto* rs = engine().subsystem<RenderSystem>()) return rs->screenSize();
    return engine().mainView().screenSize;
}

View Camera::view() const {
    View v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.orthographicSize = orthographicSize;
    v.screenSize = screenSize();
    v.viewport = rect;
    return v;
}

CameraView Camera::cameraView(glm::vec2 targetSize) const {
    // One pixel is the least for either side, so w / h stays defined for an empty target or rect.
    // A rect half the width of 1920 by 1080 gives 960 / 1080, an aspect of about 0.89.
    const float w = std::max(rect.z * targetSize.x, 1.0f);
    const float h = std::max(rect.w * targetSize.y, 1.0f);
    const glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The camera looks along +z: mirror z so that farther objects get a
    // larger depth, as the projection expects.
    const glm::mat4 viewMatrix = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::inverse(placement);
    CameraView cv;
    // The projection is centred on zero because viewMatrix already moves the camera to the origin;
    // passing the position here would shift the picture twice.
    cv.viewProjection = CameraView::orthographic({0, 0}, orthographicSize, w / h) * viewMatrix;
    cv.viewport = rect;
    if (clear) cv.clearColour = backgroundColor.vec();
    return cv;
}

Camera* Camera::main(Engine& engine) {
    if (auto* rs = engine.subsystem<RenderSystem>()) return rs->mainCamera(engine);
    if (GameObject* tagged = engine.findWithTag(render_names::kMainCameraTag))
        if (auto* c = tagged->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return engine.findObjectOfType<Camera>();
}

}  // namespace eng
