// A small sample component: logs what enters and leaves its object's trigger
// volumes, and collisions that begin.
#pragma once

#include "engine/core/component.h"

namespace eng {

class TriggerLogger final : public Component {
    ENG_COMPONENT(TriggerLogger)
public:
    void onTriggerEnter(Collider3D& other) override;
    void onTriggerExit(Collider3D& other) override;
    void onCollisionEnter(const Collision3D& collision) override;
};

}  // namespace eng
