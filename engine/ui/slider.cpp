// Slider: value from the pointer, parts placed from the value.
#include "engine/ui/slider.h"

#include "engine/core/game_object.h"
#include "engine/input/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_binding.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

// Pointer positions become a 0 to 1 fraction of the slider's screen rectangle, then a value
// through setNormalizedValue and setValue. Every value set through these methods passes clampValue
// and then placeParts, so the fill and handle match what was stored. Only setValue runs the
// binding.
ENG_REGISTER(Slider)

void Slider::bind(Binder<Slider>& b) {
    b.field("value", &Slider::value)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("target", &Slider::target)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("interactable", &Slider::interactable)
        .op("setValue", &Slider::setValue);
}

float Slider::clampValue(float v) const {
    // The ends are ordered first because std::clamp needs low before high, and a slider may run
    // backwards.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. A reversed range works: from 10 to 0, the value 7 gives -3
    // / -10 = 0.3.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// Only the horizontal anchors move, so the parts' own offsets and sizes are kept.
void Slider::placeParts() const {
    const float t = normalizedValue();
    if (GameObject* f = fillRect.get())
        if (auto* rt = f->getComponent<RectTransform>()) rt->anchorMax.x = t;
    if (GameObject* h = handleRect.get()) {
        if (auto* rt = h->getComponent<RectTransform>()) {
            rt->anchorMin.x = t;
            rt->anchorMax.x = t;
        }
    }
}

void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    placeParts();
}

void Slider::setValue(float v) {
    const float before = value;
    setValueWithoutNotify(v);
    // The comparison uses the stored, clamped value, so dragging on past an end or within one
    // whole step does not run the binding again.
    if (value != before) invokeBinding(target, onValueChanged, gameObject(), "slider");
}

// The scene's value is brought into range and shown without running the binding.
void Slider::start() { setValueWithoutNotify(value); }

void Slider::follow(glm::vec2 screen) {
    if (!interactable) return;
    auto* rt = gameObject().getComponent<RectTransform>();
    auto rect = rt ? rt->screenRect() : std::nullopt;
    if (!rect || rect->size().x <= 0) return;
    // On a rectangle 200 pixels wide starting at 100, a pointer at 150 gives 0.25. Over a range of
    // 0 to 10 that is 2.5, stored as 3 with wholeNumbers.
    setNormalizedValue(std::clamp((screen.x - rect->min.x) / rect->size().x, 0.0f, 1.0f));
}

void Slider::onUiPress(const PointerEvent& e) { follow(e.screenPosition); }
void Slider::onUiDrag(const PointerEvent& e) { follow(e.screenPosition); }

}  // namespace eng::ui
