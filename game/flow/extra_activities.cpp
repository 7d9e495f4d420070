// Opening the extra activities.
#include "game/flow/extra_activities.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/menu_names.h"
#include "game/state/shared_names.h"

namespace game {

// Turns a pressed button's name into a scene name, then hands that scene to the caller's fade if
// the scene manager can find it. The result of open() tells the caller whether a fade was
// requested.
std::string ExtraActivities::sceneFor(const std::string& buttonName) {
    if (buttonName == menu::kBtnCake) return shared_names::kCake;
    if (buttonName == menu::kBtnArchery) return shared_names::kArchery;
    return {};
}

bool ExtraActivities::open(eng::Engine& engine, const std::string& scene,
                           const std::function<void(const std::string&)>& fadeTo) {
    // The empty name that sceneFor gives for other buttons stops here, before the lookup.
    if (scene.empty() || !engine.scenes().findScene(scene)) {
        eng::logInfo("scene '{}' is not there yet", scene);
        return false;
    }
    fadeTo(scene);
    return true;
}

}  // namespace game
