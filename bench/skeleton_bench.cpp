// The skeleton's cost per frame: 100 characters of 20 bones with three
// tracks each (a cross-fade running on one), updated, applied, posed and
// their draws collected. The target is 2 ms a frame. The baseline is the
// posing and draws alone, with no animation applied.
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCharacters = 100;
constexpr int kBones = 20;
constexpr int kTracks = 3;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// A tree of 20 bones (two chains off a root), a slot on each, and three
// animations that key every bone.
std::string benchSkeleton() {
    std::string bones = R"({"name": "b0"})";
    std::string slots, skin, anims[kTracks];
    for (int i = 1; i < kBones; ++i) {
        const int parent = i <= 2 ? 0 : i - 2;
        bones += fmt::format(R"(,{{"name": "b{}", "parent": "b{}", "x": 20, "y": 5, "rotation": 10}})", i, parent);
    }
    for (int i = 0; i < kBones; ++i) {
        slots += fmt::format(R"({}{{"name": "s{}", "bone": "b{}", "attachment": "a"}})", i ? "," : "", i, i);
        skin += fmt::format(R"({}"s{}": {{"a": {{"sprite": "part{}", "x": 4, "rotation": 5}}}})", i ? "," : "", i, i);
        for (int t = 0; t < kTracks; ++t) {
            anims[t] += fmt::format(
                R"({}"b{}": {{"rotate": [{{"time": 0, "angle": 0, "curve": [0.4, 0, 0.6, 1]}}, {{"time": 0.5, "angle": {}}}, {{"time": 1, "angle": 0}}],
                   "translate": [{{"time": 0, "x": 0, "y": 0}}, {{"time": 1, "x": 3, "y": {}}}]}})",
                i ? "," : "", i, 10 + t * 5, t);
        }
    }
    std::string animations;
    for (int t = 0; t < kTracks; ++t)
        animations += fmt::format(R"({}"a{}": {{"bones": {{{}}}, "events": [{{"time": 0.5, "name": "step"}}]}})",
                                  t ? "," : "", t, anims[t]);
    return fmt::format(R"({{"bones": [{}], "slots": [{}], "skins": {{"default": {{{}}}}},
                          "events": {{"step": {{}}}}, "animations": {{{}}}}})",
                       bones, slots, skin, animations);
}

struct Crowd {
    std::vector<std::unique_ptr<eng::Skeleton>> skeletons;
    std::vector<std::unique_ptr<eng::AnimationState>> states;
    std::vector<eng::SpriteDraw> draws;
    int events = 0;

    Crowd() {
        std::string error;
        std::shared_ptr<const eng::SkeletonData> data = eng::SkeletonJson::parse(benchSkeleton(), "bench.json", &error);
        if (!data) throw std::runtime_error(error);
        for (int i = 0; i < kCharacters; ++i) {
            skeletons.push_back(std::make_unique<eng::Skeleton>(data));
            auto state = std::make_unique<eng::AnimationState>(data);
            state->setDefaultMix(0.5f);
            for (int t = 0; t < kTracks; ++t) state->setAnimation(t, fmt::format("a{}", t), true)->alpha = t ? 0.5f : 1;
            // Track 0 cross-fades into another animation, so a mix is always in flight.
            state->addAnimation(0, "a1", true, 0.2f);
            state->addEventListener([this](const eng::TrackEntry&, const eng::Event&) { ++events; });
            state->update(static_cast<float>(i) * 0.013f);  // out of step with each other
            states.push_back(std::move(state));
        }
        draws.reserve(std::size_t(kCharacters) * kBones);
    }

    void frame(bool animate) {
        draws.clear();
        const glm::mat4 world(1.0f);
        for (int i = 0; i < kCharacters; ++i) {
            if (animate) {
                states[i]->update(kFrameSeconds);
                states[i]->apply(*skeletons[i]);
            }
            skeletons[i]->updateWorldTransform();
            skeletons[i]->collectDraws(world, {}, draws);
        }
    }
};

void BM_SkeletonCrowdFrame(benchmark::State& st) {
    Crowd crowd;
    for (auto _ : st) {
        crowd.frame(true);
        benchmark::DoNotOptimize(crowd.draws.data());
    }
    st.counters["draws"] = static_cast<double>(crowd.draws.size());
    st.counters["events"] = static_cast<double>(crowd.events);
}

void BM_SkeletonCrowdPoseOnlyBaseline(benchmark::State& st) {
    Crowd crowd;
    for (auto _ : st) {
        crowd.frame(false);
        benchmark::DoNotOptimize(crowd.draws.data());
    }
}

BENCHMARK(BM_SkeletonCrowdPoseOnlyBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkeletonCrowdFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
