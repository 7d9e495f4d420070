// Benchmarks of the settings store: a single durable write on disk (each one
// its own commit) against the same write in memory, and reads, which come
// from the store's map whatever the backend.
#include "engine/store/settings_store.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// How many distinct keys the writes cycle through, roughly a game's worth.
constexpr int kKeyCount = 64;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "settings-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string key(int i) { return "key" + std::to_string(i % kKeyCount); }

void setIntOn(benchmark::State& state, eng::SettingsStore& store) {
    int i = 0;
    for (auto _ : state) {
        store.setInt(key(i), i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SetIntMemory(benchmark::State& state) {
    auto store = eng::SettingsStore::inMemory();
    setIntOn(state, *store);
}
BENCHMARK(BM_SetIntMemory);

void BM_SetIntDisk(benchmark::State& state) {
    BenchFolder folder;
    auto store = eng::SettingsStore::open(folder.path());
    setIntOn(state, *store);
}
BENCHMARK(BM_SetIntDisk)->Unit(benchmark::kMicrosecond);

// Disk writes with a checkpoint at every 100th, as scene changes would do,
// so the automatic checkpoint never lands in the timed writes.
void BM_SetIntDiskWithSaves(benchmark::State& state) {
    constexpr int kWritesPerSave = 100;
    BenchFolder folder;
    auto store = eng::SettingsStore::open(folder.path());
    int i = 0;
    for (auto _ : state) {
        store->setInt(key(i), i);
        if (++i % kWritesPerSave == 0) store->save();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntDiskWithSaves)->Unit(benchmark::kMicrosecond);

void BM_SetStringDisk(benchmark::State& state) {
    BenchFolder folder;
    auto store = eng::SettingsStore::open(folder.path());
    // The value changes every time: SQLite skips a write that changes no byte.
    std::string value(64, 'n');
    int i = 0;
    for (auto _ : state) {
        value.replace(0, 8, fmt::format("{:08}", i));
        store->setString(key(i++), value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetStringDisk)->Unit(benchmark::kMicrosecond);

void BM_GetIntDisk(benchmark::State& state) {
    BenchFolder folder;
    auto store = eng::SettingsStore::open(folder.path());
    for (int i = 0; i < kKeyCount; ++i) store->setInt(key(i), i);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key(i++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntDisk);

}  // namespace

BENCHMARK_MAIN();
