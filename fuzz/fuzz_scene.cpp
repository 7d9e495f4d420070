// Fuzzes the scene and template loader: each input is loaded as a scene (and,
// when it loads, run for a few frames), then read as a template and
// instantiated. The loader must refuse what it cannot build, never crash.
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "fuzz/fuzz_log.h"
#include "fuzz/stand_in_types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

constexpr int kFramesAfterLoad = 3;
constexpr float kDefaultFixedDeltaSeconds = 0.02f;

eng::Engine* gEngine = nullptr;

void clearScene(eng::Engine& engine) {
    while (!engine.roots().empty()) engine.destroyImmediate(engine.roots().back());
    engine.time().fixedDeltaTime = kDefaultFixedDeltaSeconds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogUnlessAsked();
    fuzz::registerStandInTypes(GAME_SOURCE_DIR "/assets");
    eng::EngineConfig config;
    config.assetDir = GAME_SOURCE_DIR "/assets";
    config.language.clear();
    // Kept for the whole run: templates are read once into its cache.
    gEngine = new eng::Engine(config);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Engine& engine = *gEngine;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (engine.scenes().loadSceneFromText(text, "fuzz.json", "fuzz")) engine.runFrames(kFramesAfterLoad);
    clearScene(engine);
    if (auto templ = engine.scenes().templateFromText(text, "FUZZ")) engine.scenes().instantiate(templ);
    clearScene(engine);
    return 0;
}
