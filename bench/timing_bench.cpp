// Benchmarks of the timing services. Tweens: 50,000 running float tweens with
// mixed eases, ticked by the tween service and, in the same run, the same
// values stepped by tweeny (the ratio is ours over theirs: below 1 is
// faster). Timers: scheduling and replacing with 100,000 pending, and
// 10,000 of them firing in one frame.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/timing/timer_service.h"
#include "engine/timing/tween_service.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// Measures tween ticks and timer operations at a fixed load, with a headless engine supplying the
// objects that own them. The tween case builds the same set of tweens in both libraries and times
// the two one after the other within each frame. The timer cases first fill a service through
// fillPending, then time scheduling, replacing or firing on top of that load. A timer is addressed
// by owner and key together, and the owner is derived from the key as key % kOwners, so scheduling
// and cancelling must use the same rule.
constexpr int kTweens = 50000;
constexpr int kPendingTimers = 100000;
constexpr int kFiringTimers = 10000;
constexpr int kOwners = 100;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// A frame of 1/60 s is 16.67 ms, but tweeny steps in whole milliseconds. A tween of 1000 ms thus
// takes 63 steps there against about 60 ticks of ours; the work per step is what gets compared.
constexpr std::uint32_t kFrameMs = 16;
constexpr float kMinTweenSeconds = 1.0f;
constexpr float kMaxTweenSeconds = 3.0f;
// 1000 s is 60,000 frames of 1/60 s.
constexpr float kFarSeconds = 1000.0f;  // pending timers that never fire during a run

// The eases both libraries have, paired, so that both run the same mix.
enum class Mix {
    // The order matters: ours() uses the value as an index into its table, so a new ease must go
    // in at the same place in both, and into the switch in theirs().
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // Must stay last, as it is the number of eases (31) and the modulus that deals them out. Of
    // 50,000 tweens the first 28 eases get 1613 each and the last three 1612.
    Count
};

eng::Ease ours(Mix m) {
    using E = eng::Ease;
    static const E table[] = {E::Linear,     E::InQuad,    E::OutQuad,    E::InOutQuad,    E::InCubic,  E::OutCubic,
                              E::InOutCubic, E::InQuart,   E::OutQuart,   E::InOutQuart,   E::InQuint,  E::OutQuint,
                              E::InOutQuint, E::InSine,    E::OutSine,    E::InOutSine,    E::InExpo,   E::OutExpo,
                              E::InOutExpo,  E::InCirc,    E::OutCirc,    E::InOutCirc,    E::InBack,   E::OutBack,
                              E::InOutBack,  E::InElastic, E::OutElastic, E::InOutElastic, E::InBounce, E::OutBounce,
                              E::InOutBounce};
    // Count itself would index past the end of the table; the caller's modulus keeps m below it.
    return table[int(m)];
}

// A switch rather than a table, because each tweeny easing is an object of its own type and they
// can't share an array.
tweeny::tween<float> theirs(Mix m, int ms) {
    using e = tweeny::easing;
    auto t = tweeny::from(0.0f).to(1.0f).during(ms);
    switch (m) {
        case Mix::Linear:
            t.via(e::linear);
            break;
        case Mix::InQuad:
            t.via(e::quadraticIn);
            break;
        case Mix::OutQuad:
            t.via(e::quadraticOut);
            break;
        case Mix::InOutQuad:
            t.via(e::quadraticInOut);
            break;
        case Mix::InCubic:
            t.via(e::cubicIn);
            break;
        case Mix::OutCubic:
            t.via(e::cubicOut);
            break;
        case Mix::InOutCubic:
            t.via(e::cubicInOut);
            break;
        case Mix::InQuart:
            t.via(e::quarticIn);
            break;
        case Mix::OutQuart:
            t.via(e::quarticOut);
            break;
        case Mix::InOutQuart:
            t.via(e::quarticInOut);
            break;
        case Mix::InQuint:
            t.via(e::quinticIn);
            break;
        case Mix::OutQuint:
            t.via(e::quinticOut);
            break;
        case Mix::InOutQuint:
            t.via(e::quinticInOut);
            break;
        case Mix::InSine:
            t.via(e::sinusoidalIn);
            break;
        case Mix::OutSine:
            t.via(e::sinusoidalOut);
            break;
        case Mix::InOutSine:
            t.via(e::sinusoidalInOut);
            break;
        case Mix::InExpo:
            t.via(e::exponentialIn);
            break;
        case Mix::OutExpo:
            t.via(e::exponentialOut);
            break;
        case Mix::InOutExpo:
            t.via(e::exponentialInOut);
            break;
        case Mix::InCirc:
            t.via(e::circularIn);
            break;
        case Mix::OutCirc:
            t.via(e::circularOut);
            break;
        case Mix::InOutCirc:
            t.via(e::circularInOut);
            break;
        case Mix::InBack:
            t.via(e::backIn);
            break;
        case Mix::OutBack:
            t.via(e::backOut);
            break;
        case Mix::InOutBack:
            t.via(e::backInOut);
            break;
        case Mix::InElastic:
            t.via(e::elasticIn);
            break;
        case Mix::OutElastic:
            t.via(e::elasticOut);
            break;
        case Mix::InOutElastic:
            t.via(e::elasticInOut);
            break;
        case Mix::InBounce:
            t.via(e::bounceIn);
            break;
        case Mix::OutBounce:
            t.via(e::bounceOut);
            break;
        case Mix::InOutBounce:
            t.via(e::bounceInOut);
            break;
        case Mix::Count:
            break;
    }
    return t;
}

