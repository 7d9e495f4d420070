// What parallax costs a frame: a scene's twelve background layers (half
// eased against the camera's step, half placed from its whole movement),
// each with three pictures, followed through 2,000 frames of a moving
// camera. The baseline is the same engine, objects and camera without the
// layer components, measured in the same run; ns_per_layer is the
// difference per layer and frame (target: at most 1,000 ns).
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/components/camera.h"
#include "game/environment/parallax_basic.h"
#include "game/environment/parallax_layer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLayers = 12;
constexpr int kPicturesPerLayer = 3;
constexpr int kFrames = 2000;
constexpr float kDt = 0.02f;  // seconds: one physics step a frame, as the layers move in them

// Seconds for kFrames frames; `checksum` keeps the layers' places, so the
// work cannot be left out.
double run(bool withLayers, double& checksum) {
    eng::Engine engine;
    engine.time().fixedDeltaTime = kDt;
    auto* cam = engine.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<eng::Camera>();
    std::vector<eng::GameObject*> layers;
    for (int i = 0; i < kLayers; ++i) {
        auto* layer = engine.createObject("layer" + std::to_string(i));
        layer->transform().setPosition({0, -2, float(i)});
        for (int p = 0; p < kPicturesPerLayer; ++p)
            engine.createObject("picture", layer)->transform().setLocalPosition({float(p) * 6, 0, 0});
        if (withLayers && i % 2 == 0) {
            auto* pb = layer->addComponent<game::ParallaxBasic>();
            pb->distanceX = 0.1f * float(i);
            pb->distanceY = 0.05f * float(i);
            pb->smoothingX = pb->smoothingY = 4;
        } else if (withLayers) {
            auto* pl = layer->addComponent<game::ParallaxLayer>();
            pl->multiplier = 0.08f * float(i);
            pl->horizontalOnly = i % 4 == 1;
        }
        layers.push_back(layer);
    }
    engine.step(kDt);  // everything has started
    const auto t0 = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
        // The camera follows an arrow's arc and comes back.
        const float t = float(f % 200) * kDt;
        cam->transform().setPosition({t * 8, 4 * std::sin(t), -9.32f});
        engine.step(kDt);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    for (auto* l : layers) checksum += l->transform().position().x;
    return seconds;
}

void BM_ParallaxLayersVsBaseline(benchmark::State& state) {
    eng::Log::get().setQuiet(true);
    double bestBase = 1e30, bestLayers = 1e30, checksum = 0;
    for (auto _ : state) {
        const double b = run(false, checksum);
        const double l = run(true, checksum);
        bestBase = std::min(bestBase, b);
        bestLayers = std::min(bestLayers, l);
        state.SetIterationTime(b + l);
    }
    benchmark::DoNotOptimize(checksum);
    // Best against best: other work on the machine only ever adds time.
    state.counters["baseline_us_per_frame"] = bestBase / kFrames * 1e6;
    state.counters["layers_us_per_frame"] = bestLayers / kFrames * 1e6;
    state.counters["ns_per_layer"] = (bestLayers - bestBase) / (double(kFrames) * kLayers) * 1e9;
    state.counters["ratio"] = bestLayers / bestBase;
}
BENCHMARK(BM_ParallaxLayersVsBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
