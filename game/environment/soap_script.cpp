// The bubble's pop and pulse.
#include "game/environment/soap_script.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/timing/tween.h"
#include "engine/timing/tween_service.h"

namespace game {
namespace {

// Hides a bubble at start and shows it when the pointer enters its collider. start() finds the
// sprite, keeps its object in bubbleSprite, shrinks it to nothing and turns it at random.
// onPointerEnter() needs that handle filled to have something to scale, and it uses the collider's
// enabled state as its once-only guard.
constexpr float kPopSeconds = 0.7f;
constexpr float kPulseSeconds = 1;
constexpr float kPulseGrowth = 1.1f;
constexpr float kMinSize = 0.4f;
constexpr float kMaxSize = 0.5f;
constexpr float kFullTurnDegrees = 360;

}  // namespace

ENG_REGISTER(SoapScript)
void SoapScript::bind(eng::Binder<SoapScript>&) {}

void SoapScript::start() {
    auto* sprite = gameObject().getComponentInChildren<eng::SpriteRenderer>(true);
    if (sprite == nullptr) {
        eng::logWarning("SoapScript on '{}': no bubble sprite", gameObject().path());
        return;
    }
    bubbleSprite = &sprite->gameObject();
    eng::Transform& t = sprite->gameObject().transform();
    engine().tweens().scale(t, glm::vec3(0), 0);
    // A draw in [0, 360): a full turn looks like no turn.
    float angle = engine().random().range(0.0f, kFullTurnDegrees);
    // A draw that comes back as 360 itself is folded to 0, which keeps the upper bound out.
    if (angle >= kFullTurnDegrees) angle = 0;
    t.setLocalEulerAngles({0, 0, angle});
}

void SoapScript::onPointerEnter(const eng::PointerEvent&) {
    auto* collider = gameObject().getComponent<eng::SphereCollider>();
    if (collider == nullptr || !collider->enabled()) return;
    // Switched off before the sprite is checked, so a bubble without a sprite still counts as
    // popped.
    collider->setEnabled(false);
    popped_ = true;
    eng::GameObject* bubble = bubbleSprite.get();
    if (bubble == nullptr) return;
    const float r = engine().random().range(kMinSize, kMaxSize);
    eng::TweenService& tweens = engine().tweens();
    tweens.scale(bubble->transform(), glm::vec3(r, r, 0), kPopSeconds);
    // The delay equals the pop's length, so the swelling follows the pop. With r = 0.45 it heads
    // for 0.495 and swings back, endlessly.
    tweens.scale(bubble->transform(), glm::vec3(kPulseGrowth * r, kPulseGrowth * r, 0), kPulseSeconds)
        .loops(eng::Tween::kForever, eng::LoopType::PingPong)
        .delay(kPopSeconds);
    eng::logInfo("active false");
}

}  // namespace game
