// The world controller: needs, bars, HUD, zoom and the win checks.
#include "game/world/level1.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/components/follow_camera.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

ENG_REGISTER(Level1)

void Level1::bind(eng::Binder<Level1>& b) {
    b.field("stats_food", &Level1::stats_food)
        .field("stats_energy", &Level1::stats_energy)
        .field("stats_cold", &Level1::stats_cold)
        .field("stats_victory", &Level1::stats_victory)
        .field("healthBar", &Level1::healthBar)
        .field("ColdBar", &Level1::ColdBar)
        .field("energyBar", &Level1::energyBar)
        .field("VictoryBar", &Level1::VictoryBar)
        .field("spriteHighlight", &Level1::spriteHighlight)
        .field("FirePrefab", &Level1::FirePrefab)
        .field("boundLeft", &Level1::boundLeft)
        .field("boundRight", &Level1::boundRight)
        .field("counterNPC", &Level1::counterNPC)
        .field("BubblePlayer", &Level1::BubblePlayer)
        .field("ButtonRideHorse", &Level1::ButtonRideHorse)
        .field("Player", &Level1::Player)
        .field("Horse", &Level1::Horse)
        .field("vcam", &Level1::vcam)
        .op("DecreaseStats", &Level1::DecreaseStats)
        .op("DecreaseEnergy", &Level1::DecreaseEnergy)
        .op("CheckEscapedNPCs", &Level1::CheckEscapedNPCs)
        .op("CheckOccupations", &Level1::CheckOccupations)
        .op("ZoomToogle", &Level1::ZoomToogle)
        .op("CloseHUD", &Level1::CloseHUD);
}

int Level1::levelOfScene(std::string_view) { return 0; }
void Level1::DecreaseStats() {}
void Level1::DecreaseEnergy() {}
void Level1::CheckEscapedNPCs() {}
void Level1::CheckOccupations() {}
void Level1::ZoomToogle() {}
void Level1::CloseHUD() {}
void Level1::refreshBars() {}
void Level1::awake() { instance = this; }
void Level1::start() {}
void Level1::update() {}
void Level1::fixedUpdate() {}
void Level1::onDestroy() {
    if (instance.get() == this) instance.reset();
}
void Level1::findHud() {}
void Level1::scheduleLevelTimers() {}
bool Level1::winAllowed() const { return false; }

}  // namespace game
