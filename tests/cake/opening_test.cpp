// The cake activity played whole by the game itself: its walkthrough wins
// with the fixed seed, and nothing is kept for a scene that is no numbered
// level.
#include "engine/store/settings_store.h"
#include "game/state/game_data.h"
#include "tests/support/game_process.h"
#include "tests/support/test_engine.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Runs the real game executable headless through its cake walkthrough, in a temporary directory,
// then reads back the exit code, the JSON report and the settings store. The game must have exited
// before the store is opened here.
TEST(CakeWalkthrough, WinsWithTheFixedSeedAndStoresNothing) {
    ASSERT_TRUE(fs::exists(test::gameExecutable())) << test::gameExecutable() << " is missing";
    // The process id keeps test runs going at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("cake_walkthrough_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = std::string(test::kGameEnvironment) + " '" + test::gameExecutable().string() +
                            "' --headless --no-audio --seed 1 --data-dir '" + (dir / "data").string() + "' --log '" +
                            (dir / "log.txt").string() + "' --walkthrough cake --report '" + (dir / "r.json").string() +
                            "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    // WEXITSTATUS means something only after a normal exit, so that is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << test::readText(dir / "log.txt");
    // With exceptions turned off, a missing or broken report yields a discarded value, which the
    // next check rejects while printing the log.
    const auto report = nlohmann::json::parse(test::readText(dir / "r.json"), nullptr, false);
    ASSERT_TRUE(report.is_object()) << test::readText(dir / "log.txt");
    EXPECT_EQ(report["script"]["result"], "passed") << report.dump();
    EXPECT_EQ(report["isWin"], true) << test::readText(dir / "log.txt");
    ASSERT_TRUE(fs::exists(dir / "data" / "settings.db"));
    auto store = eng::SettingsStore::open(dir / "data");
    for (const std::string& key : store->keys()) {
        EXPECT_FALSE(key.starts_with(game::keys::kLevelPassed)) << key;
        EXPECT_FALSE(key.starts_with(game::keys::kLevelScorePrefix)) << key;
        EXPECT_FALSE(key.starts_with(game::keys::kLevelStarPrefix)) << key;
    }
    // The store is released before its directory is deleted.
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
