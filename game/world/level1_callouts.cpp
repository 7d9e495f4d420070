// The general's call-outs and the narration: the world controller's operations for them.
#include "game/world/level1.h"

namespace game {

void Level1::bindCallOuts(eng::Binder<Level1>&) {}

}  // namespace game
