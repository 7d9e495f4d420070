// The scene transition: fade out, load at the end of that frame, fade in.
#include "engine/services/scene_transition.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"

#include <algorithm>

namespace eng {

SceneTransition& SceneTransition::of(Engine& engine) {
    if (auto* t = engine.subsystem<SceneTransition>()) return *t;
    return engine.addSubsystem(std::make_unique<SceneTransition>());
}

bool SceneTransition::load(std::string_view scene) {
    if (busy()) {
        logInfo("scene transition: '{}' ignored, a transition to '{}' is under way", scene, target_);
        return false;
    }
    target_ = std::string(scene);
    phase_ = Phase::FadingOut;
    alpha_ = 0;
    loadRequested_ = false;
    return true;
}

void SceneTransition::afterInput(Engine& engine) {
    if (busy()) engine.input().suppressFrame();
}

void SceneTransition::render(Engine& engine) {
    // Runs late in the frame, so the load lands at this frame's end.
    const float dt = engine.time().unscaledDeltaTime;
    switch (phase_) {
        case Phase::Idle:
            return;
        case Phase::FadingOut:
            alpha_ = std::min(1.0f, alpha_ + dt / kFadeOutSeconds);
            if (alpha_ >= 1.0f && !loadRequested_) {
                engine.scenes().loadScene(target_);
                loadRequested_ = true;
                phase_ = Phase::FadingIn;
            }
            return;
        case Phase::FadingIn:
            // The first frame of the new scene still shows black.
            if (loadRequested_) {
                loadRequested_ = false;
                return;
            }
            alpha_ = std::max(0.0f, alpha_ - dt / kFadeInSeconds);
            if (alpha_ <= 0.0f) phase_ = Phase::Idle;
            return;
    }
}

}  // namespace eng
