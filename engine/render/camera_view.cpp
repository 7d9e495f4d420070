// Camera matrix helpers.
#include "engine/render/camera_view.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// Builds orthographic projections, one around a world-space centre and one for canvas pixels. An
// orthoSize of 5 with aspect 2 shows 20 by 10 units.
glm::mat4 CameraView::orthographic(glm::vec2 centre, float orthoSize, float aspect, float nearZ, float farZ) {
    const float halfH = orthoSize;
    const float halfW = orthoSize * aspect;
    return glm::ortho(centre.x - halfW, centre.x + halfW, centre.y - halfH, centre.y + halfH, nearZ, farZ);
}

// Pixel (0, 0) lands on (-1, -1) in clip space and (width, height) on (1, 1).
glm::mat4 CameraView::pixelSpace(float width, float height) {
    return glm::ortho(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
}

}  // namespace eng
