// Orthographic view math.
#include "engine/core/view.h"

namespace eng {

glm::vec3 View::screenToWorld(glm::vec2 screen, float depth) const {
    glm::vec2 origin{viewport.x * screenSize.x, viewport.y * screenSize.y};
    glm::vec2 size{viewport.z * screenSize.x, viewport.w * screenSize.y};
    // In the default 1280 by 720 view, screen (960, 540) gives ndc (0.5, 0.5), which lands about
    // 4.44 units right of the view axis and 2.5 above it.
    glm::vec2 ndc = (screen - origin) / size * 2.0f - 1.0f;  // -1..1
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    glm::vec3 local{ndc.x * halfW, ndc.y * halfH, depth};
    return position + rotation * local;
}

glm::vec2 View::worldToScreen(const glm::vec3& world) const {
    glm::vec3 local = glm::inverse(rotation) * (world - position);
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    // A zero half extent puts the point at the viewport's centre on that axis instead of dividing
    // by zero. local.z is dropped, so points along one view ray share a pixel.
    glm::vec2 ndc{halfW != 0 ? local.x / halfW : 0, halfH != 0 ? local.y / halfH : 0};
    glm::vec2 origin{viewport.x * screenSize.x, viewport.y * screenSize.y};
    glm::vec2 size{viewport.z * screenSize.x, viewport.w * screenSize.y};
    return origin + (ndc + 1.0f) * 0.5f * size;
}

Ray View::rayThrough(glm::vec2 screen) const { return {screenToWorld(screen, 0), forward()}; }

}  // namespace eng
