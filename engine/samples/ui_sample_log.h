// The UI sample's receiver: writes a line for each button tap, toggle
// change and slider move bound to it by name, so a run shows the bindings.
#pragma once

#include "engine/core/component.h"

namespace eng::ui {

class UiSampleLog final : public Component {
    ENG_COMPONENT(UiSampleLog)
public:
    void OnClick(GameObject* button);
    void OnToggle(GameObject* toggle);
    void OnSlider(GameObject* slider);
};

}  // namespace eng::ui
