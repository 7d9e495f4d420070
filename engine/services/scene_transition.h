// Loads a scene behind a short fade to black and back. While a transition
// runs, input is ignored and a second request is ignored too. The fade runs
// on unscaled time, so it works while the game is paused; the renderer draws
// overlayAlpha() over everything.
#pragma once

#include "engine/core/subsystem.h"

#include <string>
#include <string_view>

namespace eng {

class SceneTransition final : public Subsystem {
public:
    static constexpr float kFadeOutSeconds = 0.25f;
    static constexpr float kFadeInSeconds = 0.25f;

    // The engine's transition service, added on first use.
    static SceneTransition& of(Engine& engine);

    // Starts a transition; false (and nothing happens) while one runs.
    bool load(std::string_view scene);
    bool busy() const { return phase_ != Phase::Idle; }
    float overlayAlpha() const { return alpha_; }
    const std::string& target() const { return target_; }

    void afterInput(Engine& engine) override;
    void render(Engine& engine) override;

private:
    enum class Phase { Idle, FadingOut, FadingIn };
    Phase phase_ = Phase::Idle;
    std::string target_;
    float alpha_ = 0;
    bool loadRequested_ = false;
};

}  // namespace eng
