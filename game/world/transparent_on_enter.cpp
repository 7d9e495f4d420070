// The fade-in-front zone: the sprite's alpha and the follow camera's zoom on
// the general's entering and leaving.
#include "game/world/transparent_on_enter.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/render/components/follow_camera.h"
#include "engine/render/components/render_tweens.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/timing/tween_service.h"
#include "game/world/world_names.h"

namespace game {

namespace {

// Reacts only to colliders tagged as the player, and turns their entering and leaving into tweens.
// The trigger handlers choose the target values by the reverse flag, then fadeTo changes the
// sprite's alpha and zoomTo the active follow camera's size. start must run first, as it looks up
// the sprite that fadeTo needs.
bool isPlayer(const eng::Collider2D& other) { return other.gameObject().compareTag(world_names::kTagPlayer); }

}  // namespace

ENG_REGISTER(TransparentOnEnter)
void TransparentOnEnter::bind(eng::Binder<TransparentOnEnter>& b) { b.field("reverse", &TransparentOnEnter::reverse); }

void TransparentOnEnter::start() {
    sprRend = gameObject().getComponent<eng::SpriteRenderer>();
    bc = gameObject().getComponent<eng::BoxCollider2D>();
    // A missing sprite or box is only reported; without the sprite fadeTo does nothing, but the
    // zoom can still run.
    if (!sprRend) eng::logWarning("TransparentOnEnter: {} has no sprite to fade", gameObject().path());
    if (!bc) eng::logWarning("TransparentOnEnter: {} has no box to be entered", gameObject().path());
    // A reversed zone starts out hidden, reached by a fade of kFadeSeconds from the sprite's own
    // alpha.
    if (reverse) fadeTo(0);
}

void TransparentOnEnter::onTriggerEnter2D(eng::Collider2D& other) {
    if (!isPlayer(other)) return;
    if (reverse) {
        fadeTo(kReverseInsideAlpha);
        return;
    }
    fadeTo(kInsideAlpha);
    zoomTo(kZoomIn);
}

void TransparentOnEnter::onTriggerExit2D(eng::Collider2D& other) {
    if (!isPlayer(other)) return;
    if (reverse) {
        fadeTo(0);
        return;
    }
    fadeTo(1);
    zoomTo(kZoomOut);
}

void TransparentOnEnter::fadeTo(float alpha) {
    if (eng::SpriteRenderer* sprite = sprRend.get()) eng::tweenAlpha(engine().tweens(), *sprite, alpha, kFadeSeconds);
}

// Without an active follow camera the zoom is skipped, and the fade asked for beforehand still
// goes on.
void TransparentOnEnter::zoomTo(float size) {
    eng::FollowCamera* cam = eng::FollowCamera::active(engine());
    if (!cam) return;
    // A new zoom takes over from one still running, from where it stands.
    engine().tweens().killAll(*cam);
    eng::tweenOrthographicSize(engine().tweens(), *cam, size, kZoomSeconds).ease(eng::Ease::InOutQuad);
}

}  // namespace game