// Owners for tweens and timers: a headless engine with a few objects.
struct World {
    // Each benchmark declares its World before its service, so the service is destroyed first,
    // while the owners it was given still exist.
    eng::Engine engine;
    std::vector<eng::GameObject*> owners;
    World() {
        // With 100 owners, each has 500 of the tweens or 1000 of the pending timers.
        for (int i = 0; i < kOwners; ++i) owners.push_back(engine.createObject("owner" + std::to_string(i)));
    }
};

// The tween service against tweeny on the same 50,000 values, each frame
// timed separately; the benchmark's own time is ours.
void BM_TweensAgainstTweeny(benchmark::State& state) {
    World world;
    eng::TweenService service;
    // Sized once and never resized, since every tween's callback keeps a pointer to its own
    // element of ourValues.
    std::vector<float> ourValues(kTweens), theirValues(kTweens);
    std::vector<tweeny::tween<float>> theirTweens;
    theirTweens.reserve(kTweens);
    // A fixed seed, so that every run gets the same durations and results can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> seconds(kMinTweenSeconds, kMaxTweenSeconds);
    for (int i = 0; i < kTweens; ++i) {
        Mix m = Mix(i % int(Mix::Count));
        // Eases go round in turn while durations are random, so the loops end on different frames
        // instead of all at once.
        float s = seconds(rng);
        float* out = &ourValues[std::size_t(i)];
        service.value(*world.owners[std::size_t(i % kOwners)], 0.0f, 1.0f, s, [out](float v) { *out = v; })
            .ease(ours(m))
            .loops(eng::Tween::kForever);
        // The same duration cut to whole milliseconds: 1.2345 s becomes 1234.
        theirTweens.push_back(theirs(m, int(s * 1000)));
    }
    // Done before the timed loop, so that first-tick work is not counted in the frames.
    service.tick(kFrameSeconds, kFrameSeconds);  // every tween has started

    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, theirsSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        service.tick(kFrameSeconds, kFrameSeconds);
        // One reading both ends our time and starts theirs, so nothing falls between the two.
        auto t1 = Clock::now();
        for (std::size_t i = 0; i < theirTweens.size(); ++i) {
            auto& t = theirTweens[i];
            theirValues[i] = t.step(kFrameMs);
            // tweeny stops at the end of a tween, and without the seek more and more of its tweens
            // would sit finished while ours kept running.
            if (t.progress() >= 1.0f) t.seek(0);  // loop for ever, as ours do
        }
        auto t2 = Clock::now();
        // After the last clock reading, so it adds to neither side; it keeps the compiler from
        // dropping the writes.
        benchmark::DoNotOptimize(ourValues.data());
        benchmark::DoNotOptimize(theirValues.data());
        double a = std::chrono::duration<double>(t1 - t0).count();
        oursSeconds += a;
        theirsSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Only our share becomes the benchmark's time; tweeny's appears in the counters alone.
        state.SetIterationTime(a);
    }
    double frames = double(state.iterations());
    // For example, 0.5 ms a frame over 50,000 tweens is 10 ns per tween.
    state.counters["ns_per_tween"] = oursSeconds / frames / kTweens * 1e9;
    state.counters["tweeny_ns_per_tween"] = theirsSeconds / frames / kTweens * 1e9;
    state.counters["ratio_to_tweeny"] = oursSeconds / theirsSeconds;
    state.counters["running"] = double(service.count());
}
BENCHMARK(BM_TweensAgainstTweeny)->UseManualTime()->Unit(benchmark::kMillisecond);

