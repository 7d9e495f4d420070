// What one camera pass needs: its view-projection, the part of the target it
// covers, whether to clear, and where to draw.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>

namespace eng {

class RenderTarget;

struct CameraView {
    glm::mat4 viewProjection{1.0f};
    glm::vec4 viewport{0, 0, 1, 1};        // x, y, width, height as fractions of the target, from bottom-left
    std::optional<glm::vec4> clearColour;  // nothing: draw over what is there
    RenderTarget* target = nullptr;        // null: the screen

    // Orthographic view: orthoSize is half the visible height in world units,
    // aspect is width / height of the viewport; y is up.
    static glm::mat4 orthographic(glm::vec2 centre, float orthoSize, float aspect, float nearZ = -1000.0f,
                                  float farZ = 1000.0f);
    // Maps pixels of a canvas (0,0 bottom-left, width x height) to the viewport.
    static glm::mat4 pixelSpace(float width, float height);
};

}  // namespace eng
