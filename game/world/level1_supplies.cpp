// Food, bonfires and the HUD drag: the world controller's operations for them.
#include "game/world/level1.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/player/move_to_click_input.h"
#include "game/world/world_objects.h"

namespace game {

namespace {

using world::show;
using world::shown;

constexpr const char* kCloseAfterFoodTimer = "closeAfterFood";
constexpr const char* kFullLine = "No puedo llevar más!";

}  // namespace

void Level1::bindSupplies(eng::Binder<Level1>& b) {
    b.op("AddFood", &Level1::AddFood)
        .op("ToggleFood", &Level1::ToggleFood)
        .op("NPCGotFood", &Level1::NPCGotFood)
        .op("ToggleFire", &Level1::ToggleFire)
        .op("CreateFire", &Level1::CreateFire);
}

void Level1::AddFood() {
    // Refused before anything is touched, so a click while riding neither adds a ration nor opens
    // the panel.
    if (MoveToClickInput::riding) {
        refuseWhileRiding();
        return;
    }
    for (std::size_t i = 0; i < food_list.size(); ++i) {
        eng::GameObject* ration = food_list[i].get();
        // A ration that is switched off is a free place, and the first one in list order is taken.
        // With the first two active, the click fills the third.
        if (!ration || ration->activeSelf()) continue;
        ration->setActive(true);
        // ToggleFood is a switch, so it is called only for a closed panel; on an open one it would
        // hide the ration just added.
        if (!shown(hud_toppings)) ToggleFood();
        if (auto* img = ration->getComponent<eng::ui::Image>()) {
            img->color.a = 0;
            eng::ui::tweenAlpha(engine().tweens(), *img, 1, kFoodBlinkSeconds)
                .ease(eng::Ease::OutQuad)
                .loops(kFoodBlinks, eng::LoopType::PingPong);
        }
        // The timer has one name for the controller, so another ration added before it fires
        // starts the wait again.
        engine().timers().schedule(*this, kCloseAfterFoodTimer, kFoodShownSeconds, [this] { CloseHUD(); });
        eng::logInfo("{} is now enabled", ration->name());
        if (i + 1 < food_list.size()) eng::logInfo("already added food!");
        return;  // one ration per click
    }
    // Reached only when the list holds no inactive ration, either because all are in use or
    // because the list is empty.
    eng::logInfo("no food to add!");
    CallOut(kFullLine);
}

void Level1::ToggleFood() {
    // Here the flag is the state being switched to. The buttons show when the panel does not, and
    // the fire panel is closed either way, so the two panels are never left open together.
    const bool open = !shown(hud_toppings);
    show(click_trap, open);
    for (auto* b : {&btn_food, &btn_fire, &btn_call}) show(*b, !open);
    show(hud_toppings, open);
    show(hud_fire, false);
}

void Level1::NPCGotFood() {
    stats_food += engine().random().range(kFoodGainMin, kFoodGainMax);
    // The crossing's frame clamps it too; clamped here as well, so no one
    // reading between a feed and that frame sees more than a full troop.
    stats_food = std::min(stats_food, kStatMax);
    eng::logInfo("the troop ate: food {}", stats_food);
}

void Level1::ToggleFire() {
    if (MoveToClickInput::riding) {
        refuseWhileRiding();
        return;
    }
    // The mirror of ToggleFood: the food panel is closed whichever way the fire panel goes.
    const bool open = !shown(hud_fire);
    show(click_trap, open);
    for (auto* b : {&btn_fire, &btn_food, &btn_call}) show(*b, !open);
    show(hud_toppings, false);
    show(hud_fire, open);
}

void Level1::CreateFire() {
    eng::GameObject* ghost = bonfire_preview.get();
    if (!ghost) {
        eng::logWarning("Level1: no '{}' to place a bonfire at; none placed", "bonfire_preview");
        return;
    }
    // Checked before the preview is hidden, so a missing template leaves the preview where it is.
    if (!FirePrefab) {
        eng::logWarning("Level1: no bonfire template (FirePrefab); none placed");
        return;
    }
    eng::GameObject* fire =
        engine().scenes().instantiate(FirePrefab, ghost->transform().position(), glm::quat(1, 0, 0, 0));
    ghost->setActive(false);
    // NPC::searchBonfire walks this list to find the nearest fire, so a bonfire left out of it
    // would warm no soldier.
    if (fire) bonfires_list.emplace_back(fire);
}

}  // namespace game
