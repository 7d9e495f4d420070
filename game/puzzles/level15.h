// Level 15: a bread that grows with every tap. Ten taps make it big enough;
// then the child must stop: a quiet while wins, an eleventh tap bursts it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
struct TapEvent;
}

namespace game {

class Level15 final : public eng::Component {
    ENG_COMPONENT(Level15)
public:
    static constexpr int kFullN = 11;            // n after ten taps
    static constexpr int kBurstN = 12;           // n after an eleventh tap
    static constexpr int kStepsToWin = 200;      // physics steps without a tap (4 s at 0.02 s)
    static constexpr float kGrowthPerN = 0.01f;  // scale added per tap, times n

    eng::Handle<eng::GameObject> bread;
    int n = 1;          // taps so far plus one
    int timecount = 0;  // physics steps since the tenth tap

    void start() override;
    void fixedUpdate() override;
    void onTap(const eng::TapEvent* tap);
};

}  // namespace game
