// A hole cover that slides by itself as the device is tilted. A cover that
// carries one is moved by it alone (level 16's controller then leaves it be).
#pragma once

#include "engine/core/component.h"

namespace game {

class lv18holecover final : public eng::Component {
    ENG_COMPONENT(lv18holecover)
public:
    float speed = 10;  // world units per second at a full tilt

    void update() override;
};

}  // namespace game
