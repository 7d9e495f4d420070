// The puff: scale and alpha tweens on the object's own sprite, in game time.
#include "game/puzzles/explode_puff.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/components/render_tweens.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/timing/tween_service.h"

namespace game {

// Splits one duration between two tweens: the first kGrowShare of it swells the object, the rest
// fades its sprite. A call to play(), from start() or through the bound "play" operation, first
// kills the running tweens and resets scale and alpha, so the puff can be replayed midway.
ENG_REGISTER(ExplodePuff)
void ExplodePuff::bind(eng::Binder<ExplodePuff>& b) {
    b.field("seconds", &ExplodePuff::seconds)
        .field("peakScale", &ExplodePuff::peakScale)
        .field("playOnStart", &ExplodePuff::playOnStart)
        .op("play", &ExplodePuff::play);
}

void ExplodePuff::start() {
    if (playOnStart) play();
}

void ExplodePuff::play() {
    played_ = true;
    auto& tweens = engine().tweens();
    eng::Transform& t = transform();
    tweens.killAll(gameObject());
    t.setLocalScale(glm::vec3(kStartScale, kStartScale, 1));
    // With the defaults the swelling takes 0.6 * 0.4 = 0.24 s; the fade waits that long and runs
    // for the remaining 0.36 s.
    const float grow = seconds * kGrowShare;
    tweens.scale(t, glm::vec3(peakScale, peakScale, 1), grow).ease(eng::Ease::OutBack);
    if (auto* sprite = gameObject().getComponent<eng::SpriteRenderer>()) {
        tweens.killAll(*sprite);
        sprite->color.a = 1;
        eng::tweenAlpha(tweens, *sprite, 0, seconds - grow).delay(grow).ease(eng::Ease::InQuad);
    }
}

}  // namespace game
