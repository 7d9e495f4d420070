// The environment's sample scenes, played by the runner through their
// walkthroughs with screenshots: each passes, takes the pictures it names,
// and the pictures taken apart in time show the motion they are there for.
#include "tests/support/game_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One walkthrough of the runner and what it must leave behind. Shots are file names without
// ".png"; an empty movedFrom skips the comparison.
struct Sample {
    std::string walkthrough;
    std::vector<std::string> shots;
    // Two shots that must differ (the plants swayed, the rope swung), or none.
    std::string movedFrom, movedTo;
};

// The walkthrough names also become test names, so they must be unique and hold only letters,
// digits and underscores. The occlusion sample takes a single picture and so has no pair to
// compare.
const Sample kSamples[] = {
    {"sample_foliage", {"breeze_a", "breeze_b"}, "breeze_a", "breeze_b"},
    {"sample_occlusion", {"occlusion"}, "", ""},
    {"sample_terrain", {"dents", "dropped_again"}, "dents", "dropped_again"},
    {"sample_rope", {"swing", "hanging"}, "swing", "hanging"},
    {"sample_behaviours", {"bubbles", "flight", "tidy"}, "bubbles", "tidy"},
};

class EnvironmentSample : public ::testing::TestWithParam<Sample> {
protected:
    // The process id in the folder's name keeps test processes running side by side apart.
    // Anything left by an earlier process with the same id is removed first, or its old pictures
    // could pass for new ones.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(test::gameExecutable())) << "build the 'game' target";
        dir = fs::temp_directory_path() / ("env_" + GetParam().walkthrough + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "shots");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(EnvironmentSample, PassesItsWalkthroughWithItsScreenshots) {
    const Sample& s = GetParam();
    // Paths are in single quotes so that spaces in them survive the shell. The game's output is
    // thrown away; failures below show the log file instead.
    const std::string cmd = std::string(test::kGameEnvironment) + " '" + test::gameExecutable().string() +
                            "' --headless --no-audio --data-dir '" + (dir / "data").string() + "' --log '" +
                            (dir / "log.txt").string() + "' --walkthrough " + s.walkthrough + " --screenshots '" +
                            (dir / "shots").string() + "' --report '" + (dir / "r.json").string() + "' >/dev/null 2>&1";
    // std::system gives a wait status, not an exit code, and WEXITSTATUS has a meaning only once
    // WIFEXITED holds.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << test::readText(dir / "log.txt");
    // With exceptions off, a missing or broken report parses to a discarded value, which is no
    // object, so the check below fails with the log attached instead of throwing.
    const auto report = nlohmann::json::parse(test::readText(dir / "r.json"), nullptr, false);
    ASSERT_TRUE(report.is_object()) << test::readText(dir / "log.txt");
    EXPECT_EQ(report["script"]["result"], "passed") << test::readText(dir / "log.txt");
    for (const std::string& shot : s.shots) {
        const fs::path png = dir / "shots" / (shot + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        // A picture of one flat colour compresses to very little, so the size tells a drawn scene
        // from a blank one.
        EXPECT_GT(fs::file_size(png), 10'000u) << png << " looks empty";
    }
    if (!s.movedFrom.empty()) {
        EXPECT_NE(test::readText(dir / "shots" / (s.movedFrom + ".png")),
                  test::readText(dir / "shots" / (s.movedTo + ".png")))
            << "nothing moved between the two pictures";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EnvironmentSample, ::testing::ValuesIn(kSamples),
                         [](const auto& param) { return param.param.walkthrough; });

}  // namespace
