// Button: tap binding and press feedback.
#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_binding.h"

namespace eng::ui {

// A press shrinks the object with a short tween, and the matching release grows it back, then
// sends the binding if the pointer is still over the button. held_ pairs the two events, so a
// release without an accepted press does nothing. restScale_ carries the unpressed scale from
// press to release or disable.
ENG_REGISTER(Button)

void Button::bind(Binder<Button>& b) {
    b.field("target", &Button::target)
        .field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable)
        .op("click", &Button::click);
}

void Button::click() { invokeBinding(target, onClick, gameObject(), "button"); }

void Button::scaleTo(glm::vec3 scale) {
    // The previous tween is stopped first, so a quick release does not leave two tweens driving
    // the same scale.
    feedback_.kill();
    feedback_ = engine().tweens().scale(transform(), scale, kFeedbackSeconds).ignoreTimeScale();
}

void Button::onUiPress(const PointerEvent&) {
    if (!interactable) return;
    // The scale is sampled only while no feedback runs. A second tap during the grow-back might
    // otherwise store 0.95 as the rest scale, and the button would shrink further with every fast
    // tap.
    if (!held_ && !feedback_.active()) restScale_ = transform().localScale();
    held_ = true;
    scaleTo(restScale_ * kPressedScale);
}

void Button::onUiRelease(const PointerEvent& e) {
    if (!held_) return;
    held_ = false;
    scaleTo(restScale_);
    // Let go off the button: no tap (a child sliding away changes their mind).
    if (interactable && releasedOver(e.screenPosition)) click();
}

bool Button::releasedOver(glm::vec2 screen) const {
    auto* rt = gameObject().getComponent<RectTransform>();
    GameObject* parent = gameObject().parent();
    if (!rt || !parent) return true;
    auto parentFrame = RectTransform::frameOf(*parent);
    if (!parentFrame) return true;
    // The rectangle at rest, not shrunk by the press.
    return parentFrame->space.apply(rt->layoutIn(parentFrame->rect)).contains(screen);
}

void Button::onDisable() {
    if (!held_) return;
    held_ = false;
    feedback_.kill();
    transform().setLocalScale(restScale_);
}

}  // namespace eng::ui
