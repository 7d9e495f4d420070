// lv19bread binds nothing: it only has to be a name scenes can use.
#include "game/puzzles/lv19bread.h"

namespace game {

ENG_REGISTER(lv19bread)
void lv19bread::bind(eng::Binder<lv19bread>&) {}

}  // namespace game
