// The game's process-wide singletons, all in one place. Created on first use
// and kept until the process ends; test fixtures call reset() so that every
// test starts from a fresh launch. reset() also clears the game's other
// statics that a launch sets: the level controller's `mobile` and the sound
// pool's instance.
#pragma once

#include <memory>

namespace game {

class GameData;
class GameManager;

struct Singletons {
    static GameData& gameData();
    // Creates the manager on first use and then runs its init().
    static GameManager& gameManager();
    static void reset();
};

}  // namespace game
