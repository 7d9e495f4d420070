// Level 8: the bread lies out of reach on a high shelf. A shake of the
// device shakes the picture and knocks the bread down; a tap on it wins.
// The level cannot be failed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/timing/tween.h"

#include <glm/glm.hpp>

namespace eng {
struct TapEvent;
}  // namespace eng

namespace game {

class Level8 final : public eng::Component {
    ENG_COMPONENT(Level8)
public:
    static constexpr float kCameraShakeSeconds = 1.0f;
    static constexpr glm::vec3 kCameraShakeAmplitude{1, 0, 0};  // world units
    static constexpr glm::vec3 kPushForce{0, -1, 0};            // newtons, for one physics step

    eng::Handle<eng::GameObject> bread;  // kinematic until the first shake

    void start() override;
    void shake();
    void onTap(const eng::TapEvent* tap);
    bool cameraShaking() const { return cameraShake_.active(); }

private:
    eng::Tween cameraShake_;
};

}  // namespace game
