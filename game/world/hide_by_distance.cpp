// Shows a world button near the general and hides it when he walks away.
#include "game/world/hide_by_distance.h"

namespace game {

ENG_REGISTER(HideByDistance)
void HideByDistance::bind(eng::Binder<HideByDistance>& b) {
    b.field("RideButton", &HideByDistance::RideButton).op("wiggle", &HideByDistance::wiggle);
}

void HideByDistance::start() {}
void HideByDistance::update() {}
void HideByDistance::wiggle() {}

}  // namespace game
