// Toggle: flips on tap, shows its graphic, runs its binding.
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_binding.h"

namespace eng::ui {

// A press arms the toggle and a release over its screen rectangle flips it. setIsOn is the path
// that runs the binding, after the value and graphic are updated, so the receiver sees the new
// state.
ENG_REGISTER(Toggle)

void Toggle::bind(Binder<Toggle>& b) {
    b.field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("target", &Toggle::target)
        .field("onValueChanged", &Toggle::onValueChanged)
        .field("interactable", &Toggle::interactable)
        .op("setIsOn", &Toggle::setIsOn)
        .op("toggle", &Toggle::toggle);
}

void Toggle::showGraphic() const {
    if (GameObject* g = graphic.get()) g->setActive(isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    setIsOnWithoutNotify(on);
    invokeBinding(target, onValueChanged, gameObject(), "toggle");
}

// Shows the scene's initial state without running the binding.
void Toggle::start() { showGraphic(); }

// Interactable is sampled at the press, and that answer decides whether the release counts.
void Toggle::onUiPress(const PointerEvent&) { held_ = interactable; }

void Toggle::onUiRelease(const PointerEvent& e) {
    if (!held_) return;
    held_ = false;
    auto* rt = gameObject().getComponent<RectTransform>();
    auto rect = rt ? rt->screenRect() : std::nullopt;
    // Without a screen rectangle there is nothing to test against, so the release counts as a tap.
    if (!rect || rect->contains(e.screenPosition)) toggle();
}

}  // namespace eng::ui
