// Level 16: the bread drops into a hole a while after the level starts; the
// child tilts the device to slide the cover over the hole in time, then
// takes the bread from the cover.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace eng {
class Routine;
struct TapEvent;
}  // namespace eng

namespace game {

class Level16 final : public eng::Component {
    ENG_COMPONENT(Level16)
public:
    static constexpr float kDropDelaySeconds = 5;
    static constexpr glm::vec3 kDropForce{0, -1, 0};  // newtons, for one physics step
    // A landed bread is lifted this far onto the cover, in world units.
    static constexpr float kLandLift = 0.2f;

    eng::Handle<eng::GameObject> holeCover;
    eng::Handle<eng::GameObject> bread;  // kinematic at start; its sphere collider is a trigger
    bool canpick = false;                // the bread rests on the cover
    float speed = 10;                    // world units per second at a full tilt

    void start() override;
    void update() override;
    void onTap(const eng::TapEvent* tap);
    // Told by the goal trigger on the bread.
    void dropInHole();
    void dropOnCover();
    bool dropped() const { return dropped_; }

private:
    eng::Routine wait3();
    bool dropped_ = false;
};

}  // namespace game
