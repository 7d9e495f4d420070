// Food, bonfires and the HUD drag: the world controller's operations for them.
#include "game/world/level1.h"

namespace game {

void Level1::bindSupplies(eng::Binder<Level1>&) {}

}  // namespace game
