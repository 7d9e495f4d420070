// Level 4's inert controller.
#include "game/puzzles/level4.h"

namespace game {

ENG_REGISTER(Level4)
void Level4::bind(eng::Binder<Level4>& b) { b.field("stickers", &Level4::stickers); }

}  // namespace game
