// The pop-in drives the element's canvas group (one is added when it has none).
#include "game/flow/fade_in.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/flow_ui.h"

namespace game {

ENG_REGISTER(FadeIn)
void FadeIn::bind(eng::Binder<FadeIn>& b) {
    b.field("delay", &FadeIn::delay).field("startHidden", &FadeIn::startHidden).field("hideAfter", &FadeIn::hideAfter);
}

void FadeIn::start() {
    const glm::vec3 s = transform().localScale();
    OriginalScale = {s.x, s.y};
    eng::ui::CanvasGroup& group = flow::groupOf(gameObject());
    if (startHidden) group.alpha = 0;
    auto& tweens = engine().tweens();
    tweens.value(group, 0.0f, 1.0f, kPopSeconds, [&group](float a) { group.alpha = a; }).delay(delay);
    // A depth of 1, not 0: a flat scale has no inverse for the pointer.
    tweens
        .value(*this, glm::vec3(0, 0, 1), glm::vec3(OriginalScale, 1), kPopSeconds,
               [this](glm::vec3 v) { transform().setLocalScale(v); })
        .delay(delay)
        .ease(eng::Ease::OutElastic);
    if (hideAfter)
        engine().timers().schedule(gameObject(), "fadeInHide", delay + kHideAfterSeconds,
                                   [this] { flow::fadeGroup(gameObject(), 0, kHideSeconds); });
}

}  // namespace game
