// UI sample receiver.
#include "engine/samples/ui_sample_log.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace eng::ui {

ENG_REGISTER(UiSampleLog)

void UiSampleLog::bind(Binder<UiSampleLog>& b) {
    // The strings are the names that a scene's bindings use, so renaming one here breaks the
    // scenes that refer to it.
    b.op("OnClick", &UiSampleLog::OnClick)
        .op("OnToggle", &UiSampleLog::OnToggle)
        .op("OnSlider", &UiSampleLog::OnSlider);
}

void UiSampleLog::OnClick(GameObject* button) { logInfo("ui sample: tapped {}", button ? button->name() : "?"); }

void UiSampleLog::OnToggle(GameObject* toggle) {
    // A null sender, or one without a Toggle, writes no line, whereas OnClick logs a null button
    // as "?".
    auto* t = toggle ? toggle->getComponent<Toggle>() : nullptr;
    if (t) logInfo("ui sample: {} is {}", toggle->name(), t->isOn ? "on" : "off");
}

void UiSampleLog::OnSlider(GameObject* slider) {
    // The value is read from the slider when the call arrives.
    auto* s = slider ? slider->getComponent<Slider>() : nullptr;
    if (s) logInfo("ui sample: {} = {}", slider->name(), s->value);
}

}  // namespace eng::ui
