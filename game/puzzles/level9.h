// Level 9: a bread falls past a hand that strikes once when the child taps.
// The goal trigger on the hand catches a bread that meets it; a bread that
// falls out of the picture fails.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace eng {
class Routine;
struct TapEvent;
}  // namespace eng

namespace game {

class Level9 final : public eng::Component {
    ENG_COMPONENT(Level9)
public:
    static constexpr float kDropDelaySeconds = 3;
    static constexpr glm::vec3 kDropForce{0, -200, 0};  // newtons, for one physics step
    static constexpr float kFallLineY = -5;             // world units
    static constexpr float kStrikeDistance = 2;         // world units, to the left and back
    static constexpr float kStrikeSeconds = 0.2f;
    static constexpr float kReturnSeconds = 1.0f;

    eng::Handle<eng::GameObject> hand;
    eng::Handle<eng::GameObject> bread;  // kinematic until it drops
    eng::Handle<eng::GameObject> touchArea;
    bool locker = false;  // the hand has struck

    void start() override;
    void update() override;
    void onTap(const eng::TapEvent* tap);
    void handout();
    void over();
    bool dropped() const { return dropped_; }

private:
    eng::Routine wait3();
    bool dropped_ = false;
};

}  // namespace game
