// The whole game as a process: start-up to the first frame (undrawn, and
// drawn), walkthroughs played undrawn against the time they simulate, and
// the peak memory of drawn runs of two lengths. The baseline is the same
// executable printing its help: loading it and its libraries, and no more.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Starts the game executable again and again as a child process and reports the wall time measured
// around each child as the iteration time. spawnGame launches one child, waits for it and returns
// its time, peak memory and exit code. The plain timing cases loop through run(), while the
// walkthrough and memory cases have their own loops because they also gather figures over the
// iterations. Every case but the help baseline builds its arguments with headless(), so those
// children are given the same data folder inside one scratch directory, which main removes once
// the benchmarks have run.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    double wallSeconds = 0;
    long peakKilobytes = 0;
    // Stays -1 when the child could not be spawned or was ended by a signal, so the callers' test
    // against 0 catches those cases too.
    int exitCode = -1;
};

fs::path scratch() {
    // The process id in the name keeps two benchmark runs at the same time out of each other's
    // files.
    static const fs::path dir = fs::temp_directory_path() / ("startup_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

Outcome spawnGame(std::vector<std::string> args) {
    args.insert(args.begin(), GAME_EXECUTABLE);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Outcome out;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        // Gives the usage of this one child. getrusage with RUSAGE_CHILDREN would give the largest
        // peak of all children so far, and a short run would inherit that of a longer one.
        wait4(pid, &status, 0, &usage);
        out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        out.peakKilobytes = usage.ru_maxrss;
    }
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return out;
}

std::vector<std::string> headless(std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--no-audio", "--data-dir", (scratch() / "data").string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

void run(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        const Outcome o = spawnGame(args);
        if (o.exitCode != 0) state.SkipWithError("the game did not end with 0");
        state.SetIterationTime(o.wallSeconds);
    }
}

void BM_Baseline_Help(benchmark::State& state) { run(state, {"--help"}); }
void BM_FirstUndrawnFrame(benchmark::State& state) { run(state, headless({"--scene", "MainMenu", "--frames", "1"})); }
void BM_FirstDrawnFrame(benchmark::State& state) {
    // Differs from the undrawn case only in the last flag, so the gap between the two is what
    // drawing adds.
    run(state, headless({"--scene", "MainMenu", "--frames", "1", "--draw-every-frame"}));
}

// Simulated seconds per wall second, start-up included.
void BM_UndrawnWalkthrough(benchmark::State& state, const char* name) {
    const std::string report = (scratch() / (std::string(name) + ".json")).string();
    double simulated = 0;
    double wall = 0;
    for (auto _ : state) {
        const Outcome o = spawnGame(headless({"--walkthrough", name, "--report", report}));
        if (o.exitCode != 0) state.SkipWithError("the walkthrough failed");
        state.SetIterationTime(o.wallSeconds);
        std::ifstream in(report);
        simulated += nlohmann::json::parse(in, nullptr, false).value("seconds", 0.0);
        wall += o.wallSeconds;
    }
    // A ratio of totals, not a mean of ratios: 120 simulated seconds in 4 wall seconds give 30.
    state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0;
}

// Peak memory must not grow with the length of a drawn run.
void BM_DrawnMainMenuPeakMemory(benchmark::State& state) {
    const std::string seconds = std::to_string(state.range(0));
    long peak = 0;
    for (auto _ : state) {
        const Outcome o = spawnGame(headless({"--scene", "MainMenu", "--seconds", seconds, "--draw-every-frame"}));
        if (o.exitCode != 0) state.SkipWithError("the run did not end with 0");
        state.SetIterationTime(o.wallSeconds);
        peak = std::max(peak, o.peakKilobytes);
    }
    // On Linux ru_maxrss is in kilobytes, so 204800 shows as 200.
    state.counters["peak_MB"] = double(peak) / 1024.0;
}

BENCHMARK(BM_Baseline_Help)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FirstUndrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_UndrawnWalkthrough, level5, "level5")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndrawnWalkthrough, level15, "level15")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndrawnWalkthrough, menus, "menus")->UseManualTime()->Unit(benchmark::kMillisecond);
// One run of 5 seconds and one of 20: compare their peak_MB.
BENCHMARK(BM_DrawnMainMenuPeakMemory)->Arg(5)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(scratch(), ec);
    return 0;
}
