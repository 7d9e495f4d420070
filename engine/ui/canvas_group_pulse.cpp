// Canvas group pulse: a ping-pong alpha tween.
#include "engine/ui/canvas_group_pulse.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"

namespace eng::ui {

// On start, an endless eased tween begins to swing the alpha of the CanvasGroup on the same object
// between two values. The handle is kept in pulse_ so that disabling the component can stop it.
ENG_REGISTER(CanvasGroupPulse)

void CanvasGroupPulse::bind(Binder<CanvasGroupPulse>& b) {
    b.field("from", &CanvasGroupPulse::from)
        .field("to", &CanvasGroupPulse::to)
        .field("seconds", &CanvasGroupPulse::seconds);
}

void CanvasGroupPulse::start() {
    auto* group = gameObject().getComponent<CanvasGroup>();
    if (!group) {
        logWarning("'{}': a canvas group pulse needs a CanvasGroup on the same object", gameObject().path());
        return;
    }
    // The group takes its starting alpha here, whatever the scene had set. One leg lasts
    // `seconds`, so the default 1.2 gives a full cycle of 2.4 seconds.
    group->alpha = from;
    pulse_ = tweenAlpha(engine().tweens(), *group, to, seconds)
                 .from(from)
                 .ease(Ease::InOutSine)
                 .loops(Tween::kForever, LoopType::PingPong);
}

}  // namespace eng::ui
