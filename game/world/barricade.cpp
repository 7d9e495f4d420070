// The barricade's stages and the cannon that passes into it.
#include "game/world/barricade.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/collision_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/components/sprite_renderer.h"
#include "game/world/world_names.h"

namespace game {

namespace {}

// Counts blasts in `stage` and turns that count into a sprite name and, at the last stage, an open
// way. `ChangeSprite` is driven from outside by the ball's explosion, while the collision callback
// deals only with cannons and leaves `stage` alone.
ENG_REGISTER(Barricade)
void Barricade::bind(eng::Binder<Barricade>& b) {
    b.field("spriteRenderer", &Barricade::spriteRenderer)
        .field("spriteArray", &Barricade::spriteArray)
        .field("stage", &Barricade::stage);
}

void Barricade::awake() {
    if (!spriteRenderer) spriteRenderer = gameObject().getComponent<eng::SpriteRenderer>();
}

void Barricade::ChangeSprite() {
    // The count stops at 2, so a third blast finds 2 again and repeats the same work without
    // reading past the looks.
    if (stage < kDestroyedStage) ++stage;
    if (stage == kDestroyedStage) {
        eng::logInfo("ded");
        if (auto* box = gameObject().getComponent<eng::BoxCollider2D>()) box->setEnabled(false);
    }
    eng::logInfo("stage is {}", stage);
    // Tested after the collider is switched off: with only two looks listed, stage 2 still opens
    // the way and just keeps the damaged picture.
    if (stage >= int(spriteArray.size())) {
        eng::logWarning("Barricade: {} has no look for stage {}; it keeps its look", gameObject().path(), stage);
        return;
    }
    if (auto* sprite = spriteRenderer.get()) sprite->sprite = spriteArray[std::size_t(stage)];
}

void Barricade::onCollisionEnter2D(const eng::Collision2D& collision) {
    eng::GameObject* other = collision.gameObject.get();
    if (!other || other->tag() != world_names::kTagCannon) return;
    eng::logInfo("collision gameObject is {}", other->name());
    if (auto* physics = engine().subsystem<eng::Physics2D>())
        physics->ignoreCollision(collision.otherCollider.get(), collision.collider.get());
}

}  // namespace game
