// Tints every renderer of its object and its children, as they were when the
// component was made. Each renderer's own colour is changed, so a material
// that other objects share keeps its colour.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace game {

class ColorChanger final : public eng::Component {
    ENG_COMPONENT(ColorChanger)
public:
    std::vector<eng::Handle<eng::Component>> renderers;
    eng::Color childrenColor = eng::Color::white();

    void awake() override;
    void ChangeColor();
    void ChangeColor(eng::Color colour);
};

}  // namespace game
