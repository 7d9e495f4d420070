// Level 20: the bread swings on a rope; a swipe that starts on the rope cuts
// it. Cut at the right moment, the bread flies into the basket; at the wrong
// one it drops past it and is lost.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
struct SwipeEvent;
}  // namespace eng

namespace game {

class Level20 final : public eng::Component {
    ENG_COMPONENT(Level20)
public:
    // The bread is lost once it falls this far below the controller, in world units.
    static constexpr float kFallBelow = 1;

    eng::Handle<eng::GameObject> ankle;  // the rope the bread hangs from
    eng::Handle<eng::GameObject> bread;  // on a 2D hinge joint, with a child collider "breadcollider"

    void start() override;
    void update() override;
    void onSwipe(const eng::SwipeEvent* swipe);
    bool cut() const { return cut_; }

private:
    bool cut_ = false;
};

}  // namespace game
