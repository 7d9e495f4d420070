// World buttons go dead while the food panel is open.
#include "game/world/hide_if_hud.h"

#include "engine/core/game_object.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "game/world/button_effect.h"
#include "game/world/level1.h"

namespace game {

// Each frame writes the inverse of the food panel's open state to the enabled flags of this
// object's button and circle collider, replacing earlier values; without a level or panel both are
// live.
ENG_REGISTER(HideIfHUD)
void HideIfHUD::bind(eng::Binder<HideIfHUD>&) {}

void HideIfHUD::update() {
    Level1* level = Level1::instance.get();
    eng::GameObject* panel = level ? level->hud_toppings.get() : nullptr;
    const bool live = !(panel && panel->activeSelf());
    if (auto* button = gameObject().getComponent<ButtonEffect>()) button->setEnabled(live);
    if (auto* circle = gameObject().getComponent<eng::CircleCollider2D>()) circle->setEnabled(live);
}

}  // namespace game
