// The cup marker.
#include "game/environment/cup.h"

#include "engine/core/type_info.h"

namespace game {

ENG_REGISTER(Cup)
void Cup::bind(eng::Binder<Cup>&) {}

}  // namespace game
