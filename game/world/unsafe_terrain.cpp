// Unsafe ground: tells the movement while the general touches it.
#include "game/world/unsafe_terrain.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/collision_2d.h"
#include "game/player/move_to_click_input.h"

namespace game {

ENG_REGISTER(UnsafeTerrain)
void UnsafeTerrain::bind(eng::Binder<UnsafeTerrain>& b) { b.field("moveScript", &UnsafeTerrain::moveScript); }

void UnsafeTerrain::start() {}
void UnsafeTerrain::onCollisionEnter2D(const eng::Collision2D&) {}
void UnsafeTerrain::onCollisionExit2D(const eng::Collision2D&) {}

}  // namespace game
