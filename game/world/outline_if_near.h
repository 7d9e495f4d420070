// Lights up a prop's outline while the general is within kNearDistance.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class SpriteOutline;
}

namespace game {

class OutlineIfNear final : public eng::Component {
    ENG_COMPONENT(OutlineIfNear)
public:
    static constexpr float kNearDistance = 3.0f;  // world units, below which the outline shows

    eng::Handle<eng::SpriteOutline> outline_component;

    void onEnable() override;
    void update() override;
};

}  // namespace game
