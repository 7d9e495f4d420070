// The runner end to end: build/game run headless as a child process, judged
// by its exit code, its report, its log and the files it writes.
#include "engine/services/report_values.h"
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

// Each test gets an empty temporary folder, calls run() to play the game to its end through the
// shell, and only then reads the report, log and images left there. Runs within one test share the
// data folder and log path, so checks on a log belong right after the run they judge. path()
// quotes a name for the command line, while direct file access uses `dir` itself. The suite at the
// end starts no child process and checks the report registry on an engine inside the test.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing build shows up
        // as this one message.
        ASSERT_TRUE(fs::exists(gameExecutable())) << gameExecutable() << " is missing: build the 'game' target";
        // The test's name and the process id keep the folders of test processes running side by
        // side apart.
        dir = fs::temp_directory_path() /
              ("runner_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game headless with a private data folder; gives its exit code.
    int run(const std::string& args) {
        std::string cmd = std::string(test::kGameEnvironment) + " '" + gameExecutable().string() +
                          "' --headless --data-dir '" + (dir / "data").string() + "' --log '" +
                          (dir / "log.txt").string() + "' " + args + " 2>/dev/null";
        int status = std::system(cmd.c_str());
        // std::system gives a wait status, not the exit code: on Linux an exit with 3 arrives as
        // 768, and WEXITSTATUS turns it back into 3.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json report(const std::string& name = "r.json") const {
        // Invalid JSON makes parse() throw, which GoogleTest counts as a failure of the test.
        return nlohmann::json::parse(readText(dir / name));
    }
    std::string logText() const { return readText(dir / "log.txt"); }
    std::string path(const std::string& name) const { return "'" + (dir / name).string() + "'"; }

    fs::path dir;
};

TEST_F(RunnerTest, PlaysASceneForItsSimulatedSecondsAndReports) {
    ASSERT_EQ(run("--scene samples/runner --seconds 2 --report " + path("r.json") + " --screenshot " + path("end.png")),
              0)
        << logText();
    auto r = report();
    EXPECT_EQ(r["scene"], "runner");
    EXPECT_EQ(r["frames"], 120);  // 2 s at the default 60 frames a second
    // The tolerance is needed because 1/60 has no exact binary form.
    EXPECT_NEAR(r["seconds"].get<double>(), 2.0, 1e-4);
    EXPECT_GT(r["wallSeconds"].get<double>(), 0);
    EXPECT_EQ(r["isWin"], false);
    EXPECT_EQ(r["isFail"], false);
    EXPECT_GT(r["logLines"].get<int>(), 0);
    EXPECT_EQ(r["firstSceneLoaded"], true);
    // The "script" entry belongs to runs that play a script, a walkthrough or the monkey; this one
    // plays none.
    EXPECT_FALSE(r.contains("script"));
    // The headless renderer draws offscreen, so the screenshot is a real PNG.
    ASSERT_TRUE(fs::exists(dir / "end.png")) << logText();
    // A PNG file starts with a non-text byte, and the three letters follow at offsets 1 to 3.
    EXPECT_EQ(readText(dir / "end.png").substr(1, 3), "PNG");
}

TEST_F(RunnerTest, FpsAndFramesSetTheFrameTime) {
    ASSERT_EQ(run("--scene samples/runner --fps 30 --frames 45 --report " + path("r.json")), 0) << logText();
    auto r = report();
    EXPECT_EQ(r["frames"], 45);
    // 45 frames at 30 a second make 1.5 s.
    EXPECT_NEAR(r["seconds"].get<double>(), 1.5, 1e-4);
}

TEST_F(RunnerTest, AWalkthroughPlaysItsOwnSceneToItsEnd) {
    // No --scene is given: the walkthrough names the scene to load.
    ASSERT_EQ(run("--walkthrough sample_runner --report " + path("r.json") + " --screenshots " + path("shots")), 0)
        << logText();
    auto r = report();
    EXPECT_EQ(r["scene"], "runner");
    EXPECT_EQ(r["script"]["result"], "passed");
    EXPECT_TRUE(fs::exists(dir / "shots" / "end.png"));        // the script's own screenshot
    EXPECT_TRUE(fs::exists(dir / "shots" / "shot_0001.png"));  // one a second
}

TEST_F(RunnerTest, AFailingScriptEndsWithOneAndSaysWhy) {
    // Steps are counted from one, so the wait is step 1 and the tap on the unknown button is step
    // 2, the number the message must carry.
    std::ofstream(dir / "s.json") << R"({"scene": "samples/runner", "steps": [{"wait": 0.2}, {"tap": "btnNope"}]})";
    EXPECT_EQ(run("--script " + path("s.json") + " --report " + path("r.json")), 1);
    auto r = report();
    EXPECT_EQ(r["script"]["result"], "failed");
    EXPECT_EQ(r["script"]["message"], "script step 2: no object named 'btnNope'");
    EXPECT_NE(logText().find("script step 2: no object named 'btnNope'"), std::string::npos);
}

TEST_F(RunnerTest, AMissingFirstSceneIsLoggedAndTheRunGoesOnToANonZeroEnd) {
    // Code 3 marks a first scene that did not load, as opposed to 1 for a failed script and 2 for
    // bad options.
    EXPECT_EQ(run("--scene NoSuchScene --frames 5 --report " + path("r.json")), 3);
    EXPECT_NE(logText().find("scene 'NoSuchScene' not found"), std::string::npos) << logText();
    auto r = report();
    EXPECT_EQ(r["frames"], 5);  // still ran
    EXPECT_EQ(r["firstSceneLoaded"], false);
}

