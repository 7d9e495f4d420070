// Follow camera: framing, damping and zoom.
#include "engine/render/components/follow_camera.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/components/camera.h"

#include <cmath>
#include <memory>

namespace eng {

namespace {
// The engine's slot for the follow camera in charge: a subsystem with no
// part in the frame, made when the first follow camera is enabled. A
// handle, so a freed camera reads as none.
struct ActiveFollowCamera final : Subsystem {
    Handle<FollowCamera> camera;
};

Handle<FollowCamera>& activeSlot(Engine& engine) {
    auto* slot = engine.subsystem<ActiveFollowCamera>();
    if (!slot) slot = &engine.addSubsystem(std::make_unique<ActiveFollowCamera>());
    return slot->camera;
}
}  // namespace

ENG_REGISTER(FollowCamera)

void FollowCamera::bind(Binder<FollowCamera>& b) {
    b.field("target", &FollowCamera::target)
        .field("damping", &FollowCamera::damping)
        .field("orthographicSize", &FollowCamera::orthographicSize)
        .field("screenX", &FollowCamera::screenX)
        .field("screenY", &FollowCamera::screenY)
        .op("snap", &FollowCamera::snap);
}

FollowCamera* FollowCamera::active(Engine& engine) {
    auto* slot = engine.subsystem<ActiveFollowCamera>();
    return slot ? slot->camera.get() : nullptr;
}

void FollowCamera::onEnable() { activeSlot(engine()) = this; }

void FollowCamera::onDisable() {
    Handle<FollowCamera>& slot = activeSlot(engine());
    if (slot.get() != this) return;
    slot.reset();
    for (FollowCamera* other : engine().findObjectsOfType<FollowCamera>())
        if (other != this && other->isActiveAndEnabled()) slot = other;
}

Camera* FollowCamera::drivenCamera() const {
    if (auto* own = gameObject().getComponent<Camera>()) return own;
    return Camera::main(engine());
}

glm::vec3 FollowCamera::desiredPosition(const Camera& camera) const {
    glm::vec3 p = camera.transform().position();
    const GameObject* t = target.get();
    if (!t) return p;
    const glm::vec3 aim = t->transform().position();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * camera.view().aspect();
    // The target shows at (screenX, screenY) of the view: shift the centre away from it.
    p.x = aim.x + (0.5f - screenX) * 2.0f * halfW;
    p.y = aim.y + (0.5f - screenY) * 2.0f * halfH;
    return p;
}

void FollowCamera::follow(float fraction) {
    Camera* cam = drivenCamera();
    if (!cam) return;
    cam->orthographicSize = orthographicSize;
    if (!target) return;
    const glm::vec3 from = cam->transform().position();
    cam->transform().setPosition(from + (desiredPosition(*cam) - from) * fraction);
}

void FollowCamera::snap() { follow(1.0f); }

void FollowCamera::lateUpdate() {
    const float dt = engine().time().deltaTime;
    // Frame-rate independent: the gap shrinks by e^(-dt / damping) each frame.
    follow(damping <= 0 ? 1.0f : 1.0f - std::exp(-dt / damping));
}

}  // namespace eng
