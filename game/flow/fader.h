// Fades a group of screen elements in or out on request (bound to UI events
// in the scenes): in, it becomes touchable again at the end; out, it stops
// taking touches and lets them through.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/timing/routine.h"

namespace eng::ui {
class CanvasGroup;
}

namespace game {

class Fader final : public eng::Component {
    ENG_COMPONENT(Fader)
public:
    static constexpr float kDefaultSeconds = 0.5f;

    float duration = kDefaultSeconds;

    void awake() override;
    void FadeIn();
    void FadeOut();

private:
    eng::Routine fade(float to);
    eng::Handle<eng::ui::CanvasGroup> m_canvasGroup;
    eng::RoutineId running_{};
};

}  // namespace game
