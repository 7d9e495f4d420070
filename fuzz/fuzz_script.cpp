// Fuzzes the input script loader, then plays what it accepts for a few
// simulated seconds against a small scene, so every step kind it can build
// is also driven through the engine's input.
#include "engine/core/engine.h"
#include "engine/services/script_player.h"
#include "fuzz/fuzz_log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
constexpr double kPlaySeconds = 5;
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr int kMaxFrames = int(kPlaySeconds / kFrameSeconds) + 2;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogUnlessAsked();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh engine each time: a script cut short leaves fingers down.
    eng::EngineConfig config;
    config.language.clear();
    eng::Engine engine(config);
    eng::GameObject* root = engine.createObject("Root");
    engine.createObject("button", root)->transform().setLocalPosition({1, 1, 0});
    engine.createObject("hidden", root)->setActive(false);

    eng::ScriptPlayer player(engine);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!player.loadText(text, "fuzz.json")) return 0;
    player.setTimeLimit(kPlaySeconds);
    player.setScreenshotHandler([](const std::string&) {});
    player.attach();
    for (int i = 0; i < kMaxFrames && !player.finished(); ++i) engine.step(kFrameSeconds);
    return 0;
}
