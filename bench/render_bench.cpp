// A full 1280x720 headless frame: 2,000 sprites from 10 textures, 50 texts
// and 10 lines, timed to the end of rendering. Counters report the draw calls
// (all, and the sprites' alone, which must stay within 50).
#include "engine/core/log.h"
#include "engine/render/render_device.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Writes a small set of textures to a temporary folder, opens a headless device on it and draws
// the same mix of sprites, lines and text every frame. The world pass is rendered before any text
// is queued, so its draw calls can be read separately, and the text then goes through a second
// pass in pixel coordinates. Setup happens once before the timed loop, and the counters describe
// the last frame drawn.
constexpr int kSprites = 2000;
constexpr int kTextures = 10;
constexpr int kTexts = 50;
constexpr int kLines = 10;
constexpr int kMaxSpriteDrawCalls = 50;

// Returns the asset root. The process id in its name keeps concurrent runs apart, while repeated
// calls in one process overwrite the same files. The manifest stream closes on return, so the file
// is complete before the device is created.
std::string makeAssets() {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("render_bench_assets_" + std::to_string(::getpid()));
    fs::create_directories(root / "textures");
    std::ofstream manifest(root / "textures/sprites.json");
    manifest << "{\"sprites\": [";
    for (int t = 0; t < kTextures; ++t) {
        eng::Image image(64, 64);
        // Each picture is an opaque disc of radius 30 around (32, 32) with transparent corners:
        // pixel (0, 0) lies about 45 away and gets alpha 0. The largest colour values, 25 * 9 =
        // 225 and 4 * 63 = 252, still fit in a byte.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                image.set(x, y,
                          {static_cast<std::uint8_t>(25 * t), static_cast<std::uint8_t>(4 * x),
                           static_cast<std::uint8_t>(4 * y), std::hypot(x - 32, y - 32) < 30 ? 255 : 0});
        image.savePng((root / ("textures/s" + std::to_string(t) + ".png")).string());
        manifest << (t > 0 ? "," : "") << "{\"name\": \"s" << t << "\"}";
    }
    manifest << "]}";
    return root.string();
}

void BM_RenderFrame(benchmark::State& state) {
    eng::Log::get().setQuiet(true);
    eng::RenderConfig config;
    config.headless = true;
    config.assetFolder = makeAssets();
    auto device = eng::RenderDevice::create(config);
    if (device->isNull()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const eng::Sprite* sprites[kTextures];
    for (int t = 0; t < kTextures; ++t) sprites[t] = device->sprite("s" + std::to_string(t));
    std::vector<glm::vec3> linePoints;
    for (int i = 0; i < 20; ++i) linePoints.push_back({-6.0f + 0.6f * i, std::sin(i * 0.7f), 0});

    eng::CameraView world;
    world.viewProjection = eng::CameraView::orthographic({0, 0}, 5, device->viewportAspect(world));
    world.clearColour = glm::vec4(0.2f, 0.3f, 0.4f, 1);
    eng::CameraView ui;
    ui.viewProjection = eng::CameraView::pixelSpace(1280, 720);

    int spriteCalls = 0;
    int frame = 0;
    for (auto _ : state) {
        device->beginFrame();
        for (int i = 0; i < kSprites; ++i) {
            const int t = i % kTextures;
            // Neighbouring sprites are one radian apart and each frame adds 0.001, so every model
            // matrix is rebuilt per frame. Sprite 3 in frame 100 has a = 3.1, which puts it near
            // (7.3, 3.4).
            const float a = 0.001f * static_cast<float>(frame) + static_cast<float>(i);
            const glm::mat4 m = glm::translate(glm::mat4(1), {8 * std::sin(a * 0.37f), 4.5f * std::cos(a * 0.23f), 0});
            // Textures alternate from one sprite to the next, but the texture index is also the
            // second sort value, so the 200 sprites of one texture share a sort key.
            device->drawSprite({.sprite = sprites[t], .model = glm::rotate(m, a, {0, 0, 1}), .sort = {0, t}});
        }
        for (int i = 0; i < kLines; ++i) {
            device->drawLine({.points = linePoints,
                              .startWidth = 0.05f,
                              .endWidth = 0.2f,
                              .model = glm::translate(glm::mat4(1), {0, -4.0f + 0.8f * i, 0}),
                              .sort = {1, 0}});
        }
        device->renderPass(world);
        // Must be read before the text pass adds its own calls.
        spriteCalls = device->frameStats().drawCalls - 1;  // the lines share one call
        for (int i = 0; i < kTexts; ++i) {
            eng::TextDraw text{.text = i % 2 ? "¡Misión completa!" : "Comprensión de <b>consignas</b> ñ",
                               .pixelSize = 18.0f + static_cast<float>(i % 3) * 6};
            text.model = glm::translate(glm::mat4(1), {20.0f + 400 * (i % 3), 700.0f - 14 * i, 0});
            device->drawText(text);
        }
        device->renderPass(ui);
        device->endFrame();
        // Waits for the rendering to complete; without it the loop would time little more than
        // submitting the work.
        device->finish();
        ++frame;
    }
    const eng::RenderStats& stats = device->lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["sprite_draw_calls"] = spriteCalls;
    state.counters["quads"] = stats.quads;
    // Turns a broken limit into a failed benchmark instead of just a higher counter.
    if (spriteCalls > kMaxSpriteDrawCalls) state.SkipWithError("the sprites took more than 50 draw calls");
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
