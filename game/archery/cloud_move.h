// A cloud drifting across the sky, coming back in on the other side.
#pragma once

#include "engine/core/component.h"

namespace game {

class cloudMove final : public eng::Component {
    ENG_COMPONENT(cloudMove)
public:
    static constexpr float kWrapX = 12;  // world units either side of the middle

    float speed = 0;  // world units per frame

    void update() override;
};

}  // namespace game
