// Unsafe ground: tells the movement while the general touches it.
#include "game/world/unsafe_terrain.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/collision_2d.h"
#include "game/player/move_to_click_input.h"
#include "game/world/world_names.h"

namespace game {

namespace {
// Sets over_terrain on the movement component when a collider tagged as the player starts touching
// this ground, and clears it when the touch ends. Both collision handlers share this tag check,
// which fails when the other collider is gone, and both rely on the moveScript that start has
// settled.
bool byPlayer(const eng::Collision2D& c) {
    eng::Collider2D* other = c.otherCollider.get();
    return other && other->gameObject().compareTag(world_names::kTagPlayer);
}
}  // namespace

ENG_REGISTER(UnsafeTerrain)
void UnsafeTerrain::bind(eng::Binder<UnsafeTerrain>& b) { b.field("moveScript", &UnsafeTerrain::moveScript); }

void UnsafeTerrain::start() {
    // A component already assigned through the bound field is kept; the scene is searched only
    // when there is none.
    if (!moveScript) moveScript = engine().findObjectOfType<MoveToClickInput>(true);
    if (!moveScript)
        eng::logWarning("UnsafeTerrain: no MoveToClickInput in the scene; '{}' marks nothing", gameObject().path());
}

void UnsafeTerrain::onCollisionEnter2D(const eng::Collision2D& collision) {
    // The handle is tested first, so without a movement component the collision is ignored.
    if (auto* move = moveScript.get(); move && byPlayer(collision)) move->over_terrain = true;
}

void UnsafeTerrain::onCollisionExit2D(const eng::Collision2D& collision) {
    if (auto* move = moveScript.get(); move && byPlayer(collision)) move->over_terrain = false;
}

}  // namespace game