TEST_F(RunnerTest, AMalformedSceneFileIsNamedWithItsPlace) {
    // The line break puts the doubled comma on the file's second line, the place the log has to
    // name.
    std::ofstream(dir / "broken.json") << "{\"objects\": [\n  {\"name\": \"a\",, }\n]}\n";
    EXPECT_EQ(run("--scene " + path("broken.json") + " --frames 5 --report " + path("r.json")), 3);
    std::string log = logText();
    EXPECT_NE(log.find((dir / "broken.json").string() + ": line 2"), std::string::npos) << log;
    EXPECT_EQ(report()["frames"], 5);
}

TEST_F(RunnerTest, TheSkeletonViewerShowsACharacterAndRefusesAMissingOne) {
    ASSERT_EQ(run("--skeleton general --animation walk --frames 20 --report " + path("r.json") + " --screenshot " +
                  path("walk.png")),
              0)
        << logText();
    EXPECT_EQ(report()["scene"], "skeleton viewer");
    // Checked before the second run, which is given the same log path.
    EXPECT_NE(logText().find("viewer: 'general' playing 'walk'"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "walk.png"));
    EXPECT_NE(run("--skeleton nobody --frames 2 --report " + path("r2.json")), 0);
    EXPECT_NE(logText().find("cannot show skeleton 'nobody'"), std::string::npos);
}

TEST_F(RunnerTest, BadOptionsEndWithTwo) {
    // Covers a value that is no number, a zero rate, a negative time, an unknown option, --every
    // on its own, a script together with a walkthrough, and two bad sizes. The expectation is not
    // fatal, so every entry is tried.
    for (const char* args : {"--frames abc", "--fps 0", "--seconds -1", "--no-such-option", "--every 1",
                             "--script a.json --walkthrough b", "--size 12x3", "--size 1024"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(run(args), 2);
    }
    EXPECT_EQ(run("--help"), 0);
}

TEST_F(RunnerTest, DemoPlaysEveryWalkthroughIntoATranscriptAndScreenshots) {
    EXPECT_EQ(run("--demo " + path("demo")), 0) << logText();
    std::string transcript = readText(dir / "demo" / "transcript.txt");
    EXPECT_NE(transcript.find("sample_runner: passed"), std::string::npos) << transcript;
    EXPECT_TRUE(fs::exists(dir / "demo" / "sample_runner.png"));
    EXPECT_TRUE(fs::exists(dir / "demo" / "sample_runner_end.png"));
    EXPECT_EQ(report("demo/sample_runner.report.json")["script"]["result"], "passed");
    // In the game's order: the start, the menus, the levels by number, the samples last.
    const std::string lines = "\n" + transcript;
    std::size_t last = 0;
    for (const char* name :
         {"start:", "menus:", "level5:", "level5_fail:", "level6:", "level13:", "level19_fail:", "sample_runner:"}) {
        const std::size_t at = lines.find(std::string("\n") + name);
        // This must be fatal: going on with npos would wrap `last` round to 0 and spoil the order
        // check for the names after it.
        ASSERT_NE(at, std::string::npos) << name << " is missing:\n" << transcript;
        EXPECT_GE(at, last) << name << " is out of order:\n" << transcript;
        // Each search starts from the beginning of the text, so a name that stands too early is
        // found before `last` and fails the check. A match at 0 makes the next one start at 1 or
        // later.
        last = at + 1;
    }
    EXPECT_NE(logText().find("screenshots in " + (dir / "demo").string()), std::string::npos);
}

TEST_F(RunnerTest, TheSizeOptionSetsTheScreen) {
    ASSERT_EQ(run("--scene MainMenu --frames 2 --size 1024x768 --screenshot " + path("shot.png")), 0) << logText();
    // A PNG's width and height are the big-endian words at bytes 16 and 20.
    std::ifstream png(dir / "shot.png", std::ios::binary);
    // The 24 bytes reach just past the height. Zeroing them means a missing or short file fails
    // the size checks instead of comparing leftover memory.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // 1024 is stored as the bytes 0, 0, 4, 0, and the 4 shifted left by 8 gives 1024 again.
    auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(word(16), 1024);
    EXPECT_EQ(word(20), 768);
}

// The game fills isWin and isFail later; the registry is what it uses.
class ReportValuesTest : public test::EngineFixture {};

TEST_F(ReportValuesTest, ValuesAreReadWhenAskedAndReplacedByName) {
    auto& values = eng::ReportValues::of(engine());
    EXPECT_EQ(&values, &eng::ReportValues::of(engine()));  // one per engine
    bool won = false;
    // The callback holds `won` by reference and is registered while it is still false. Reading
    // true further down shows that the value is fetched on request, not at registration.
    values.set("isWin", [&] { return eng::ReportValue(won); });
    values.set("stars", [] { return eng::ReportValue(std::int64_t(2)); });
    won = true;
    EXPECT_EQ(std::get<bool>(values.value("isWin", false)), true);
    values.set("stars", [] { return eng::ReportValue(std::int64_t(3)); });
    auto all = values.evaluate();
    // Still two entries after three calls to set(): the second "stars" took the place of the
    // first.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].first, "stars");
    EXPECT_EQ(std::get<std::int64_t>(all[1].second), 3);
    values.remove("isWin");
    EXPECT_FALSE(values.has("isWin"));
    // `won` is still true here, so false can only be the fallback passed in, not the removed
    // callback's answer.
    EXPECT_EQ(std::get<bool>(values.value("isWin", false)), false);
}

}  // namespace
