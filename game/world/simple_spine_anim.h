// Puts copies of one animated decoration out of step: the animation on
// track 0 restarts, looping, at a speed drawn from kMinSpeed..kMaxSpeed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class SkeletonAnimation;
}

namespace game {

class SimpleSpineAnim final : public eng::Component {
    ENG_COMPONENT(SimpleSpineAnim)
public:
    static constexpr float kMinSpeed = 0.8f;
    static constexpr float kMaxSpeed = 1.2f;

    eng::Handle<eng::SkeletonAnimation> skeletonAnimation;

    void awake() override;
    void start() override;
};

}  // namespace game
