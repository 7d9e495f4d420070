// The skeleton viewer's scene.
#include "app/skeleton_viewer.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_json.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace {

// Shows one skeleton in a small built-in scene. The skeleton's data is loaded first, from a file
// or through the engine's resources, and the scene only after that, so bad data leaves the current
// scenes untouched. The data and the looping animation are then set on the scene's skeleton
// object.
constexpr const char* kViewerScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.2, -10],
     "components": [{"type": "Camera", "orthographicSize": 2.6, "backgroundColor": "#BFE6FF"}]},
    {"name": "skeleton", "components": [{"type": "SkeletonAnimation", "loop": true}]}
]})";

std::shared_ptr<const eng::SkeletonData> loadData(eng::Engine& engine, const std::string& skeleton) {
    std::filesystem::path file(skeleton);
    std::error_code ec;
    if (file.extension() == ".json" && std::filesystem::is_regular_file(file, ec)) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto data = eng::SkeletonJson::parse(text.str(), file.filename().string(), &error);
        if (!data) eng::logError("viewer: {}", error);
        return data;
    }
    // Anything but an existing .json file is looked up by its stem: "general" and a missing
    // "art/general.json" both ask for "general".
    return eng::SkeletonJson::load(engine.resources(), file.stem().string());
}

}  // namespace

bool loadSkeletonViewer(eng::Engine& engine, const std::string& skeleton, const std::string& animation) {
    auto data = loadData(engine, skeleton);
    if (!data) {
        eng::logError("viewer: cannot show skeleton '{}'", skeleton);
        // The session's setUp() turns this into firstSceneFailed, which gives exit code 3 unless a
        // signal stopped the run.
        return false;
    }
    if (!engine.scenes().loadSceneFromText(kViewerScene, "skeleton viewer", "skeleton viewer")) return false;
    // The object's name and component type must match those in kViewerScene.
    auto* anim = engine.find("skeleton")->getComponent<eng::SkeletonAnimation>();
    anim->setSkeletonData(data);
    anim->setAnimation(0, animation, true);
    eng::logInfo("viewer: '{}' playing '{}'", skeleton, animation);
    return true;
}

}  // namespace app
