// Level 18: a bread with a cartoon skull beside it. Eating it as it is makes
// the child sick; rubbing the skull away with a finger first makes it safe.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class SpriteRenderer;
struct FingerMotionEvent;
struct TapEvent;
}  // namespace eng

namespace game {

class Level18 final : public eng::Component {
    ENG_COMPONENT(Level18)
public:
    static constexpr float kRubAlphaPerMotion = 0.004f;
    static constexpr float kSafeAlpha = 0.01f;  // at or below this the bread may be taken
    // Alpha reaches zero only up to float rounding after 250 rubs.
    static constexpr float kGoneAlpha = 1e-4f;

    eng::Handle<eng::GameObject> skull;
    eng::Handle<eng::GameObject> bread;
    eng::Handle<eng::SpriteRenderer> sp;  // the skull's, taken at start
    float myalpha = 1;

    void start() override;
    void onFingerMotion(const eng::FingerMotionEvent* motion);
    void onTap(const eng::TapEvent* tap);
};

}  // namespace game
