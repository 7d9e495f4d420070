// Level 5: a bread that is thrown into the air a moment after the level
// starts. Tapping it wins (before the throw as well); letting it fall out
// of the picture fails.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace eng {
class Routine;
struct TapEvent;
}  // namespace eng

namespace game {

class Level5 final : public eng::Component {
    ENG_COMPONENT(Level5)
public:
    static constexpr int kMinThrowDelaySeconds = 1;
    static constexpr int kMaxThrowDelaySeconds = 3;
    static constexpr glm::vec3 kThrowForce{200, 400, 0};  // newtons, for one physics step
    static constexpr float kFallLineY = -5;               // world units

    eng::Handle<eng::GameObject> bread;
    int startn = 0;  // seconds before the throw

    void start() override;
    void update() override;
    void onTap(const eng::TapEvent* tap);
    bool thrown() const { return thrown_; }

private:
    eng::Routine startThrow();
    bool thrown_ = false;
};

}  // namespace game
