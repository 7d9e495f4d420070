// The monkey: a short one over every shipped scene ends with every event
// played, and the script it writes replays the same run.
#include "tests/app/game_run.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Finds the scene files on disk and turns each into its own parameterised test, which plays a
// fixed number of random events from a fixed seed and reads the result from the JSON report. A
// separate test records a longer run as a script, plays that script back and compares the two
// reports.
constexpr int kEventsPerScene = 150;

std::vector<std::string> shippedScenes() {
    std::vector<std::string> names;
    const fs::path root = fs::path(GAME_SOURCE_DIR) / "assets" / "scenes";
    // With the error code, a missing folder gives an empty list instead of an exception while the
    // tests are being set up.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(fs::relative(e.path(), root).replace_extension("").generic_string());
    // Directory iteration has no fixed order; sorting keeps the test order the same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

class MonkeyTest : public test::GameRunTest {
protected:
    nlohmann::json report(const std::string& name) const { return nlohmann::json::parse(test::readText(dir / name)); }
};

class MonkeyOverScene : public MonkeyTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MonkeyOverScene, PlaysEveryEventWithoutACrash) {
    ASSERT_EQ(run("--scene " + GetParam() + " --monkey " + std::to_string(kEventsPerScene) + " --seed 7 --report " +
                  path("r.json")),
              0)
        << logText();
    auto r = report("r.json");
    EXPECT_EQ(r["script"]["result"], "passed");
    EXPECT_NE(r["script"]["message"].get<std::string>().find(std::to_string(kEventsPerScene) + " steps"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MonkeyOverScene, ::testing::ValuesIn(shippedScenes()),
                         [](const ::testing::TestParamInfo<std::string>& scene) {
                             // GoogleTest allows no slash in a test name, so "samples/runner"
                             // becomes "samples_runner". The results must stay unique.
                             std::string name = scene.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

TEST_F(MonkeyTest, ItsScriptReplaysTheRunAndTheSeedChangesIt) {
    ASSERT_EQ(
        run("--scene level5 --monkey 300 --seed 5 --monkey-script " + path("m.json") + " --report " + path("a.json")),
        0)
        << logText();
    // The replay gets neither scene nor seed, so both must be covered by what the script holds.
    ASSERT_EQ(run("--script " + path("m.json") + " --report " + path("b.json")), 0) << logText();
    auto a = report("a.json"), b = report("b.json");
    EXPECT_EQ(a["frames"], b["frames"]);
    EXPECT_EQ(a["scene"], b["scene"]);
    EXPECT_EQ(a["isWin"], b["isWin"]);
    EXPECT_EQ(b["script"]["result"], "passed");

    const std::string first = test::readText(dir / "m.json");
    // Only the script's text is compared here, so the run is held to one frame.
    ASSERT_EQ(run("--scene level5 --monkey 300 --seed 6 --frames 1 --monkey-script " + path("m6.json")), 0);
    EXPECT_NE(test::readText(dir / "m6.json"), first);
    EXPECT_NE(first.find("\"scene\": \"level5\""), std::string::npos);
}

}  // namespace
