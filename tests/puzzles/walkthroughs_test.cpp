// Every puzzle walkthrough, played by the runner as a child process, ends
// where it says: the win ones with isWin, the fail ones with isFail.
#include "tests/support/game_process.h"
#include "tests/support/test_engine.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using test::gameExecutable;
using test::readText;

class PuzzleWalkthrough : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(gameExecutable())) << gameExecutable() << " is missing: build the 'game' target";
        dir = fs::temp_directory_path() / ("puzzle_walkthrough_" + std::string(GetParam()) + "_" +
                                           std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(PuzzleWalkthrough, EndsAsItsNameSays) {
    const std::string name = GetParam();
    const bool wantFail = name.ends_with("_fail");
    const std::string cmd = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '" + gameExecutable().string() +
                            "' --headless --no-audio --data-dir '" + (dir / "data").string() + "' --log '" +
                            (dir / "log.txt").string() + "' --walkthrough " + name + " --report '" +
                            (dir / "r.json").string() + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readText(dir / "log.txt");
    const auto report = nlohmann::json::parse(readText(dir / "r.json"));
    EXPECT_EQ(report["script"]["result"], "passed") << report.dump();
    EXPECT_EQ(report["isWin"], !wantFail) << readText(dir / "log.txt");
    EXPECT_EQ(report["isFail"], wantFail) << readText(dir / "log.txt");
}

INSTANTIATE_TEST_SUITE_P(Levels, PuzzleWalkthrough,
                         ::testing::Values("level5", "level5_fail", "level6", "level6_fail", "level13",
                                           "level13_fail", "level15", "level15_fail", "level17", "level17_fail",
                                           "level18", "level18_fail", "level19", "level19_fail"),
                         [](const auto& param) { return std::string(param.param); });

}  // namespace
