// A headless run stopped by SIGTERM or SIGINT ends cleanly: its report is
// written, its exit code tells the signal, and the store is closed, not left
// with its write-ahead log as a killed process leaves it.
#include "tests/app/game_run.h"

#include <nlohmann/json.hpp>

#include <csignal>

namespace fs = std::filesystem;

namespace {

constexpr double kStartSeconds = 60;  // generous: the sanitizer build starts slowly
constexpr double kStopSeconds = 20;

class StopSignalsTest : public test::GameRunTest {};

TEST_F(StopSignalsTest, TermAndIntStopAHeadlessRunAndSaveTheStore) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        fs::remove(dir / "log.txt");
        fs::remove(dir / "r.json");
        // Long enough that only the signal can end it.
        pid_t pid = start({"--scene", "MainMenu", "--seconds", "1000000", "--report", (dir / "r.json").string()});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitForLog("scene 'MainMenu' loaded", kStartSeconds)) << logText();
        ASSERT_EQ(::kill(pid, signal), 0);
        auto code = waitExit(pid, kStopSeconds);
        ASSERT_TRUE(code.has_value()) << "the run did not end by itself\n" << logText();
        EXPECT_EQ(*code, 128 + signal);
        EXPECT_NE(logText().find("stopped by signal " + std::to_string(signal)), std::string::npos) << logText();
        auto report = nlohmann::json::parse(test::readText(dir / "r.json"));
        EXPECT_LT(report["seconds"].get<double>(), 1000000);
        EXPECT_TRUE(fs::exists(dir / "data" / "settings.db"));
        EXPECT_FALSE(fs::exists(dir / "data" / "settings.db-wal")) << "the store was not closed";
    }
}

}  // namespace
