// The stand-in that flies off where the bread was.
#include "game/puzzles/bread_collect.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/components/render_tweens.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/timing/tween_service.h"

namespace game {

namespace {
// Copies the bread's sprite onto a new object and tweens that: a quick swell, then a shrinking,
// fading flight upwards. The bread is only read during the call, so the caller may remove it
// straight afterwards.
constexpr int kAboveTheBread = 1;  // sorting orders in front of the bread's own
}

void BreadCollect::play(eng::Engine& engine, const eng::GameObject& bread) {
    const auto* sprite = bread.getComponentInChildren<eng::SpriteRenderer>(true);
    if (!sprite) return;
    eng::GameObject* copy = engine.createObject("breadCollected");
    eng::Transform& t = copy->transform();
    t.setPosition(sprite->gameObject().transform().position());
    // The world scale includes the bread's parents, which the copy is not given.
    const glm::vec3 size = sprite->gameObject().transform().lossyScale();
    t.setLocalScale(size);
    auto* look = copy->addComponent<eng::SpriteRenderer>();
    look->sprite = sprite->sprite;
    look->color = sprite->color;
    look->sortingLayer = sprite->sortingLayer;
    look->sortingOrder = sprite->sortingOrder + kAboveTheBread;

    auto& tweens = engine.tweens();
    tweens.scale(t, size * kSwellScale, kSwellSeconds).ease(eng::Ease::OutQuad);
    // The delay holds the flight back until the swell is done: size 2 grows to 2.7, then shrinks
    // to 1.
    tweens.scale(t, size * 0.5f, kFlySeconds).delay(kSwellSeconds).ease(eng::Ease::InQuad);
    tweens.moveY(t, t.position().y + kFlyUp, kFlySeconds).delay(kSwellSeconds).ease(eng::Ease::InQuad);
    eng::tweenAlpha(tweens, *look, 0, kFlySeconds).delay(kSwellSeconds).ease(eng::Ease::InQuad);
    // Both phases add up to 0.57 s, when the alpha reaches 0.
    engine.destroy(copy, kSwellSeconds + kFlySeconds);
}

}  // namespace game
