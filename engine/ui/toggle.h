// An on/off switch: a tap flips isOn, shows or hides its graphic (the check
// mark), and runs onValueChanged on the target with the toggle's object as
// the argument (how scenes bind OnToggle).
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <string>

namespace eng::ui {

class Toggle final : public Component {
    ENG_COMPONENT(Toggle)
public:
    bool isOn = false;
    Handle<GameObject> graphic;  // shown while on
    Handle<GameObject> target;
    std::string onValueChanged;
    bool interactable = true;

    // Runs the binding when the value changes.
    void setIsOn(bool on);
    // Sets the value and its graphic without telling anyone (loading state).
    void setIsOnWithoutNotify(bool on);
    void toggle() { setIsOn(!isOn); }

    void start() override;
    void onUiPress(const PointerEvent& e) override;
    void onUiRelease(const PointerEvent& e) override;

private:
    void showGraphic() const;
    bool held_ = false;
};

}  // namespace eng::ui
