// A button: a tap on it (pressed and released over it) runs the operation
// named by onClick on the target object, with the button's own object as
// the argument. While held it shrinks a little, so a child sees it give.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/timing/tween.h"

#include <glm/glm.hpp>

#include <string>

namespace eng::ui {

class Button final : public Component {
    ENG_COMPONENT(Button)
public:
    static constexpr float kPressedScale = 0.92f;  // of the button's resting scale
    static constexpr float kFeedbackSeconds = 0.08f;

    Handle<GameObject> target;
    std::string onClick;
    bool interactable = true;

    // Runs the binding as a tap would (scripts and tests).
    void click();

    void onUiPress(const PointerEvent& e) override;
    void onUiRelease(const PointerEvent& e) override;
    void onDisable() override;

private:
    void scaleTo(glm::vec3 scale);
    bool releasedOver(glm::vec2 screen) const;

    glm::vec3 restScale_{1};
    bool held_ = false;
    Tween feedback_;
};

}  // namespace eng::ui
