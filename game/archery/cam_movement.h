// The bow game's camera: it follows the arrow in flight, easing towards it,
// and jumps back to its place when the next arrow is on the bow.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

namespace game {

class camMovement final : public eng::Component {
    ENG_COMPONENT(camMovement)
public:
    static constexpr glm::vec3 kRestPosition{0, 0, -9.32f};  // world units

    eng::Handle<eng::GameObject> arrow;

    void update() override;
    // Back to its place, letting go of the arrow it followed.
    void resetCamera();
    void setArrow(eng::GameObject* followed) { arrow = followed; }
};

}  // namespace game
