// The bow game's two walkthroughs, played by the game itself: every arrow
// into the catchers with nothing stored, and a bull's-eye that ends with the
// game's score stored as the best.
#include "engine/store/settings_store.h"
#include "tests/support/game_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the real game executable on a named walkthrough and judges it by what it leaves behind: the
// exit status, the log, the JSON report and the settings store. Each test gets a fresh folder, so
// an earlier best score cannot leak in. play() must come first, because it fills `logText` and
// makes the game write the store that storedBest() then opens.
class BowWalkthrough : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(test::gameExecutable())) << "build the 'game' target";
        // The process id and the test's name keep runs that go on side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("bow_walkthrough_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays it and reads the report; the log stays in `logText`.
    nlohmann::json play(const std::string& name) {
        // Single quotes let the paths hold spaces. stderr is dropped because the log file is what
        // gets read.
        const std::string cmd = std::string(test::kGameEnvironment) + " '" + test::gameExecutable().string() +
                                "' --headless --no-audio --data-dir '" + (dir / "data").string() + "' --log '" +
                                (dir / "log.txt").string() + "' --walkthrough " + name + " --report '" +
                                (dir / "r.json").string() + "' 2>/dev/null";
        const int status = std::system(cmd.c_str());
        logText = test::readText(dir / "log.txt");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << logText;
        // Broken or missing JSON gives a discarded value instead of an exception, so callers check
        // is_object() before they index it.
        return nlohmann::json::parse(test::readText(dir / "r.json"), nullptr, false);
    }
    int storedBest() {
        auto store = eng::SettingsStore::open(dir / "data");
        EXPECT_TRUE(store->hasKey("Score"));
        // The default of -1 tells an absent score from a stored 0.
        return store->getInt("Score", -1);
    }

    fs::path dir;
    std::string logText;
};

TEST_F(BowWalkthrough, AllTwentyArrowsCaughtEndAtTheGameOverWithNothingStored) {
    const auto report = play("archery_miss");
    ASSERT_TRUE(report.is_object()) << logText;
    EXPECT_EQ(report["script"]["result"], "passed") << logText;
    EXPECT_EQ(report["bowState"], "over");
    EXPECT_EQ(report["bowScore"], 0);
    EXPECT_EQ(report["bowArrows"], 0);
    std::size_t caught = 0;
    // Stepping one past the match's start keeps find() from returning the same line again.
    for (std::size_t at = 0; (at = logText.find("the arrow was caught", at)) != std::string::npos; ++at) ++caught;
    EXPECT_EQ(caught, 20u);
    // storedBest() also expects the key to exist, so this run must leave a "Score" of 0.
    EXPECT_EQ(storedBest(), 0);
}

TEST_F(BowWalkthrough, AHitEndsWithTheGamesScoreStoredAsTheBest) {
    const auto report = play("archery");
    ASSERT_TRUE(report.is_object()) << logText;
    EXPECT_EQ(report["script"]["result"], "passed") << logText;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(logText, m, std::regex("archery: game over with ([0-9]+) points"))) << logText;
    const int score = std::stoi(m[1]);
    EXPECT_GT(score, 0);
    EXPECT_NE(logText.find("for 50 points"), std::string::npos) << "the aimed shot is a bull's-eye";
    // The score is read from the log and compared with the store, so the test holds whatever the
    // arrows after the bull's-eye add.
    EXPECT_EQ(storedBest(), score);
    EXPECT_EQ(report["bowState"], "menu") << "closing the best score goes back to the menu";
}

}  // namespace
