// Level 7: a girl walks to and fro under the bread and takes it if it lies
// in her way. After her fourth turn she stops, and only then does a tap on
// the bread win; the touch area drops the bread to the ground.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace eng {
class Animator;
class Routine;
struct TapEvent;
}  // namespace eng

namespace game {

class Level7 final : public eng::Component {
    ENG_COMPONENT(Level7)
public:
    static constexpr float kTurnX = 4;           // world units either side of x = 0
    static constexpr float kPickupReach = 0.2f;  // world units in x
    static constexpr float kPauseSeconds = 1;    // she stands still after a pickup
    static constexpr float kBreadGoneSeconds = 0.5f;
    static constexpr glm::vec3 kDropPush{0, -1, 0};  // newtons, for one physics step
    // Not a trigger of the original walk: she stands still once she has stopped.
    static constexpr const char* kIdleState = "idle";

    eng::Handle<eng::GameObject> girl;
    eng::Handle<eng::GameObject> bread;  // kinematic at start
    eng::Handle<eng::GameObject> touchArea;
    eng::Handle<eng::Animator> anim;   // the girl's
    eng::Handle<eng::Animator> anim2;  // her child "girlwalk"'s
    float xspeed = -0.03f;             // world units per physics step
    bool stop = false;
    int walkround = 4;  // turns still to come

    void start() override;
    void fixedUpdate() override;
    void onTap(const eng::TapEvent* tap);

private:
    void turn(eng::GameObject& g);
    void pickUp();
    eng::Routine wait1second();
};

}  // namespace game
