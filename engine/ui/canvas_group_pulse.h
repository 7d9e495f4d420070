// Fades the CanvasGroup beside it back and forth between two alphas for
// ever (a gentle "look here"); used by the UI sample.
#pragma once

#include "engine/core/component.h"
#include "engine/timing/tween.h"

namespace eng::ui {

class CanvasGroupPulse final : public Component {
    ENG_COMPONENT(CanvasGroupPulse)
public:
    static constexpr float kDefaultSeconds = 1.2f;  // one way

    float from = 1.0f;
    float to = 0.25f;
    float seconds = kDefaultSeconds;

    void start() override;
    void onDisable() override { pulse_.kill(); }

private:
    Tween pulse_;
};

}  // namespace eng::ui
