// Level 17: breads in the dark. The child sees them for a while, then the
// light goes out and they must be tapped where they were; when the light
// comes back, every bread must be gone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace eng {
class Routine;
struct TapEvent;
}  // namespace eng

namespace game {

class Level17 final : public eng::Component {
    ENG_COMPONENT(Level17)
public:
    static constexpr float kLightSeconds = 3;
    static constexpr float kDarkSeconds = 3;
    // A tap in the light nudges the bread: a small swing, in degrees and seconds.
    static constexpr float kNudgeDegrees = 12;
    static constexpr float kNudgeSeconds = 0.3f;

    std::vector<eng::Handle<eng::GameObject>> breads;  // each named "bread"
    eng::Handle<eng::GameObject> black;                // the darkness, inactive at start
    bool isblack = false;

    void start() override;
    void onTap(const eng::TapEvent* tap);

private:
    eng::Routine wait3();
    eng::Routine wait32();
};

}  // namespace game
