// What the environment's effects cost, each against a baseline measured in
// the same run:
// - foliage: 1,000 swaying plants in a wind, per physics step, over the same
//   plants without their FoliageWaver (target: at most 0.25 ms a step);
// - occlusion: the effect with its blur at downsampling 2 on a 1280x720
//   picture, over one colour-grade pass of the same picture, each as the
//   camera chain runs it (the picture drawn, the effect, the copy to the
//   screen) less the same frame without an effect (target: at most 1.5
//   times). A software rasteriser finishes the drawing queued for an image
//   each time another becomes the target, so there the effect's four passes
//   cost about four such waits against the grade's one;
// - ground: one impact with the edge collider rebuilt, over building the
//   same 502 edge segments on a bare b2World (target: at most 1.3 times).
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/edge_collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/render/components/color_grade_effect.h"
#include "engine/render/components/mesh_filter.h"
#include "engine/render/components/sprite_renderer.h"
#include "engine/render/render_device.h"
#include "game/environment/controller.h"
#include "game/environment/foliage_waver.h"
#include "game/environment/lbao.h"
#include "game/environment/weather_data.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Benchmarks run from the build tree, beside its assets.
constexpr const char* kAssets = "assets";

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

eng::EngineConfig engineConfig() {
    eng::EngineConfig c;
    c.assetDir = kAssets;
    return c;
}

// ---- foliage

constexpr int kPlants = 1000;
constexpr int kFoliageSteps = 500;
constexpr float kStep = 0.02f;  // one physics step a frame

// Seconds per physics step of a scene of kPlants sprites, swaying or not.
double foliageStep(bool sway, bool& materialsFound) {
    eng::Engine engine(engineConfig());
    engine.time().fixedDeltaTime = kStep;
    auto* weather = engine.createObject("Weather");
    weather->setActive(false);
    auto* w = weather->addComponent<game::WeatherData>();
    w->activateWind = true;
    w->minVelocity = {0.5f, 0};
    w->maxVelocity = {1.5f, 0};
    weather->setActive(true);
    std::vector<game::FoliageWaver*> plants;
    for (int i = 0; i < kPlants; ++i) {
        auto* o = engine.createObject("plant");
        o->transform().setPosition({0.01f * float(i), 0, 0});
        o->addComponent<eng::SpriteRenderer>()->sprite = "environment/grass_tuft";
        if (sway) plants.push_back(o->addComponent<game::FoliageWaver>());
    }
    engine.step(kStep);
    engine.step(kStep);
    materialsFound = plants.empty() || plants.front()->ownMaterial() != nullptr;
    const auto t0 = Clock::now();
    for (int s = 0; s < kFoliageSteps; ++s) engine.step(kStep);
    const double total = seconds(t0);
    float sum = 0;
    for (auto* p : plants) sum += p->waveSkew();
    benchmark::DoNotOptimize(sum);
    return total / kFoliageSteps;
}

void BM_FoliagePerPhysicsStep(benchmark::State& state) {
    eng::Log::get().setQuiet(true);
    double with = 0, without = 0;
    int runs = 0;
    bool found = true;
    for (auto _ : state) {
        without += foliageStep(false, found);
        with += foliageStep(true, found);
        ++runs;
    }
    if (!found) {
        state.SkipWithError("the foliage material did not load: run from the build tree");
        return;
    }
    const double ms = (with - without) / runs * 1e3;
    state.counters["foliage_ms_per_step"] = ms;
    state.counters["baseline_ms_per_step"] = without / runs * 1e3;
    state.counters["target_met"] = ms <= 0.25 ? 1 : 0;
}
BENCHMARK(BM_FoliagePerPhysicsStep)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- occlusion

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPasses = 40;

