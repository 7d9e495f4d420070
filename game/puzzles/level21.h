// Level 21: the saw. A saw device comes down beside the bread with a blade
// on each side; the two poles stand in the blades' way until the child
// spreads them apart with a pinch. Once the device has passed below the
// bread, the bread may be taken; a blade that meets a pole blows it up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace eng {
class Routine;
struct PinchEvent;
struct TapEvent;
}  // namespace eng

namespace game {

class Level21 final : public eng::Component {
    ENG_COMPONENT(Level21)
public:
    static constexpr glm::vec3 kDescentPerStep{0, -0.004f, 0};  // world units per physics step, own axes
    static constexpr float kBladeDegreesPerStep = 5;
    static constexpr float kPoleStepPerPinch = 0.1f;  // world units per pinch update

    eng::Handle<eng::GameObject> pole1;  // moves left when the fingers spread
    eng::Handle<eng::GameObject> pole2;  // moves right
    eng::Handle<eng::GameObject> saw1;
    eng::Handle<eng::GameObject> saw2;
    eng::Handle<eng::GameObject> bread;
    eng::Handle<eng::GameObject> sawDevice;
    bool canpick = false;   // the saw device is below the bread
    bool Pinching = false;  // a pinch is going on

    void start() override;
    void fixedUpdate() override;
    void onPinch(const eng::PinchEvent* pinch);
    void onTap(const eng::TapEvent* tap);
    // From the goal trigger, when a blade meets a pole.
    void sawed();

private:
    eng::Routine runAfterInstructions();
    void movePoles(float delta);
    // The descent and the blades wait for the instructions to close.
    bool running_ = false;
};

}  // namespace game
