// What the troop's own logic costs over its skeletons: 40 soldiers of the
// shipped template with the general and his horse on sloped ground in the
// crossing (needs, wandering, walking by forces, the world controller),
// stepped 600 frames, against the same 40 soldier skeletons animated alone
// on bare objects, in the same run. The ratio counter is the figure to
// watch (target: at most 1.15).
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/scene/scene_manager.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/player/move_to_click_input.h"
#include "game/state/game_install.h"
#include "game/state/singletons.h"
#include "game/world/level1.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSoldiers = 40;
constexpr int kFrames = 600;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kSpacing = 1.2f;  // metres between soldiers at the start
constexpr float kFirstX = -24;
// The ground: flat, a 20-degree climb, a plateau, a 20-degree descent, flat.
constexpr const char* kGroundPoints = "[[-40, 0], [-6, 0], [4, 3.64], [12, 3.64], [22, 0], [60, 0]]";

fs::path assetDir() {
    if (const char* e = std::getenv("GAME_ASSET_DIR"); e && *e) return e;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("assets") : exe.parent_path().parent_path() / "assets";
}

// The ground's height at x, so that every soldier starts standing on it.
float groundY(float x) {
    if (x <= -6 || x >= 22) return 0;
    if (x < 4) return (x + 6) * 0.364f;
    if (x <= 12) return 3.64f;
    return (22 - x) * 0.364f;
}
float soldierX(int i) { return kFirstX + kSpacing * float(i); }

std::string troopScene() {
    std::string objects = fmt::format(R"(
        {{"name": "World", "components": [{{"type": "Level1", "boundLeft": "@boundLeft", "boundRight": "@boundRight"}}]}},
        {{"name": "boundLeft", "position": [-38, 0, 0]}},
        {{"name": "boundRight", "position": [58, 0, 0]}},
        {{"name": "Ground", "layer": 8, "components": [{{"type": "EdgeCollider2D", "points": {}}}]}},
        {{"template": "WORLD_PLAYER", "position": [-30, 0.05, 0]}})",
                                      kGroundPoints);
    for (int i = 0; i < kSoldiers; ++i)
        objects += fmt::format(R"(,
        {{"template": "NPC_SOLDIER", "name": "soldier{}", "position": [{}, {}, 0]}})",
                               i, soldierX(i), groundY(soldierX(i)) + 0.32f);
    return "{\"objects\": [" + objects + "]}";
}

// The same skeletons, each walking on a bare object.
std::string skeletonsScene() {
    std::string objects;
    for (int i = 0; i < kSoldiers; ++i)
        objects += fmt::format(R"({}
        {{"name": "soldier{}", "position": [{}, {}, 0], "children": [{{"name": "spine", "components": [
            {{"type": "SkeletonAnimation", "skeletonName": "soldier", "animationName": "walk", "loop": true,
              "sortingOrder": 11}}]}}]}})",
                               i ? "," : "", i, soldierX(i), groundY(soldierX(i)));
    return "{\"objects\": [" + objects + "]}";
}

// An engine as a headless run builds it for the world, without drawing.
double runScene(const std::string& text, bool pointGeneral) {
    game::Singletons::reset();
    eng::EngineConfig config;
    config.assetDir = assetDir();
    config.headless = true;
    eng::Engine engine(config);
    eng::Engine::setCurrent(&engine);
    eng::installPhysics2D(engine);
    eng::installAudio(engine, {.backend = eng::AudioBackendKind::Null});
    game::installGame(engine);
    if (!engine.scenes().loadSceneFromText(text, "level2.json", "level2")) {
        eng::Engine::setCurrent(nullptr);
        return -1;
    }
    engine.step(kFrameSeconds);
    if (pointGeneral) {
        // The general rides off to the far end, over the climb and the descent.
        if (auto* move = engine.findObjectOfType<game::MoveToClickInput>()) move->handlePress({50, 0});
    }
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) engine.step(kFrameSeconds);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // Both scenes must animate every soldier, or the ratio means nothing.
    int animated = 0;
    for (auto* anim : engine.findObjectsOfType<eng::SkeletonAnimation>())
        if (anim->valid() && anim->skeleton()->data().name == "soldier") ++animated;
    if (animated != kSoldiers) {
        eng::Engine::setCurrent(nullptr);
        return -1;
    }
    eng::Engine::setCurrent(nullptr);
    game::Singletons::reset();
    return seconds;
}

void BM_TroopVsSkeletonsAlone(benchmark::State& state) {
    eng::Log::get().setQuiet(std::getenv("TROOP_BENCH_LOG") == nullptr);
    const std::string troop = troopScene();
    const std::string skeletons = skeletonsScene();
    double alone = 0, full = 0, bestAlone = 1e30, bestFull = 1e30;
    for (auto _ : state) {
        const double a = runScene(skeletons, false);
        const double t = runScene(troop, true);
        if (a < 0 || t < 0) {
            state.SkipWithError("a scene could not be built");
            return;
        }
        alone += a;
        full += t;
        bestAlone = std::min(bestAlone, a);
        bestFull = std::min(bestFull, t);
        state.SetIterationTime(a + t);
    }
    // Best against best: other work on the machine only ever adds time.
    state.counters["alone_ms"] = bestAlone * 1e3;
    state.counters["troop_ms"] = bestFull * 1e3;
    state.counters["ratio"] = bestFull / bestAlone;
    state.counters["ratio_mean"] = full / alone;
}
BENCHMARK(BM_TroopVsSkeletonsAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