void BM_OcclusionAgainstColourGrade(benchmark::State& state) {
    eng::Log::get().setQuiet(true);
    eng::RenderConfig config;
    config.headless = true;
    config.width = kWidth;
    config.height = kHeight;
    config.assetFolder = kAssets;
    auto device = eng::RenderDevice::create(config);
    if (device->isNull()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    eng::Engine engine(engineConfig());
    auto* cam = engine.createObject("Main Camera");
    auto* grade = cam->addComponent<eng::ColorGradeEffect>();
    grade->saturation = 1.2f;
    auto* occlusion = cam->addComponent<game::LBAO>();
    occlusion->downsampling = 2;
    occlusion->blur = true;
    occlusion->UpdateMaterialProperties();
    if (!occlusion->mat) {
        state.SkipWithError("Materials/LBAO did not load: run from the build tree");
        return;
    }
    const auto white = device->texture("textures/ui/white_square.png");
    // A frame as the camera chain runs it: the picture is drawn, the effect
    // (if any) reads it and writes the result, and the result is copied to
    // the screen.
    auto frames = [&](eng::PostProcessEffect* effect) {
        eng::RenderTarget* source = device->acquireTemporary(kWidth, kHeight);
        eng::RenderTarget* result = device->acquireTemporary(kWidth, kHeight);
        auto once = [&] {
            device->beginFrame();
            device->blit(*white, source);
            if (effect != nullptr) effect->process(*device, *source, *result);
            device->blit(effect != nullptr ? *result->colour() : *source->colour(), nullptr);
            device->endFrame();
        };
        once();
        device->finish();
        const auto t0 = Clock::now();
        for (int i = 0; i < kPasses; ++i) once();
        device->finish();
        device->releaseTemporary(result);
        device->releaseTemporary(source);
        return seconds(t0) / kPasses;
    };
    double plain = 0, graded = 0, occluded = 0;
    int runs = 0;
    for (auto _ : state) {
        plain += frames(nullptr);
        graded += frames(grade);
        occluded += frames(occlusion);
        ++runs;
    }
    const double ratio = (occluded - plain) / (graded - plain);
    state.counters["occlusion_ms"] = (occluded - plain) / runs * 1e3;
    state.counters["colour_grade_ms"] = (graded - plain) / runs * 1e3;
    state.counters["ratio"] = ratio;
    state.counters["target_met"] = ratio <= 1.5 ? 1 : 0;
}
BENCHMARK(BM_OcclusionAgainstColourGrade)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- ground

constexpr int kImpacts = 200;

double impactWithRebuild(std::vector<glm::vec2>& points) {
    eng::Engine engine(engineConfig());
    auto& physics = eng::installPhysics2D(engine);
    auto* ground = engine.createObject("ground");
    auto* edge = ground->addComponent<eng::EdgeCollider2D>();
    ground->addComponent<eng::MeshFilter>();
    auto* strip = ground->addComponent<game::Controller>();
    engine.step(kStep);
    physics.flush();
    const auto t0 = Clock::now();
    for (int i = 0; i < kImpacts; ++i) {
        strip->DoImpact(0.5f + 0.025f * float(i), 0.05f);
        physics.flush();
    }
    const double s = seconds(t0);
    points = edge->points();
    return s / kImpacts;
}

double rawChain(const std::vector<glm::vec2>& points) {
    b2World world(b2Vec2(0, -9.81f));
    b2BodyDef bodyDef;
    b2Body* body = world.CreateBody(&bodyDef);
    std::vector<b2Fixture*> fixtures;
    const auto t0 = Clock::now();
    for (int i = 0; i < kImpacts; ++i) {
        for (b2Fixture* f : fixtures) body->DestroyFixture(f);
        fixtures.clear();
        for (std::size_t p = 0; p + 1 < points.size(); ++p) {
            b2EdgeShape shape;
            shape.SetTwoSided(b2Vec2(points[p].x, points[p].y), b2Vec2(points[p + 1].x, points[p + 1].y));
            b2FixtureDef def;
            def.shape = &shape;
            def.friction = 0.4f;
            fixtures.push_back(body->CreateFixture(&def));
        }
    }
    return seconds(t0) / kImpacts;
}

void BM_GroundImpactAgainstRawChain(benchmark::State& state) {
    eng::Log::get().setQuiet(true);
    double ours = 0, raw = 0;
    int runs = 0;
    std::vector<glm::vec2> points;
    for (auto _ : state) {
        ours += impactWithRebuild(points);
        raw += rawChain(points);
        ++runs;
    }
    const double ratio = ours / raw;
    state.counters["impact_us"] = ours / runs * 1e6;
    state.counters["raw_chain_us"] = raw / runs * 1e6;
    state.counters["segments"] = double(points.size() - 1);
    state.counters["ratio"] = ratio;
    state.counters["target_met"] = ratio <= 1.3 ? 1 : 0;
}
BENCHMARK(BM_GroundImpactAgainstRawChain)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
