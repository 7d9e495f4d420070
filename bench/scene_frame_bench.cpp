// What one frame of game logic costs in the real scenes, undrawn: the whole
// engine as the runner builds it (the canvas, both physics worlds, gestures,
// silent audio, the game's hooks) over a headless render system that draws
// on demand (as a headless run does between screenshots), the scene
// loaded and its fade-in waited out, then Engine::step measured. The
// baseline is the same engine with no scene, measured in the same run;
// `x_real_time` says how many such frames fit in one 60 fps frame.
//
// Component lookups are measured beside it on engine types from the other
// libraries (a concrete type, a base class, an interface), against the
// dynamic_cast walk they replace.
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/gestures/install_gestures.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/components/render_system.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/state/game_install.h"
#include "game/state/singletons.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kSettleSeconds = 3.0f;  // longer than any scene's fade-in
constexpr int kReferenceWidth = 1280;
constexpr int kReferenceHeight = 720;

// The built asset tree: GAME_ASSET_DIR, else build/assets beside build/bench.
fs::path assetDir() {
    if (const char* e = std::getenv("GAME_ASSET_DIR"); e && *e) return e;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("assets") : exe.parent_path().parent_path() / "assets";
}

// An engine put together as the runner does, drawing nothing.
class UndrawnGame {
public:
    UndrawnGame() : engine_(config()) {
        game::Singletons::reset();
        eng::Engine::setCurrent(&engine_);
        eng::RenderConfig rc;
        rc.headless = true;
        rc.width = kReferenceWidth;
        rc.height = kReferenceHeight;
        rc.assetFolder = assetDir().string();
        rc.drawOnDemand = true;
        auto& rs = engine_.addSubsystem(std::make_unique<eng::RenderSystem>(eng::RenderDevice::createNull(rc)));
        rs.afterInput(engine_);
        eng::ui::installUi(engine_);
        eng::installPhysics2D(engine_);
        eng::installPhysics3D(engine_);
        eng::installGestures(engine_);
        eng::installAudio(engine_, {.backend = eng::AudioBackendKind::Null});
        game::installGame(engine_);
    }
    ~UndrawnGame() {
        eng::Engine::setCurrent(nullptr);
        game::Singletons::reset();
    }

    bool open(const std::string& scene) {
        if (!engine_.scenes().loadSceneNow(scene)) return false;
        engine_.runFor(kSettleSeconds, kFrameSeconds);
        return true;
    }
    eng::Engine& engine() { return engine_; }

private:
    static eng::EngineConfig config() {
        eng::EngineConfig c;
        c.assetDir = assetDir();
        c.headless = true;
        return c;
    }
    eng::Engine engine_;
};

// The scenes log as they load and play; the figures are about the frame.
void quietLog() { eng::Log::get().setQuiet(true); }

void reportFrames(benchmark::State& state) {
    state.counters["x_real_time"] =
        benchmark::Counter(double(state.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate);
}

void BM_EmptyFrame(benchmark::State& state) {
    quietLog();
    UndrawnGame game;
    game.engine().runFor(kSettleSeconds, kFrameSeconds);
    for (auto _ : state) game.engine().step(kFrameSeconds);
    reportFrames(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_SceneFrame(benchmark::State& state, const char* scene) {
    quietLog();
    UndrawnGame game;
    if (!game.open(scene)) {
        state.SkipWithError("the scene could not be loaded");
        return;
    }
    const std::size_t objects = game.engine().objectCount();
    for (auto _ : state) game.engine().step(kFrameSeconds);
    reportFrames(state);
    state.counters["objects"] = double(objects);
}
BENCHMARK_CAPTURE(BM_SceneFrame, MainMenu, "MainMenu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, LevelMenu, "LevelMenu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, level5, "level5")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, level6, "level6")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, level13, "level13")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, level15, "level15")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, level17, "level17")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, level18, "level18")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, level19, "level19")->Unit(benchmark::kMicrosecond);

// One object holding components from three libraries, the one looked for last.
struct LookupObject {
    eng::Engine engine;
    eng::GameObject* object = nullptr;
    LookupObject() {
        object = engine.createObject("probe");
        object->addComponent<eng::ui::RectTransform>();
        object->addComponent<eng::ui::CanvasGroup>();
        object->addComponent<eng::ui::Image>();
        object->addComponent<eng::Rigidbody2D>();
        object->addComponent<eng::BoxCollider2D>();
        object->addComponent<eng::SpriteRenderer>();
    }
};

// The walk the lookups used to be, as the baseline.
template <class T>
T* castWalk(const eng::GameObject& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
}

template <class T>
void BM_LookupByCast(benchmark::State& state) {
    quietLog();
    LookupObject probe;
    for (auto _ : state) benchmark::DoNotOptimize(castWalk<T>(*probe.object));
}

template <class T>
void BM_Lookup(benchmark::State& state) {
    quietLog();
    LookupObject probe;
    for (auto _ : state) benchmark::DoNotOptimize(probe.object->getComponent<T>());
}

BENCHMARK_TEMPLATE(BM_LookupByCast, eng::SpriteRenderer);
BENCHMARK_TEMPLATE(BM_Lookup, eng::SpriteRenderer);
BENCHMARK_TEMPLATE(BM_LookupByCast, eng::Collider2D);
BENCHMARK_TEMPLATE(BM_Lookup, eng::Collider2D);
BENCHMARK_TEMPLATE(BM_LookupByCast, eng::Drawable);
BENCHMARK_TEMPLATE(BM_Lookup, eng::Drawable);

}  // namespace

BENCHMARK_MAIN();
