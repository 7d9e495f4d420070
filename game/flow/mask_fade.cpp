// The menus' fades through the tween service.
#include "game/flow/mask_fade.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"

namespace game {

namespace {
eng::Color black(float alpha) { return eng::Color{0, 0, 0, alpha}; }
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

bool MaskFade::out(eng::Engine& engine, eng::ui::Image* mask, float seconds, std::function<void()> then) {
    if (!mask) {
        if (then) then();
        return true;
    }
    eng::GameObject& object = mask->gameObject();
    if (object.activeSelf()) return false;  // a fade is under way
    object.setActive(true);
    mask->color = black(0);
    eng::ui::tweenAlpha(engine.tweens(), *mask, 1, seconds).from(0.0f).ignoreTimeScale().onComplete(std::move(then));
    return true;
}

}  // namespace game
