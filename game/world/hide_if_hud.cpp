// World buttons go dead while the food panel is open.
#include "game/world/hide_if_hud.h"

namespace game {

ENG_REGISTER(HideIfHUD)
void HideIfHUD::bind(eng::Binder<HideIfHUD>&) {}

void HideIfHUD::update() {}

}  // namespace game
