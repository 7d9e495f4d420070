// A fade is a routine stepped after each frame is drawn; a new fade stops the
// one running, so the last request wins.
#include "game/flow/fader.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

#include <algorithm>

namespace game {

// Runs one coroutine for both directions, with a target alpha of 1 or 0, on the canvas group that
// awake() finds or adds. The group is fetched again through its handle after each wait, and the
// fade ends quietly if it has gone.
ENG_REGISTER(Fader)
void Fader::bind(eng::Binder<Fader>& b) {
    b.field("duration", &Fader::duration).op("FadeIn", &Fader::FadeIn).op("FadeOut", &Fader::FadeOut);
}

void Fader::awake() {
    m_canvasGroup = gameObject().getComponent<eng::ui::CanvasGroup>();
    if (!m_canvasGroup) m_canvasGroup = gameObject().addComponent<eng::ui::CanvasGroup>();
}

void Fader::FadeIn() {
    if (running_) stopRoutine(running_);
    running_ = startRoutine(fade(1));
}

void Fader::FadeOut() {
    if (running_) stopRoutine(running_);
    running_ = startRoutine(fade(0));
}

eng::Routine Fader::fade(float to) {
    eng::ui::CanvasGroup* group = m_canvasGroup.get();
    if (!group) co_return;
    // Starting from the present alpha keeps a fade that replaces another from jumping.
    const float a0 = group->alpha;
    float t = 0;
    while (true) {
        co_await eng::endOfFrame();
        group = m_canvasGroup.get();
        if (!group) co_return;
        t += engine().time().deltaTime;
        // At 0.125 s of 0.5 the share is 0.25; a duration of zero or less finishes on the first
        // step.
        const float share = duration > 0 ? std::min(t / duration, 1.0f) : 1.0f;
        group->alpha = a0 + (to - a0) * share;
        if (share >= 1) break;
    }
    // Reached only when the fade completes, so a stopped one leaves the touch flags as they were.
    group->interactable = to > 0;
    group->blocksRaycasts = to > 0;
}

}  // namespace game
