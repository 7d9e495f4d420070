// Headless runs draw only the frames they save. The game's logic must not
// notice: a walkthrough played undrawn and drawn at every frame ends the same,
// frame for frame, with the same report and the same log (but for the lines
// that say how it was drawn).
#include "tests/support/game_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Played {  // NOLINT(bugprone-exception-escape): its JSON member's implicit members may throw
    int exitCode = -1;
    nlohmann::json report;
    std::vector<std::string> log;
};

bool aboutDrawing(const std::string& line) { return line.rfind("render:", 0) == 0 || line.rfind("rendering:", 0) == 0; }

Played play(const fs::path& dir, const std::string& walkthrough, const std::string& extra) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = std::string(test::kGameEnvironment) + " '" + test::gameExecutable().string() +
                            "' --headless --no-audio --data-dir '" + (dir / "data").string() + "' --log '" +
                            (dir / "log.txt").string() + "' --report '" + (dir / "r.json").string() +
                            "' --walkthrough " + walkthrough + " " + extra + " >/dev/null 2>&1";
    Played r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.report = nlohmann::json::parse(test::readText(dir / "r.json"), nullptr, false);
    std::istringstream lines(test::readText(dir / "log.txt"));
    for (std::string line; std::getline(lines, line);)
        if (!aboutDrawing(line)) r.log.push_back(line);
    if (r.report.is_object()) {
        // The wall time and the memory differ by nature, and the line count by the drawing lines left out above.
        r.report.erase("wallSeconds");
        r.report.erase("residentMegabytes");
        r.report.erase("peakResidentMegabytes");
        r.report.erase("logLines");
    }
    fs::remove_all(dir);
    return r;
}

TEST(DrawnAndUndrawn, AWalkthroughEndsTheSameEitherWay) {
    ASSERT_TRUE(fs::exists(test::gameExecutable())) << test::gameExecutable() << " is missing: build 'game'";
    const fs::path base = fs::temp_directory_path() / ("drawn_undrawn_" + std::to_string(::getpid()));
    const Played undrawn = play(base / "undrawn", "level5", "");
    const Played drawn = play(base / "drawn", "level5", "--draw-every-frame");
    ASSERT_EQ(undrawn.exitCode, 0);
    ASSERT_EQ(drawn.exitCode, 0);
    ASSERT_TRUE(undrawn.report.is_object());
    EXPECT_EQ(undrawn.report["isWin"], true);
    EXPECT_EQ(undrawn.report, drawn.report);
    EXPECT_EQ(undrawn.log, drawn.log);
}

}  // namespace
