// Follows a target with the camera: moves the camera's x and y so that the
// target sits at a chosen point of the screen (screenY is the vertical
// framing, 0 bottom to 1 top), easing in over `damping` seconds, and sets
// the camera's orthographic size from its own (the zoom, which tweens may
// animate). It drives the Camera on its own object, else the main camera.
// Which one is in charge is kept per engine, so two engines never share it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {

class Camera;
class Engine;

class FollowCamera final : public Component {
    ENG_COMPONENT(FollowCamera)
public:
    static constexpr float kDefaultDamping = 0.25f;  // seconds to cover most of the gap

    Handle<GameObject> target;
    float damping = kDefaultDamping;  // 0 snaps
    float orthographicSize = 5.0f;
    float screenX = 0.5f;
    float screenY = 0.5f;

    // The engine's follow camera enabled most recently and still enabled; may be null.
    static FollowCamera* active(Engine& engine);

    // Where the camera would go to frame the target now (its z kept).
    glm::vec3 desiredPosition(const Camera& camera) const;
    // Jumps onto the target at once (after a scene load or a cut).
    void snap();

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    Camera* drivenCamera() const;
    void follow(float fraction);
};

}  // namespace eng
