// An orthographic camera: half the visible height in world units, a clear
// colour, a depth (lower draws first) and a viewport as fractions of the
// screen. It looks along its object's forward axis (+z), y up.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/view.h"
#include "engine/render/camera_view.h"

namespace eng {

class Camera final : public Component {
    ENG_COMPONENT(Camera)
public:
    static constexpr float kDefaultOrthographicSize = 5.0f;

    float orthographicSize = kDefaultOrthographicSize;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool clear = true;  // false: draws over the cameras below it
    float depth = 0;
    glm::vec4 rect{0, 0, 1, 1};  // viewport x, y, width, height, from bottom-left

    // The view this camera gives now, over the current screen size.
    View view() const;
    // The device-side pass for a target of the given pixel size.
    CameraView cameraView(glm::vec2 targetSize) const;

    glm::vec3 screenToWorld(glm::vec2 screen, float depthAhead = 10) const {
        return view().screenToWorld(screen, depthAhead);
    }
    glm::vec2 worldToScreen(const glm::vec3& world) const { return view().worldToScreen(world); }
    Ray rayThrough(glm::vec2 screen) const { return view().rayThrough(screen); }

    // The main camera of the engine's scene (see RenderSystem::mainCamera); may be null.
    static Camera* main(Engine& engine);

private:
    glm::vec2 screenSize() const;
};

}  // namespace eng
