// The off-screen target marker: while this component is enabled and its
// object is off screen, the HUD's arrow ("target_arrow" under "GameUI")
// stands at the screen edge nearest to the object and points at it. The
// missions put one on the soldier who waits for his item.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/vec2.hpp>

namespace game {

class TargetMarker final : public eng::Component {
    ENG_COMPONENT(TargetMarker)
public:
    static constexpr const char* kArrowName = "target_arrow";
    // How far inside the screen's edge the arrow stands (share of the shorter side).
    static constexpr float kEdgeInset = 0.08f;
    static constexpr float kRightAngle = 90.0f;

    eng::Handle<eng::GameObject> arrow;

    // The arrow's place in screen pixels and whether it shows, for a target at
    // `target` on a screen of `size`: none while the target is on screen.
    static bool edgePoint(glm::vec2 target, glm::vec2 size, glm::vec2& at, float& degrees);

    void start() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    void place(bool shown, glm::vec2 at, float degrees);
};

}  // namespace game
