// The main camera's view as the core sees it: enough to turn screen points
// into world points and rays, for input, gestures, physics picking and
// scripts. The render module's camera component keeps it current; without a
// camera the default view is an orthographic camera at (0, 0, -10) looking
// along +z with a half height of 5 world units.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 at(float t) const { return origin + direction * t; }
};

struct View {
    glm::vec3 position{0, 0, -10};
    glm::quat rotation{1, 0, 0, 0};
    float orthographicSize = 5;  // half the view's height in world units
    glm::vec2 screenSize{1280, 720};
    glm::vec4 viewport{0, 0, 1, 1};  // normalised x, y, width, height

    float aspect() const { return (screenSize.x * viewport.z) / (screenSize.y * viewport.w); }
    // Screen pixels (origin bottom-left) to a world point at `depth` in front of the camera.
    glm::vec3 screenToWorld(glm::vec2 screen, float depth = 10) const;
    glm::vec2 worldToScreen(const glm::vec3& world) const;
    Ray rayThrough(glm::vec2 screen) const;
    glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }
};

}  // namespace eng
