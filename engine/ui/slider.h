// A horizontal slider: pressing or dragging along it sets the value between
// minValue and maxValue from where the pointer is; the fill's right edge and
// the handle follow the value, and onValueChanged runs on the target with
// the slider's object as the argument whenever the value changes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <glm/glm.hpp>

#include <string>

namespace eng::ui {

class Slider final : public Component {
    ENG_COMPONENT(Slider)
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Handle<GameObject> fillRect;    // a rect stretched from the left to the value
    Handle<GameObject> handleRect;  // a rect anchored at the value
    Handle<GameObject> target;
    std::string onValueChanged;
    bool interactable = true;

    // Clamped (and rounded, for whole numbers); runs the binding on a change.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0..1 between the ends.
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    void start() override;
    void onUiPress(const PointerEvent& e) override;
    void onUiDrag(const PointerEvent& e) override;

private:
    float clampValue(float v) const;
    void placeParts() const;
    void follow(glm::vec2 screen);
};

}  // namespace eng::ui
