// A world button that shows only while the general is close: it pops in
// within kShowDistance, shrinks away beyond kHideDistance (between the two
// it keeps its state, so it never flickers at the edge) and, except on the
// mount button, wiggles now and then to draw the eye.
#pragma once

#include "engine/core/component.h"

#include <glm/vec2.hpp>

namespace game {

class HideByDistance final : public eng::Component {
    ENG_COMPONENT(HideByDistance)
public:
    static constexpr float kShowDistance = 3.0f;  // world units
    static constexpr float kHideDistance = 3.1f;
    static constexpr float kHideSeconds = 0.25f;
    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kStraightenSeconds = 0.25f;
    static constexpr float kWiggleEverySeconds = 3.0f;
    static constexpr float kWiggleScale = 0.9f;
    static constexpr float kWiggleScaleSeconds = 0.5f;
    static constexpr float kWiggleDegrees = 20.0f;
    static constexpr float kWiggleTurnSeconds = 1.0f;

    bool RideButton = false;

    void start() override;
    void update() override;
    void wiggle();

    bool hidden() const { return hidden_; }
    glm::vec2 originalScale() const { return OriginalScale; }

private:
    glm::vec2 OriginalScale{1};
    bool hidden_ = false;
};

}  // namespace game
