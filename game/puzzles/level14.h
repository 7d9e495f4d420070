// Level 14: the hungry mouse. A mouse comes out and runs for the bread; a
// finger resting on the bread stops it, and holding on long enough makes it
// give up and run away. Reached first, the bread is carried off.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace eng {
class Routine;
class SpriteRenderer;
struct FingerHoverEvent;
}  // namespace eng

namespace game {

class Level14 final : public eng::Component {
    ENG_COMPONENT(Level14)
public:
    static constexpr float kWaitSeconds = 2;
    static constexpr glm::vec3 kRunPerStep{-0.01f, 0, 0};  // world units per physics step, the mouse's own axes
    static constexpr int kHoldStepsToWin = 200;
    static constexpr float kCarriedOffX = -3;    // the bread past this line is lost
    static constexpr float kRunOffDistance = 3;  // beyond the controller, along x
    static constexpr float kRunOffSeconds = 3;

    eng::Handle<eng::GameObject> mouse;  // inactive at start; its child "mouseidle" is the idle picture
    eng::Handle<eng::GameObject> bread;
    eng::Handle<eng::SpriteRenderer> runsp;
    eng::Handle<eng::SpriteRenderer> idlesp;
    bool started = false;     // the mouse is out
    bool onTouching = false;  // a finger is on the bread
    bool isCatch = false;     // the mouse has the bread
    int holdtime = 0;         // physics steps the bread has been held

    void start() override;
    void fixedUpdate() override;
    void onFingerHover(const eng::FingerHoverEvent* hover);
    // From the goal trigger on the mouse, when it reaches the bread.
    void mouseHitBread();

private:
    eng::Routine wait2();
    // Returns true when the mouse gives up: the level is won.
    bool stepRun(eng::GameObject& m);
    void showIdle(bool idle);
    void runOff(eng::GameObject& m);
};

}  // namespace game
