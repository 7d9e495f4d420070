// Makes a screen element pop in when it starts: after a delay it fades in and
// grows to its own size with an elastic bounce, and may fade out again 3 s
// after the pop-in began.
#pragma once

#include "engine/core/component.h"

#include <glm/vec2.hpp>

namespace game {

class FadeIn final : public eng::Component {
    ENG_COMPONENT(FadeIn)
public:
    static constexpr float kPopSeconds = 1.0f;
    static constexpr float kHideAfterSeconds = 3.0f;
    static constexpr float kHideSeconds = 1.0f;

    float delay = 0;
    bool startHidden = false;
    bool hideAfter = false;

    void start() override;
    glm::vec2 originalScale() const { return OriginalScale; }

private:
    glm::vec2 OriginalScale{1};
};

}  // namespace game
