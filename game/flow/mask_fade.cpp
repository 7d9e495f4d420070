// The fades through the tween service, and the watch for a scene that did
// not open.
#include "game/flow/mask_fade.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/scene_transition.h"
#include "engine/timing/routine.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"

namespace game {

namespace {

eng::Color black(float alpha) { return eng::Color{0, 0, 0, alpha}; }

bool loadUnderWay(eng::Engine& engine) {
    if (engine.scenes().hasPending()) return true;
    auto* transition = engine.subsystem<eng::SceneTransition>();
    return transition && transition->busy();
}

// Owned by the mask: a scene that opens destroys the mask with the old
// scene, and this routine with it. Still running once no load is under way
// means the scene was not opened.
eng::Routine liftWhenRefused(eng::Engine& engine, eng::Handle<eng::ui::Image> mask, std::string scene,
                             std::function<void()> refused) {
    do {
        co_await eng::nextFrame();
    } while (loadUnderWay(engine));
    eng::logWarning("'{}' did not open; the screen that asked for it goes on", scene);
    MaskFade::in(engine, mask.get(), MaskFade::kRefusedLiftSeconds);
    if (refused) refused();
}

}  // namespace

void MaskFade::in(eng::Engine& engine, eng::ui::Image* mask, float seconds) {
    if (!mask) return;
    eng::GameObject& object = mask->gameObject();
    object.setActive(true);
    mask->color = black(1);
    eng::Handle<eng::GameObject> hold(&object);
    eng::ui::tweenAlpha(engine.tweens(), *mask, 0, seconds).from(1.0f).ignoreTimeScale().onComplete([hold] {
        if (auto* o = hold.get()) o->setActive(false);
    });
}

bool MaskFade::out(eng::Engine& engine, eng::ui::Image* mask, float seconds, const std::string& scene,
                   std::function<void()> load, std::function<void()> refused) {
    if (!mask) {
        if (load) load();
        return true;
    }
    eng::GameObject& object = mask->gameObject();
    if (object.activeSelf()) return false;  // a fade is under way
    object.setActive(true);
    mask->color = black(0);
    eng::Engine* e = &engine;
    eng::Handle<eng::ui::Image> hold(mask);
    eng::ui::tweenAlpha(engine.tweens(), *mask, 1, seconds)
        .from(0.0f)
        .ignoreTimeScale()
        .onComplete([e, hold, scene, load = std::move(load), refused = std::move(refused)] {
            if (load) load();
            if (auto* m = hold.get()) e->routines().start(*m, liftWhenRefused(*e, hold, scene, refused));
        });
    return true;
}

}  // namespace game
