// The cards pause the world through the world controller, when there is one;
// a card in a scene without it only shows and hides.
#include "game/flow/tutorial_script.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/flow_ui.h"
#include "game/world/level1.h"

namespace game {

// Shows one card of a tutorial chain. start pops the card in and pauses the level; CloseTutorial
// resumes the level, fades the card out and leaves the hiding and the next card to named timers.
// popIn serves both this card and the next one.
ENG_REGISTER(TutorialScript)
void TutorialScript::bind(eng::Binder<TutorialScript>& b) {
    b.field("NextTutorial", &TutorialScript::NextTutorial)
        .field("EnableWhenStarts", &TutorialScript::EnableWhenStarts)
        .field("DisableWhenFinished", &TutorialScript::DisableWhenFinished)
        .field("TimeToNextTutorial", &TutorialScript::TimeToNextTutorial)
        .op("CloseTutorial", &TutorialScript::CloseTutorial);
}

namespace {
void setPaused(bool paused) {
    if (Level1* level = Level1::instance.get()) level->paused = paused;
}
}  // namespace

// Alpha and scale drop to zero at once, not after the delay, so the card is not seen at full size
// first. Older tweens are killed beforehand because they would go on writing the same values.
void TutorialScript::popIn(eng::GameObject& card) {
    auto& tweens = card.engine().tweens();
    flow::killTweens(card);
    eng::ui::CanvasGroup& group = flow::groupOf(card);
    group.alpha = 0;
    card.transform().setLocalScale(glm::vec3(0));
    flow::fadeGroup(card, 1, kPopFadeSeconds).delay(kPopDelaySeconds);
    tweens.scale(card.transform(), glm::vec3(1), kPopScaleSeconds).delay(kPopDelaySeconds).ease(eng::Ease::OutBack);
}

void TutorialScript::start() {
    if (EnableWhenStarts) {
        // The timer holds a handle and checks it when it fires, since the object may be gone by
        // then.
        eng::Handle<eng::GameObject> target = EnableWhenStarts;
        engine().timers().schedule(*this, "enableWhenStarts", kEnableDelaySeconds, [target] {
            if (eng::GameObject* o = target.get()) o->setActive(true);
        });
    }
    popIn(gameObject());
    setPaused(true);
}

void TutorialScript::CloseTutorial() {
    if (closed_) return;  // a second tap on the fading card
    closed_ = true;
    setPaused(false);
    // A tap can land during the pop-in. Stopping its tweens and setting full alpha gives the fade
    // out a fixed starting point.
    flow::killTweens(gameObject());
    flow::groupOf(gameObject()).alpha = 1;
    flow::fadeGroup(gameObject(), 0, kCloseFadeSeconds).ease(eng::Ease::OutQuad);
    auto& timers = engine().timers();
    // The same duration as the fade, so the card is switched off when it has become clear.
    timers.schedule(*this, "hideCard", kCloseFadeSeconds, [this] { gameObject().setActive(false); });
    eng::Handle<eng::GameObject> next = NextTutorial;
    eng::Handle<eng::GameObject> disable = DisableWhenFinished;
    timers.schedule(*this, "nextCard", float(TimeToNextTutorial), [this, next, disable] {
        // This delay starts only when the next card is due, so the object goes off after
        // TimeToNextTutorial plus kDisableDelaySeconds, counted from the closing.
        if (disable)
            engine().timers().schedule(*this, "disableWhenFinished", kDisableDelaySeconds, [disable] {
                if (eng::GameObject* o = disable.get()) o->setActive(false);
            });
        if (eng::GameObject* card = next.get()) {
            // popIn follows in the same call, so the card just switched on is already clear before
            // it can be drawn.
            card->setActive(true);
            popIn(*card);
        }
    });
}

}  // namespace game
