// The lasso's physics step: a rope of 35 points, both ends pinned, stepped
// with 50 constraint passes, as RopeBridge runs it every physics step. The
// baseline, in the same run, is the same arithmetic written as one plain
// loop over a bare array of floats: the ratio shows what the reusable rope
// (its segment records and the zero-safe normalise) costs over that.
// Target: step_us at most 50; the ratio should stay near 1.
#include "game/world/verlet_rope.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kPoints = 35;
constexpr int kPasses = 50;
constexpr float kLink = 0.25f;
constexpr float kStep = 0.02f;
constexpr float kGravity = -1.0f;
constexpr int kStepsPerSample = 200;
constexpr int kSamples = 15;

// The horse walking: the pins move a little every step, so the rope is never at rest.
glm::vec2 startAt(int i) { return {0.01f * float(i % 100), 1.0f}; }
glm::vec2 endAt(int i) { return {-1.2f + 0.01f * float(i % 100), 0.9f}; }

struct Bare {
    std::vector<float> now, old;  // x0 y0 x1 y1 ...
    void hang(glm::vec2 top) {
        now.assign(2 * kPoints, 0);
        for (int i = 0; i < kPoints; ++i) {
            now[2 * i] = top.x;
            now[2 * i + 1] = top.y - float(i) * kLink;
        }
        old = now;
    }
    void step(glm::vec2 s, glm::vec2 e) {
        for (int i = 1; i < kPoints; ++i)
            for (int k = 0; k < 2; ++k) {
                const float v = now[2 * i + k] - old[2 * i + k];
                old[2 * i + k] = now[2 * i + k];
                now[2 * i + k] += v + (k == 1 ? kGravity * kStep : 0.0f);
            }
        for (int p = 0; p < kPasses; ++p) {
            now[0] = s.x, now[1] = s.y;
            now[2 * kPoints - 2] = e.x, now[2 * kPoints - 1] = e.y;
            for (int i = 0; i + 1 < kPoints; ++i) {
                float dx = now[2 * i] - now[2 * i + 2], dy = now[2 * i + 1] - now[2 * i + 3];
                const float dist = std::sqrt(dx * dx + dy * dy);
                const float error = std::abs(dist - kLink);
                if (dist > 0) dx /= dist, dy /= dist;
                if (dist < kLink) dx = -dx, dy = -dy;
                if (dist == kLink || dist == 0) dx = dy = 0;
                const float cx = dx * error, cy = dy * error;
                if (i == 0) {
                    now[2] += cx, now[3] += cy;
                } else {
                    now[2 * i] -= cx * 0.5f, now[2 * i + 1] -= cy * 0.5f;
                    now[2 * i + 2] += cx * 0.5f, now[2 * i + 3] += cy * 0.5f;
                }
            }
        }
    }
};

using Clock = std::chrono::steady_clock;

void BM_LassoRopeStep(benchmark::State& state) {
    game::VerletRope rope;
    Bare bare;
    double bestRope = 1e9, bestBare = 1e9;
    int frame = 0;
    for (auto _ : state) {
        double total = 0;
        for (int sample = 0; sample < kSamples; ++sample) {
            rope.hang(startAt(0), kPoints, kLink);
            bare.hang(startAt(0));
            auto t0 = Clock::now();
            for (int i = 0; i < kStepsPerSample; ++i)
                rope.step(startAt(frame + i), endAt(frame + i), {0, kGravity}, kStep);
            const double r = std::chrono::duration<double>(Clock::now() - t0).count() / kStepsPerSample;
            t0 = Clock::now();
            for (int i = 0; i < kStepsPerSample; ++i) bare.step(startAt(frame + i), endAt(frame + i));
            const double b = std::chrono::duration<double>(Clock::now() - t0).count() / kStepsPerSample;
            benchmark::DoNotOptimize(rope.segments().data());
            benchmark::DoNotOptimize(bare.now.data());
            bestRope = std::min(bestRope, r);
            bestBare = std::min(bestBare, b);
            total += r + b;
            frame += kStepsPerSample;
        }
        state.SetIterationTime(total);
    }
    state.counters["step_us"] = bestRope * 1e6;
    state.counters["bare_us"] = bestBare * 1e6;
    state.counters["ratio"] = bestRope / bestBare;
    // The two must agree, or the baseline is not the same work.
    float gap = 0;
    for (int i = 0; i < kPoints; ++i)
        gap = std::max(gap, std::abs(rope.segments()[std::size_t(i)].posNow.y - bare.now[2 * std::size_t(i) + 1]));
    state.counters["max_gap"] = gap;
}
BENCHMARK(BM_LassoRopeStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
