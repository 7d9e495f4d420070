// Level2 binds nothing: it only has to be a name scenes can use.
#include "game/puzzles/level2.h"

namespace game {

ENG_REGISTER(Level2)
void Level2::bind(eng::Binder<Level2>&) {}

}  // namespace game
