// The game's extra activities beside the levels, the cake decorating and
// the bow-and-arrow game, offered by the main menu's shop panel and the
// level menu's last page. An activity whose scene is not in the game yet
// only says so in the log.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Engine;
}

namespace game {

class ExtraActivities final {
public:
    // The scene a button of the activities opens ("btnCake" -> "cake"); ""
    // for any other button.
    static std::string sceneFor(const std::string& buttonName);
    // Opens the activity through `fadeTo` when its scene exists; otherwise
    // logs "scene '<name>' is not there yet" and does nothing else.
    static bool open(eng::Engine& engine, const std::string& scene,
                     const std::function<void(const std::string&)>& fadeTo);
};

}  // namespace game
