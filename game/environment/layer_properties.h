// Marks a background layer and gathers its direct children when it starts.
// The other settings are kept for the scene and drive nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace eng {
class Camera;
}

namespace game {

class LayerProperties final : public eng::Component {
    ENG_COMPONENT(LayerProperties)
public:
    std::vector<eng::Handle<eng::GameObject>> child_list;
    std::vector<eng::Handle<eng::GameObject>> childrenObjects;
    float scrollSpeed = 0;
    eng::Handle<eng::Camera> MainCamera;
    float Smoothing = 1;

    void start() override;
};

}  // namespace game
