// Every walkthrough the game ships, played by the runner as a child process,
// passes its script and ends where its name says: "X_fail" with isFail, a
// level's own ("levelN") with isWin. The cases are the files of
// assets/walkthroughs, so a new walkthrough needs no edit here.
#include "tests/puzzles/shipped_levels.h"
#include "tests/support/game_process.h"
#include "tests/support/test_engine.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using test::gameExecutable;
using test::readText;

// The runner's software rasteriser gets two threads: the walkthroughs run
// side by side with the rest of the suite.
constexpr const char* kChildEnvironment = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=2";

enum class Ending { Win, Fail, Any };

Ending expectedEnding(const std::string& name) {
    if (name.ends_with("_fail")) return Ending::Fail;
    if (puzzletest::levelNumberOf(name)) return Ending::Win;
    return Ending::Any;
}

class Walkthrough : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(gameExecutable())) << gameExecutable() << " is missing: build the 'game' target";
        dir = fs::temp_directory_path() / ("walkthrough_" + GetParam() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST(WalkthroughCases, NameTheirEnding) {
    EXPECT_EQ(expectedEnding("level15_fail"), Ending::Fail);
    EXPECT_EQ(expectedEnding("sample_level_fail"), Ending::Fail);
    EXPECT_EQ(expectedEnding("level15"), Ending::Win);
    EXPECT_EQ(expectedEnding("level15b"), Ending::Any);
    EXPECT_EQ(expectedEnding("menus"), Ending::Any);
}

TEST_P(Walkthrough, PassesAndEndsAsItsNameSays) {
    const std::string name = GetParam();
    const std::string cmd = std::string(kChildEnvironment) + " '" + gameExecutable().string() +
                            "' --headless --no-audio --data-dir '" + (dir / "data").string() + "' --log '" +
                            (dir / "log.txt").string() + "' --walkthrough " + name + " --report '" +
                            (dir / "r.json").string() + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readText(dir / "log.txt");
    const auto report = nlohmann::json::parse(readText(dir / "r.json"), nullptr, false);
    ASSERT_TRUE(report.is_object()) << "no report; log:\n" << readText(dir / "log.txt");
    EXPECT_EQ(report["script"]["result"], "passed") << report.dump();
    const Ending ending = expectedEnding(name);
    if (ending == Ending::Any) return;
    EXPECT_EQ(report["isWin"], ending == Ending::Win) << readText(dir / "log.txt");
    EXPECT_EQ(report["isFail"], ending == Ending::Fail) << readText(dir / "log.txt");
}

INSTANTIATE_TEST_SUITE_P(Shipped, Walkthrough, ::testing::ValuesIn(puzzletest::walkthroughNames()),
                         [](const auto& param) { return param.param; });

}  // namespace
