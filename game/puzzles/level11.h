// Level 11: the bread is steered by tilting the device, sideways off its
// shelf and along the ground into the basket; what stands in its way the
// child slides aside with a finger.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace eng {
struct DragEvent;
}  // namespace eng

namespace game {

class Level11 final : public eng::Component {
    ENG_COMPONENT(Level11)
public:
    std::vector<eng::Handle<eng::GameObject>> dragObjects;  // what a finger may slide
    eng::Handle<eng::GameObject> bread;
    float speed = 10;  // world units per second at a full tilt

    void start() override;
    void update() override;
    void onDrag(const eng::DragEvent* drag);
};

}  // namespace game