// Fills a timer service with 100,000 pending timers that won't fire.
void fillPending(eng::TimerService& timers, World& world, int& sink) {
    // Keys run from 0 to 99,999, each used once, so no timer replaces another. The delays spread
    // over 1000 to 1999 s, so the service doesn't hold one single due time.
    for (int i = 0; i < kPendingTimers; ++i)
        timers.schedule(*world.owners[std::size_t(i % kOwners)], std::uint64_t(i), kFarSeconds + float(i % 1000),
                        [&sink] { ++sink; });
}

// New identities into a service holding 100,000 pending timers, timed in
// batches; the batch is cancelled again, untimed, so the count stays put.
void BM_TimerSchedule(benchmark::State& state) {
    World world;
    eng::TimerService timers;
    int sink = 0;
    fillPending(timers, world, sink);
    constexpr int kBatch = 1000;
    // The first key above those of fillPending, so that each call adds a timer and never replaces
    // one.
    std::uint64_t next = kPendingTimers;
    double timed = 0;
    for (auto _ : state) {
        std::uint64_t first = next;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i, ++next)
            timers.schedule(*world.owners[next % kOwners], next, kFarSeconds, [&sink] { ++sink; });
        // Two clock readings cover 1000 calls, which keeps their own cost out of the figure per
        // call.
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        timed += s;
        state.SetIterationTime(s);
        // Walks the batch's keys again from first and finds each owner by the same modulus.
        // Without this every batch would meet a fuller service than the one before.
        for (std::uint64_t k = first; k < next; ++k) timers.cancel(*world.owners[k % kOwners], k);
    }
    // A batch of 100 microseconds comes out as 100 ns per call.
    state.counters["ns_per_schedule"] = timed / (double(state.iterations()) * kBatch) * 1e9;
    state.counters["pending"] = double(timers.pendingCount());
}
BENCHMARK(BM_TimerSchedule)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Replacing pending actions (same owner and key) among 100,000.
void BM_TimerReplace(benchmark::State& state) {
    World world;
    eng::TimerService timers;
    int sink = 0;
    fillPending(timers, world, sink);
    std::uint64_t i = 0;
    for (auto _ : state) {
        // Wraps round at 100,000, so the key is always one that fillPending scheduled, with the
        // same owner. No timer is added, so there is nothing to undo between iterations and the
        // ordinary timing will do.
        std::uint64_t key = i++ % kPendingTimers;
        timers.schedule(*world.owners[key % kOwners], key, kFarSeconds, [&sink] { ++sink; });
    }
    state.counters["pending"] = double(timers.pendingCount());
}
BENCHMARK(BM_TimerReplace);

// Each iteration schedules 10,000 short timers with the clock paused, then times the single tick
// that fires them among the 100,000 that stay pending.
void BM_TimersFiringInOneFrame(benchmark::State& state) {
    World world;
    eng::TimerService timers;
    int sink = 0;
    fillPending(timers, world, sink);
    // Far above the keys of fillPending, and it keeps rising over the iterations, so no short
    // timer replaces a pending one.
    std::uint64_t key = 1u << 30;
    for (auto _ : state) {
        state.PauseTiming();
        // Half a frame is about 8.3 ms, so one tick of 16.7 ms passes the due time of the whole
        // batch with room for rounding.
        for (int i = 0; i < kFiringTimers; ++i, ++key)
            timers.schedule(*world.owners[key % kOwners], key, kFrameSeconds * 0.5f, [&sink] { ++sink; });
        state.ResumeTiming();
        timers.tick(kFrameSeconds);
    }
    benchmark::DoNotOptimize(sink);
    // Should read 10,000; any other figure means the timed tick did not fire exactly its batch.
    state.counters["fired_per_frame"] = double(sink) / double(state.iterations());
    state.counters["pending"] = double(timers.pendingCount());
}
BENCHMARK(BM_TimersFiringInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
