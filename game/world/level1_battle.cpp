// The battle: the cannon and the attacks: the world controller's operations for them.
#include "game/world/level1.h"

namespace game {

void Level1::bindBattle(eng::Binder<Level1>&) {}

}  // namespace game
