// The frame loop: Engine::step with 5,000 objects of two components whose
// update is empty, so what is measured is the loop's own cost per component.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kObjects = 5000;
constexpr int kComponentsPerObject = 2;
constexpr float kFrameSeconds = 1.0f / 60.0f;

class Idle final : public eng::Component {
    ENG_COMPONENT(Idle)
public:
    void update() override {}
};

class Idler final : public eng::Component {
    ENG_COMPONENT(Idler)
public:
    void update() override {}
};

ENG_REGISTER(Idle)
void Idle::bind(eng::Binder<Idle>&) {}
ENG_REGISTER(Idler)
void Idler::bind(eng::Binder<Idler>&) {}

void BM_FrameStep(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < kObjects; ++i) {
        auto* o = engine.createObject("object" + std::to_string(i));
        o->addComponent<Idle>();
        o->addComponent<Idler>();
    }
    engine.step(kFrameSeconds);  // every component has started
    for (auto _ : state) engine.step(kFrameSeconds);
    constexpr double kComponents = double(kObjects) * kComponentsPerObject;
    state.counters["ns_per_component"] = benchmark::Counter(double(state.iterations()) * kComponents,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["components"] = kComponents;
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
