// Storage of the game's singletons.
#include "game/state/singletons.h"

#include "game/flow/main_script.h"
#include "game/player/move_to_click_input.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"
#include "game/state/music_script.h"
#include "game/world/level1.h"

namespace game {

namespace {
struct Storage {
    std::unique_ptr<GameData> data;
    std::unique_ptr<GameManager> manager;
};
Storage& storage() {
    static Storage s;
    return s;
}
}  // namespace

GameData& Singletons::gameData() {
    auto& s = storage();
    if (!s.data) s.data.reset(new GameData());
    return *s.data;
}

GameManager& Singletons::gameManager() {
    auto& s = storage();
    if (!s.manager) {
        s.manager.reset(new GameManager());
        s.manager->init();
    }
    return *s.manager;
}

void Singletons::reset() {
    auto& s = storage();
    s.manager.reset();
    s.data.reset();
    MainScript::mobile = false;
    // A pool of an engine that is still running must not turn away the new launch's own.
    musicScript::forgetInstance();
    Level1::instance.reset();
    MoveToClickInput::riding = true;
    MoveToClickInput::speed = 0;
}

}  // namespace game
