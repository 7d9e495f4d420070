// Quests and information missions: the world controller's operations for them.
#include "game/world/level1.h"

namespace game {

void Level1::bindMissions(eng::Binder<Level1>&) {}

}  // namespace game
