// What the runner writes: a run whose outputs cannot be written ends
// non-zero and says so, a script's screenshot stays inside the screenshot
// folder, and an interval shorter than a frame is refused before it can
// flood the folder.
#include "tests/app/game_run.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Runs the game with output paths that are blocked, names that leave the screenshot folder and
// intervals that are too short, then checks the exit code together with the log or the files on
// disk. The two codes keep the cases apart: one for a run whose output failed, the other for
// options that were refused.
constexpr int kExitOutputFailed = 4;
constexpr int kExitBadOptions = 2;

class RunnerOutputsTest : public test::GameRunTest {};

TEST_F(RunnerOutputsTest, OutputsThatCannotBeWrittenEndTheRunNonZero) {
    // A regular file standing where a folder is needed makes the writes fail whatever permissions
    // the tests run with.
    std::ofstream(dir / "file") << "a file where a folder is wanted";
    struct Case {
        const char* what;
        std::string args;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"demo into a file", "--demo " + path("file"), "demo: cannot write into"},
        {"report into a file's folder", "--scene samples/runner --frames 3 --report " + path("file/r.json"),
         "could not be written"},
        {"screenshot into a file's folder", "--scene samples/runner --frames 3 --screenshot " + path("file/end.png"),
         "could not be written"},
        {"periodic screenshots into a file", "--scene samples/runner --seconds 1 --screenshots " + path("file"),
         "could not be written"},
        {"monkey script into a file's folder",
         "--scene samples/runner --monkey 3 --monkey-script " + path("file/m.json"),
         "cannot write the monkey's script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases expect the same words, so the log is removed first; otherwise a message
        // from the case before could satisfy this one.
        fs::remove(dir / "log.txt");
        EXPECT_EQ(run(c.args), kExitOutputFailed);
        EXPECT_NE(logText().find(c.logged), std::string::npos) << logText();
    }
}

TEST_F(RunnerOutputsTest, AScriptsScreenshotNameMustStayInItsFolder) {
    fs::create_directories(dir / "shots");
    std::ofstream(dir / "s.json") << R"({"scene": "samples/runner", "steps": [
        {"screenshot": "../escaped"}, {"screenshot": "a/b"}, {"screenshot": ".."},
        {"screenshot": "back\\slash"}, {"screenshot": "fine"}]})";
    EXPECT_EQ(run("--script " + path("s.json") + " --screenshots " + path("shots")), kExitOutputFailed)
        << logText() << stderrText();
    const std::string log = logText();
    for (const char* name : {"'../escaped'", "'a/b'", "'..'", "'back\\slash'"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(log.find(std::string("screenshot name ") + name + " is refused"), std::string::npos) << log;
    }
    // From inside "shots", the name "../escaped" would have landed here, one folder up.
    EXPECT_FALSE(fs::exists(dir / "escaped.png"));
    EXPECT_FALSE(fs::exists(dir / "shots" / "a"));
    EXPECT_TRUE(fs::exists(dir / "shots" / "fine.png")) << log;
}

TEST_F(RunnerOutputsTest, AnIntervalShorterThanOneFrameIsRefused) {
    struct Case {
        std::string args;
        int exit;
    };
    // The limit follows the frame rate: at the default 60 a frame lasts about 0.0167 s, so 0.01 is
    // too short, while at 10 it lasts 0.1 s, which is accepted because the interval may equal a
    // frame.
    const std::vector<Case> cases = {
        {"--every 1e-9", kExitBadOptions},
        {"--every 0.01", kExitBadOptions},           // under 1/60 s
        {"--fps 10 --every 0.05", kExitBadOptions},  // under 1/10 s
        {"--fps 10 --every 0.1 --frames 3", 0},      // exactly one frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run("--scene samples/runner --screenshots " + path("shots") + " " + c.args), c.exit);
    }
    // The refused runs wrote nothing; the accepted one a shot a frame.
    EXPECT_TRUE(fs::exists(dir / "shots" / "shot_0003.png"));
    // Three frames at one shot each end at number 0003. The folder is shared by all four runs.
    EXPECT_FALSE(fs::exists(dir / "shots" / "shot_0004.png"));
}

}  // namespace
